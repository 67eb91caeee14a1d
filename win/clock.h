// The session clock as the program sees it.
#pragma once
#include "win/types.h"

namespace win {

// Ms since the session started; wraps after 49.7 days.
DWORD GetTickCount();
// Waits ms milliseconds: on a virtual clock, moves the clock at once.
void Sleep(DWORD ms);

}  // namespace win
