#include "vcl/ImgList.h"

#include "vcl/Stream.h"
#include "win/gdi.h"

namespace vcl {

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner), images_(new TBitmap) {}

TCustomImageList::~TCustomImageList() { images_->Free(); }

void TCustomImageList::SetWidth(Integer value) {
  if (value <= 0 || value == width_) return;
  width_ = value;
  Clear();
}

void TCustomImageList::SetHeight(Integer value) {
  if (value <= 0 || value == height_) return;
  height_ = value;
  Clear();
}

Integer TCustomImageList::Count() const { return images_->Height() == height_ ? images_->Width() / width_ : 0; }

void TCustomImageList::Clear() { images_->SetSize(0, 0); }

Integer TCustomImageList::Add(TBitmap* image) {
  if (!image || image->Height() != height_ || image->Width() <= 0 || image->Width() % width_ != 0) return -1;
  const Integer first = Count();
  const Integer oldWidth = first * width_;
  images_->SetSize(oldWidth + image->Width(), height_);
  win::BitBlt(images_->Canvas()->Handle(), oldWidth, 0, image->Width(), height_, image->Canvas()->Handle(), 0, 0,
              win::SRCCOPY);
  return first;
}

void TCustomImageList::Draw(win::HDC dc, Integer x, Integer y, Integer index, bool enabled) {
  if (!dc || index < 0 || index >= Count()) return;
  const win::HDC src = images_->Canvas()->Handle();
  const Integer left = index * width_;
  const win::COLORREF clear = win::GetPixel(src, left, height_ - 1);
  for (Integer j = 0; j < height_; ++j)
    for (Integer i = 0; i < width_; ++i) {
      win::COLORREF c = win::GetPixel(src, left + i, j);
      if (c == clear) continue;
      if (!enabled) {
        const unsigned grey = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3 / 2 + 96;
        c = win::RGB(static_cast<win::BYTE>(grey), static_cast<win::BYTE>(grey), static_cast<win::BYTE>(grey));
      }
      win::SetPixel(dc, x + i, y + j, c);
    }
}

void TCustomImageList::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  filer->DefineBinaryProperty(
      "Bitmap",
      [this](TStream* s) {
        auto* picture = new TBitmap;
        try {
          picture->LoadFromStream(s);
        } catch (...) {
          picture->Free();
          throw;
        }
        Clear();
        Add(picture);
        picture->Free();
      },
      [this](TStream* s) { images_->SaveToStream(s); }, Count() > 0);
}

namespace {

void DeclareCustomImageList(TMetaClass& meta) {
  using T = TCustomImageList;
  Publish<T>(meta)
      .Property("Height", &T::Height, &T::SetHeight).Default(16)
      .Property("Width", &T::Width, &T::SetWidth).Default(16);
}

}  // namespace

KB_IMPLEMENT_CLASS(TCustomImageList, DeclareCustomImageList)
KB_IMPLEMENT_CLASS(TImageList, nullptr)

}  // namespace vcl
