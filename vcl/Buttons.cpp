#include "vcl/Buttons.h"

#include "vcl/Stream.h"

namespace vcl {

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(new TBitmap) {
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() { glyph_->Free(); }

void TSpeedButton::SetGlyph(TBitmap* const& value) {
  if (value == glyph_) return;
  if (!value || value->Width() == 0 || value->Height() == 0) {
    glyph_->SetSize(0, 0);
    return;
  }
  TMemoryStream copy;
  value->SaveToStream(&copy);
  copy.SetPosition(0);
  glyph_->LoadFromStream(&copy);
  Invalidate();
}

void TSpeedButton::SetFlat(bool value) {
  if (value == flat_) return;
  flat_ = value;
  Invalidate();
}

void TSpeedButton::SetMargin(Integer value) {
  if (value == margin_) return;
  margin_ = value;
  Invalidate();
}

void TSpeedButton::SetSpacing(Integer value) {
  if (value == spacing_) return;
  spacing_ = value;
  Invalidate();
}

TSpeedButton::Layout TSpeedButton::LayOut(Integer width, Integer glyphWidth, Integer textWidth, Integer margin,
                                          Integer spacing) {
  Layout l;
  if (glyphWidth <= 0 || textWidth <= 0) {
    // One of the two alone is centred.
    l.glyphLeft = (width - glyphWidth) / 2;
    l.textLeft = (width - textWidth) / 2;
    return l;
  }
  if (margin < 0) {
    if (spacing < 0) {
      margin = spacing = (width - glyphWidth - textWidth) / 3;
    } else {
      margin = (width - glyphWidth - spacing - textWidth) / 2;
    }
  } else if (spacing < 0) {
    spacing = (width - margin - glyphWidth - textWidth) / 2;
  }
  l.glyphLeft = margin;
  l.textLeft = margin + glyphWidth + spacing;
  return l;
}

void TSpeedButton::CMMouseEnter(TMessage&) {
  if (mouseInControl_) return;
  mouseInControl_ = true;
  if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage&) {
  if (!mouseInControl_) return;
  mouseInControl_ = false;
  if (flat_ && Enabled()) Invalidate();
}

namespace {

void DeclareSpeedButton(TMetaClass& meta) {
  using T = TSpeedButton;
  Publish<T>(meta)
      .Property("Flat", &T::Flat, &T::SetFlat).Default(false)
      .Property("Glyph", &T::Glyph, &T::SetGlyph)
      .Property("Margin", &T::Margin, &T::SetMargin).Default(-1)
      .Property("Spacing", &T::Spacing, &T::SetSpacing).Default(4);
  Messages<T>(meta).On(CM_MOUSEENTER, &T::CMMouseEnter).On(CM_MOUSELEAVE, &T::CMMouseLeave);
}

}  // namespace

KB_IMPLEMENT_CLASS(TSpeedButton, DeclareSpeedButton)

}  // namespace vcl
