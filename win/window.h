// The window manager: windows, their tree of parents, children and owners,
// styles, control ids, text, lookup, enumeration and destruction.
//
// Top-level windows are children of the desktop window; their parent (for
// GetParent) is their owner when they are pop-ups. Each window belongs to
// the thread that created it; its procedure runs as that thread. A handle
// is a number from the session's counter: a dead or unknown one is refused
// with ERROR_INVALID_WINDOW_HANDLE, never dereferenced.
#pragma once
#include <functional>

#include "win/types.h"
#include "win/winclass.h"

namespace win {

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;

inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_ENABLEDPOPUP = 6;

inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
inline constexpr HWND HWND_DESKTOP = 0;

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCTA {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  int cy = 0, cx = 0, y = 0, x = 0;
  LONG style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// Creates a window of the calling thread. x, y are in the parent's client
// coordinates for a child, screen coordinates otherwise. For a top-level
// window, parent names its owner (its top-level ancestor owns it). For a
// child, menu is its control id. A top-level window starts on top of its
// band, a child below its siblings (creation order is tab order). Sends, in
// order: WM_GETMINMAXINFO (a window with a sizing frame or an overlapped one),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE; raises EVENT_OBJECT_CREATE; sends
// WM_SIZE and WM_MOVE; tells the parent (WM_PARENTNOTIFY); shows the window
// when WS_VISIBLE is given. 0 with the last error:
// ERROR_CANNOT_FIND_WND_CLASS, ERROR_TLW_WITH_WSCHILD, ERROR_INVALID_WINDOW_HANDLE
// (parent), or the window's own refusal of WM_NCCREATE or WM_CREATE.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
inline HWND CreateWindowA(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Destroys a window of the calling thread with its owned windows and its
// children: hides it, moves activation away, sends WM_DESTROY (parent first)
// and WM_NCDESTROY (children first), raises EVENT_OBJECT_DESTROY, and drops
// what the window held (timers, hot keys, focus, capture). A window of
// another thread is refused with ERROR_ACCESS_DENIED.
BOOL DestroyWindow(HWND hwnd);

BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);  // hwnd descends from parent through child links
HWND GetDesktopWindow();
// The parent of a child window, the owner of a pop-up window, else 0.
HWND GetParent(HWND hwnd);
// Moves a window under a new parent (0: the desktop), on top of its new
// siblings, keeping its position in parent client coordinates; the old
// parent, or 0 on failure.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
// Z-order neighbours, owner, first child, by the GW_ command.
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND hwnd);  // first child in z-order (0: of the desktop)
// The window's thread; stores its process through pid when given.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid);
HMENU GetMenu(HWND hwnd);  // a top-level window's menu; 0 for a child

// Window values by the GWL_ indexes, or the window's extra bytes at index
// >= 0. Setting GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGING and
// WM_STYLECHANGED; WS_EX_TOPMOST changes only through SetWindowPos.
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);

// Window text. SetWindowTextA sends WM_SETTEXT. GetWindowTextA sends
// WM_GETTEXT to a window of this process and reads the stored text of
// another process's window; it copies at most size - 1 characters and a
// zero and answers their number (0 with an empty buffer for a dead window).
BOOL SetWindowTextA(HWND hwnd, const char* text);
int GetWindowTextA(HWND hwnd, char* buffer, int size);
int GetWindowTextLengthA(HWND hwnd);

// The first top-level window (or child of parent after childAfter, z-order)
// whose class name matches without regard to case and whose text matches
// exactly; a null class or text matches any.
HWND FindWindowA(const char* className, const char* windowName);
HWND FindWindowExA(HWND parent, HWND childAfter, const char* className, const char* windowName);

using WNDENUMPROC = std::function<BOOL(HWND, LPARAM)>;
// Calls proc for each top-level window in z-order, hidden ones included,
// until it answers FALSE. The windows are taken when the call starts: a
// window made meanwhile is not reported, one destroyed meanwhile is skipped.
// FALSE when proc stopped the walk.
BOOL EnumWindows(const WNDENUMPROC& proc, LPARAM lParam);
// The same for every descendant of parent, each followed by its own
// descendants (parent 0: every window below the desktop).
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM lParam);
// The same for the top-level windows of one thread.
BOOL EnumThreadWindows(DWORD tid, const WNDENUMPROC& proc, LPARAM lParam);

}  // namespace win
