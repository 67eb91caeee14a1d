#include "vcl/Canvas.h"

#include <algorithm>
#include <climits>

#include "vcl/ControlPaint.h"
#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/gdi.h"
#include "win/session.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TPen, nullptr)
KB_IMPLEMENT_CLASS(TBrush, nullptr)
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

// --- Pen, brush and drawing. ---

TBrush::~TBrush() {
  if (handle_ && win::session::Running()) win::DeleteObject(handle_);
}

void TBrush::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  if (handle_ && win::session::Running()) win::DeleteObject(handle_);
  handle_ = 0;
}

win::HBRUSH TBrush::Handle() {
  if (!handle_) handle_ = win::CreateSolidBrush(ColorToRGB(color_));
  return handle_;
}

TCanvas::~TCanvas() {
  if (pen_) pen_->Free();
  if (brush_) brush_->Free();
}

TPen* TCanvas::Pen() {
  if (!pen_) pen_ = new TPen;
  return pen_;
}

TBrush* TCanvas::Brush() {
  if (!brush_) brush_ = new TBrush;
  return brush_;
}

void TCanvas::MoveTo(Integer x, Integer y) {
  const win::HDC dc = Handle();
  win::MoveToEx(dc, x, y, nullptr);
  penPos_ = {x, y};
}

void TCanvas::LineTo(Integer x, Integer y) {
  const win::HDC dc = Handle();
  const win::HPEN pen = win::CreatePen(win::PS_SOLID, Pen()->Width(), ColorToRGB(Pen()->Color()));
  const win::HGDIOBJ old = win::SelectObject(dc, pen);
  win::MoveToEx(dc, penPos_.X, penPos_.Y, nullptr);
  win::LineTo(dc, x, y);
  win::SelectObject(dc, old);
  win::DeleteObject(pen);
  penPos_ = {x, y};
}

void TCanvas::FillRect(const TRect& r) {
  const win::HDC dc = Handle();
  const win::RECT at{r.Left, r.Top, r.Right, r.Bottom};
  win::FillRect(dc, &at, Brush()->Handle());
}

}  // namespace vcl
