#include "win/screen.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/cursor.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/metrics.h"
#include "win/screensaver.h"
#include "win/syscolor.h"
#include "win/wallpaper.h"
#include "win/window.h"
#include "win/window_state.h"

namespace win::session {
namespace {

// What a window looked like when the screen last painted it.
struct Look {
  HWND hwnd = 0;
  RECT rect{};         // the window's screen rectangle
  DWORD style = 0;
  bool active = false;  // its top-level window was the foreground one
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
  }
  return {s.pixels.data(), s.width, s.height, s.width * 4};
}

std::uint32_t SysPixel(int index) { return ToPixel(GetSysColor(index)); }

// The frame, caption and menu bar of a window, in the system colours.
void PaintFrame(Window* w) {
  const RECT in = FrameInsets(w);
  if (in == RECT{}) return;
  const DrawTarget t = WindowTarget(w->hwnd, false);
  if (IsRectEmpty(&t.clip)) return;
  const Window* top = TopLevelOf(w);
  const bool active = top && top->hwnd == Windows().foreground;
  const int cx = w->rect.right - w->rect.left, cy = w->rect.bottom - w->rect.top;
  FillTarget(t, {0, 0, cx, cy}, SysPixel(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
  const int f = in.left;
  const int menu = w->menu && !(w->style & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0;
  const int caption = in.top - f - menu;
  if (caption > 0) FillTarget(t, {f, f, cx - f, f + caption}, SysPixel(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  if (menu > 0) FillTarget(t, {f, f + caption, cx - f, f + caption + menu}, SysPixel(COLOR_MENU));
  if (f >= 2) {
    // The raised edge of a sizing or dialog frame.
    const std::uint32_t light = SysPixel(COLOR_3DLIGHT), hi = SysPixel(COLOR_BTNHIGHLIGHT);
    const std::uint32_t shadow = SysPixel(COLOR_BTNSHADOW), dark = SysPixel(COLOR_3DDKSHADOW);
    FillTarget(t, {0, 0, cx - 1, 1}, light);
    FillTarget(t, {0, 0, 1, cy - 1}, light);
    FillTarget(t, {1, 1, cx - 2, 2}, hi);
    FillTarget(t, {1, 1, 2, cy - 2}, hi);
    FillTarget(t, {0, cy - 1, cx, cy}, dark);
    FillTarget(t, {cx - 1, 0, cx, cy}, dark);
    FillTarget(t, {1, cy - 2, cx - 1, cy - 1}, shadow);
    FillTarget(t, {cx - 2, 1, cx - 1, cy - 1}, shadow);
  }
  if (caption > 0 && !w->text.empty()) {
    TargetContext c(t);
    if (!c.Ok()) return;
    cairo_t* cr = c.get();
    cairo_rectangle(cr, f, f, std::max(0, cx - 2 * f - caption), caption);
    cairo_clip(cr);
    FontStyle font;
    font.weight = 700;
    UseFont(cr, font);
    const COLORREF text = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    cairo_set_source_rgb(cr, GetRValue(text) / 255.0, GetGValue(text) / 255.0, GetBValue(text) / 255.0);
    DrawTextAt(cr, f + 3, f + (caption - LineMetricsOf(cr).height) / 2, w->text);
  }
}

// A visible window paints, then its children, bottom first; those wholly
// outside the area painted are passed over.
void PaintWindow(HWND h) {
  Window* w = Find(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
  RECT inside;
  const RECT area = ScreenRect(w);
  if (!IntersectRect(&inside, &area, &State().limit)) return;
  PaintFrame(w);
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
  looks->push_back(Look{h, ScreenRect(w), w->style, top && top->hwnd == Windows().foreground, w->text});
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
  struct Done {
    Screen& s;
    ~Done() {
      s.painting = false;
      s.current = 0;
      s.limit = {};
    }
  } done{s};
  s.painting = true;
  s.limit = area;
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

bool SessionScreenshot(const std::string& path) { return WritePng(PaintScreen(), path); }

ScreenPixels PresentScreen() {
  const ScreenPixels p = UpdateScreen();
  const RECT area = CursorArea();
  if (IsRectEmpty(&area)) return p;
  const HDC dc = GetDC(0);
  DrawIconEx(dc, area.left, area.top, GetCursor(), 0, 0, 0, 0, DI_NORMAL);
  ReleaseDC(0, dc);
  InvalidateScreen(area);
  return p;
}

bool PresentedScreenshot(const std::string& path) { return WritePng(PresentScreen(), path); }

bool ScreenPainting() { return State().painting; }

bool TakePaint(HWND hwnd) {
  Screen& s = State();
  if (!s.painting || s.current != hwnd || s.begun) return false;
  s.begun = true;
  return true;
}

}  // namespace win::session
