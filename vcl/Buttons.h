// TSpeedButton: a graphic button, clicked with the mouse, that shows a
// caption beside an optional glyph.
#pragma once
#include "vcl/Bitmap.h"
#include "vcl/Control.h"

namespace vcl {

class TSpeedButton : public TGraphicControl {
  KB_CLASS(TSpeedButton, TGraphicControl)

 public:
  explicit TSpeedButton(TComponent* owner);

  // Drawn without a frame until the mouse is over it.
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  // The picture left of the caption; owned, empty by default. Setting it
  // copies the picture (nil empties it).
  TBitmap* Glyph() const { return glyph_; }
  void SetGlyph(TBitmap* const& value);
  // Pixels between the edge and the glyph; -1 centres glyph and caption
  // together (with Spacing -1 too: the room left is shared in three).
  Integer Margin() const { return margin_; }
  void SetMargin(Integer value);
  // Pixels between the glyph and the caption; -1 centres the caption in the
  // room right of the glyph.
  Integer Spacing() const { return spacing_; }
  void SetSpacing(Integer value);

  // Where Paint puts the glyph's left edge and the caption's, for a glyph
  // and a caption of these widths in a button of this width.
  struct Layout {
    Integer glyphLeft = 0;
    Integer textLeft = 0;
  };
  static Layout LayOut(Integer width, Integer glyphWidth, Integer textWidth, Integer margin, Integer spacing);

  // The mouse came over it or left it: a flat button raises its edge meanwhile.
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);
  bool MouseInControl() const { return mouseInControl_; }

 protected:
  ~TSpeedButton() override;
  void Paint() override;

 private:
  bool flat_ = false;
  TBitmap* glyph_;  // owned
  Integer margin_ = -1;
  Integer spacing_ = 4;
  bool mouseInControl_ = false;  // the cursor is over it
};

}  // namespace vcl
