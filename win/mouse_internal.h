// The mouse's entry points for the other services (mouse.cpp).
// Not for use outside win/.
#pragma once

#include "win/types.h"

namespace win::session {

// The cursor position.
POINT CursorPos();
// The MK_ bits of the mouse buttons held now.
WPARAM HeldButtons();

}  // namespace win::session
