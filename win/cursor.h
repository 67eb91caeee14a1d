// The cursor's shape: the current cursor, an icon whose hot spot is the
// cursor position. The presented screen shows it there while the display
// counter (ShowCursor) is 0 or more. The system's arrow is current until
// SetCursor changes it.
#pragma once
#include "win/types.h"

namespace win {

// Makes cursor current (0: none shows); the cursor that was.
// A change of the current cursor raises EVENT_OBJECT_NAMECHANGE for OBJID_CURSOR.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

inline constexpr DWORD CURSOR_SHOWING = 0x00000001;

// What GetCursorInfo tells; cbSize must be sizeof(CURSORINFO) (20).
struct CURSORINFO {
  DWORD cbSize = 0;
  DWORD flags = 0;       // CURSOR_SHOWING while the display counter is 0 or more
  HCURSOR hCursor = 0;   // the current cursor
  POINT ptScreenPos{};   // the cursor position
};
// FALSE with ERROR_INVALID_PARAMETER for a null pointer or a wrong cbSize.
BOOL GetCursorInfo(CURSORINFO* info);

namespace session {

// The system's arrow: black edged white, its hot spot at its tip.
HCURSOR ArrowCursor();
// The screen area the current cursor covers; empty when none shows.
RECT CursorArea();

}  // namespace session
}  // namespace win
