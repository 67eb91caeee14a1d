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
// Confines the cursor to a screen rectangle, cut to the screen; null
// releases it. The cursor moves inside at once. An inverted rectangle (left
// past right or top past bottom) is refused with ERROR_INVALID_PARAMETER.
// The clip is released when the foreground moves to another thread.
BOOL ClipCursor(const RECT* r);
// The rectangle in force: the clip, or the screen when there is none.
BOOL GetClipCursor(RECT* r);
// Raises (show) or lowers the calling thread's display counter by one; the
// new counter. A thread's cursor shows while its counter is 0 or more.
int ShowCursor(BOOL show);

// Mouse input goes to the window of the calling thread until released
// (EVENT_SYSTEM_CAPTURESTART, WM_CAPTURECHANGED, EVENT_SYSTEM_CAPTUREEND).
// The window that had the capture, or 0.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

namespace session {

// The thread whose cursor and counter the screen shows: the capture
// window's, else that of the window under the cursor, else the running one.
DWORD CursorThread();
// A thread's display counter (0 for one that never called ShowCursor).
int CursorCounterOf(DWORD tid);
// Told by activation: the foreground went from a window of thread from to
// one of thread to (0: none).
void ForegroundMoved(DWORD from, DWORD to);
// Raises EVENT_OBJECT_NAMECHANGE for OBJID_CURSOR if the cursor shown
// changed (win/cursor.cpp).
void CursorMayChange();

}  // namespace session
}  // namespace win
