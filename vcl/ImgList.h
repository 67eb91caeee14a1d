// TImageList: pictures of one size, drawn by index (the images of list and
// tree views).
//
// The images stand side by side in one bitmap, Width pixels each; in each
// image the colour of its bottom-left pixel is see-through, as in button
// glyphs. Form streams store the bitmap as the binary property "Bitmap" (a
// bitmap file as TBitmap writes it); Count follows from its width.
#pragma once
#include "vcl/Bitmap.h"
#include "vcl/Component.h"
#include "win/types.h"

namespace vcl {

class TCustomImageList : public TComponent {
  KB_CLASS(TCustomImageList, TComponent)

 public:
  explicit TCustomImageList(TComponent* owner);

  // The size of every image; changing it empties the list.
  Integer Width() const { return width_; }
  void SetWidth(Integer value);
  Integer Height() const { return height_; }
  void SetHeight(Integer value);
  Integer Count() const;

  // Adds the images of a picture of Height rows and a whole number of
  // images' width; the index of the first one, -1 for an unfit picture.
  Integer Add(TBitmap* image);
  void Clear();
  // Draws image index with its top-left corner at (x, y) on dc; an index
  // outside the list draws nothing. A disabled image is drawn in grey.
  void Draw(win::HDC dc, Integer x, Integer y, Integer index, bool enabled = true);

  void DefineProperties(TFiler* filer) override;

 protected:
  ~TCustomImageList() override;

 private:
  Integer width_ = 16;
  Integer height_ = 16;
  TBitmap* images_;  // owned: the images side by side
};

class TImageList : public TCustomImageList {
  KB_CLASS(TImageList, TCustomImageList)

 public:
  using TCustomImageList::TCustomImageList;
};

}  // namespace vcl
