/*
 * Supplies a canvas's DC on demand and copies scaled rectangles between canvases.
 */
#include "vcl/Canvas.h"

#include <algorithm>
#include <climits>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/gdi.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TCanvas, nullptr)

namespace {

// b - a, held to the range of an Integer.
int Extent(Integer a, Integer b) {
  // The difference is taken in 64 bits: from -2000000000 to 2000000000 it is 4000000000, held to
  // 2147483647. It is negative when b lies before a.
  return static_cast<int>(std::clamp<Int64>(Int64{b} - a, INT_MIN, INT_MAX));
}

}  // namespace

win::HDC TCanvas::Handle() {
  if (!handle_) CreateHandle();
  // Reached when CreateHandle did not call SetHandle, as with the default one.
  if (!handle_) throw EInvalidOperation(SNoCanvasHandle);
  return handle_;
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  const win::HDC to = Handle();
  if (!canvas) throw EInvalidOperation(SNoCanvasHandle);
  const win::HDC from = canvas->Handle();
  win::StretchBlt(to, dest.Left, dest.Top, Extent(dest.Left, dest.Right), Extent(dest.Top, dest.Bottom), from,
                  source.Left, source.Top, Extent(source.Left, source.Right), Extent(source.Top, source.Bottom),
                  win::SRCCOPY);
}

}  // namespace vcl
