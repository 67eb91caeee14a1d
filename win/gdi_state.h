// The GDI's drawing helpers, shared with the screen (screen.cpp). Not for
// use outside win/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

namespace win::session {

// Where a DC draws: the pixels (the screen's or a bitmap's), the point of
// them where its logical (0, 0) lies, and the part of them it may touch.
struct DrawTarget {
  std::uint32_t* pixels = nullptr;  // xRGB pixels, rows of stride pixels
  int stride = 0;                   // pixels per row
  int width = 0, height = 0;        // the surface's size
  POINT origin{};                   // logical (0, 0) on the surface
  RECT clip{};                      // surface pixels it may draw on; empty: none
};

// The screen area of a window: its client area, or the whole window, cut by
// its ancestors' client areas; empty while the window is hidden or gone.
DrawTarget WindowTarget(HWND hwnd, bool client);
// Fills r (logical coordinates) with an xRGB pixel, inside the clip.
void FillTarget(const DrawTarget& t, RECT r, std::uint32_t pixel);
// The xRGB pixel a brush fills with (a brush handle, or system colour n as
// n + 1); false for an unknown brush.
bool BrushPixel(HBRUSH brush, std::uint32_t* pixel);

// A pen: PS_SOLID or PS_NULL, its width in pixels, its colour.
struct PenStyle {
  int style = 0;
  int width = 1;
  COLORREF color = 0;
};

// A font: its height as LOGFONTA has it, weight, slant, underline and face.
struct FontStyle {
  int height = -11;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  std::string face = "MS Sans Serif";
};

// What a DC draws with, for the drawing calls.
struct DcView {
  DrawTarget target;
  bool brush = false;         // the brush fills
  std::uint32_t brushPixel = 0;
  PenStyle pen;
  FontStyle font;
  COLORREF text = 0, bk = 0;  // text and text background colours
  bool opaque = true;         // the text background fills
  POINT* pos = nullptr;       // the current position, to read and move
};
// The view of a live DC; false with ERROR_INVALID_HANDLE.
bool ViewDc(HDC hdc, DcView* view);

// An icon's pixels: colour and mask, rows of width pixels.
struct IconView {
  int width = 0, height = 0;
  const std::uint32_t* color = nullptr;
  const std::uint32_t* mask = nullptr;
  POINT hotspot{};  // a cursor's point (an icon's centre)
};
// The pixels of a live icon; false with ERROR_INVALID_HANDLE.
bool ViewIcon(HICON icon, IconView* view);

// An icon's image to make one from: colour and mask as IconView has them.
struct IconImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> color, mask;  // rows of width pixels
  POINT hotspot{};
};
// A new icon or cursor of the image. A shared one belongs to the session,
// outlives every program and cannot be destroyed; any other belongs to the
// calling process.
HICON MakeIcon(IconImage image, bool shared);
// The image of a live icon; false with ERROR_INVALID_HANDLE.
bool IconImageOf(HICON icon, IconImage* image);
// Gives a live icon another image (its handle stays); false when it is gone.
bool ReplaceIconImage(HICON icon, IconImage image);
// True for a live shared icon.
bool IconShared(HICON icon);
// How many icons and cursors are live.
std::size_t LiveIconCount();

// COLORREF (0x00BBGGRR) to and from xRGB (0x00RRGGBB).
inline std::uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColor(std::uint32_t p) { return ToPixel(p & 0xFFFFFF); }

}  // namespace win::session
