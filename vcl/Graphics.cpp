#include "vcl/Graphics.h"

#include "vcl/Object.h"
#include "win/syscolor.h"

namespace vcl {

namespace {

constexpr TIdentMapEntry kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

constexpr TIdentMapEntry kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// a * b / c rounded to the nearest integer, halves away from zero.
Integer MulDiv(Integer a, Integer b, Integer c) {
  // The product is formed in 64 bits, because two 32-bit factors can exceed an Integer.
  const Int64 p = static_cast<Int64>(a) * b;
  // Division truncates towards zero, so half the divisor is first added in the direction that
  // moves the quotient away from zero. For 10 * 96 / 72 this is (960 + 36) / 72 = 13. The divisor
  // must not be zero.
  const Int64 q = (p < 0) == (c < 0) ? (p + c / 2) / c : (p - c / 2) / c;
  return static_cast<Integer>(q);
}

// Idents and Stored qualify the property named just before them, so their place in the chain
// matters.
void DeclareFont(TMetaClass& meta) {
  Publish<TFont>(meta)
      .Property("Charset", &TFont::Charset, &TFont::SetCharset)
      .Idents(CharsetIdents())
      .Property("Color", &TFont::Color, &TFont::SetColor)
      .Idents(ColorIdents())
      .Property("Height", &TFont::Height, &TFont::SetHeight)
      .Property("Name", &TFont::Name, &TFont::SetName)
      .Property("Size", &TFont::Size, &TFont::SetSize)
      .Stored(false)  // Height holds it
      .Property("Style", &TFont::Style, &TFont::SetStyle);
}

}  // namespace

TIdentMap ColorIdents() { return kColors; }
TIdentMap CharsetIdents() { return kCharsets; }

win::COLORREF ColorToRGB(TColor color) {
  if (color < 0) return win::GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<win::COLORREF>(color) & 0xFFFFFF;
}

bool ColorToIdent(TColor color, String& ident) { return IntToIdent(color, ident, kColors); }
bool IdentToColor(std::string_view ident, TColor& color) { return IdentToInt(ident, color, kColors); }

bool CharsetToIdent(TFontCharset charset, String& ident) { return IntToIdent(charset, ident, kCharsets); }
bool IdentToCharset(std::string_view ident, TFontCharset& charset) {
  // The lookup fills a full Integer, so it goes through a local; charset keeps its value when the
  // name is unknown.
  Integer v = 0;
  if (!IdentToInt(ident, v, kCharsets)) return false;
  charset = static_cast<TFontCharset>(v);
  return true;
}

KB_IMPLEMENT_CLASS(TFont, DeclareFont)

TFont::TFont() = default;

void TFont::Assign(TPersistent* source) {
  if (auto* f = Cast<TFont>(source)) {
    if (f == this) return;
    // Compared before copying, since afterwards the two fonts would always match. The fields are
    // then set directly instead of through the setters, so the handler runs at most once and sees
    // the complete new font. The handler itself is not copied.
    const bool same = charset_ == f->charset_ && color_ == f->color_ && height_ == f->height_ &&
                      name_ == f->name_ && style_ == f->style_;
    charset_ = f->charset_;
    color_ = f->color_;
    height_ = f->height_;
    name_ = f->name_;
    style_ = f->style_;
    if (!same) Changed();
    return;
  }
  // A source that is not a TFont, null included, is left to the base class.
  TPersistent::Assign(source);
}

void TFont::SetCharset(TFontCharset value) {
  if (value == charset_) return;
  charset_ = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void TFont::SetHeight(Integer value) {
  if (value == height_) return;
  height_ = value;
  Changed();
}

void TFont::SetName(const String& value) {
  // An empty name is ignored, so the font keeps the name it had.
  if (value.empty() || value == name_) return;
  name_ = value;
  Changed();
}

// A negative height gives a positive size. At 96 pixels per inch, -13 gives 9.75, rounded to 10.
Integer TFont::Size() const { return -MulDiv(height_, 72, PixelsPerInch()); }

// Size 10 at 96 pixels per inch stores height -13. Rounding can map neighbouring heights to one
// size, so Height is the exact value. Change reporting is left to SetHeight.
void TFont::SetSize(Integer value) { SetHeight(-MulDiv(value, PixelsPerInch(), 72)); }

void TFont::SetStyle(TFontStyles value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

void TFont::Changed() {
  // The handler is optional; without one, changes pass silently.
  if (onChange_) onChange_(this);
}

}  // namespace vcl
