// The screen shown in an X11 window at 1:1, and the real mouse and keyboard
// fed to the session as its user's input.
//
// The window follows the session's painting: whenever the session is about
// to wait for work, what is due is painted and only the pixels that changed
// since the last frame are put (win/screen.h); nothing is put while nothing
// changes. Every event the X library holds in its own queue is handled after
// each write and before each wait, so no input waits for the next one.
// F12 writes a screenshot once the input before it is handled; the Ctrl+Alt
// chords of win/x11_chords.h act as another program. Closing the X window
// runs the close action (by default it ends the message loop).
#pragma once
#include <functional>
#include <string>

namespace win::session {

struct ScreenWindow {
  std::string display;          // the display to open; $DISPLAY when empty
  std::string screenshotPath;   // where F12 writes the screen (its path then goes to stdout); none when empty
  std::string readyPath;        // created, empty, when the program first waits for input with the X window
                                // mapped and a window of the session shown
  std::function<void()> close;  // what closing the X window does; empty: PostQuitMessage(0)
};

// Opens the window and hooks it into the session's waiting; false when no
// display can be opened.
bool ShowScreen(const ScreenWindow& how);
bool ShowScreen(const std::string& display, const std::string& screenshotPath);
// Closes the window (the session's end closes it too).
void HideScreen();

// What the window did so far.
struct ScreenWindowCounts {
  unsigned long frames = 0;  // frames that put anything
  unsigned long pixels = 0;  // pixels put
  unsigned long events = 0;  // X events handled
  bool mapped = false;       // the X server showed the window (its first Expose came)
};
ScreenWindowCounts ScreenCounts();

}  // namespace win::session
