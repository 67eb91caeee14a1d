// Placing windows: position, size and z-order (SetWindowPos), and the show
// states (ShowWindow) with their restore rectangles.
//
// Z-order: the first child of a parent is on top. Top-level windows form two
// bands, the topmost ones (WS_EX_TOPMOST) above the rest; an owned window
// stays above its owner.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = 0xFFFFFFFFu;    // -1
inline constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFEu;  // -2

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800;  // reported: the client area kept its size
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000;  // reported: the client area did not move

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// What WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry in lParam; a
// window may change the proposal while it is changing.
struct WINDOWPOS {
  HWND hwnd = 0;
  HWND hwndInsertAfter = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

// What WM_GETMINMAXINFO carries in lParam: the maximized size and place
// (a window may change them) and the tracking limits.
struct MINMAXINFO {
  POINT ptReserved{};
  POINT ptMaxSize{};
  POINT ptMaxPosition{};
  POINT ptMinTrackSize{};
  POINT ptMaxTrackSize{};
};

// What WM_NCCALCSIZE with wParam TRUE carries in lParam: the new window
// rectangle, which the default procedure makes the new client rectangle, the
// old window and client rectangles, and the move. With wParam FALSE lParam
// is one RECT, the window rectangle made the client's.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3]{};
  WINDOWPOS* lppos = nullptr;
};

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  POINT ptMinPosition{};
  POINT ptMaxPosition{};
  RECT rcNormalPosition{};  // the restore rectangle
};
inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// Moves, sizes, reorders, shows or hides a window by the SWP_ flags. x and y
// are in the parent's client coordinates for a child window and in screen
// coordinates for a top-level one. In order: WM_WINDOWPOSCHANGING,
// WM_NCCALCSIZE when the size or the frame changes, EVENT_OBJECT_SHOW or
// _HIDE, the activation of a shown top-level window (unless SWP_NOACTIVATE,
// and only when it is enabled), WM_WINDOWPOSCHANGED (with SWP_NOCLIENTSIZE
// and SWP_NOCLIENTMOVE for what did not change; its default sends WM_MOVE and
// WM_SIZE), EVENT_OBJECT_LOCATIONCHANGE on a move or size. HWND_TOPMOST and
// HWND_NOTOPMOST move a top-level window between the bands, with its owned
// windows.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);

// Changes the show state by the SW_ command (0 to 10); nonzero when the
// window was visible before. WM_SHOWWINDOW first when visibility changes,
// then SetWindowPos, which activates a top-level window the command
// activates. Minimizing and maximizing keep the restore rectangle; restoring
// puts it back (a minimized window that was maximized goes back to
// maximized). Minimizing takes the focus out of the window first (and
// SW_MINIMIZE activates another window); maximizing asks WM_GETMINMAXINFO.
// Hiding the active window activates another after it is hidden. Raises
// EVENT_OBJECT_SHOW, EVENT_OBJECT_HIDE, EVENT_SYSTEM_MINIMIZESTART and
// EVENT_SYSTEM_MINIMIZEEND.
BOOL ShowWindow(HWND hwnd, int command);
// Visible: the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);

}  // namespace win
