// TShiftState: the modifier keys and mouse buttons held during an input event.
#pragma once
#include <string_view>

#include "vcl/Set.h"

namespace vcl {

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// The value names, for reflection and form streams (vcl/TypInfo.h).
template <class E>
struct EnumInfo;
template <>
struct EnumInfo<TShiftStateItem> {
  static constexpr std::string_view name = "TShiftStateItem";
  static constexpr std::string_view names[] = {"ssShift", "ssAlt",    "ssCtrl",  "ssLeft",
                                               "ssRight", "ssMiddle", "ssDouble"};
};

}  // namespace vcl
