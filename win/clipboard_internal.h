// The clipboard's entry points for the other services (clipboard.cpp).
// Not for use outside win/.
#pragma once

#include "win/types.h"

namespace win::session {

// The window is about to be destroyed (before WM_DESTROY):
// as the owner, it renders what it promised (WM_RENDERALLFORMATS).
void ClipboardWindowDestroying(HWND hwnd);

}  // namespace win::session
