#include "win/cursor.h"

#include "win/driver_input.h"
#include "win/error.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/mouse.h"
#include "win/session.h"
#include "win/winevent.h"

namespace win {
namespace session {
namespace {

struct Cursor : Service {
  HCURSOR arrow = 0;    // the system's arrow, once made
  HCURSOR current = 0;  // 0 until SetCursor: the arrow
  bool set = false;     // SetCursor has been called
};

Cursor& State() { return Get<Cursor>(); }

// X the edge, o the inside, blank the see-through rest.
constexpr const char* kArrow[] = {
    "X           ", "XX          ", "XoX         ", "XooX        ", "XoooX       ", "XooooX      ", "XoooooX     ",
    "XooooooX    ", "XoooooooX   ", "XooooooooX  ", "XoooooooooX ", "XooooooXXXXX", "XoooXooX    ", "XooXXooX    ",
    "XoX  XooX   ", "XX   XooX   ", "X     XooX  ", "      XooX  ", "       XX   ",
};

HCURSOR MakeArrow() {
  constexpr int w = 12, h = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP color = CreateCompatibleBitmap(dc, w, h), mask = CreateCompatibleBitmap(dc, w, h);
  for (const HBITMAP b : {color, mask}) {
    SelectObject(dc, b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const char c = kArrow[y][x];
        const COLORREF px = b == mask ? (c == ' ' ? RGB(255, 255, 255) : RGB(0, 0, 0))
                                      : (c == 'o' ? RGB(255, 255, 255) : RGB(0, 0, 0));
        SetPixel(dc, x, y, px);
      }
  }
  DeleteDC(dc);
  ICONINFO info;
  info.fIcon = FALSE;
  info.hbmColor = color;
  info.hbmMask = mask;
  const HCURSOR arrow = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  return arrow;
}

}  // namespace

HCURSOR ArrowCursor() {
  Cursor& c = State();
  IconView v;
  // The arrow goes with the program whose call made it: then it is made anew.
  if (!c.arrow || !ViewIcon(c.arrow, &v)) c.arrow = MakeArrow();
  return c.arrow;
}

RECT CursorArea() {
  IconView v;
  const HCURSOR cursor = GetCursor();
  POINT p;
  if (!cursor || driver::CursorCounter() < 0 || !ViewIcon(cursor, &v) || !GetCursorPos(&p)) return {};
  const LONG left = p.x - v.hotspot.x, top = p.y - v.hotspot.y;
  return {left, top, left + v.width, top + v.height};
}

}  // namespace session

HCURSOR SetCursor(HCURSOR cursor) {
  session::Cursor& c = session::State();
  const HCURSOR was = GetCursor();
  c.current = cursor;
  c.set = true;
  if (GetCursor() != was) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, 0, OBJID_CURSOR, CHILDID_SELF);
  return was;
}

static_assert(sizeof(CURSORINFO) == 20, "the size callers pass");

BOOL GetCursorInfo(CURSORINFO* info) {
  if (!info || info->cbSize != sizeof(CURSORINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hCursor = GetCursor();
  info->flags = driver::CursorCounter() >= 0 ? CURSOR_SHOWING : 0;
  GetCursorPos(&info->ptScreenPos);
  return TRUE;
}

HCURSOR GetCursor() {
  const session::Cursor& c = session::State();
  return c.set ? c.current : session::ArrowCursor();
}

}  // namespace win
