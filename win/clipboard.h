// The clipboard and its viewer chain.
//
// One thread at a time holds the clipboard open, with a window or none;
// only that thread empties it and reads it, while any thread may put data
// on it as long as someone holds it open. Opening makes nobody the owner:
// EmptyClipboard makes the window it was opened with the owner, after
// WM_DESTROYCLIPBOARD to the owner before. Data are global memory blocks
// (win/globalmem.h) that the clipboard takes over; SetClipboardData with no
// block promises the format, and the owner renders it on request
// (WM_RENDERFORMAT), or all of them when it is destroyed
// (WM_RENDERALLFORMATS; what it leaves unrendered goes with it).
//
// When it closes after a change the clipboard adds the formats it can make
// of the text: CF_LOCALE, then CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT where
// missing, made on request from the wide text when there is one, else from
// the 8-bit one, the whole block converted (a zero inside it stays). A text
// put there gets its last character made a zero in place, no more.
//
// The viewer chain is kept as on the platform: the session knows only its
// first window; each viewer keeps the next one (what SetClipboardViewer gave
// it), passes WM_DRAWCLIPBOARD on to it and follows WM_CHANGECBCHAIN. When
// the clipboard closes after a change, WM_DRAWCLIPBOARD (the owner in
// wParam) is sent to the first viewer, never posted, and never again while
// one is being handled. A viewer window that dies without leaving the chain
// is taken out as if it had left, with the next window it was given.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_WAVE = 12;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_LOCALE = 16;

inline constexpr UINT WM_RENDERFORMAT = 0x0305;
inline constexpr UINT WM_RENDERALLFORMATS = 0x0306;
inline constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;

// The language CF_LOCALE names: the US keyboard layout's.
inline constexpr DWORD kClipboardLocale = 0x0409;

// Opens the clipboard for the calling thread with hwnd (may be 0, may be
// any program's window). Refused with ERROR_ACCESS_DENIED while it is open
// with another window (also by the calling thread), or with no window by
// another thread; another thread may take it over with the same window.
// ERROR_INVALID_WINDOW_HANDLE for a dead hwnd.
BOOL OpenClipboard(HWND hwnd);
// Closes it; when it was emptied or written meanwhile, adds the formats made
// from text and sends WM_DRAWCLIPBOARD to the first viewer.
// ERROR_CLIPBOARD_NOT_OPEN when the calling thread does not hold it open (as
// for EmptyClipboard, GetClipboardData and EnumClipboardFormats).
BOOL CloseClipboard();
// Sends WM_DESTROYCLIPBOARD to the owner, frees all data, and makes the
// window the clipboard was opened with the owner.
BOOL EmptyClipboard();
// Puts a block of the calling process on the clipboard under format,
// replacing data of that format; the clipboard owns it from here on. No
// block (0): the owner renders the format when asked. The block, or 0:
// ERROR_CLIPBOARD_NOT_OPEN when nobody holds the clipboard open (or for
// format 0), ERROR_INVALID_HANDLE for a block that is not the caller's.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's block of format (the caller must not free it), rendered
// or made from text on first request; 0 when there is none (the last error
// untouched).
HANDLE GetClipboardData(UINT format);
// Whether the clipboard holds format, rendered or not; it need not be open.
BOOL IsClipboardFormatAvailable(UINT format);
// The number of formats on the clipboard.
int CountClipboardFormats();
// The format after format (0: the first) in the clipboard's order: those put
// there as they were put, then those made from text; 0 with ERROR_SUCCESS
// after the last one or for a format it does not hold.
UINT EnumClipboardFormats(UINT format);
// Copies the formats in that order; *out gets their number. FALSE with
// ERROR_NOACCESS for no out (or no buffer while there are formats),
// ERROR_INSUFFICIENT_BUFFER when count is too small.
BOOL GetUpdatedClipboardFormats(UINT* formats, UINT count, UINT* out);
// Counts every change of the clipboard's content.
DWORD GetClipboardSequenceNumber();
// The window that last emptied the clipboard; 0 for none or a dead one.
HWND GetClipboardOwner();
// The window the clipboard is open with; 0 when closed or opened with none.
HWND GetOpenClipboardWindow();

// Puts hwnd first in the viewer chain, sends it WM_DRAWCLIPBOARD before it
// returns, and answers the window that was first before (0 for an empty
// chain; itself when it was first already), leaving the last error as it
// was. 0 with ERROR_INVALID_WINDOW_HANDLE for a dead window.
HWND SetClipboardViewer(HWND hwnd);
// Takes remove out of the chain, next being the window that followed it.
// When remove is first, next becomes first and the result is TRUE; otherwise
// WM_CHANGECBCHAIN (wParam remove, lParam next) is sent to the first viewer
// and the result is whether it answered non-zero. FALSE with
// ERROR_INVALID_WINDOW_HANDLE when either is no window (next may be 0).
BOOL ChangeClipboardChain(HWND remove, HWND next);
// The first window of the chain; 0 for none.
HWND GetClipboardViewer();

}  // namespace win
