// The hot-key service's entry points for the other services (hotkey.cpp).
// Not for use outside win/.
#pragma once

#include "win/types.h"

namespace win::session {

// Posts WM_HOTKEY when the combination is registered; TRUE when it was.
bool FireHotKey(UINT modifiers, UINT vk);

}  // namespace win::session
