#include "vcl/Buttons.h"

namespace vcl {

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(new TBitmap) {
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() { glyph_->Free(); }

namespace {

void DeclareSpeedButton(TMetaClass& meta) {
  using T = TSpeedButton;
  Publish<T>(meta)
      .Property("Flat", &T::Flat, &T::SetFlat).Default(false)
      .Property("Margin", &T::Margin, &T::SetMargin).Default(-1)
      .Property("Spacing", &T::Spacing, &T::SetSpacing).Default(4);
}

}  // namespace

KB_IMPLEMENT_CLASS(TSpeedButton, DeclareSpeedButton)

}  // namespace vcl
