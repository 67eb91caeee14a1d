// The screen shown in an X11 window at 1:1, and the real mouse and keyboard
// fed to the session as its user's input. The window follows the session's
// painting: twenty times a second the screen paints what is due and the
// window shows it; after input, and every half second, all of it is due. Closing the X window
// closes the session's foreground window. F12 writes a screenshot (see
// ShowScreen).
#pragma once
#include <string>

namespace win::session {

// Opens the window on the display named ($DISPLAY when empty) and hooks it
// into the session's waiting; false when no display can be opened. F12
// writes the screen to screenshotPath and prints the path on stdout.
bool ShowScreen(const std::string& display, const std::string& screenshotPath);
// Closes the window (the session's end closes it too).
void HideScreen();

}  // namespace win::session
