/*
 * Draws each system icon from rows of palette letters when it is first asked for, and keeps the
 * handle by id. LoadIconA filters the request and reuses a kept handle that is still valid;
 * otherwise MakeIcon picks the rows and Make paints them into a colour and a mask bitmap.
 */
#include "win/sysicons.h"

#include <cstdint>
#include <map>

#include "win/error.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/session.h"
#include "win/sysicons_data.h"

namespace win {
namespace session {
namespace {

struct SystemIcons : Service {
  std::map<std::uintptr_t, HICON> made;  // the icons made so far, by id
};

// The pixels of a palette letter of win/sysicons_data.h.
COLORREF Colour(char c) {
  switch (c) {
    case 'k': return RGB(0, 0, 0);
    case 'w': return RGB(255, 255, 255);
    case 'g': return RGB(128, 128, 128);
    case 's': return RGB(192, 192, 192);
    case 'b': return RGB(0, 0, 255);
    case 'n': return RGB(0, 0, 128);
    case 'r': return RGB(255, 0, 0);
    case 'y': return RGB(255, 255, 0);
    // The transparent '.' ends up here: black in the colour bitmap under white in the mask leaves
    // the screen pixel as it was.
    default: return RGB(0, 0, 0);
  }
}

// N, the number of rows, is the height. The width comes from the first row, so no other row may be
// shorter.
template <size_t N>
HICON Make(const char* const (&rows)[N]) {
  constexpr int h = static_cast<int>(N);
  const int w = static_cast<int>(std::char_traits<char>::length(rows[0]));
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP color = CreateCompatibleBitmap(dc, w, h), mask = CreateCompatibleBitmap(dc, w, h);
  for (const HBITMAP b : {color, mask}) {
    SelectObject(dc, b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const char c = rows[y][x];
        SetPixel(dc, x, y, b == mask ? (c == '.' ? RGB(255, 255, 255) : RGB(0, 0, 0)) : Colour(c));
      }
  }
  // The DC goes first, because a bitmap still selected into one cannot be deleted.
  // CreateIconIndirect copies both bitmaps, so they are freed here.
  DeleteDC(dc);
  ICONINFO info;
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  const HICON icon = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

HICON MakeIcon(std::uintptr_t id) {
  switch (id) {
    case 32512: return Make(kApplication);
    case 32513: return Make(kHand);
    case 32514: return Make(kQuestion);
    case 32515: return Make(kExclamation);
    case 32516: return Make(kAsterisk);
    default: return 0;
  }
}

}  // namespace
}  // namespace session

HICON LoadIconA(HINSTANCE instance, const char* name) {
  using namespace session;
  if (Fails("LoadIconA")) return 0;
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  // The id is the pointer's own value; name is never dereferenced.
  if (instance || !IS_INTRESOURCE(name) || id < 32512 || id > 32516) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  auto& made = Get<SystemIcons>().made;
  // v is only there for the call: ViewIcon's result tells whether the kept handle still names an
  // icon.
  IconView v;
  // An icon goes with the program whose call made it (as the arrow does): then it is made anew.
  if (auto it = made.find(id); it != made.end() && ViewIcon(it->second, &v)) return it->second;
  return made[id] = MakeIcon(id);
}

}  // namespace win
