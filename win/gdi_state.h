// The GDI's drawing helpers, shared with the screen (screen.cpp). Not for
// use outside win/.
#pragma once
#include <cstdint>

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

// COLORREF (0x00BBGGRR) to and from xRGB (0x00RRGGBB).
inline std::uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColor(std::uint32_t p) { return ToPixel(p & 0xFFFFFF); }

}  // namespace win::session
