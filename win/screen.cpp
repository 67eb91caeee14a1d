#include "win/screen.h"

#include <algorithm>
#include <vector>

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

bool ScreenPainting() { return State().painting; }

bool TakePaint(HWND hwnd) {
  Screen& s = State();
  if (!s.painting || s.current != hwnd || s.begun) return false;
  s.begun = true;
  return true;
}

}  // namespace win::session
