// The session services' calls into each other. Not for use outside win/.
#pragma once
#include <cstdint>
#include <functional>

#include "win/message.h"
#include "win/types.h"

namespace win::session {

// shellnotify.cpp: a posted message left its queue (what it carries may go
// once the window takes its next one).
void PostedMessageTaken(const MSG& msg);

}  // namespace win::session
