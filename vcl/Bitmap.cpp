/*
 * Keeps a picture in a GDI bitmap, draws on it through a memory DC made on demand, and reads and
 * writes it as a bitmap file behind a 32-bit length. Resizing and the canvas share the GDI handle,
 * and GDI lets a bitmap be selected into only one DC at a time, so SetSize takes it out of the
 * canvas's DC before it copies or deletes it. Loading checks the whole header before it replaces
 * the picture, then sets the pixels through the canvas; saving reads them back the same way.
 */
#include "vcl/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/Stream.h"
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
    // Cleared first, so the canvas makes a new DC the next time its Handle is asked for.
    SetHandle(0);
    // A bitmap still selected into a DC cannot be deleted, so the picture's is swapped out before
    // its owner frees it.
    if (old_) win::SelectObject(dc, old_);
    old_ = 0;
    win::DeleteDC(dc);
  }

 protected:
  ~TBitmapCanvas() override { FreeContext(); }

  void CreateHandle() override {
    const win::HDC dc = win::CreateCompatibleDC(0);
    if (!dc) OutOfResources();
    // With an empty picture nothing is selected and old_ stays 0, which FreeContext takes as
    // nothing to put back.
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
  // The canvas goes first because its DC may still hold handle_.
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
  // Only the DC goes; the canvas object stays, so pointers from Canvas() remain valid across a
  // resize. A DC handle fetched earlier does not.
  if (canvas_) canvas_->FreeContext();
  win::HBITMAP fresh = 0;
  if (width > 0 && height > 0) {
    const win::HDC to = win::CreateCompatibleDC(0);
    if (!to) OutOfResources();
    fresh = win::CreateCompatibleBitmap(to, width, height);
    // The old bitmap and sides are still untouched here, so raising leaves the picture as it was.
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

// --- streaming ---

namespace {

constexpr Integer kMaxSide = 4096;
constexpr size_t kFileHeader = 14, kInfoHeader = 40;

// Reads four bytes, lowest first: 0, 16, 0, 0 give 4096. The top byte is widened to unsigned
// before the shift, as 128 or more shifted by 24 would not fit a signed int. The caller must make
// sure that at + 3 is inside b.
std::uint32_t Get32(const std::vector<Byte>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
void Put16(std::vector<Byte>& b, std::uint32_t v) {
  b.push_back(static_cast<Byte>(v));
  b.push_back(static_cast<Byte>(v >> 8));
}
void Put32(std::vector<Byte>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic(SInvalidBitmap); }

}  // namespace

void TBitmap::DefineProperties(TFiler* filer) {
  // The last argument says whether there is data to write, so an empty picture puts no "Data" in
  // the stream.
  filer->DefineBinaryProperty(
      "Data", [this](TStream* s) { LoadFromStream(s); }, [this](TStream* s) { SaveToStream(s); },
      width_ > 0 && height_ > 0);
}

void TBitmap::LoadFromStream(TStream* stream) {
  std::uint32_t length = 0;
  // The length must cover both headers (54 bytes) and not exceed what is left in the stream, so a
  // corrupt length cannot cause a huge allocation.
  if (stream->Read(&length, 4) != 4 || length < kFileHeader + kInfoHeader ||
      static_cast<Int64>(length) > stream->Size() - stream->Position())
    InvalidBitmap();
  std::vector<Byte> file(length);
  stream->ReadBuffer(file.data(), static_cast<Integer>(length));
  if (file[0] != 'B' || file[1] != 'M' || Get32(file, kFileHeader) < kInfoHeader) InvalidBitmap();
  const std::uint32_t offset = Get32(file, 10);
  const auto width = static_cast<std::int32_t>(Get32(file, 18));
  const auto height = static_cast<std::int32_t>(Get32(file, 22));
  const unsigned bits = file[28] | file[29] << 8;
  const std::uint32_t compression = Get32(file, 30);
  // A negative height, which marks top-down rows in this format, is refused along with zero and
  // oversized sides.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || compression != 0 ||
      (bits != 24 && bits != 32))
    InvalidBitmap();
  const size_t bytesPerPixel = bits / 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) & ~3
  // gives 16.
  const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t{3};
  // The offset is checked before the subtraction, which would otherwise wrap. With a stride of 16
  // and 31 bytes left, 31 / 16 gives 1 row, so a height of 2 is refused.
  if (offset < kFileHeader + kInfoHeader || offset > length || (length - offset) / stride < static_cast<size_t>(height))
    InvalidBitmap();
  // Emptying first keeps the next call from copying old pixels, or from returning early when the
  // size is the same.
  SetSize(0, 0);
  SetSize(width, height);
  const win::HDC dc = Canvas()->Handle();
  for (Integer y = 0; y < height; ++y) {
    // The file's last row is the top one: with a height of 3, y = 0 reads row 2.
    const Byte* row = &file[offset + stride * static_cast<size_t>(height - 1 - y)];
    for (Integer x = 0; x < width; ++x) {
      const Byte* p = row + bytesPerPixel * static_cast<size_t>(x);
      // The file stores blue, green, red; the fourth byte of a 32-bit pixel is ignored.
      win::SetPixel(dc, x, y, win::RGB(p[2], p[1], p[0]));
    }
  }
}

void TBitmap::SaveToStream(TStream* stream) {
  const size_t stride = (static_cast<size_t>(width_) * 3 + 3) & ~size_t{3};
  const size_t pixels = stride * static_cast<size_t>(height_);
  const size_t size = kFileHeader + kInfoHeader + pixels;
  std::vector<Byte> b;
  Put32(b, static_cast<std::uint32_t>(size));
  b.push_back('B');
  b.push_back('M');
  // In file order: file size, reserved, offset of the pixels (54), info header size (40), width,
  // height.
  for (std::uint32_t v : {static_cast<std::uint32_t>(size), 0u, static_cast<std::uint32_t>(kFileHeader + kInfoHeader),
                          static_cast<std::uint32_t>(kInfoHeader), static_cast<std::uint32_t>(width_),
                          static_cast<std::uint32_t>(height_)})
    Put32(b, v);
  Put16(b, 1);
  Put16(b, 24);
  // No compression, then five more info header fields left at 0; these 24 bytes bring that header
  // to its 40.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  const win::HDC dc = width_ > 0 && height_ > 0 ? Canvas()->Handle() : 0;
  for (Integer y = height_ - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (Integer x = 0; x < width_; ++x) {
      const win::COLORREF c = win::GetPixel(dc, x, y);
      // A COLORREF has red in its low byte, so blue is shifted down from bit 16 and written first.
      b.push_back(static_cast<Byte>(c >> 16));
      b.push_back(static_cast<Byte>(c >> 8));
      b.push_back(static_cast<Byte>(c));
    }
    while (b.size() - start < stride) b.push_back(0);
  }
  stream->WriteBuffer(b.data(), static_cast<Integer>(b.size()));
}

}  // namespace vcl
