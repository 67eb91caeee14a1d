// The mouse: the cursor position and its clip rectangle, the cursor's
// display counter, and the capture. Moving the cursor raises
// EVENT_OBJECT_LOCATIONCHANGE for OBJID_CURSOR and sends the window under it
// (or the capture window) WM_MOUSEMOVE.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

BOOL GetCursorPos(POINT* p);
// Moves the cursor, kept inside the clip rectangle and the screen.
BOOL SetCursorPos(int x, int y);
// Confines the cursor to a screen rectangle (kept within the screen); null
// releases it. The cursor moves inside at once.
BOOL ClipCursor(const RECT* r);
// The rectangle in force: the clip, or the screen when there is none.
BOOL GetClipCursor(RECT* r);
// Raises (show) or lowers the display counter by one; the new counter. The
// cursor shows while it is 0 or more.
int ShowCursor(BOOL show);

// Mouse input goes to the window of the calling thread until released
// (EVENT_SYSTEM_CAPTURESTART, WM_CAPTURECHANGED, EVENT_SYSTEM_CAPTUREEND).
// The window that had the capture, or 0.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

}  // namespace win
