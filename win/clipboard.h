// The clipboard and its viewer chain.
//
// One thread at a time holds the clipboard open; only that thread empties
// it, puts data on it and reads it. Data are global memory blocks
// (win/globalmem.h) that the clipboard takes over. The two text formats
// stand in for each other: a program that puts CF_TEXT on the clipboard can
// be read as CF_UNICODETEXT and the other way round, converted through the
// session's code page.
//
// The viewer chain is kept as on the platform: the session knows only its
// first window; each viewer keeps the next one (what SetClipboardViewer gave
// it), passes WM_DRAWCLIPBOARD on to it and follows WM_CHANGECBCHAIN. When
// the clipboard closes after a change, WM_DRAWCLIPBOARD (no parameters) is
// sent to the first viewer. A viewer window that dies without leaving the
// chain is taken out as if it had left, with the next window it was given.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;

// Opens the clipboard for the calling thread, hwnd (may be 0) becoming the
// owner on EmptyClipboard. Refused with ERROR_ACCESS_DENIED while another
// thread holds it open, ERROR_INVALID_WINDOW_HANDLE for a dead hwnd.
BOOL OpenClipboard(HWND hwnd);
// Closes it; WM_DRAWCLIPBOARD goes to the first viewer when it was emptied or
// written meanwhile. ERROR_CLIPBOARD_NOT_OPEN when the calling thread does
// not hold it open (as for the three calls below).
BOOL CloseClipboard();
// Frees all data; the window the clipboard was opened with becomes the owner.
BOOL EmptyClipboard();
// Puts a block of the calling process on the clipboard under format,
// replacing data of that format; the clipboard owns it from here on. The
// handle, or 0: ERROR_INVALID_PARAMETER for format 0 or no data (rendering
// on request is not supported), ERROR_INVALID_HANDLE for a block that is not
// the caller's.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's block of format (the caller must not free it); 0 when it
// has none. Text of the other text format is converted on first request.
HANDLE GetClipboardData(UINT format);
// Whether the clipboard holds format (or the other text format); it need not be open.
BOOL IsClipboardFormatAvailable(UINT format);
// The window that last emptied the clipboard; 0 for none or a dead one.
HWND GetClipboardOwner();

// Puts hwnd first in the viewer chain, sends it WM_DRAWCLIPBOARD, and
// answers the window that was first before (0 with ERROR_SUCCESS for an
// empty chain). 0 with ERROR_INVALID_WINDOW_HANDLE for a dead window,
// ERROR_INVALID_PARAMETER for one in the chain already (it would run in a
// circle).
HWND SetClipboardViewer(HWND hwnd);
// Takes remove out of the chain, next being the window that followed it.
// When remove is first, next becomes first and the result is TRUE; otherwise
// WM_CHANGECBCHAIN (wParam remove, lParam next) is sent to the first viewer
// and the result is whether it answered non-zero.
BOOL ChangeClipboardChain(HWND remove, HWND next);
// The first window of the chain; 0 for none.
HWND GetClipboardViewer();

}  // namespace win
