// TBevel: a drawn frame or line that groups or separates controls.
#pragma once
#include "vcl/Control.h"

namespace vcl {

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

template <>
struct EnumInfo<TBevelShape> {
  static constexpr std::string_view name = "TBevelShape";
  // The names stand in the order of the enumerators: bsTopLine has the value 2 and names[2] is
  // "bsTopLine". A new shape needs its name at the same position.
  static constexpr std::string_view names[] = {"bsBox",      "bsFrame",     "bsTopLine", "bsBottomLine",
                                               "bsLeftLine", "bsRightLine", "bsSpacer"};
};
template <>
struct EnumInfo<TBevelStyle> {
  static constexpr std::string_view name = "TBevelStyle";
  static constexpr std::string_view names[] = {"bsLowered", "bsRaised"};
};

class TBevel : public TGraphicControl {
  KB_CLASS(TBevel, TGraphicControl)

 public:
  explicit TBevel(TComponent* owner);

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape value) { shape_ = value; }
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle value) { style_ = value; }

 protected:
  void Paint() override;

 private:
  // The starting values equal the defaults that DeclareBevel publishes for Shape and Style. Change
  // them together, or a new bevel would differ from its declared default.
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

}  // namespace vcl
