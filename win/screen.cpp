#include "win/screen.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/cursor.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/geometry.h"
#include "win/keyboard_internal.h"
#include "win/message.h"
#include "win/metrics.h"
#include "win/nonclient.h"
#include "win/scopeexit.h"
#include "win/screensaver.h"
#include "win/syscolor.h"
#include "win/wallpaper.h"
#include "win/window.h"
#include "win/window_internal.h"

namespace win::session {
namespace {

// What a window looked like when the screen last painted it.
struct Look {
  HWND hwnd = 0;
  RECT rect{};         // the window's screen rectangle
  DWORD style = 0;
  bool active = false;  // its top-level window was the foreground one
  HWND focus = 0;       // of a top-level window: the focused window in it (its controls draw the focus)
  std::string text;
  friend bool operator==(const Look&, const Look&) = default;
};

struct Screen : Service {
  std::vector<std::uint32_t> pixels;  // the surface, rows of width pixels
  RECT limit{};                       // while painting: the screen area painted
  RECT dirty{};                       // the area due for painting
  bool fresh = false;                 // the pixels were painted whole since the last resize
  std::vector<Look> looks;            // the visible windows as last painted, bottom first
  int width = 0, height = 0;          // its size
  bool painting = false;              // PaintScreen runs
  HWND current = 0;                   // the window whose WM_PAINT runs now
  bool begun = false;                 // it has called BeginPaint
  std::vector<RECT> painted;          // the areas painted since the last frame
  std::vector<std::uint32_t> frame;   // the last frame: the pixels with the cursor on them
  bool framed = false;                // the frame is of the screen's size and was presented whole
  RECT cursorArea{};                  // where the frame shows the cursor
  HCURSOR cursorShown = 0;            // the cursor it shows there
};

Screen& State() { return Get<Screen>(); }

// Sizes the surface to the screen.
ScreenPixels Fit(Screen& s) {
  const RECT r = Find(Windows().desktop)->rect;
  const int w = std::max(0, r.right - r.left), h = std::max(0, r.bottom - r.top);
  if (w != s.width || h != s.height) {
    s.width = w;
    s.height = h;
    s.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    s.fresh = false;
    s.framed = false;
  }
  return {s.pixels.data(), s.width, s.height, s.width * 4};
}

// A visible window paints, then its children, bottom first; those wholly
// outside the area painted are passed over.
void PaintWindow(HWND h) {
  Window* w = Find(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
  RECT inside;
  const RECT area = ScreenRect(w);
  if (!IntersectRect(&inside, &area, &State().limit)) return;
  PaintNonClient(w);
  Screen& s = State();
  s.current = h;
  s.begun = false;
  SendMessageA(h, WM_PAINT, 0, 0);
  const bool begun = s.begun;
  s.current = 0;
  if (!(w = Find(h))) return;
  std::uint32_t pixel = 0;
  if (!begun && w->cls->background && BrushPixel(w->cls->background, &pixel))
    FillTarget(WindowTarget(h, true), ClientRect(w), pixel);
  const std::vector<HWND> kids = w->children;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) PaintWindow(*it);
}

// The visible windows, bottom first, each followed by its children.
void AddLooks(HWND h, std::vector<Look>* looks) {
  Window* w = Find(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
  const Window* top = TopLevelOf(w);
  HWND focus = 0;
  if (top == w)
    if (Window* f = Find(FocusWindow()); f && TopLevelOf(f) == w) focus = f->hwnd;
  looks->push_back(Look{h, ScreenRect(w), w->style, top && top->hwnd == Windows().foreground, focus, w->text});
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) AddLooks(*it, looks);
}
std::vector<Look> Looks() {
  std::vector<Look> looks;
  const std::vector<HWND>& tops = Find(Windows().desktop)->children;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) AddLooks(*it, &looks);
  return looks;
}

// Grows the area due to take in r too.
void Grow(RECT* dirty, const RECT& r) {
  if (IsRectEmpty(&r)) return;
  if (IsRectEmpty(dirty)) {
    *dirty = r;
    return;
  }
  *dirty = {std::min(dirty->left, r.left), std::min(dirty->top, r.top), std::max(dirty->right, r.right),
            std::max(dirty->bottom, r.bottom)};
}

// Takes r out of the area due where what is left stays a rectangle: all of
// it, or a band across its whole width or height from one side.
void Shrink(RECT* d, const RECT& r) {
  if (IsRectEmpty(d) || IsRectEmpty(&r)) return;
  const bool across = r.left <= d->left && r.right >= d->right;
  const bool down = r.top <= d->top && r.bottom >= d->bottom;
  if (across && down) *d = {};
  else if (across && r.top <= d->top && r.bottom > d->top) d->top = r.bottom;
  else if (across && r.bottom >= d->bottom && r.top < d->bottom) d->bottom = r.top;
  else if (down && r.left <= d->left && r.right > d->left) d->left = r.right;
  else if (down && r.right >= d->right && r.left < d->right) d->right = r.left;
  if (IsRectEmpty(d)) *d = {};
}

// Paints the part of the screen in area, bottom to top.
void PaintArea(Screen& s, RECT area) {
  const RECT bounds{0, 0, s.width, s.height};
  IntersectRect(&area, &area, &bounds);
  s.looks = Looks();
  if (IsRectEmpty(&area)) return;
  const ScopeExit done([&s] {
    s.painting = false;
    s.current = 0;
    s.limit = {};
  });
  s.painting = true;
  s.limit = area;
  s.painted.push_back(area);
  if (s.painted.size() > 32) {  // no presenter takes them: keep one that holds them all
    RECT all{};
    for (const RECT& r : s.painted) Grow(&all, r);
    s.painted = {all};
  }
  DrawTarget desk;
  desk.pixels = s.pixels.data();
  desk.stride = desk.width = s.width;
  desk.height = s.height;
  desk.clip = area;
  PaintDesktop(desk);
  if (PaintScreenSaver(desk)) return;
  const std::vector<HWND> tops = Find(Windows().desktop)->children;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) PaintWindow(*it);
}

}  // namespace

ScreenPixels PaintScreen() {
  Screen& s = State();
  if (s.painting) return Fit(s);
  Fit(s);
  PaintArea(s, {0, 0, s.width, s.height});
  s.dirty = {};
  s.fresh = true;
  return Fit(s);
}

ScreenPixels UpdateScreen() {
  Screen& s = State();
  if (s.painting) return Fit(s);
  Fit(s);
  if (!s.fresh) return PaintScreen();
  // A window that moved, showed, hid, changed its text or style or its
  // activation is due where it was and where it is.
  const std::vector<Look> now = Looks();
  std::unordered_map<HWND, size_t> before;
  for (size_t i = 0; i < s.looks.size(); ++i) before[s.looks[i].hwnd] = i;
  std::unordered_map<HWND, bool> seen;
  for (size_t i = 0; i < now.size(); ++i) {
    auto b = before.find(now[i].hwnd);
    seen[now[i].hwnd] = true;
    if (b == before.end()) {
      Grow(&s.dirty, now[i].rect);
    } else if (!(s.looks[b->second] == now[i]) || b->second != i) {
      Grow(&s.dirty, now[i].rect);
      Grow(&s.dirty, s.looks[b->second].rect);
    }
  }
  for (const Look& l : s.looks)
    if (!seen.count(l.hwnd)) Grow(&s.dirty, l.rect);
  const RECT area = s.dirty;
  s.dirty = {};
  if (!IsRectEmpty(&area)) PaintArea(s, area);
  else s.looks = now;
  return Fit(s);
}

void InvalidateScreen(const RECT& area) { Grow(&State().dirty, area); }

void ValidateScreen(const RECT& area) {
  Shrink(&State().dirty, area);
}

RECT PaintLimit() { return State().limit; }

ScreenPixels ScreenSurface() { return Fit(State()); }

namespace {

bool WritePng(const ScreenPixels& p, const std::string& path) {
  if (p.width <= 0 || p.height <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.data),
                                                           CAIRO_FORMAT_RGB24, p.width, p.height, p.stride);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace

bool WritePixels(const ScreenPixels& pixels, const std::string& path) { return WritePng(pixels, path); }

bool SessionScreenshot(const std::string& path) { return WritePng(PaintScreen(), path); }

namespace {

// Draws the cursor shown (win/cursor.h) onto the frame at area, within clip. The cursor
// is drawn here and nowhere else: the screen's own pixels never hold it.
void DrawCursor(const ScreenPixels& frame, const RECT& area, const RECT& clip) {
  IconView v;
  RECT r;
  if (!ViewIcon(ShownCursor(), &v) || !IntersectRect(&r, &area, &clip)) return;
  const int stride = frame.stride / 4;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) {
      const std::int64_t i = std::int64_t{y - area.top} * v.width + (x - area.left);
      if ((v.mask[i] & 0xFFFFFF) == 0) frame.data[std::int64_t{y} * stride + x] = v.color[i] & 0xFFFFFF;
    }
}

// Joins the areas that overlap or touch, clipped to bounds; drops empty ones.
std::vector<RECT> Apart(std::vector<RECT> areas, const RECT& bounds) {
  std::vector<RECT> out;
  for (RECT a : areas) {
    if (!IntersectRect(&a, &a, &bounds)) continue;
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t i = 0; i < out.size(); ++i) {
        const RECT& b = out[i];
        if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom) {
          Grow(&a, b);
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
          joined = true;
          break;
        }
      }
    }
    out.push_back(a);
  }
  return out;
}

// Narrows area to the rows and columns where the frame's pixels differ from
// was (area's old pixels, row after row); empty when none do.
RECT Differing(const ScreenPixels& frame, const std::uint32_t* was, const RECT& area) {
  const size_t w = static_cast<size_t>(area.right - area.left);
  const int stride = frame.stride / 4;
  const auto now = [&](LONG x, LONG y) { return frame.data + std::int64_t{y} * stride + x; };
  const auto old = [&](LONG x, LONG y) { return was + static_cast<size_t>(y - area.top) * w + (x - area.left); };
  RECT d = area;
  const auto rowDiffers = [&](LONG y) { return std::memcmp(now(d.left, y), old(d.left, y), w * 4) != 0; };
  while (d.top < d.bottom && !rowDiffers(d.top)) ++d.top;
  while (d.bottom > d.top && !rowDiffers(d.bottom - 1)) --d.bottom;
  if (d.top >= d.bottom) return {};
  const auto columnDiffers = [&](LONG x) {
    for (LONG y = d.top; y < d.bottom; ++y)
      if (*now(x, y) != *old(x, y)) return true;
    return false;
  };
  while (d.left < d.right && !columnDiffers(d.left)) ++d.left;
  while (d.right > d.left && !columnDiffers(d.right - 1)) --d.right;
  return d;
}

}  // namespace

PresentedFrame PresentFrame() {
  Screen& s = State();
  UpdateScreen();
  Fit(s);
  const RECT bounds{0, 0, s.width, s.height};
  const size_t size = s.pixels.size();
  const RECT cursor = CursorArea();
  const HCURSOR shown = IsRectEmpty(&cursor) ? 0 : ShownCursor();
  std::vector<RECT> look;
  if (!s.framed || s.frame.size() != size) {
    look = {bounds};
    s.frame.assign(size, 0);
  } else {
    look = std::move(s.painted);
    if (!(cursor == s.cursorArea) || shown != s.cursorShown) {
      look.push_back(s.cursorArea);
      look.push_back(cursor);
    }
  }
  s.painted.clear();
  look = Apart(std::move(look), bounds);
  PresentedFrame f;
  const ScreenPixels frame{s.frame.data(), s.width, s.height, s.width * 4};
  std::vector<std::uint32_t> was;
  for (const RECT& a : look) {
    // The area anew: the screen's pixels, the cursor on them; then what differs from before.
    const size_t w = static_cast<size_t>(a.right - a.left);
    was.resize(w * static_cast<size_t>(a.bottom - a.top));
    for (LONG y = a.top; y < a.bottom; ++y) {
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(a.left);
      std::memcpy(was.data() + static_cast<size_t>(y - a.top) * w, s.frame.data() + row, w * 4);
      std::memcpy(s.frame.data() + row, s.pixels.data() + row, w * 4);
    }
    if (shown) DrawCursor(frame, cursor, a);
    const RECT d = s.framed ? Differing(frame, was.data(), a) : a;
    if (!IsRectEmpty(&d)) f.changed.push_back(d);
  }
  s.framed = true;
  s.cursorArea = shown ? cursor : RECT{};
  s.cursorShown = shown;
  f.pixels = {s.frame.data(), s.width, s.height, s.width * 4};
  return f;
}

ScreenPixels PresentScreen() { return PresentFrame().pixels; }

bool PresentedScreenshot(const std::string& path) { return WritePng(PresentFrame().pixels, path); }

bool ScreenPainting() { return State().painting; }

bool TakePaint(HWND hwnd) {
  Screen& s = State();
  if (!s.painting || s.current != hwnd || s.begun) return false;
  s.begun = true;
  return true;
}

}  // namespace win::session
