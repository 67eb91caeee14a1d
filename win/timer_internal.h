// The timers' entry points for the other services (timer.cpp).
// Not for use outside win/.
#pragma once

#include <cstdint>

#include "win/message.h"

namespace win::session {

// The WM_TIMER of a due timer of thread tid that passes the
// filter (restarting it when remove); FALSE when none is due.
bool TakeTimer(DWORD tid, HWND filter, UINT first, UINT last, bool remove, MSG* out);
// The clock time (ms) at which the next timer of any thread is due; -1 for none.
std::int64_t NextTimerDue();
// True when a timer of a thread other than the GUI thread is due.
bool OtherThreadsHaveTimers();
// Runs the procedure of the timer a WM_TIMER names; FALSE when it has none.
bool RunTimerProc(const MSG& msg);

}  // namespace win::session
