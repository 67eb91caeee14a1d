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

// Pens, fonts and the stock objects. A new DC holds the white brush, the
// black pen and the default GUI font; SelectObject takes pens and fonts as
// it takes brushes, and DeleteObject refuses one a DC holds.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int DEFAULT_GUI_FONT = 17;

inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr int LF_FACESIZE = 32;

// What a font is made from: a negative height is the character height in
// pixels, a positive one the cell height; 0 takes the default size.
struct LOGFONTA {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  CHAR lfFaceName[LF_FACESIZE] = {};
};

// A pen of a style (PS_SOLID, PS_NULL), width (below 1 draws 1 pixel wide)
// and colour; 0 with ERROR_INVALID_PARAMETER for another style.
HPEN CreatePen(int style, int width, COLORREF color);
// A font as described; 0 with ERROR_INVALID_PARAMETER for a null lf.
HFONT CreateFontIndirectA(const LOGFONTA* lf);
// A stock object (the constants above), owned by the session; 0 for any other index.
HGDIOBJ GetStockObject(int index);

// The colours text draws with: the glyphs' and, in OPAQUE mode, the cell
// background's. Each answers the value it replaces, or CLR_INVALID (0 for
// SetBkMode) for a bad DC.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);

// Lines with the DC's pen, from the current position (MoveToEx) to a point,
// which the line leaves out and which becomes the current position.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);
// A rectangle (right and bottom exclusive) framed with the pen and filled
// with the brush.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);

// Text in the DC's font, its cell's top-left corner at (x, y); the text is
// in the ANSI code page.
BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length);
// The width and height the text takes in the DC's font.
BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int length, SIZE* size);

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
// Text laid out in a rectangle: lines split at line feeds (one line with
// DT_SINGLELINE), aligned by the DT_ flags, cut to the rectangle unless
// DT_NOCLIP. "&x" underlines x and "&&" stands for "&" unless DT_NOPREFIX.
// DT_CALCRECT draws nothing and sets the rectangle's right and bottom to fit
// the text. Answers the text's height; 0 for a bad DC or null text or rect.
// A length of -1 takes the text up to its terminating zero.
int DrawTextA(HDC hdc, const char* text, int length, RECT* rect, UINT format);

// Icons: a colour bitmap and a mask of the same size (a mask pixel that is
// not black leaves the destination showing there). The icon keeps copies
// of both bitmaps.
struct ICONINFO {
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask = 0;
  HBITMAP hbmColor = 0;
};
// 0 with ERROR_INVALID_PARAMETER for bitmaps that are missing or differ in size.
HICON CreateIconIndirect(const ICONINFO* info);
BOOL DestroyIcon(HICON icon);
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;  // cx, cy of 0 take the system icon size (the image's own here)
// Draws an icon at (x, y), scaled to cx by cy (0: its own size): through
// its mask (DI_NORMAL, or no flags); DI_IMAGE alone copies the colour
// image whole, DI_MASK alone the mask.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);

}  // namespace win
