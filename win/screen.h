// The screen: the session's pixel surface, of the screen's size (the desktop
// window's rectangle). Pixels are 32-bit xRGB, 0x00RRGGBB in native byte
// order with the top byte unused, in rows of `stride` bytes, top row first:
// the layout of Cairo's CAIRO_FORMAT_RGB24, so a painter can draw straight
// into the same memory.
//
// The windows paint it. PaintScreen fills it with the desktop colour, then
// takes the visible windows bottom to top in z-order, each followed by its
// children bottom to top: the frame, caption and menu bar are drawn in the
// system colours, then the window gets WM_PAINT. BeginPaint sends it
// WM_ERASEBKGND, whose default fills the client area with the class brush;
// a window that answers WM_PAINT without BeginPaint gets its class brush all
// the same. A later window covers an earlier one, so every pixel shows the
// topmost window there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

struct ScreenPixels {
  std::uint32_t* data = nullptr;  // the first pixel of the top row
  int width = 0;                  // pixels per row
  int height = 0;                 // rows
  int stride = 0;                 // bytes from one row to the next
};

namespace session {

// Paints the screen afresh (see above) and answers its pixels. While it
// runs, a call from a window's painting does nothing but answer the pixels.
ScreenPixels PaintScreen();
// Paints only what is due: the areas invalidated (InvalidateScreen) and
// those of the windows that moved, showed, hid or changed their text, style
// or activation since the last painting; the first call paints it all.
ScreenPixels UpdateScreen();
// Marks a screen area due for painting, or no longer due (as far as the
// area due stays a rectangle).
void InvalidateScreen(const RECT& area);
void ValidateScreen(const RECT& area);
// While painting: the screen area being painted.
RECT PaintLimit();
// The pixels as they stand, sized to the screen (a change of size clears them).
ScreenPixels ScreenSurface();
// Paints the screen and writes it to path as a PNG; false when it cannot be written.
bool SessionScreenshot(const std::string& path);
// What a presenter shows: the frame, a copy of the screen's pixels with the
// current cursor drawn at the cursor position (win/cursor.h), and the areas
// of it that changed since the last frame.
struct PresentedFrame {
  ScreenPixels pixels;        // the frame (kept until the next PresentFrame)
  std::vector<RECT> changed;  // the areas whose pixels differ from the last frame, apart; the first frame: all
};
// Paints what is due (UpdateScreen), brings the frame up to date and answers
// it: only what was painted, or what the cursor left or covers now, is looked
// at, and of that only what differs from the last frame is answered.
PresentedFrame PresentFrame();
// PresentFrame's pixels.
ScreenPixels PresentScreen();
// Writes pixels to path as a PNG; false when they cannot be written.
bool WritePixels(const ScreenPixels& pixels, const std::string& path);
// Writes PresentFrame's pixels to path as a PNG; false when it cannot be written.
bool PresentedScreenshot(const std::string& path);
// True while PaintScreen runs.
bool ScreenPainting();
// True when hwnd is the window PaintScreen has paint now and it has not
// begun painting yet; marks it begun (BeginPaint).
bool TakePaint(HWND hwnd);

}  // namespace session
}  // namespace win
