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
  void SetFlat(bool value) { flat_ = value; }
  // The picture left of the caption; owned, empty by default. Setting it
  // copies the picture (nil empties it).
  TBitmap* Glyph() const { return glyph_; }
  void SetGlyph(TBitmap* const& value);
  // Pixels between the edge and the glyph; -1 centres glyph and caption.
  Integer Margin() const { return margin_; }
  void SetMargin(Integer value) { margin_ = value; }
  // Pixels between the glyph and the caption; -1 centres the caption in the room left.
  Integer Spacing() const { return spacing_; }
  void SetSpacing(Integer value) { spacing_ = value; }

 protected:
  ~TSpeedButton() override;
  void Paint() override;

 private:
  bool flat_ = false;
  TBitmap* glyph_;  // owned
  Integer margin_ = -1;
  Integer spacing_ = 4;
};

}  // namespace vcl
