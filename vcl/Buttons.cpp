/*
 * Sets up a speed button with its own glyph bitmap and publishes its properties for streaming.
 */
#include "vcl/Buttons.h"

#include "vcl/Stream.h"

namespace vcl {

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(new TBitmap) {
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() { glyph_->Free(); }

void TSpeedButton::SetGlyph(TBitmap* const& value) {
  if (value == glyph_) return;
  // Handled apart because LoadFromStream refuses a picture with a side of 0.
  if (!value || value->Width() == 0 || value->Height() == 0) {
    glyph_->SetSize(0, 0);
    return;
  }
  TMemoryStream copy;
  value->SaveToStream(&copy);
  // Saving leaves the position at the end; loading must start at the length.
  copy.SetPosition(0);
  glyph_->LoadFromStream(&copy);
}

namespace {

void DeclareSpeedButton(TMetaClass& meta) {
  using T = TSpeedButton;
  // These defaults repeat the field initialisers in the class, so change both together.
  Publish<T>(meta)
      .Property("Flat", &T::Flat, &T::SetFlat).Default(false)
      .Property("Glyph", &T::Glyph, &T::SetGlyph)
      .Property("Margin", &T::Margin, &T::SetMargin).Default(-1)
      .Property("Spacing", &T::Spacing, &T::SetSpacing).Default(4);
}

}  // namespace

KB_IMPLEMENT_CLASS(TSpeedButton, DeclareSpeedButton)

}  // namespace vcl
