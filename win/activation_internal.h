// Activation's entry points for the other services (activation.cpp).
// Not for use outside win/.
#pragma once

#include "win/window_internal.h"

namespace win::session {

// Activates a top-level window (0: none).
void Activate(HWND hwnd, WORD how, bool raise);
// Moves activation away from a window that hides or dies: to its owner,
// else the next window below it, else the first from the top, that is
// visible and enabled (none when there is no such window).
void ActivateOther(Window* leaving);
// A top-level window that may be activated: visible, enabled, not dying.
bool CanActivate(const Window* w);

}  // namespace win::session
