/*
 * Keeps the session's one wallpaper, turns bitmap files into pixels and paints the picture on the
 * desktop. SetWallpaper stores a picture with its layout, and PaintDesktop works out for each
 * pixel of the clip which picture pixel lands there. Readers go through Current, which applies the
 * stored wallpaper on first use, while SetWallpaper writes straight to the service.
 * DecodeBitmapFile touches no session state: it checks sizes before it reads the bytes they cover.
 */
#include "win/wallpaper.h"

#include <algorithm>

#include "win/driver_desktop.h"
#include "win/gdi_state.h"
#include "win/geometry.h"
#include "win/paint.h"
#include "win/session.h"
#include "win/syscolor.h"
#include "win/sysparams.h"

namespace win {
namespace session {
namespace {

// With these defaults nothing is drawn: PaintDesktop takes a picture of zero width or height as no
// wallpaper.
struct Wallpaper : Service {
  std::string file;                                 // the file shown; empty: none
  Picture picture;                                  // its pixels
  WallpaperLayout layout = WallpaperLayout::Tile;   // how it covers the desktop
  POINT origin{};                                   // the tiling's or the centred picture's offsets
  bool settled = false;                             // set, or the stored one taken, in this session
};

// The session's wallpaper: the one the registry names until one is set.
Wallpaper& Current() {
  Wallpaper& w = Get<Wallpaper>();
  if (!w.settled) {
    // Set before the stored wallpaper is applied, so that coming back into Current meanwhile does
    // not start it again.
    w.settled = true;
    ApplyStoredWallpaper();
  }
  return w;
}

std::uint32_t Get32(std::string_view b, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
unsigned Get16(std::string_view b, size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(b[at])) |
         static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// A coordinate taken into 0..size-1 as a repeating pattern.
int Wrap(std::int64_t v, int size) {
  // The remainder keeps the sign of v: for v = -3 and size 8, m is -3 and the answer is 5.
  const std::int64_t m = v % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

}  // namespace

std::optional<Picture> DecodeBitmapFile(std::string_view b) {
  constexpr size_t kFileHeader = 14;
  // These 54 bytes cover the fixed fields read below, the last of which ends at byte 49.
  if (b.size() < kFileHeader + 40 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t offset = Get32(b, 10);
  const std::uint32_t header = Get32(b, kFileHeader);
  if (header < 40 || header > b.size() - kFileHeader) return std::nullopt;
  const auto width = static_cast<std::int32_t>(Get32(b, 18));
  const auto rawHeight = static_cast<std::int32_t>(Get32(b, 22));
  const unsigned planes = Get16(b, 26), bits = Get16(b, 28);
  const std::uint32_t compression = Get32(b, 30);
  std::uint32_t colours = Get32(b, 46);
  // INT32_MIN is refused because negating it for the height would overflow.
  if (planes != 1 || compression != 0 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;
  if (width > kMaxWallpaperSide || height > kMaxWallpaperSide) return std::nullopt;
  // The colour table of a paletted picture.
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    // A count of zero means the full table, and a count beyond it is cut down: at most 16 entries
    // at 4 bits.
    if (colours == 0 || colours > most) colours = most;
    const size_t at = kFileHeader + header;
    if (at + static_cast<size_t>(colours) * 4 > b.size()) return std::nullopt;
    for (std::uint32_t i = 0; i < colours; ++i) palette.push_back(Get32(b, at + i * 4) & 0xFFFFFF);
  }
  // Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits and take 12 bytes.
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  // Checks that all rows lie inside the file; dividing avoids a product that could overflow.
  if (offset > b.size() || (b.size() - offset) / stride < static_cast<size_t>(height)) return std::nullopt;
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // A bottom-up file stores its last row first: with offset 54, stride 12 and height 2, the top
    // row starts at 66.
    const size_t row = offset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    std::uint32_t* out = &p.pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    for (int x = 0; x < width; ++x) {
      std::uint32_t px = 0;
      if (bits >= 24) {
        const size_t at = row + static_cast<size_t>(x) * (bits / 8);
        px = static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
             static_cast<unsigned char>(b[at]);
      } else {
        const size_t bit = static_cast<size_t>(x) * bits;
        const unsigned byte = static_cast<unsigned char>(b[row + bit / 8]);
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and takes the
        // upper half of the byte, x = 1 shifts by 0 and takes the lower.
        const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // The table may hold fewer colours than the bits can name; an index past its end becomes
        // black.
        px = index < palette.size() ? palette[index] : 0;
      }
      out[x] = px;
    }
  }
  return p;
}

void SetWallpaper(const std::string& file, Picture picture, WallpaperLayout layout, POINT origin) {
  // Takes the service directly, not through Current, so that the stored wallpaper is not applied
  // just to be replaced.
  Wallpaper& w = Get<Wallpaper>();
  w.settled = true;
  w.file = file;
  w.picture = std::move(picture);
  w.layout = layout;
  w.origin = origin;
  InvalidateRect(0, nullptr, FALSE);
}

void PaintDesktop(const DrawTarget& t) {
  FillTarget(t, t.clip, ToPixel(GetSysColor(COLOR_DESKTOP)));
  const Wallpaper& w = Current();
  const Picture& p = w.picture;
  if (p.width <= 0 || p.height <= 0) return;
  const int sw = t.width, sh = t.height;
  RECT clip = t.clip;
  const RECT bounds{0, 0, sw, sh};
  // The loop below writes through raw row pointers, so the clip must lie inside the target.
  if (!IntersectRect(&clip, &clip, &bounds)) return;
  // Where the picture's top-left corner lies when it is placed once.
  const std::int64_t left = (sw - p.width) / 2 + static_cast<std::int64_t>(w.origin.x);
  // Example for left: a screen 1024 wide, a picture 800 wide and origin.x 10 give 112 + 10 = 122.
  const std::int64_t top = (sh - p.height) / 2 + static_cast<std::int64_t>(w.origin.y);
  for (int y = clip.top; y < clip.bottom; ++y) {
    std::uint32_t* row = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.stride);
    for (int x = clip.left; x < clip.right; ++x) {
      std::int64_t sx = 0, sy = 0;
      switch (w.layout) {
        case WallpaperLayout::Tile:
          sx = Wrap(x - static_cast<std::int64_t>(w.origin.x), p.width);
          sy = Wrap(y - static_cast<std::int64_t>(w.origin.y), p.height);
          break;
        case WallpaperLayout::Center:
          sx = x - left;
          sy = y - top;
          // Goes on with the next x, so the desktop colour stays around the picture.
          if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) continue;
          break;
        case WallpaperLayout::Stretch:
          // As x is below sw, sx stays below the width: 100 pixels stretched over 400 give 99 at x
          // = 399.
          sx = static_cast<std::int64_t>(x) * p.width / sw;
          sy = static_cast<std::int64_t>(y) * p.height / sh;
          break;
      }
      row[x] = p.pixels[static_cast<size_t>(sy) * static_cast<size_t>(p.width) + static_cast<size_t>(sx)];
    }
  }
}

}  // namespace session

namespace driver {

WallpaperInfo CurrentWallpaper() {
  const session::Wallpaper& w = session::Current();
  WallpaperInfo info;
  info.file = w.file;
  info.width = w.picture.width;
  info.height = w.picture.height;
  info.layout = w.layout;
  info.origin = w.origin;
  return info;
}

}  // namespace driver
}  // namespace win
