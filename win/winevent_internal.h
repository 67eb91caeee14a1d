// The WinEvent service's entry points for the other services (winevent.cpp).
// Not for use outside win/.
#pragma once

#include "win/types.h"

namespace win::session {

// Delivers the events queued for thread tid's hooks.
void DeliverWinEvents(DWORD tid);
// True when thread tid has events waiting for its hooks.
bool WinEventsPending(DWORD tid);
// True when a thread other than the GUI thread has events waiting.
bool OtherThreadsHaveEvents();

}  // namespace win::session
