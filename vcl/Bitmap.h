// TBitmap: a picture held in a bitmap of the session's GDI, with a canvas
// that draws on it.
//
// The GDI bitmap exists while both sides are above 0. Changing the size
// makes a new one and keeps the pixels that still fit; the others start
// black. A GDI failure raises EOutOfResources "Out of system resources" and
// leaves the bitmap as it was.
#pragma once
#include "vcl/Canvas.h"
#include "vcl/Filer.h"
#include "vcl/Persistent.h"
#include "vcl/Types.h"
#include "win/types.h"

namespace vcl {

class TBitmapCanvas;

class TBitmap : public TPersistent {
  KB_CLASS(TBitmap, TPersistent)

 public:
  TBitmap() = default;

  Integer Width() const { return width_; }
  // A side below 0 raises EInvalidOperation "Invalid image size".
  void SetWidth(Integer value) { SetSize(value, height_); }
  Integer Height() const { return height_; }
  void SetHeight(Integer value) { SetSize(width_, value); }
  void SetSize(Integer width, Integer height);

  // The canvas that draws on the bitmap, made on first use and owned here.
  TCanvas* Canvas();
  // The GDI bitmap; 0 while a side is 0.
  win::HBITMAP Handle() const { return handle_; }

  // Streamed as "Data": a 32-bit length, then the picture as a bitmap file
  // (24-bit, bottom-up rows); reading takes 24- and 32-bit files up to
  // 4096 pixels a side and raises EInvalidGraphic "Bitmap image is not
  // valid" for anything else, leaving the picture as it was.
  void DefineProperties(TFiler* filer) override;
  void LoadFromStream(TStream* stream);
  void SaveToStream(TStream* stream);

 protected:
  ~TBitmap() override;

 private:
  Integer width_ = 0, height_ = 0;
  win::HBITMAP handle_ = 0;
  TBitmapCanvas* canvas_ = nullptr;
};

}  // namespace vcl
