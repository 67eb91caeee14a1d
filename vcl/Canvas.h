// TCanvas: drawing on a device context of the session's GDI.
//
// A canvas draws on the DC that its Handle names. A plain canvas is given its
// DC (SetHandle) and never frees it; a canvas that can make a DC of its own
// does so in CreateHandle when it is first asked for one (a bitmap's canvas,
// vcl/Bitmap.h).
#pragma once
#include "vcl/Persistent.h"
#include "vcl/Types.h"
#include "win/types.h"

namespace vcl {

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

 protected:
  // Gives the canvas a DC (SetHandle) when it has none; the default gives none.
  virtual void CreateHandle() {}

 private:
  win::HDC handle_ = 0;
};

}  // namespace vcl
