// Cursors: icons with a hot spot, made by CreateIconIndirect or loaded.
//
// The system cursors are shared handles, one per identifier, that the
// session makes on first use and keeps for its whole life: LoadCursor gives
// the same handle every time, DestroyCursor refuses it, and SetSystemCursor
// gives it another image (the handle stays, so whoever holds it sees the
// change). Each thread has its own current cursor (the arrow until it calls
// SetCursor) and its own display counter (win/mouse.h); the screen shows the
// cursor of the thread whose window the mouse is over, at the cursor
// position, while that thread's counter is 0 or more. A change of that
// cursor's shape (another handle, or a new image for it) raises
// EVENT_OBJECT_NAMECHANGE for OBJID_CURSOR.
#pragma once
#include "win/resource.h"
#include "win/types.h"

namespace win {

inline const char* const IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCEA(32515);
inline const char* const IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline const char* const IDC_SIZE = MAKEINTRESOURCEA(32640);
inline const char* const IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline const char* const IDC_SIZENESW = MAKEINTRESOURCEA(32643);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const char* const IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const char* const IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline const char* const IDC_NO = MAKEINTRESOURCEA(32648);
inline const char* const IDC_HAND = MAKEINTRESOURCEA(32649);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCEA(32650);
inline const char* const IDC_HELP = MAKEINTRESOURCEA(32651);

inline constexpr DWORD OCR_NORMAL = 32512;
inline constexpr DWORD OCR_IBEAM = 32513;
inline constexpr DWORD OCR_WAIT = 32514;
inline constexpr DWORD OCR_CROSS = 32515;
inline constexpr DWORD OCR_UP = 32516;
inline constexpr DWORD OCR_SIZENWSE = 32642;
inline constexpr DWORD OCR_SIZENESW = 32643;
inline constexpr DWORD OCR_SIZEWE = 32644;
inline constexpr DWORD OCR_SIZENS = 32645;
inline constexpr DWORD OCR_SIZEALL = 32646;
inline constexpr DWORD OCR_NO = 32648;
inline constexpr DWORD OCR_HAND = 32649;
inline constexpr DWORD OCR_APPSTARTING = 32650;
inline constexpr DWORD OCR_HELP = 32651;

// The shared handle of a system cursor (module 0, an IDC_ identifier;
// IDC_SIZE is IDC_SIZEALL's handle), or of a module's cursor resource by
// name or number (win/cursor_resource.h), the same handle every time. Any
// other name of module 0 gives 0 with ERROR_RESOURCE_NAME_NOT_FOUND.
HCURSOR LoadCursorA(HINSTANCE module, const char* name);
inline HCURSOR LoadCursor(HINSTANCE module, const char* name) { return LoadCursorA(module, name); }
// A new cursor or icon of the calling process with the same image; 0 with
// ERROR_INVALID_CURSOR_HANDLE for one that is not live.
HICON CopyIcon(HICON icon);
// Frees a cursor; shared ones are refused (ERROR_ACCESS_DENIED), dead ones
// too (ERROR_INVALID_CURSOR_HANDLE). DestroyIcon acts the same.
BOOL DestroyCursor(HCURSOR cursor);
// Gives the system cursor of an OCR_ identifier the image of cursor and
// destroys cursor (the session owns it from the call on). FALSE, cursor
// left as it was, for an unknown identifier (ERROR_INVALID_PARAMETER), a
// shared or dead cursor (ERROR_INVALID_CURSOR_HANDLE).
BOOL SetSystemCursor(HCURSOR cursor, DWORD id);

// Makes cursor current for the calling thread (0: none shows); the cursor
// that was. A handle that is no live cursor is refused: 0 with
// ERROR_INVALID_CURSOR_HANDLE, the current one stays.
HCURSOR SetCursor(HCURSOR cursor);
// The calling thread's current cursor.
HCURSOR GetCursor();

inline constexpr DWORD CURSOR_SHOWING = 0x00000001;
// The caller sets cbSize to sizeof(CURSORINFO) (20).
struct CURSORINFO {
  DWORD cbSize = 0;
  DWORD flags = 0;    // CURSOR_SHOWING while the cursor shows
  HCURSOR hCursor = 0;  // the cursor the screen shows
  POINT ptScreenPos{};  // the cursor position
};
// What the screen shows of the cursor; FALSE with ERROR_INVALID_PARAMETER
// for a null pointer or a wrong cbSize.
BOOL GetCursorInfo(CURSORINFO* info);
static_assert(sizeof(CURSORINFO) == 20, "the size callers pass");

namespace session {

// The system's arrow (IDC_ARROW): black edged white, its hot spot at its tip.
HCURSOR ArrowCursor();
// The cursor the screen shows (0: none) and the area it covers; empty when none shows.
HCURSOR ShownCursor();
RECT CursorArea();

}  // namespace session
}  // namespace win
