// The dialog manager's entry point for the other services (dialog.cpp).
// Not for use outside win/.
#pragma once

#include "win/message.h"
#include "win/types.h"

namespace win::session {

// Handles a key message meant for a dialog the way a dialog's
// loop does (Enter, Escape, Tab); TRUE when it took the message.
bool DialogKey(const MSG& msg);

}  // namespace win::session
