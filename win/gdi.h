// The session's GDI: device contexts, bitmaps, solid brushes, and the copies
// and fills between them.
//
// A device context draws either on the screen (a window DC: GetDC,
// GetWindowDC, BeginPaint) or on the bitmap selected into it (a memory DC:
// CreateCompatibleDC). Coordinates are logical pixels with no mapping
// modes: (0, 0) is the client area's top-left corner for GetDC and
// BeginPaint, the window's for GetWindowDC, the screen's for the desktop (0),
// and the bitmap's for a memory DC. A window DC draws only inside its area,
// cut by the client areas of the window's ancestors, and only while the
// window is visible; it follows the window when it moves.
//
// Getting a DC of the whole screen (GetDC or GetWindowDC of 0 or of the
// desktop window) first brings the screen up to date: every visible window
// paints (win/screen.h), so what that DC reads is what the windows show at
// that moment. A DC of one window draws on the screen as it stands, until
// the next such repaint.
//
// Every bitmap is 32-bit xRGB, whatever DC it is made for. Colours are
// COLORREF values, 0x00BBGGRR. Objects belong to the process that made them
// and go when it ends; handles are checked, never dereferenced.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// What BeginPaint fills in.
struct PAINTSTRUCT {
  HDC hdc = 0;        // the DC to paint with
  BOOL fErase = FALSE;  // the background still needs erasing (WM_ERASEBKGND answered 0)
  RECT rcPaint{};     // the area to paint, client coordinates; empty when there is none
};

// A DC of the window's client area (GetDC) or of the whole window
// (GetWindowDC); hwnd 0 gives the screen. 0 with ERROR_INVALID_WINDOW_HANDLE
// for a dead window.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// Releases a DC from GetDC or GetWindowDC; 1 when released, 0 for any other
// handle (a memory DC included).
int ReleaseDC(HWND hwnd, HDC hdc);

// Starts painting a window: while the screen has the window paint, the DC
// covers its client area and, when its background is due, WM_ERASEBKGND goes
// to it first with the DC in wParam. At any other time the update area is
// empty and the DC draws nothing. 0 for a dead window.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
// Ends painting: releases the DC that BeginPaint gave.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// A memory DC (hdc 0: one compatible with the screen), holding a 1 by 1
// bitmap until another is selected. 0 with ERROR_INVALID_HANDLE for a bad hdc.
HDC CreateCompatibleDC(HDC hdc);
// Frees a memory DC; its bitmap can then be selected elsewhere. FALSE with
// ERROR_INVALID_HANDLE for anything else.
BOOL DeleteDC(HDC hdc);

// A bitmap of width by height pixels, all black. Refused with
// ERROR_INVALID_HANDLE for a bad hdc, ERROR_INVALID_PARAMETER for a size
// below 1, ERROR_NOT_ENOUGH_MEMORY beyond 2^26 pixels.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A brush of one colour.
HBRUSH CreateSolidBrush(COLORREF color);
// The brush of a system colour (win/syscolor.h): one per index, owned by the
// session, always of the colour's current value; 0 for a bad index.
HBRUSH GetSysColorBrush(int index);

// Selects a bitmap (memory DCs only, and only into one DC at a time) or a
// brush; answers the object it replaces, or 0 with the last error set.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Frees a brush or a bitmap. FALSE for a bitmap selected into a DC and for an
// unknown handle; the session's own objects stay and answer TRUE.
BOOL DeleteObject(HGDIOBJ obj);

// Fills a rectangle (right and bottom exclusive) with a brush, or with system
// colour n given as the brush value n + 1. 0 for a bad DC or brush.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// The colour of a pixel; CLR_INVALID outside the area the DC draws on.
COLORREF GetPixel(HDC hdc, int x, int y);
// Sets a pixel; answers the colour set, or CLR_INVALID outside the area.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Copies a block of pixels (SRCCOPY only: another raster operation is
// refused with ERROR_INVALID_PARAMETER). The source may be any DC; pixels
// outside its surface read as black. StretchBlt scales by the nearest pixel;
// a negative extent runs left (up) from x or sx (y or sy), which it
// includes, and mirrors the copy where the two extents differ in sign.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy, DWORD rop);

}  // namespace win
