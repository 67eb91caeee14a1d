// The driver's windows: other programs' windows with any attributes, and
// the screen.
#pragma once
#include <string>

#include "win/types.h"
#include "win/winclass.h"

namespace win::driver {

// A window another program (or the program) makes. The class is registered
// for the thread's process on first use, with DefWindowProc; proc, when
// given, is the window's own procedure from its first message on.
struct WindowAttributes {
  DWORD tid = 0;              // the creating thread (0: the program's GUI thread)
  std::string className = "ForeignWindow";
  std::string text{};
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};                // x, y in the parent's client coordinates (screen for top-level)
  HWND parent = 0;            // parent of a child, owner of a top-level window
  UINT_PTR id = 0;            // control id of a child, menu handle of a top-level window
  WNDPROC proc{};             // its procedure
};
HWND CreateWindow(const WindowAttributes& attrs);
// Destroys a window as its own thread would.
bool DestroyWindow(HWND hwnd);

// The screen's size (the desktop window's rectangle).
void SetScreenSize(int width, int height);

}  // namespace win::driver
