// Enabling, activation and the foreground window.
//
// The active window is the top-level window that the user works with; it is
// the foreground window, whichever program it belongs to. Activating sends
// WM_NCACTIVATE and WM_ACTIVATE to the window left and the one reached
// (WM_ACTIVATEAPP when the process changes), brings the new one to the top
// and raises EVENT_SYSTEM_FOREGROUND; the default of WM_ACTIVATE gives the
// window the keyboard focus. The messages of a window of another thread than
// the caller's reach it through its queue, the next time it retrieves
// messages, as sent messages.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// Enables or disables a window (WM_ENABLE); nonzero when it was disabled
// before. Disabling sends WM_CANCELMODE first, takes the focus and the mouse
// capture away from the window and its children, then sends WM_ENABLE.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// A window must be enabled to be activated: the calls below refuse a disabled one.
// Activates a top-level window of the calling thread; the window active before, or 0.
HWND SetActiveWindow(HWND hwnd);
// The active window when it belongs to the calling thread, else 0.
HWND GetActiveWindow();
// Brings a window's top-level ancestor to the foreground and activates it;
// FALSE for a dead window.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

}  // namespace win
