// TShiftState: the modifier keys and mouse buttons held during an input event.
#pragma once
#include <array>
#include <string_view>

#include "vcl/Set.h"

namespace vcl {

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// The element names by ordinal, as form streams and reflection write them.
inline constexpr std::array<std::string_view, 7> TShiftStateItemNames = {
    "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"};

}  // namespace vcl
