// The keyboard's entry points for the other services (keyboard.cpp).
// Not for use outside win/.
#pragma once

#include "win/message.h"

namespace win::session {

// The character a key makes with the keys held now; 0 for none.
char CharOfKey(UINT vk);
// A key message leaves the queue; GetKeyState follows it.
void SyncKey(const MSG& msg);
// The MOD_ bits of the modifier keys held now.
UINT HeldModifiers();

// Moves the keyboard focus, with WM_KILLFOCUS and
// WM_SETFOCUS; 0 takes it away. Answers the window that had it.
HWND ChangeFocus(HWND hwnd);
// The window with the keyboard focus, or 0.
HWND FocusWindow();

}  // namespace win::session
