// The desktop wallpaper: the picture that SPI_SETDESKWALLPAPER applied
// (win/sysparams.h), drawn on the desktop under the windows.
//
// A session starts with the wallpaper the registry names, in its stored
// layout. Pictures are bitmap files: uncompressed, 1, 4, 8, 24 or 32 bits per
// pixel, bottom-up or top-down, at most kMaxWallpaperSide pixels a side.
// The layout: tiled from the origin (the origin's offsets move the tiling),
// centred on the screen and moved by the origin, or stretched over the whole
// screen (origin unused).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace win {

inline constexpr int kMaxWallpaperSide = 16384;

namespace session {

struct DrawTarget;

enum class WallpaperLayout { Tile, Center, Stretch };

// A picture: xRGB pixels, rows of width, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// The pixels of a bitmap file's bytes; nothing for anything else.
std::optional<Picture> DecodeBitmapFile(std::string_view bytes);

// Shows a picture as the wallpaper (file: its name, for the record); an
// empty file with no picture removes it. The screen paints again.
void SetWallpaper(const std::string& file, Picture picture, WallpaperLayout layout, POINT origin);

// Fills the desktop's part of t's clip with the desktop colour and draws the
// wallpaper over it; the screen's painting calls it first.
void PaintDesktop(const DrawTarget& t);

}  // namespace session
}  // namespace win
