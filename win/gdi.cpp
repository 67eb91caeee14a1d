/*
 * Keeps the session's device contexts, bitmaps, brushes, pens, fonts and icons in maps by handle,
 * and fills and copies pixels through them. A drawing call finds its DC with NeedDc, and TargetOf
 * turns that into a DrawTarget: the pixels of a bitmap or of the one screen surface, with an
 * origin and a clip that bound what is written. Objects carry the id of the process that made
 * them, or 0 for the session's own, which DeleteObject leaves in place. A bitmap other than the
 * stock one and the memory DC that holds it refer to each other, so SelectObject and DeleteDC must
 * update both ends.
 */
#include "win/gdi.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <unordered_map>
#include <vector>

#include "win/error.h"
#include "win/gdi_state.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/process.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/window_internal.h"

namespace win {
namespace session {
namespace {

// 2^26 is 67,108,864 pixels, or 256 MiB at four bytes each: 8192 by 8192 just fits.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 26;

// A nonzero hwnd makes it a window DC, whose pixels are looked up anew for each drawing call;
// otherwise drawing goes to the selected bitmap. NewDc fills the leading fields by position, so
// their order here matters.
struct Dc {
  DWORD pid = 0;       // the process that made it
  HWND hwnd = 0;       // window DC: its window (the desktop for the screen); 0: a memory DC
  bool client = true;  // window DC: the client area (GetDC, BeginPaint), else the whole window
  bool paint = false;  // made by BeginPaint, freed by EndPaint
  bool blank = false;  // BeginPaint outside the window's painting: draws nothing
  HBITMAP bitmap = 0;  // memory DC: the selected bitmap
  HBRUSH brush = 0;    // the selected brush
  HPEN pen = 0;        // the selected pen
  HFONT font = 0;      // the selected font
  COLORREF text = 0;   // the text colour
  COLORREF bk = RGB(255, 255, 255);  // the text background colour
  int bkMode = OPAQUE;               // OPAQUE or TRANSPARENT
  POINT pos{};                       // where the next line starts
};

// The dc link shows at once whether the bitmap is in use, without a scan of the DCs. It stays 0
// for the stock bitmap, which many DCs may hold together.
struct Bitmap {
  DWORD pid = 0;                      // the process that made it; 0 for the session's own
  int width = 0, height = 0;          // its size in pixels
  std::vector<std::uint32_t> pixels;  // xRGB, rows of width pixels
  HDC dc = 0;                         // the memory DC it is selected into, or 0
};

// BrushPixel reads these in a fixed precedence: hollow first, then sysColor when it is 0 or more,
// and color only when neither applies.
struct Brush {
  DWORD pid = 0;       // the process that made it; 0 for the session's own
  COLORREF color = 0;  // a solid brush's colour
  int sysColor = -1;   // the system colour it stands for, or -1
  bool hollow = false; // fills nothing (the null brush)
};

struct Pen {
  DWORD pid = 0;  // the process that made it; 0 for the session's own
  PenStyle style;
};

struct Font {
  DWORD pid = 0;  // the process that made it; 0 for the session's own
  FontStyle style;
};

// Both pixel arrays hold width * height elements; IconImageOf copies that many from each and
// relies on it. They are the icon's own copies, independent of the bitmaps it was made from.
struct Icon {
  DWORD pid = 0;
  int width = 0, height = 0;
  std::vector<std::uint32_t> color, mask;  // xRGB, rows of width pixels
  POINT hotspot{};                         // the point a cursor points with
  bool shared = false;                     // the session's own: DestroyIcon refuses it
};

struct Gdi : Service {
  std::unordered_map<HDC, Dc> dcs;              // live DCs
  std::unordered_map<HGDIOBJ, Bitmap> bitmaps;  // live bitmaps
  std::unordered_map<HGDIOBJ, Brush> brushes;   // live brushes
  HBITMAP stockBitmap = 0;                      // the 1 by 1 bitmap of a new memory DC; in any number of DCs
  HBRUSH stockBrush = 0;                        // the white brush a new DC holds
  HBRUSH sysBrushes[kSysColorCount] = {};       // the system-colour brushes
  std::unordered_map<HGDIOBJ, Pen> pens;        // live pens
  std::unordered_map<HGDIOBJ, Font> fonts;      // live fonts
  std::unordered_map<HICON, Icon> icons;        // live icons
  HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};     // the stock objects by index; 0 where none

  // Makes the objects NewDc depends on (white brush, black pen, default font, 1 by 1 bitmap), so
  // they exist before the first DC does. All get process id 0.
  Gdi() {
    stockBitmap = NewHandle();
    bitmaps[stockBitmap] = Bitmap{0, 1, 1, std::vector<std::uint32_t>(1, 0), 0};
    stockBrush = NewHandle();
    brushes[stockBrush] = Brush{0, RGB(255, 255, 255), -1};
    stock[WHITE_BRUSH] = stockBrush;
    stock[BLACK_BRUSH] = NewHandle();
    brushes[stock[BLACK_BRUSH]] = Brush{0, RGB(0, 0, 0), -1};
    stock[NULL_BRUSH] = NewHandle();
    brushes[stock[NULL_BRUSH]] = Brush{0, 0, -1, true};
    const std::pair<int, PenStyle> stockPens[] = {{WHITE_PEN, {PS_SOLID, 1, RGB(255, 255, 255)}},
                                                  {BLACK_PEN, {PS_SOLID, 1, 0}},
                                                  {NULL_PEN, {PS_NULL, 1, 0}}};
    for (const auto& [index, style] : stockPens) {
      stock[index] = NewHandle();
      pens[stock[index]] = Pen{0, style};
    }
    stock[DEFAULT_GUI_FONT] = NewHandle();
    fonts[stock[DEFAULT_GUI_FONT]] = Font{0, FontStyle{}};
    for (int i = 0; i < kSysColorCount; ++i) {
      sysBrushes[i] = NewHandle();
      // Stores the index, not a colour: BrushPixel asks for the system colour at each use, so a
      // later change of that colour shows through the same handle.
      brushes[sysBrushes[i]] = Brush{0, 0, i};
    }
  }

  // The process's DCs and objects go; a DC of another process that held
  // one of its objects gets the stock one back.
  void ProcessEnded(DWORD pid) override {
    for (auto it = dcs.begin(); it != dcs.end();) {
      if (it->second.pid != pid) {
        ++it;
        continue;
      }
      if (it->second.bitmap != stockBitmap) bitmaps.at(it->second.bitmap).dc = 0;
      it = dcs.erase(it);
    }
    for (auto& [h, dc] : dcs) {
      if (bitmaps.at(dc.bitmap).pid == pid) dc.bitmap = stockBitmap;
      if (auto b = brushes.find(dc.brush); b == brushes.end() || b->second.pid == pid) dc.brush = stockBrush;
    }
    std::erase_if(bitmaps, [pid](const auto& b) { return b.second.pid == pid; });
    std::erase_if(brushes, [pid](const auto& b) { return b.second.pid == pid; });
    for (auto& [h, dc] : dcs) {
      if (pens.at(dc.pen).pid == pid) dc.pen = stock[BLACK_PEN];
      if (fonts.at(dc.font).pid == pid) dc.font = stock[DEFAULT_GUI_FONT];
    }
    std::erase_if(pens, [pid](const auto& b) { return b.second.pid == pid; });
    std::erase_if(fonts, [pid](const auto& b) { return b.second.pid == pid; });
    std::erase_if(icons, [pid](const auto& b) { return b.second.pid == pid; });
  }

  // A new DC of the process holding the stock objects.
  Dc NewDc(HWND hwnd, bool client, bool paint, bool blank, HBITMAP bitmap) const {
    Dc dc{GetCurrentProcessId(), hwnd, client, paint, blank, bitmap, stockBrush};
    dc.pen = stock[BLACK_PEN];
    dc.font = stock[DEFAULT_GUI_FONT];
    return dc;
  }
};

Gdi& State() { return Get<Gdi>(); }

// The live DC of a handle, or null with ERROR_INVALID_HANDLE.
Dc* NeedDc(HDC hdc) {
  auto& dcs = State().dcs;
  auto it = dcs.find(hdc);
  if (it == dcs.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

// Worked out afresh for each call, so a window DC follows its window when that moves or is hidden.
// The result holds raw pointers into the surface and is meant for immediate use, not for keeping.
DrawTarget TargetOf(const Dc& dc) {
  if (dc.hwnd) {
    DrawTarget t = WindowTarget(dc.hwnd, dc.client);
    // An empty clip makes each write a no-op while the origin stays valid, so callers need no
    // special case.
    if (dc.blank) t.clip = {};
    return t;
  }
  Bitmap& b = State().bitmaps.at(dc.bitmap);
  DrawTarget t;
  t.pixels = b.pixels.data();
  t.stride = b.width;
  t.width = b.width;
  t.height = b.height;
  t.clip = {0, 0, b.width, b.height};
  return t;
}

HDC NewWindowDc(std::string_view api, HWND hwnd, bool client) {
  if (Fails(api)) return 0;
  HWND target = hwnd ? hwnd : Windows().desktop;
  if (!Need(target)) return 0;
  // A DC on the whole screen brings the surface up to date first, unless a screen painting is
  // already running, which would otherwise be entered again. The window is then looked up a second
  // time, because the painting came between the first check and the new handle.
  if (target == Windows().desktop && !ScreenPainting()) {
    PaintScreen();
    if (!Need(target)) return 0;
  }
  const HDC h = NewHandle();
  State().dcs[h] = State().NewDc(target, client, false, false, 0);
  return h;
}

// One side of a copy's rectangle: its first pixel and length in logical
// units. A negative extent runs back from at, which it includes.
struct Span {
  std::int64_t start, length;
  bool reversed;
};
// An extent of -3 at 10 covers pixels 8, 9 and 10: start 10 - 3 + 1 = 8, length 3. The sums are in
// 64 bits, so even the lowest int can be negated.
Span SpanOf(int at, int extent) {
  if (extent < 0) return {std::int64_t{at} + extent + 1, -std::int64_t{extent}, true};
  return {at, extent, false};
}

__extension__ typedef __int128 Wide;

// The source offset (0 .. src.length - 1) for destination offset i of dst.
std::int64_t SourceOffset(std::int64_t i, const Span& dst, const Span& src) {
  const auto j = static_cast<std::int64_t>((Wide{2} * i + 1) * src.length / (Wide{2} * dst.length));
  return dst.reversed != src.reversed ? src.length - 1 - j : j;
}

// The surface point of logical (x, y), when the target may touch it.
bool PointAt(const DrawTarget& t, int x, int y, std::int64_t* index) {
  const std::int64_t px = std::int64_t{x} + t.origin.x, py = std::int64_t{y} + t.origin.y;
  if (px < t.clip.left || px >= t.clip.right || py < t.clip.top || py >= t.clip.bottom) return false;
  *index = py * t.stride + px;
  return true;
}

// Does the work of BitBlt and StretchBlt: cut the destination to its clip, sample the source for
// each pixel left, then write. SRCCOPY is the one operation taken, and an extent of 0 succeeds
// without drawing.
BOOL Blt(std::string_view api, HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy,
         DWORD rop) {
  if (Fails(api)) return FALSE;
  Dc* dd = NeedDc(dst);
  Dc* sd = dd ? NeedDc(src) : nullptr;
  if (!dd || !sd) return FALSE;
  if (rop != SRCCOPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (cx == 0 || cy == 0 || scx == 0 || scy == 0) return TRUE;
  const DrawTarget dt = TargetOf(*dd), st = TargetOf(*sd);
  const Span h = SpanOf(x, cx), v = SpanOf(y, cy), sh = SpanOf(sx, scx), sv = SpanOf(sy, scy);
  // Only the destination range is cut; the scale still comes from the full spans. With x = -2, cx
  // = 5 and the clip starting at 0, pixels 0 to 2 are written, and they take offsets 2 to 4 of the
  // span. The cut also bounds the block below by the clip, however large the extents are.
  const std::int64_t left = std::max<std::int64_t>(h.start + dt.origin.x, dt.clip.left);
  const std::int64_t right = std::min<std::int64_t>(h.start + h.length + dt.origin.x, dt.clip.right);
  const std::int64_t top = std::max<std::int64_t>(v.start + dt.origin.y, dt.clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(v.start + v.length + dt.origin.y, dt.clip.bottom);
  if (left >= right || top >= bottom) return TRUE;
  // Read the whole block first: source and destination may share pixels.
  std::vector<std::uint32_t> block(static_cast<size_t>((right - left) * (bottom - top)));
  size_t k = 0;
  for (std::int64_t dy = top; dy < bottom; ++dy) {
    const std::int64_t py = sv.start + SourceOffset(dy - dt.origin.y - v.start, v, sv) + st.origin.y;
    for (std::int64_t dx = left; dx < right; ++dx) {
      const std::int64_t px = sh.start + SourceOffset(dx - dt.origin.x - h.start, h, sh) + st.origin.x;
      // The source is bounded by its whole surface, not by its clip; a point beyond the surface
      // reads as 0, which is black.
      const bool inside = px >= 0 && px < st.width && py >= 0 && py < st.height;
      block[k++] = inside ? st.pixels[py * st.stride + px] : 0;
    }
  }
  k = 0;
  for (std::int64_t dy = top; dy < bottom; ++dy)
    for (std::int64_t dx = left; dx < right; ++dx) dt.pixels[dy * dt.stride + dx] = block[k++];
  return TRUE;
}

}  // namespace

// Maps a window to its part of the screen surface. The clip starts as the window or client area
// and shrinks by each ancestor's client area, then by the screen, and during a screen painting by
// the paint limit too. The desktop takes the whole screen.
DrawTarget WindowTarget(HWND hwnd, bool client) {
  const ScreenPixels s = ScreenSurface();
  DrawTarget t;
  t.pixels = s.data;
  t.stride = s.width;
  t.width = s.width;
  t.height = s.height;
  const Window* w = Find(hwnd);
  if (!w) return t;
  const RECT bounds{0, 0, s.width, s.height};
  if (IsDesktop(w)) {
    t.clip = bounds;
    return t;
  }
  RECT area = ScreenRect(w);
  if (client) {
    const POINT o = ClientOrigin(w);
    area = ClientRect(w);
    OffsetRect(&area, o.x, o.y);
  }
  t.origin = {area.left, area.top};
  // The origin is already set here, so coordinates still map for a window that is not visible; the
  // clip is not widened for it.
  if (!Visible(w)) return t;
  for (const Window* p = Find(w->parent); p && !IsDesktop(p); p = Find(p->parent)) {
    RECT pc = ClientRect(p);
    const POINT po = ClientOrigin(p);
    OffsetRect(&pc, po.x, po.y);
    IntersectRect(&area, &area, &pc);
  }
  IntersectRect(&t.clip, &area, &bounds);
  if (ScreenPainting()) {
    const RECT limit = PaintLimit();
    IntersectRect(&t.clip, &t.clip, &limit);
  }
  return t;
}

// Takes a logical rectangle without its right and bottom edges. With origin 3 and a clip from 0, a
// rectangle from -5 to 10 fills columns 0 to 12. The left < right test keeps std::fill from
// getting a reversed range when the rectangle is empty or outside the clip.
void FillTarget(const DrawTarget& t, RECT r, std::uint32_t pixel) {
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{r.left} + t.origin.x, t.clip.left);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{r.right} + t.origin.x, t.clip.right);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{r.top} + t.origin.y, t.clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{r.bottom} + t.origin.y, t.clip.bottom);
  for (std::int64_t y = top; y < bottom && left < right; ++y) {
    std::uint32_t* row = t.pixels + y * t.stride;
    std::fill(row + left, row + right, pixel);
  }
}

// Values from 1 to kSysColorCount mean a system colour index plus one, so 1 is colour 0; they are
// tested before the handles. False means nothing to fill with, an unknown handle or a hollow
// brush, and leaves pixel unwritten and the last error unset.
bool BrushPixel(HBRUSH brush, std::uint32_t* pixel) {
  if (brush >= 1 && brush <= static_cast<HBRUSH>(kSysColorCount)) {
    *pixel = ToPixel(GetSysColor(static_cast<int>(brush) - 1));
    return true;
  }
  auto& brushes = State().brushes;
  auto it = brushes.find(brush);
  if (it == brushes.end() || it->second.hollow) return false;
  *pixel = ToPixel(it->second.sysColor >= 0 ? GetSysColor(it->second.sysColor) : it->second.color);
  return true;
}

// Gathers what a drawing function needs from a DC. Most of it is copied, but pos points into the
// DC itself, so a line drawn through the view can move the current position; the view must not
// outlive the DC.
bool ViewDc(HDC hdc, DcView* view) {
  Dc* dc = NeedDc(hdc);
  if (!dc) return false;
  Gdi& g = State();
  view->target = TargetOf(*dc);
  view->brush = BrushPixel(dc->brush, &view->brushPixel);
  view->pen = g.pens.at(dc->pen).style;
  view->font = g.fonts.at(dc->font).style;
  view->text = dc->text;
  view->bk = dc->bk;
  view->opaque = dc->bkMode == OPAQUE;
  view->pos = &dc->pos;
  return true;
}

// The view borrows the icon's pixel arrays: DestroyIcon and ReplaceIconImage end its pointers.
// IconImageOf gives a copy that lasts.
bool ViewIcon(HICON icon, IconView* view) {
  auto& icons = State().icons;
  auto it = icons.find(icon);
  if (it == icons.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  *view = IconView{it->second.width, it->second.height, it->second.color.data(), it->second.mask.data(),
                   it->second.hotspot};
  return true;
}

}  // namespace session

using namespace session;

HDC GetDC(HWND hwnd) { return NewWindowDc("GetDC", hwnd, true); }

HDC GetWindowDC(HWND hwnd) { return NewWindowDc("GetWindowDC", hwnd, false); }

// Frees only what GetDC and GetWindowDC made; memory DCs and those of BeginPaint give 0. The
// window must be the one the DC was made for, except that 0 also stands for the desktop.
int ReleaseDC(HWND hwnd, HDC hdc) {
  auto& dcs = State().dcs;
  auto it = dcs.find(hdc);
  if (it == dcs.end() || !it->second.hwnd || it->second.paint) return 0;
  const HWND owner = it->second.hwnd;
  if (hwnd != owner && !(hwnd == 0 && owner == Windows().desktop)) return 0;
  dcs.erase(it);
  return 1;
}

// The DC is stored before WM_ERASEBKGND is sent, so the window's handler can draw through the
// handle in wParam. fErase is TRUE when the handler returned 0, leaving the erasing to the caller.
// When no paint is due the caller still gets a DC, but a blank one, and rcPaint stays empty.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (Fails("BeginPaint")) return 0;
  Window* w = Need(hwnd);
  if (!w) return 0;
  if (!ps) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool due = TakePaint(hwnd);
  const HDC h = NewHandle();
  State().dcs[h] = State().NewDc(hwnd, true, true, !due, 0);
  *ps = PAINTSTRUCT{};
  ps->hdc = h;
  if (due) {
    ps->rcPaint = ClientRect(w);
    ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(h), 0) ? FALSE : TRUE;
  }
  return h;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return TRUE;
  auto& dcs = State().dcs;
  auto it = dcs.find(ps->hdc);
  // The DC goes only if BeginPaint made it for this very window; in other cases nothing is freed
  // and the result is still TRUE.
  if (it != dcs.end() && it->second.paint && it->second.hwnd == hwnd) dcs.erase(it);
  return TRUE;
}

// hdc is only checked for being live, and 0 is accepted. The new DC holds the 1 by 1 stock bitmap,
// so a larger one has to be selected before drawing has room.
HDC CreateCompatibleDC(HDC hdc) {
  if (Fails("CreateCompatibleDC")) return 0;
  if (hdc && !NeedDc(hdc)) return 0;
  Gdi& g = State();
  const HDC h = NewHandle();
  g.dcs[h] = g.NewDc(0, true, false, false, g.stockBitmap);
  return h;
}

BOOL DeleteDC(HDC hdc) {
  if (Fails("DeleteDC")) return FALSE;
  Gdi& g = State();
  auto it = g.dcs.find(hdc);
  if (it == g.dcs.end() || it->second.hwnd) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Unlinks the bitmap, which outlives the DC and can then be selected elsewhere or deleted.
  if (it->second.bitmap != g.stockBitmap) g.bitmaps.at(it->second.bitmap).dc = 0;
  g.dcs.erase(it);
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (Fails("CreateCompatibleBitmap")) return 0;
  if (!NeedDc(hdc)) return 0;
  if (width < 1 || height < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Multiplied in 64 bits, as 65536 by 65536 would not fit in 32. A 10000 by 10000 bitmap, at
  // 100,000,000 pixels, is refused here before any memory is taken.
  if (static_cast<std::int64_t>(width) * height > kMaxBitmapPixels) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const HBITMAP h = NewHandle();
  State().bitmaps[h] = Bitmap{GetCurrentProcessId(), width, height,
                              std::vector<std::uint32_t>(static_cast<size_t>(width) * height, 0), 0};
  return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  if (Fails("CreateSolidBrush")) return 0;
  const HBRUSH h = NewHandle();
  State().brushes[h] = Brush{GetCurrentProcessId(), color & 0xFFFFFF, -1};
  return h;
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return 0;
  return State().sysBrushes[index];
}

// Returns the handle replaced, so the caller can put it back. A bitmap goes only into a memory DC,
// and only into one at a time unless it is the stock one. Brushes, pens and fonts may be shared by
// any number of DCs and carry no link.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  Dc* dc = NeedDc(hdc);
  if (!dc) return 0;
  Gdi& g = State();
  if (auto b = g.bitmaps.find(obj); b != g.bitmaps.end()) {
    if (dc->hwnd || (obj != g.stockBitmap && b->second.dc && b->second.dc != hdc)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const HBITMAP old = dc->bitmap;
    if (old == obj) return old;
    if (old != g.stockBitmap) g.bitmaps.at(old).dc = 0;
    if (obj != g.stockBitmap) b->second.dc = hdc;
    dc->bitmap = obj;
    return old;
  }
  HGDIOBJ* slot = g.brushes.count(obj) ? &dc->brush : g.pens.count(obj) ? &dc->pen : g.fonts.count(obj) ? &dc->font : nullptr;
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const HGDIOBJ old = *slot;
  *slot = obj;
  return old;
}

// The session's own objects report success and stay. An object still selected into a DC is refused
// with FALSE and no last error: a bitmap knows its DC, while for the other kinds the DCs are
// scanned. Without that refusal, ViewDc's at() lookups of pens and fonts would throw.
BOOL DeleteObject(HGDIOBJ obj) {
  Gdi& g = State();
  if (auto b = g.bitmaps.find(obj); b != g.bitmaps.end()) {
    if (b->second.pid == 0) return TRUE;
    if (b->second.dc) return FALSE;
    g.bitmaps.erase(b);
    return TRUE;
  }
  if (auto b = g.brushes.find(obj); b != g.brushes.end()) {
    if (b->second.pid == 0) return TRUE;
    for (const auto& [h, dc] : g.dcs)
      if (dc.brush == obj) return FALSE;
    g.brushes.erase(b);
    return TRUE;
  }
  if (auto p = g.pens.find(obj); p != g.pens.end()) {
    if (p->second.pid == 0) return TRUE;
    for (const auto& [h, dc] : g.dcs)
      if (dc.pen == obj) return FALSE;
    g.pens.erase(p);
    return TRUE;
  }
  if (auto f = g.fonts.find(obj); f != g.fonts.end()) {
    if (f->second.pid == 0) return TRUE;
    for (const auto& [h, dc] : g.dcs)
      if (dc.font == obj) return FALSE;
    g.fonts.erase(f);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (Fails("FillRect")) return 0;
  Dc* dc = NeedDc(hdc);
  if (!dc) return 0;
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::uint32_t pixel = 0;
  if (!BrushPixel(brush, &pixel)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  FillTarget(TargetOf(*dc), *rect, pixel);
  return 1;
}

// A point outside the clip gives CLR_INVALID without setting the last error, so it can be told
// from a bad handle, which does set it.
COLORREF GetPixel(HDC hdc, int x, int y) {
  Dc* dc = NeedDc(hdc);
  if (!dc) return CLR_INVALID;
  const DrawTarget t = TargetOf(*dc);
  std::int64_t at = 0;
  if (!PointAt(t, x, y, &at)) return CLR_INVALID;
  return ToColor(t.pixels[at]);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  if (Fails("SetPixel")) return CLR_INVALID;
  Dc* dc = NeedDc(hdc);
  if (!dc) return CLR_INVALID;
  const DrawTarget t = TargetOf(*dc);
  std::int64_t at = 0;
  if (!PointAt(t, x, y, &at)) return CLR_INVALID;
  t.pixels[at] = ToPixel(color);
  return color & 0xFFFFFF;
}

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop) {
  // The same extents serve both sides, so pixels map one to one, and a negative extent reverses
  // both and mirrors nothing.
  return Blt("BitBlt", dst, x, y, cx, cy, src, sx, sy, cx, cy, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy, DWORD rop) {
  return Blt("StretchBlt", dst, x, y, cx, cy, src, sx, sy, scx, scy, rop);
}

}  // namespace win

namespace win {

using namespace session;

HPEN CreatePen(int style, int width, COLORREF color) {
  if (Fails("CreatePen")) return 0;
  if (style != PS_SOLID && style != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const HPEN h = NewHandle();
  // A width below 1 is raised to 1, so 0 gives a one-pixel pen.
  State().pens[h] = Pen{GetCurrentProcessId(), PenStyle{style, std::max(1, width), color & 0xFFFFFF}};
  return h;
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (Fails("CreateFontIndirectA")) return 0;
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  FontStyle f;
  // Zero keeps FontStyle's default height or weight. The sign of the height is kept, because
  // UseFont reads it as character height or cell height.
  if (lf->lfHeight) f.height = lf->lfHeight;
  if (lf->lfWeight) f.weight = lf->lfWeight;
  f.italic = lf->lfItalic;
  f.underline = lf->lfUnderline;
  // The length is bounded because a name that fills the whole array has no terminating null.
  f.face.assign(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
  const HFONT h = NewHandle();
  State().fonts[h] = Font{GetCurrentProcessId(), f};
  return h;
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > DEFAULT_GUI_FONT) return 0;
  return State().stock[index];
}

// Only the low 24 bits are kept, so the previous colour returned can never be mistaken for
// CLR_INVALID.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  Dc* dc = NeedDc(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->text, color & 0xFFFFFF);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  Dc* dc = NeedDc(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->bk, color & 0xFFFFFF);
}

int SetBkMode(HDC hdc, int mode) {
  Dc* dc = NeedDc(hdc);
  if (!dc) return 0;
  if (mode != OPAQUE && mode != TRANSPARENT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(dc->bkMode, mode);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  Dc* dc = NeedDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->pos;
  dc->pos = {x, y};
  return TRUE;
}

// Both bitmaps must be live and of equal size; a null info takes the same error path. Their pixels
// are copied, so the caller may delete them afterwards. A 32 by 32 icon gets the hotspot (16, 16),
// while a cursor keeps the one given.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (Fails("CreateIconIndirect")) return 0;
  Gdi& g = State();
  auto color = info ? g.bitmaps.find(info->hbmColor) : g.bitmaps.end();
  auto mask = info ? g.bitmaps.find(info->hbmMask) : g.bitmaps.end();
  if (color == g.bitmaps.end() || mask == g.bitmaps.end() || color->second.width != mask->second.width ||
      color->second.height != mask->second.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const HICON h = NewHandle();
  const int w = color->second.width, ht = color->second.height;
  // An icon points with its centre.
  const POINT hot = info->fIcon ? POINT{w / 2, ht / 2}
                                : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  g.icons[h] = Icon{GetCurrentProcessId(), w, ht, color->second.pixels, mask->second.pixels, hot};
  return h;
}

BOOL DestroyIcon(HICON icon) {
  auto& icons = State().icons;
  const auto it = icons.find(icon);
  if (it == icons.end()) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  if (it->second.shared) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  icons.erase(it);
  return TRUE;
}

namespace session {

// A shared icon gets process id 0, so it belongs to no process, and DestroyIcon refuses it. The
// image's arrays must each hold width * height pixels.
HICON MakeIcon(IconImage image, bool shared) {
  const HICON h = NewHandle();
  State().icons[h] = Icon{shared ? 0 : GetCurrentProcessId(), image.width, image.height, std::move(image.color),
                          std::move(image.mask), image.hotspot, shared};
  return h;
}

bool IconImageOf(HICON icon, IconImage* image) {
  IconView v;
  if (!ViewIcon(icon, &v)) return false;
  const std::size_t n = static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height);
  *image = IconImage{v.width, v.height, {v.color, v.color + n}, {v.mask, v.mask + n}, v.hotspot};
  return true;
}

// Swaps the picture under an unchanged handle; owner and shared flag stay as they were. Views
// taken earlier with ViewIcon must not be used after this.
bool ReplaceIconImage(HICON icon, IconImage image) {
  auto& icons = State().icons;
  const auto it = icons.find(icon);
  if (it == icons.end()) return false;
  Icon& i = it->second;
  i.width = image.width;
  i.height = image.height;
  i.color = std::move(image.color);
  i.mask = std::move(image.mask);
  i.hotspot = image.hotspot;
  return true;
}

bool IconShared(HICON icon) {
  const auto& icons = State().icons;
  const auto it = icons.find(icon);
  return it != icons.end() && it->second.shared;
}

std::size_t LiveIconCount() { return State().icons.size(); }

}  // namespace session

}  // namespace win
