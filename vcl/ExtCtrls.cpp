/*
 * Gives a new bevel its 50 by 50 bounds and publishes its shape and style, with the defaults its
 * fields start with.
 */
#include "vcl/ExtCtrls.h"

namespace vcl {

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

namespace {

void DeclareBevel(TMetaClass& meta) {
  using T = TBevel;
  Publish<T>(meta)
      .Property("Shape", &T::Shape, &T::SetShape).Default(bsBox)
      .Property("Style", &T::Style, &T::SetStyle).Default(bsLowered);
}

}  // namespace

KB_IMPLEMENT_CLASS(TBevel, DeclareBevel)

}  // namespace vcl
