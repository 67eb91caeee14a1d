// The screen saver. The session runs no saver program: a saver that starts
// is recorded and covers the whole screen, black with its name in the
// middle, until the next key or mouse input, which ends it and goes no
// further.
//
// The default handling of WM_SYSCOMMAND with SC_SCREENSAVE starts it when
// it is switched on (SPI_SETSCREENSAVEACTIVE; on until the registry's
// "ScreenSaveActive" says "0") and the "SCRNSAVE.EXE" entry of the "boot"
// section of system.ini names a file that exists; otherwise the request is
// recorded as refused. A request while a saver runs changes nothing.
#pragma once
#include <string>

#include "win/types.h"

namespace win {

inline constexpr WPARAM SC_SCREENSAVE = 0xF140;

namespace session {

struct DrawTarget;

// The saver is switched on or off.
bool ScreenSaverActive();
void SetScreenSaverActive(bool on);
// Starts the saver as described above; TRUE when it runs.
BOOL StartScreenSaver();
// Covers the screen as a saver does, black with label in the middle, until
// the next input: the session asleep or hibernating (win/power.h).
void CoverScreenUntilInput(const std::string& label);
// True, ending it, when a saver runs or the screen is covered: the input
// that ends it goes no further.
bool ScreenSaverTakesInput();
// Covers t with the running saver or the cover; false (drawing nothing) when
// there is neither.
// The screen's painting calls it after the desktop, before the windows.
bool PaintScreenSaver(const DrawTarget& t);

}  // namespace session
}  // namespace win
