// Rectangles, points and window geometry. A window's rectangle includes its
// frame; its client area lies inside, placed by the frame that its styles
// give (border, dialog or sizing frame, caption, menu bar). Rectangles are
// right and bottom exclusive.
#pragma once
#include "win/types.h"

namespace win {

BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT p);
// The overlap of a and b into dst; FALSE (and dst empty) when they do not meet.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);

// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* r);
// The client area as (0, 0, width, height); empty for a minimized window.
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
// Converts count points from the client coordinates of from to those of to
// (0 or the desktop: the screen). The low word of the result is the
// horizontal shift, the high word the vertical one, as 16-bit values; 0 with
// ERROR_INVALID_WINDOW_HANDLE for a dead window.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// Grows a client rectangle to the window rectangle that the styles give.
BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL menu, DWORD exStyle);

// The deepest visible window at a screen point; hidden windows and disabled
// child windows are passed over. 0 when none.
HWND WindowFromPoint(POINT p);
// The first direct child in z-order whose rectangle holds p (client
// coordinates of parent), hidden and disabled ones included; parent itself
// when p lies in parent but in no child; 0 when p lies outside parent.
HWND ChildWindowFromPoint(HWND parent, POINT p);

}  // namespace win
