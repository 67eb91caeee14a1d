#include "win/screen.h"

#include <algorithm>
#include <vector>

#include "win/font.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/metrics.h"
#include "win/syscolor.h"
#include "win/window.h"
#include "win/window_state.h"

namespace win::session {
namespace {

struct Screen : Service {
  std::vector<std::uint32_t> pixels;  // the surface, rows of width pixels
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

// A visible window paints, then its children, bottom first.
void PaintWindow(HWND h) {
  Window* w = Find(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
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

}  // namespace

ScreenPixels PaintScreen() {
  Screen& s = State();
  if (s.painting) return Fit(s);
  Fit(s);
  struct Done {
    Screen& s;
    ~Done() {
      s.painting = false;
      s.current = 0;
    }
  } done{s};
  s.painting = true;
  std::fill(s.pixels.begin(), s.pixels.end(), SysPixel(COLOR_DESKTOP));
  const std::vector<HWND> tops = Find(Windows().desktop)->children;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) PaintWindow(*it);
  return Fit(s);
}

ScreenPixels ScreenSurface() { return Fit(State()); }

bool SessionScreenshot(const std::string& path) {
  const ScreenPixels p = PaintScreen();
  if (p.width <= 0 || p.height <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.data),
                                                           CAIRO_FORMAT_RGB24, p.width, p.height, p.stride);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool ScreenPainting() { return State().painting; }

bool TakePaint(HWND hwnd) {
  Screen& s = State();
  if (!s.painting || s.current != hwnd || s.begun) return false;
  s.begun = true;
  return true;
}

}  // namespace win::session
