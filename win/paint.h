// Marking parts of windows for painting. The screen keeps one area due for
// painting; UpdateWindow paints it now, and any window DC of the whole
// screen paints it all (win/gdi.h).
#pragma once
#include "win/types.h"

namespace win {

// Marks rect (client coordinates; null: the whole client area) of a window
// due for painting; hwnd 0 marks the whole screen. The erase flag is taken
// as given: the background always paints again. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a dead window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Takes rect (null: the whole client area) out of what is due.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Paints what is due now.
BOOL UpdateWindow(HWND hwnd);

}  // namespace win
