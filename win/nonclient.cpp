/*
 * Draws window frames and captions, tells which part of a window a screen point hits, and follows
 * a press on a caption or its buttons until the left button comes up. CaptionPartsOf works out the
 * places for both painting and hit testing, so what is drawn and what can be pressed agree.
 * NonClientButtonDown records the press in the session's NonClient, TrackNonClientMove moves the
 * window or flips the button's pressed look, and EndNonClientTracking clears the record and posts
 * any resulting WM_SYSCOMMAND. MinimizedPlace separately finds a spot for a minimised window.
 */
#include "win/nonclient.h"

#include <algorithm>
#include <string>

#include "win/font.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/metrics.h"
#include "win/mouse.h"
#include "win/mouse_internal.h"
#include "win/process.h"
#include "win/screen.h"
#include "win/session.h"
#include "win/syscolor.h"
#include "win/sysicons.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace win::session {
namespace {

// A press in a non-client area being followed until the left button comes up.
struct NonClient : Service {
  HWND hwnd = 0;       // the window pressed on; 0: none
  LRESULT hit = 0;     // what was pressed: a button, or HTCAPTION
  bool down = false;   // a button: the mouse is on it, so it shows pressed
  bool moving = false; // HTCAPTION: the window follows the mouse
  POINT grip{};        // while moving: the cursor's place in the window

  void WindowDestroyed(HWND h) override {
    // The record is dropped whole when its window dies, so no later move or release acts on a dead
    // handle and a new press can start.
    if (h == hwnd) *this = NonClient{};
  }
};

NonClient& State() { return Get<NonClient>(); }

std::uint32_t Sys(int index) { return ToPixel(GetSysColor(index)); }

bool Iconic(const Window* w) { return (w->style & WS_MINIMIZE) != 0; }
bool Zoomed(const Window* w) { return (w->style & WS_MAXIMIZE) != 0; }

// The hit code's command, or 0.
WPARAM CommandOf(const Window* w, LRESULT hit) {
  switch (hit) {
    case HTCLOSE: return SC_CLOSE;
    // The same test picks the glyph in PaintNonClient, so a button does what it shows: on a
    // maximised window HTMAXBUTTON gives SC_RESTORE.
    case HTMINBUTTON: return Iconic(w) ? SC_RESTORE : SC_MINIMIZE;
    case HTMAXBUTTON: return Zoomed(w) ? SC_RESTORE : SC_MAXIMIZE;
    default: return 0;
  }
}

// The glyphs of the caption buttons, 'x' for a dot, centred in the button.
constexpr const char* kClose[] = {"xx    xx", " xx  xx ", "  xxxx  ", "   xx   ", "  xxxx  ", " xx  xx ", "xx    xx"};
constexpr const char* kMinimize[] = {"      ", "      ", "      ", "      ", "      ", "      ", "xxxxxx", "xxxxxx"};
constexpr const char* kMaximize[] = {"xxxxxxxxx", "xxxxxxxxx", "x       x", "x       x", "x       x",
                                     "x       x", "x       x", "x       x", "xxxxxxxxx"};
constexpr const char* kRestore[] = {"  xxxxxx", "  xxxxxx", "  x    x", "xxxxxx x", "xxxxxx x",
                                    "x    xxx", "x    x  ", "x    x  ", "xxxxxx  "};

// The first row sets the width, so the rows must be equally long to come out centred. A glyph 9
// wide in a button 16 wide starts (16 - 9) / 2 = 3 from its left.
template <size_t N>
void Glyph(const DrawTarget& t, const RECT& b, const char* const (&rows)[N], int dx, int dy, std::uint32_t pixel) {
  const int w = static_cast<int>(std::char_traits<char>::length(rows[0])), h = static_cast<int>(N);
  const int x0 = b.left + (b.right - b.left - w) / 2 + dx, y0 = b.top + (b.bottom - b.top - h) / 2 + dy;
  for (int y = 0; y < h; ++y)
    for (int x = 0; rows[y][x]; ++x)
      if (rows[y][x] == 'x') FillTarget(t, {x0 + x, y0 + y, x0 + x + 1, y0 + y + 1}, pixel);
}

// A raised edge (or a sunken one) around r, two pixels deep.
void Edge(const DrawTarget& t, const RECT& r, bool raised) {
  const std::uint32_t light = Sys(COLOR_3DLIGHT), hi = Sys(COLOR_BTNHIGHLIGHT), shadow = Sys(COLOR_BTNSHADOW),
                      dark = Sys(COLOR_3DDKSHADOW);
  const std::uint32_t outerTL = raised ? light : dark, outerBR = raised ? dark : hi;
  const std::uint32_t innerTL = raised ? hi : shadow, innerBR = raised ? shadow : light;
  // The top and left lines stop a pixel short, which leaves the top-right and bottom-left corner
  // pixels to the bottom and right colour; the inner ring does the same one pixel in.
  FillTarget(t, {r.left, r.top, r.right - 1, r.top + 1}, outerTL);
  FillTarget(t, {r.left, r.top, r.left + 1, r.bottom - 1}, outerTL);
  FillTarget(t, {r.left, r.bottom - 1, r.right, r.bottom}, outerBR);
  FillTarget(t, {r.right - 1, r.top, r.right, r.bottom}, outerBR);
  FillTarget(t, {r.left + 1, r.top + 1, r.right - 2, r.top + 2}, innerTL);
  FillTarget(t, {r.left + 1, r.top + 1, r.left + 2, r.bottom - 2}, innerTL);
  FillTarget(t, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, innerBR);
  FillTarget(t, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, innerBR);
}

enum class Kind { Close, Minimize, Maximize, Restore };

void Button(const DrawTarget& t, const RECT& b, Kind kind, bool pressed, bool enabled) {
  if (IsRectEmpty(&b)) return;
  FillTarget(t, b, Sys(COLOR_BTNFACE));
  Edge(t, b, !pressed);
  const int d = pressed ? 1 : 0;
  const auto draw = [&](int dx, int dy, std::uint32_t pixel) {
    switch (kind) {
      case Kind::Close: Glyph(t, b, kClose, dx, dy, pixel); break;
      case Kind::Minimize: Glyph(t, b, kMinimize, dx - 1, dy, pixel); break;
      case Kind::Maximize: Glyph(t, b, kMaximize, dx, dy, pixel); break;
      case Kind::Restore: Glyph(t, b, kRestore, dx, dy, pixel); break;
    }
  };
  if (enabled) {
    draw(d, d, Sys(COLOR_BTNTEXT));
  } else {
    // The highlight copy goes first, one pixel off, and the shadow copy over it, for the etched
    // look of a disabled button; swapped, the light one would cover the dark.
    draw(1, 1, Sys(COLOR_BTNHIGHLIGHT));
    draw(0, 0, Sys(COLOR_BTNSHADOW));
  }
}

// The icon the caption shows: the class's small icon, else its icon, else
// the system's application icon.
HICON CaptionIcon(const Window* w) {
  if (w->cls->iconSm) return w->cls->iconSm;
  if (w->cls->icon) return w->cls->icon;
  return LoadIconA(0, IDI_APPLICATION);
}

// Draws an icon scaled into r.
void Icon(const DrawTarget& t, const RECT& r, HICON icon) {
  IconView v;
  if (!icon || IsRectEmpty(&r) || !ViewIcon(icon, &v) || v.width <= 0 || v.height <= 0) return;
  const int cx = r.right - r.left, cy = r.bottom - r.top;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      // Takes the nearest source pixel: for a 32 by 32 icon drawn 16 by 16, x = 3 and y = 5 read
      // column 6 of row 10, index 326.
      const int i = (y * v.height / cy) * v.width + x * v.width / cx;
      // A black mask pixel marks an opaque one; elsewhere what is beneath stays.
      if ((v.mask[i] & 0xFFFFFF) == 0) FillTarget(t, {r.left + x, r.top + y, r.left + x + 1, r.top + y + 1}, v.color[i] & 0xFFFFFF);
    }
}

}  // namespace

CaptionParts CaptionPartsOf(const Window* w) {
  CaptionParts p;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; either alone is a
  // frame without a caption.
  if ((w->style & WS_CAPTION) != WS_CAPTION) return p;
  const RECT in = FrameInsets(w);
  const int f = in.left;
  const int cx = w->rect.right - w->rect.left;
  const bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
  const int height = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION) - 1;  // a line of face below
  p.caption = {f, f, cx - f, f + height};
  if (!(w->style & WS_SYSMENU)) return p;
  const int bh = height - 4, bw = tool ? bh : bh + 2;
  // Places run from the right edge inwards, in window coordinates. With cx 200, f 4 and height 18,
  // bw is 16: close spans 178 to 194, maximise 160 to 176 and minimise 144 to 160.
  int right = cx - f - 2;
  p.close = {right - bw, f + 2, right, f + 2 + bh};
  right = p.close.left - 2;
  const bool dialog = (w->exStyle & WS_EX_DLGMODALFRAME) || ((w->style & WS_DLGFRAME) && !(w->style & WS_BORDER));
  // One of the two styles is enough to place both buttons; the other is then drawn disabled, and
  // NonClientButtonDown ignores a press on it.
  if (!tool && (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
    p.maximize = {right - bw, f + 2, right, f + 2 + bh};
    p.minimize = {p.maximize.left - bw, f + 2, p.maximize.left, f + 2 + bh};
    p.maximizeEnabled = (w->style & WS_MAXIMIZEBOX) != 0;
    p.minimizeEnabled = (w->style & WS_MINIMIZEBOX) != 0;
  }
  if (!tool && !dialog) p.icon = {f + 2, f + (height - 16) / 2, f + 18, f + (height - 16) / 2 + 16};
  return p;
}

void PaintNonClient(Window* w) {
  const RECT in = FrameInsets(w);
  if (in == RECT{}) return;
  const DrawTarget t = WindowTarget(w->hwnd, false);
  if (IsRectEmpty(&t.clip)) return;
  const Window* top = TopLevelOf(w);
  const bool active = top && top->hwnd == Windows().foreground;
  const int cx = w->rect.right - w->rect.left, cy = w->rect.bottom - w->rect.top;
  // This fill must stay first, as the edge, the caption and the menu strip are laid over it.
  FillTarget(t, {0, 0, cx, cy}, Sys(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
  const int f = in.left;
  if (f >= 2) {
    // The raised edge of a sizing or dialog frame.
    Edge(t, {0, 0, cx, cy}, true);
  }
  // A child passes its control id where a menu would go, so a menu strip is for other windows
  // only.
  const int menu = w->menu && !(w->style & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0;
  const CaptionParts parts = CaptionPartsOf(w);
  const RECT& band = parts.caption;
  if (!IsRectEmpty(&band)) {
    FillTarget(t, band, Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    FillTarget(t, {band.left, band.bottom, band.right, band.bottom + 1}, Sys(COLOR_BTNFACE));
  }
  if (menu > 0) FillTarget(t, {f, in.top - menu, cx - f, in.top}, Sys(COLOR_MENU));
  if (IsRectEmpty(&band)) return;
  Icon(t, parts.icon, CaptionIcon(w));
  const NonClient& s = State();
  const auto pressed = [&](LRESULT hit) { return s.hwnd == w->hwnd && s.hit == hit && s.down; };
  Button(t, parts.close, Kind::Close, pressed(HTCLOSE), true);
  Button(t, parts.maximize, Zoomed(w) ? Kind::Restore : Kind::Maximize, pressed(HTMAXBUTTON), parts.maximizeEnabled);
  Button(t, parts.minimize, Iconic(w) ? Kind::Restore : Kind::Minimize, pressed(HTMINBUTTON), parts.minimizeEnabled);
  if (w->text.empty()) return;
  const int textLeft = IsRectEmpty(&parts.icon) ? band.left + 3 : parts.icon.right + 3;
  int textRight = band.right - 2;
  // The text ends two pixels before the leftmost button; empty rectangles are skipped, as their
  // left would cut it to nothing.
  for (const RECT* b : {&parts.minimize, &parts.maximize, &parts.close})
    if (!IsRectEmpty(b)) textRight = std::min<int>(textRight, b->left - 2);
  TargetContext c(t);
  if (!c.Ok()) return;
  cairo_t* cr = c.get();
  cairo_rectangle(cr, textLeft, band.top, std::max(0, textRight - textLeft), band.bottom - band.top);
  cairo_clip(cr);
  FontStyle font;
  font.weight = 700;
  UseFont(cr, font);
  const COLORREF text = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  cairo_set_source_rgb(cr, GetRValue(text) / 255.0, GetGValue(text) / 255.0, GetBValue(text) / 255.0);
  DrawTextAt(cr, textLeft, band.top + (band.bottom - band.top - LineMetricsOf(cr).height) / 2, w->text);
}

LRESULT NonClientHit(const Window* w, POINT screen) {
  const RECT r = ScreenRect(w);
  if (!PtInRect(&r, screen)) return HTNOWHERE;
  const POINT at{screen.x - r.left, screen.y - r.top};
  const RECT in = FrameInsets(w);
  RECT client = ClientRect(w);
  OffsetRect(&client, in.left, in.top);
  if (!Iconic(w) && PtInRect(&client, at)) return HTCLIENT;
  const CaptionParts p = CaptionPartsOf(w);
  // The buttons and the icon lie inside the caption, so they are tested before it.
  if (PtInRect(&p.close, at)) return HTCLOSE;
  if (PtInRect(&p.maximize, at)) return HTMAXBUTTON;
  if (PtInRect(&p.minimize, at)) return HTMINBUTTON;
  if (PtInRect(&p.icon, at)) return HTSYSMENU;
  // On a minimised window with a caption, a point that hits no button or icon counts as caption
  // wherever it is.
  if (PtInRect(&p.caption, at) || (Iconic(w) && !IsRectEmpty(&p.caption))) return HTCAPTION;
  if (w->menu && !(w->style & WS_CHILD) && at.y >= in.top - GetSystemMetrics(SM_CYMENU) && at.y < in.top) return HTMENU;
  return HTBORDER;
}

void NonClientButtonDown(HWND hwnd, WPARAM hit, POINT screen) {
  Window* w = Find(hwnd);
  NonClient& s = State();
  if (!w || s.hwnd) return;
  const LRESULT code = static_cast<LRESULT>(hit);
  const CaptionParts p = CaptionPartsOf(w);
  const bool works = code == HTCLOSE || (code == HTMINBUTTON && p.minimizeEnabled) ||
                     (code == HTMAXBUTTON && p.maximizeEnabled) || code == HTCAPTION;
  if (!works) return;
  // Recorded before the event and message below, so their handlers already see the press.
  s.hwnd = hwnd;
  s.hit = code;
  s.down = code != HTCAPTION;
  // A press on a minimised window's caption is followed without moving it; EndNonClientTracking
  // treats it as a click.
  if (code == HTCAPTION && !Iconic(w)) {
    const RECT r = ScreenRect(w);
    s.moving = true;
    // The cursor's offset from the window's corner, held constant while moving: a press at (130,
    // 58) on a window at (100, 50) gives (30, 8), and a cursor at (200, 90) then puts the corner
    // at (170, 82).
    s.grip = {screen.x - r.left, screen.y - r.top};
    NotifyWinEvent(EVENT_SYSTEM_MOVESIZESTART, hwnd, OBJID_WINDOW, CHILDID_SELF);
    SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  }
  InvalidateScreen(ScreenRect(w));
  // The button may be up already: its release came before this press was read.
  if (!(HeldButtons() & MK_LBUTTON)) EndNonClientTracking(CursorPos());
}

bool TrackingNonClient() { return State().hwnd != 0; }

void TrackNonClientMove(POINT screen) {
  NonClient& s = State();
  Window* w = Find(s.hwnd);
  if (!w) return;
  if (s.moving) {
    POINT to{screen.x - s.grip.x, screen.y - s.grip.y};
    // SetWindowPos takes a child's place relative to its parent's client area, so the screen point
    // is converted.
    if (const Window* p = Find(w->parent); p && !IsDesktop(p)) {
      const POINT o = ClientOrigin(p);
      to = {to.x - o.x, to.y - o.y};
    }
    ThreadScope scope(w->tid);
    SetWindowPos(s.hwnd, 0, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // Leaving the button lifts it and coming back presses it again; the press itself stays followed.
  const bool down = s.hit != HTCAPTION && NonClientHit(w, screen) == s.hit;
  if (down == s.down) return;
  s.down = down;
  InvalidateScreen(ScreenRect(w));
}

void EndNonClientTracking(POINT screen) {
  NonClient& s = State();
  // Copied, then cleared before anything is sent, so a handler that runs below finds no press in
  // progress.
  const NonClient was = s;
  s.hwnd = 0;
  s.hit = 0;
  s.down = s.moving = false;
  Window* w = Find(was.hwnd);
  if (!w) return;
  InvalidateScreen(ScreenRect(w));
  ThreadScope scope(w->tid);
  if (was.moving) {
    SendMessageA(was.hwnd, WM_EXITSIZEMOVE, 0, 0);
    NotifyWinEvent(EVENT_SYSTEM_MOVESIZEEND, was.hwnd, OBJID_WINDOW, CHILDID_SELF);
    return;
  }
  const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
  if (was.hit == HTCAPTION) {
    // A click on a minimised window's bar restores it.
    if (Iconic(w) && NonClientHit(w, screen) == HTCAPTION) PostMessageA(was.hwnd, WM_SYSCOMMAND, SC_RESTORE, at);
    return;
  }
  // Releasing off the button cancels. The command is posted, so it is handled later from the
  // message queue and not inside this call.
  if (NonClientHit(w, screen) == was.hit) PostMessageA(was.hwnd, WM_SYSCOMMAND, CommandOf(w, was.hit), at);
}

RECT MinimizedPlace(const Window* w) {
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const Window* parent = Find(w->parent);
  const RECT area = IsTopLevel(w) ? Find(Windows().desktop)->rect : ClientRect(parent);
  // At least 1, since an area narrower than a minimised window would give 0 and the slot
  // arithmetic divides by it.
  const int perRow = std::max(1, static_cast<int>((area.right - area.left) / cx));
  // The first place, from the bottom-left corner, that no other minimised sibling takes.
  for (int slot = 0;; ++slot) {
    // Slots fill a row from left to right, then the row above: with 5 to a row, slot 6 is the
    // second place in the second row up.
    const RECT r{area.left + (slot % perRow) * cx, area.bottom - (slot / perRow + 1) * cy,
                 area.left + (slot % perRow + 1) * cx, area.bottom - (slot / perRow) * cy};
    bool taken = false;
    for (HWND h : parent->children) {
      const Window* o = Find(h);
      // Only an exact match counts as taken, so a minimised sibling that sits off this grid blocks
      // no slot.
      if (o && o != w && Iconic(o) && o->rect == r) taken = true;
    }
    // The bound ends the search at slot 1001, taken or not.
    if (!taken || slot > 1000) return r;
  }
}

}  // namespace win::session
