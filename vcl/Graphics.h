// Colours and fonts as controls and forms publish them.
//
// A TColor is an RGB value (0x00BBGGRR) or names a system colour: the top
// byte clSystemColor marks it, the low byte is the system-colour index
// (clBtnFace is the button face colour, index 15). Form streams write the
// named colours by their identifiers (Color = clBtnFace) and read both names
// and numbers; the font's character set likewise (Font.Charset =
// RUSSIAN_CHARSET).
#pragma once
#include <string_view>

#include "vcl/Event.h"
#include "vcl/Persistent.h"
#include "vcl/Set.h"
#include "vcl/TypInfo.h"
#include "vcl/Types.h"
#include "win/types.h"

namespace vcl {

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);

inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The RGB value (0x00BBGGRR) a colour stands for: a system colour (any
// negative TColor, clSystemColor's among them) is the current value of the
// system colour its low byte names; any other is its low three bytes.
win::COLORREF ColorToRGB(TColor color);

// A font's character set, as the system numbers them.
using TFontCharset = Byte;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset MAC_CHARSET = 77;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TFontCharset HANGEUL_CHARSET = 129;
inline constexpr TFontCharset JOHAB_CHARSET = 130;
inline constexpr TFontCharset GB2312_CHARSET = 134;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
inline constexpr TFontCharset GREEK_CHARSET = 161;
inline constexpr TFontCharset TURKISH_CHARSET = 162;
inline constexpr TFontCharset VIETNAMESE_CHARSET = 163;
inline constexpr TFontCharset HEBREW_CHARSET = 177;
inline constexpr TFontCharset ARABIC_CHARSET = 178;
inline constexpr TFontCharset BALTIC_CHARSET = 186;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
inline constexpr TFontCharset THAI_CHARSET = 222;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;
inline constexpr TFontCharset OEM_CHARSET = 255;

// The colours with identifiers (clLtGray and clDkGray are only other names
// of clSilver and clGray), and the character sets: what Color and
// Font.Charset properties declare (PropertyBuilder::Idents).
TIdentMap ColorIdents();
TIdentMap CharsetIdents();
// Between a value and its identifier; false when there is none. Names
// compare without case.
bool ColorToIdent(TColor color, String& ident);
bool IdentToColor(std::string_view ident, TColor& color);
bool CharsetToIdent(TFontCharset charset, String& ident);
bool IdentToCharset(std::string_view ident, TFontCharset& charset);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

template <>
struct EnumInfo<TFontStyle> {
  static constexpr std::string_view name = "TFontStyle";
  static constexpr std::string_view names[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
};

// A font: its name, height in pixels (negative: the character height, as
// forms store it), size in points, character set, colour and style. Every
// change fires OnChange; setting a value it has already changes nothing.
class TFont : public TPersistent {
  KB_CLASS(TFont, TPersistent)

 public:
  // "MS Sans Serif", height -11 (8 points), the default character set,
  // clWindowText, no style.
  TFont();

  // Takes another font's values (one OnChange); anything else is the
  // conversion error.
  void Assign(TPersistent* source) override;

  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  Integer Height() const { return height_; }
  void SetHeight(Integer value);
  const String& Name() const { return name_; }
  // An empty name is ignored: a font always has one.
  void SetName(const String& value);
  // Points at PixelsPerInch: -Height * 72 / PixelsPerInch, rounded.
  Integer Size() const;
  void SetSize(Integer value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);
  Integer PixelsPerInch() const { return 96; }

  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }

 protected:
  virtual void Changed();

 private:
  TFontCharset charset_ = DEFAULT_CHARSET;
  TColor color_ = clWindowText;
  Integer height_ = -11;
  String name_ = "MS Sans Serif";
  TFontStyles style_;
  TNotifyEvent onChange_;
};

}  // namespace vcl
