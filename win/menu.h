// Menus as far as a window's menu bar goes: a menu is a handle that a
// top-level window can hold as its bar (GetMenu, in win/window.h). Holding
// a bar gives the window a menu row in its frame, so its client area
// shrinks. A menu belongs to the process that made it and lives until
// DestroyMenu or the end of that process.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr DWORD ERROR_CHILD_WINDOW_MENU = 1436;

// A new, empty menu.
HMENU CreateMenu();
// Frees a menu; a window holding it as its bar loses the bar. FALSE with
// ERROR_INVALID_MENU_HANDLE for an unknown menu.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Gives a top-level window a menu bar (0: none) and lays its frame out
// anew (WM_WINDOWPOSCHANGED, WM_SIZE). Refused with ERROR_CHILD_WINDOW_MENU
// for a child window, ERROR_INVALID_MENU_HANDLE for an unknown menu.
BOOL SetMenu(HWND hwnd, HMENU menu);

}  // namespace win
