// The cursor's shape: the current cursor, an icon whose hot spot is the
// cursor position. The presented screen shows it there while the display
// counter (ShowCursor) is 0 or more. The system's arrow is current until
// SetCursor changes it.
#pragma once
#include "win/types.h"

namespace win {

// Makes cursor current (0: none shows); the cursor that was.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace session {

// The system's arrow: black edged white, its hot spot at its tip.
HCURSOR ArrowCursor();
// The screen area the current cursor covers; empty when none shows.
RECT CursorArea();

}  // namespace session
}  // namespace win
