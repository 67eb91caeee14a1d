#include "vcl/Bitmap.h"

#include <algorithm>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/gdi.h"

namespace vcl {

[[noreturn]] static void OutOfResources() { throw EOutOfResources(SOutOfResources); }

// The canvas of a bitmap: a memory DC with the bitmap selected, made when
// it is first needed and freed whenever the bitmap is replaced.
class TBitmapCanvas : public TCanvas {
  KB_CLASS(TBitmapCanvas, TCanvas)

 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}

  // Puts the DC's first bitmap back and frees the DC.
  void FreeContext() {
    if (!HandleAllocated()) return;
    const win::HDC dc = Handle();
    SetHandle(0);
    if (old_) win::SelectObject(dc, old_);
    old_ = 0;
    win::DeleteDC(dc);
  }

 protected:
  ~TBitmapCanvas() override { FreeContext(); }

  void CreateHandle() override {
    const win::HDC dc = win::CreateCompatibleDC(0);
    if (!dc) OutOfResources();
    if (bitmap_->Handle()) old_ = win::SelectObject(dc, bitmap_->Handle());
    SetHandle(dc);
  }

 private:
  TBitmap* bitmap_;        // the bitmap drawn on; it owns this canvas
  win::HGDIOBJ old_ = 0;  // the DC's bitmap before the picture's went in
};

KB_IMPLEMENT_CLASS(TBitmapCanvas, nullptr)
KB_IMPLEMENT_CLASS(TBitmap, nullptr)

TBitmap::~TBitmap() {
  if (canvas_) canvas_->Free();
  if (handle_) win::DeleteObject(handle_);
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = new TBitmapCanvas(this);
  return canvas_;
}

void TBitmap::SetSize(Integer width, Integer height) {
  if (width < 0 || height < 0) throw EInvalidOperation(SInvalidImageSize);
  if (width == width_ && height == height_) return;
  if (canvas_) canvas_->FreeContext();
  win::HBITMAP fresh = 0;
  if (width > 0 && height > 0) {
    const win::HDC to = win::CreateCompatibleDC(0);
    if (!to) OutOfResources();
    fresh = win::CreateCompatibleBitmap(to, width, height);
    if (!fresh) {
      win::DeleteDC(to);
      OutOfResources();
    }
    if (handle_) {  // the pixels that still fit
      const win::HGDIOBJ toOld = win::SelectObject(to, fresh);
      if (const win::HDC from = win::CreateCompatibleDC(0)) {
        const win::HGDIOBJ fromOld = win::SelectObject(from, handle_);
        win::BitBlt(to, 0, 0, std::min(width, width_), std::min(height, height_), from, 0, 0, win::SRCCOPY);
        win::SelectObject(from, fromOld);
        win::DeleteDC(from);
      }
      win::SelectObject(to, toOld);
    }
    win::DeleteDC(to);
  }
  if (handle_) win::DeleteObject(handle_);
  handle_ = fresh;
  width_ = width;
  height_ = height;
}

}  // namespace vcl
