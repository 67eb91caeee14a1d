#include "win/paint.h"

#include "win/geometry.h"
#include "win/screen.h"
#include "win/session.h"
#include "win/window_internal.h"

namespace win {
namespace {

// The screen area of rect (client coordinates, null: all of it) of a
// window, or of the whole screen for hwnd 0; false for a dead window.
bool AreaOf(HWND hwnd, const RECT* rect, RECT* area) {
  using namespace session;
  if (!hwnd) {
    *area = Find(Windows().desktop)->rect;
    return true;
  }
  const Window* w = Need(hwnd);
  if (!w) return false;
  const RECT client = ClientRect(w);
  RECT r = client;
  if (rect) IntersectRect(&r, rect, &client);
  const POINT o = ClientOrigin(w);
  OffsetRect(&r, o.x, o.y);
  *area = r;
  return true;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
  if (session::Fails("InvalidateRect")) return FALSE;
  RECT area;
  if (!AreaOf(hwnd, rect, &area)) return FALSE;
  session::InvalidateScreen(area);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (session::Fails("ValidateRect")) return FALSE;
  RECT area;
  if (!AreaOf(hwnd, rect, &area)) return FALSE;
  session::ValidateScreen(area);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (session::Fails("UpdateWindow")) return FALSE;
  if (hwnd && !session::Need(hwnd)) return FALSE;
  session::UpdateScreen();
  return TRUE;
}

}  // namespace win
