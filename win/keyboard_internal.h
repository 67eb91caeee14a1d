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

}  // namespace win::session
