// Timers: WM_TIMER for a window or the calling thread when a timer is due.
#pragma once
#include <functional>

#include "win/types.h"

namespace win {

using TIMERPROC = std::function<void(HWND, UINT, UINT_PTR, DWORD)>;

inline constexpr UINT USER_TIMER_MINIMUM = 10;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts or restarts timer id of a window of the calling thread (hwnd 0: a
// new thread timer, whose id is returned). Every elapse ms (kept within
// USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM) one WM_TIMER is generated when
// the queue holds nothing else; DispatchMessage runs proc when given. 0 on
// failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// FALSE with ERROR_INVALID_PARAMETER for no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

}  // namespace win
