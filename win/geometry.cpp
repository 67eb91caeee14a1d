/*
 * Works out where windows lie by climbing the parent chain. FrameInsets turns styles into the
 * frame's width on each side; ScreenRect shifts a window's rectangle by its parent's client
 * origin, and ClientOrigin adds the insets to ScreenRect, so the two call each other until they
 * reach the desktop. Coordinate conversions and hit tests are built on these two, with the plain
 * rectangle helpers underneath. Nothing is cached, so a moved parent or a changed style shows in
 * the next call.
 */
#include "win/geometry.h"

#include <algorithm>

#include "win/error.h"
#include "win/metrics.h"
#include "win/window.h"
#include "win/window_internal.h"

namespace win {
namespace session {

// The base frames exclude each other, sizing frame first, while the two edge styles add to
// whichever was chosen.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu) {
  int f = 0;
  if (style & WS_THICKFRAME) f = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) f = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER) f = GetSystemMetrics(SM_CXBORDER);
  if (exStyle & WS_EX_CLIENTEDGE) f += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) f += GetSystemMetrics(SM_CXBORDER);
  RECT r{f, f, f, f};
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits are compared; a plain bit test
  // would give a caption to any bordered window.
  if ((style & WS_CAPTION) == WS_CAPTION)
    r.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (menu && !(style & WS_CHILD)) r.top += GetSystemMetrics(SM_CYMENU);
  return r;
}

RECT FrameInsets(const Window* w) {
  if (IsDesktop(w)) return {};
  return FrameInsets(w->style, w->exStyle, w->menu != 0);
}

// The stored rectangle is relative to the parent's client area. When the parent is not found it is
// returned unshifted.
RECT ScreenRect(const Window* w) {
  RECT r = w->rect;
  if (IsDesktop(w)) return r;
  if (const Window* p = Find(w->parent)) {
    const POINT o = ClientOrigin(p);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

// With a parent at (100, 100) whose insets are 4 left and 23 top, its client origin is (104, 123);
// a child stored at (10, 20) then has its screen corner at (114, 143).
POINT ClientOrigin(const Window* w) {
  if (IsDesktop(w)) return {w->rect.left, w->rect.top};
  const RECT s = ScreenRect(w);
  const RECT in = FrameInsets(w);
  return {s.left + in.left, s.top + in.top};
}

POINT ClientOriginInParent(const Window* w) {
  POINT o = ClientOrigin(w);
  if (const Window* p = Find(w->parent)) {
    const POINT po = ClientOrigin(p);
    o.x -= po.x;
    o.y -= po.y;
  }
  return o;
}

RECT ClientRect(const Window* w) {
  if (w->style & WS_MINIMIZE) return {};
  const RECT in = FrameInsets(w);
  // A window smaller than its frame gets a zero size, not a negative one: width 6 with insets of 4
  // and 4 gives 0.
  return {0, 0, std::max(0, w->rect.right - w->rect.left - in.left - in.right),
          std::max(0, w->rect.bottom - w->rect.top - in.top - in.bottom)};
}

}  // namespace session

using namespace session;

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Negative amounts shrink the rectangle. Nothing is clamped, so the sides may cross, which
// IsRectEmpty reports as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local first, so dst may be the same rectangle as a or b.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // Rectangles that only touch do not meet: a right side of 10 and a left side of 10 leave no
  // width.
  if (IsRectEmpty(&r)) {
    *dst = {};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
  Window* w = Need(hwnd);
  if (!w || !r) return FALSE;
  *r = ScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
  Window* w = Need(hwnd);
  if (!w || !r) return FALSE;
  *r = ClientRect(w);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = Need(hwnd);
  if (!w || !p) return FALSE;
  const POINT o = ClientOrigin(w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = Need(hwnd);
  if (!w || !p) return FALSE;
  const POINT o = ClientOrigin(w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{}, b{};
  if (from) {
    Window* w = Need(from);
    if (!w) return 0;
    a = ClientOrigin(w);
  }
  if (to) {
    Window* w = Need(to);
    if (!w) return 0;
    b = ClientOrigin(w);
  }
  // Origins (104, 123) and (50, 60) give a shift of (54, 63), returned as 0x003F0036.
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // A result of 0 can also mean that both origins coincide; the cleared error lets the caller tell
  // that from a dead window.
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL menu, DWORD exStyle) {
  if (!r) return FALSE;
  const RECT in = FrameInsets(style, exStyle, menu != 0);
  r->left -= in.left;
  r->top -= in.top;
  r->right += in.right;
  r->bottom += in.bottom;
  return TRUE;
}

namespace {

// The deepest visible, enabled descendant of w at screen point p (w itself
// when none).
HWND Deepest(const Window* w, POINT p) {
  const POINT o = ClientOrigin(w);
  const POINT c{p.x - o.x, p.y - o.y};
  const RECT cr = ClientRect(w);
  // A point on the frame belongs to w itself, as children lie in client coordinates.
  if (!PtInRect(&cr, c)) return w->hwnd;
  for (HWND k : w->children) {
    const Window* ch = Find(k);
    if (!ch || !(ch->style & WS_VISIBLE) || (ch->exStyle & WS_EX_TRANSPARENT)) continue;
    if (!PtInRect(&ch->rect, c)) continue;
    // A disabled child ends the search in favour of its parent; siblings after it in the list are
    // not tried.
    if (ch->style & WS_DISABLED) return w->hwnd;
    return Deepest(ch, p);
  }
  return w->hwnd;
}

}  // namespace

// The disabled style is not tested for top-level windows, so a disabled one can still be the
// result.
HWND WindowFromPoint(POINT p) {
  for (HWND k : Find(Windows().desktop)->children) {
    const Window* w = Find(k);
    if (!w || !(w->style & WS_VISIBLE) || (w->exStyle & WS_EX_TRANSPARENT)) continue;
    const RECT r = ScreenRect(w);
    if (PtInRect(&r, p)) return Deepest(w, p);
  }
  return 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) {
  Window* w = Need(parent);
  if (!w) return 0;
  RECT r = ScreenRect(w);
  const POINT o = ClientOrigin(w);
  // Moves the whole window rectangle into client coordinates, where the frame's left and top parts
  // are negative, so a point on the frame still counts as inside parent.
  OffsetRect(&r, -o.x, -o.y);
  if (!PtInRect(&r, p)) return 0;
  for (HWND k : w->children)
    if (const Window* ch = Find(k); ch && PtInRect(&ch->rect, p)) return k;
  return parent;
}

}  // namespace win
