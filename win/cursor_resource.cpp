#include "win/cursor_resource.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "win/ascii.h"
#include "win/error.h"
#include "win/gdi_state.h"
#include "win/resource.h"
#include "win/session.h"
#include "win/sysparams.h"

namespace win::session {
namespace {

struct ModuleCursors : Service {
  std::map<std::pair<HMODULE, std::string>, HCURSOR> loaded;  // by module and upper-case name ("#n" for a number)
};

std::uint32_t Read16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t Read32(const std::uint8_t* p) { return Read16(p) | Read16(p + 2) << 16; }

// The bytes of a resource; false when it is not there (the last error set).
bool Bytes(HMODULE module, const char* name, const char* type, const std::uint8_t** data, DWORD* size) {
  const HRSRC found = FindResourceA(module, name, type);
  if (!found) return false;
  *data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  *size = SizeofResource(module, found);
  return *data != nullptr;
}

// The image of a cursor resource's bytes; false for bytes that are no cursor.
bool Decode(const std::uint8_t* p, DWORD size, IconImage* image) {
  if (size < 4 + 40) return false;
  const int hx = static_cast<int>(Read16(p)), hy = static_cast<int>(Read16(p + 2));
  const std::uint8_t* h = p + 4;
  const std::uint32_t headerSize = Read32(h);
  const auto width = static_cast<std::int32_t>(Read32(h + 4));
  const auto height2 = static_cast<std::int32_t>(Read32(h + 8));
  const std::uint32_t bits = Read16(h + 14);
  const std::uint32_t used = Read32(h + 32);
  if (headerSize < 40 || width <= 0 || width > 256 || height2 <= 0 || height2 % 2 || height2 / 2 > 256) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const int height = height2 / 2;
  const size_t colours = bits <= 8 ? (used ? used : 1u << bits) : 0;
  if (colours > 256) return false;
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t paletteAt = 4 + headerSize, pixelsAt = paletteAt + colours * 4,
               maskAt = pixelsAt + stride * static_cast<size_t>(height);
  if (maskAt + maskStride * static_cast<size_t>(height) > size) return false;
  image->width = width;
  image->height = height;
  image->hotspot = POINT{hx, hy};
  image->color.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  image->mask.assign(image->color.size(), 0);
  auto paletteColour = [&](size_t i) -> std::uint32_t {
    if (i >= colours) return 0;
    const std::uint8_t* q = p + paletteAt + i * 4;
    return static_cast<std::uint32_t>(q[2]) << 16 | q[1] << 8 | q[0];
  };
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = p + pixelsAt + stride * static_cast<size_t>(height - 1 - y);
    const std::uint8_t* mrow = p + maskAt + maskStride * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = 0;
      switch (bits) {
        case 1: c = paletteColour((row[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: c = paletteColour((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
        case 8: c = paletteColour(row[x]); break;
        case 24: c = static_cast<std::uint32_t>(row[x * 3 + 2]) << 16 | row[x * 3 + 1] << 8 | row[x * 3]; break;
        default: c = static_cast<std::uint32_t>(row[x * 4 + 2]) << 16 | row[x * 4 + 1] << 8 | row[x * 4]; break;
      }
      const size_t k = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      image->color[k] = c;
      image->mask[k] = (mrow[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFu : 0u;
    }
  }
  return true;
}

}  // namespace

HCURSOR LoadModuleCursor(HMODULE module, const char* name) {
  if (!name) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const std::string key =
      UpperAscii(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name)) : std::string(name));
  ModuleCursors& state = Get<ModuleCursors>();
  const auto known = state.loaded.find({module, key});
  if (known != state.loaded.end()) return known->second;
  const std::uint8_t* group = nullptr;
  DWORD groupSize = 0;
  if (!Bytes(module, name, RT_GROUP_CURSOR, &group, &groupSize)) return 0;
  if (groupSize < 6 + 14 || Read16(group + 2) != 2 || Read16(group + 4) == 0) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  const WORD id = static_cast<WORD>(Read16(group + 6 + 12));
  const std::uint8_t* data = nullptr;
  DWORD size = 0;
  if (!Bytes(module, MAKEINTRESOURCEA(id), RT_CURSOR, &data, &size)) return 0;
  IconImage image;
  if (!Decode(data, size, &image)) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  const HCURSOR cursor = MakeIcon(std::move(image), true);
  if (cursor) state.loaded[{module, key}] = cursor;
  return cursor;
}

}  // namespace win::session
