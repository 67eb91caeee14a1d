// TCanvas: drawing on a device context of the session's GDI.
//
// A canvas draws on the DC that its Handle names. A plain canvas is given its
// DC (SetHandle) and never frees it; a canvas that can make a DC of its own
// does so in CreateHandle when it is first asked for one (a bitmap's canvas,
// vcl/Bitmap.h).
//
// The canvas draws lines with its Pen and fills with its Brush: MoveTo sets
// the pen position, LineTo draws from it to a point and moves it there.
#pragma once
#include "vcl/Graphics.h"
#include "vcl/Persistent.h"
#include "vcl/Types.h"
#include "win/types.h"

namespace vcl {

// The pen lines are drawn with: colour and width in pixels (below 1 draws 1).
class TPen : public TPersistent {
  KB_CLASS(TPen, TPersistent)

 public:
  TPen() = default;
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  Integer Width() const { return width_; }
  void SetWidth(Integer value) { width_ = value; }

 private:
  TColor color_ = clBlack;
  Integer width_ = 1;
};

// The brush areas are filled with. Handle is a GDI brush of its colour,
// made on demand and owned by the brush.
class TBrush : public TPersistent {
  KB_CLASS(TBrush, TPersistent)

 public:
  TBrush() = default;
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  win::HBRUSH Handle();

 protected:
  ~TBrush() override;

 private:
  TColor color_ = clWhite;
  win::HBRUSH handle_ = 0;  // of color_; 0 until asked for
};

class TCanvas : public TPersistent {
  KB_CLASS(TCanvas, TPersistent)

 public:
  TCanvas() = default;

  // The DC; raises EInvalidOperation "Canvas does not allow drawing" when
  // the canvas has none and CreateHandle makes none.
  win::HDC Handle();
  void SetHandle(win::HDC value) { handle_ = value; }
  bool HandleAllocated() const { return handle_ != 0; }

  // Copies the source rectangle of canvas onto dest of this canvas, scaled
  // to dest's size; raises like Handle when either canvas has no DC.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);

  // Owned by the canvas, made on first use.
  TPen* Pen();
  TBrush* Brush();
  TPoint PenPos() const { return penPos_; }
  void SetPenPos(const TPoint& p) { penPos_ = p; }
  // Moves the pen; LineTo draws a line with the pen from its position to
  // (x, y), which becomes its position. Both raise like Handle without a DC.
  void MoveTo(Integer x, Integer y);
  void LineTo(Integer x, Integer y);
  // Fills r with the brush.
  void FillRect(const TRect& r);

 protected:
  ~TCanvas() override;
  // Gives the canvas a DC (SetHandle) when it has none; the default gives none.
  virtual void CreateHandle() {}

 private:
  win::HDC handle_ = 0;
  TPen* pen_ = nullptr;      // owned, made on first use
  TBrush* brush_ = nullptr;  // owned, made on first use
  TPoint penPos_;
};

}  // namespace vcl
