// Drawing for the controls' Paint methods: while a windowed control paints,
// PaintCanvas gives the DC and where the painting control's top-left corner
// lies on it, and the helpers draw in that control's own coordinates.
#pragma once
#include "vcl/Graphics.h"
#include "win/gdi.h"

namespace vcl {

struct PaintCanvas {
  win::HDC dc = 0;     // 0 outside painting
  win::POINT origin{};  // the control's (0, 0) on the DC
};
// The canvas of the control painting now.
PaintCanvas& CurrentPaint();

// Fills a rectangle with a colour.
void PaintFill(const TRect& r, win::COLORREF color);
// A raised (or sunken) edge around r: light top-left, dark bottom-right,
// two pixels deep when deep is true.
void PaintEdge(const TRect& r, bool raised, bool deep);
// A one-pixel frame.
void PaintFrame(const TRect& r, win::COLORREF color);
// Text in the font, laid out in r by the DT_ flags.
void PaintText(const String& text, const TRect& r, TFont* font, win::COLORREF color, win::UINT format);
// The width and height that PaintText gives one line of text in the font
// (with "&" prefixes unless DT_NOPREFIX is in format).
win::SIZE PaintTextExtent(const String& text, TFont* font, win::UINT format = 0);
// The dotted focus rectangle along the inside of r.
void PaintFocusRect(const TRect& r);

}  // namespace vcl
