/*
 * Tests drawing through device contexts, first on bitmaps in memory and then on the session's
 * screen. MemoryBitmap pairs a memory DC with a bitmap, Fill paints with a brush of its own, and
 * the fixture registers window classes with a solid background and opens windows of them. Two
 * helpers read the screen: PaintedAt takes a DC of the whole screen, which repaints it first,
 * while ScreenAt reads the pixels as they stand. Tests that draw through a window's own DC need
 * ScreenAt, because a repaint would cover what they drew.
 */
#include "win/gdi.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "SessionTest.h"
#include "win/activation.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/menu.h"
#include "win/message.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/window.h"
#include "win/winpos.h"

namespace {

using namespace win;
using kbtest::SessionTest;

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// A memory DC holding a new bitmap; both freed at the end.
struct MemoryBitmap {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  MemoryBitmap(int width, int height) {
    dc = CreateCompatibleDC(0);
    // The bitmap starts out black, which tests use to recognise pixels that nothing wrote.
    bitmap = CreateCompatibleBitmap(dc, width, height);
    SelectObject(dc, bitmap);
  }
  ~MemoryBitmap() {
    // The DC goes first: a bitmap still selected into a DC cannot be deleted.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// Like FillRect, covers the left and top edges of r but not the right and bottom ones, so {0, 0,
// 1, 1} is a single pixel.
void Fill(HDC dc, RECT r, COLORREF color) {
  const HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The colour of a screen point as the screen stands (no repaint).
COLORREF ScreenAt(int x, int y) {
  const ScreenPixels s = session::ScreenSurface();
  // The stride is in bytes and a pixel has four, hence the division. The point is not checked and
  // must lie on the screen.
  const std::uint32_t p = s.data[static_cast<size_t>(y) * (s.stride / 4) + static_cast<size_t>(x)];
  // The surface keeps red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has red
  // lowest, so the channels are taken apart and put together anew.
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// The colour a fresh look at the screen shows at a point.
COLORREF PaintedAt(int x, int y) {
  // Window 0 means the whole screen, and taking its DC sends the windows their painting messages.
  // Tests that count messages have to allow for that. A point off the screen gives CLR_INVALID.
  const HDC dc = GetDC(0);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(0, dc);
  return c;
}

class Gdi : public SessionTest {
 protected:
  // A class whose windows fill with a solid colour, painted by proc (the
  // default procedure when empty).
  std::string Class(COLORREF color, WNDPROC proc = {}) {
    // A new name for each call, so one test can register several classes.
    const std::string name = "Painted" + std::to_string(classes_++);
    WNDCLASSA wc;
    wc.lpfnWndProc = proc ? proc : WNDPROC(DefWindowProcA);
    wc.hbrBackground = CreateSolidBrush(color);
    wc.lpszClassName = name.c_str();
    EXPECT_NE(RegisterClassA(&wc), 0);
    return name;
  }
  // Turns the corners of r into the position and size that CreateWindowExA expects. With WS_CHILD
  // the corners count from the parent's client area, otherwise from the screen.
  HWND Make(const std::string& cls, RECT r, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = 0) {
    return CreateWindowExA(0, cls.c_str(), "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, 0,
                           0, nullptr);
  }

 private:
  int classes_ = 0;
};

TEST_F(Gdi, MemoryDcFillsAndReadsPixelsInsideItsBitmap) {
  MemoryBitmap m(4, 3);
  EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(0, 0, 0)) << "a new bitmap is black";
  // The right and bottom edges are left out, so this colours two pixels, (1, 1) and (2, 1), as the
  // picture below shows.
  Fill(m.dc, {1, 1, 3, 2}, kRed);
  const char* rows[] = {"....", ".rr.", "...."};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(GetPixel(m.dc, x, y), rows[y][x] == 'r' ? kRed : RGB(0, 0, 0)) << x << "," << y;
  Fill(m.dc, {-100, -100, 100, 100}, kBlue);  // cut to the bitmap
  EXPECT_EQ(GetPixel(m.dc, 3, 2), kBlue);
  EXPECT_EQ(SetPixel(m.dc, 2, 1, kGreen), kGreen);
  EXPECT_EQ(GetPixel(m.dc, 2, 1), kGreen);
  // Points just past each edge and at the ends of the int range, where adding an offset or
  // computing an index without a check would overflow.
  for (POINT p : {POINT{-1, 0}, POINT{4, 0}, POINT{0, 3}, POINT{INT_MAX, INT_MAX}, POINT{INT_MIN, 0}}) {
    EXPECT_EQ(GetPixel(m.dc, p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
    EXPECT_EQ(SetPixel(m.dc, p.x, p.y, kRed), CLR_INVALID) << p.x << "," << p.y;
  }
}

TEST_F(Gdi, CopiesScaleMirrorAndReadBlackOutsideTheSource) {
  // Source pixel (x, y) is RGB(x + 1, y + 1, 7).
  MemoryBitmap src(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(src.dc, x, y, RGB(x + 1, y + 1, 7));
  auto S = [](int x, int y) { return RGB(x + 1, y + 1, 7); };
  const COLORREF black = RGB(0, 0, 0);

  struct Case {
    const char* what;
    // The destination's position and size, then the source's. A negative size runs towards smaller
    // coordinates.
    int x, y, cx, cy, sx, sy, scx, scy;
    std::vector<std::pair<POINT, COLORREF>> expect;  // destination pixels
  };
  // A destination pixel takes the source pixel under its centre. At half size, pixel 0 has its
  // centre at 0.5 and reads 0.5 * 2 = 1; at double size, pixel 5 reads 5.5 / 2 = 2.75, so 2. A
  // negative size includes its starting pixel: from 3 with width -4 the pixels are 3, 2, 1 and 0.
  // In the last row, pixel 0 lies about a thousand million pixels into the block, far beyond the
  // source, and is black.
  const Case cases[] = {
      {"copy to an offset", 1, 1, 2, 1, 2, 0, 2, 1, {{{1, 1}, S(2, 0)}, {{2, 1}, S(3, 0)}, {{0, 1}, black}, {{3, 1}, black}}},
      {"source partly outside", 0, 0, 3, 1, 2, 1, 3, 1, {{{0, 0}, S(2, 1)}, {{1, 0}, S(3, 1)}, {{2, 0}, black}}},
      {"double size", 0, 0, 8, 4, 0, 0, 4, 2, {{{0, 0}, S(0, 0)}, {{1, 1}, S(0, 0)}, {{2, 0}, S(1, 0)}, {{7, 3}, S(3, 1)}, {{5, 2}, S(2, 1)}}},
      {"half size takes the nearest pixel", 0, 0, 2, 1, 0, 0, 4, 2, {{{0, 0}, S(1, 1)}, {{1, 0}, S(3, 1)}, {{2, 0}, black}}},
      {"mirrored across", 3, 0, -4, 1, 0, 0, 4, 1, {{{3, 0}, S(0, 0)}, {{2, 0}, S(1, 0)}, {{0, 0}, S(3, 0)}}},
      {"mirrored upside down", 0, 1, 1, -2, 0, 0, 1, 2, {{{0, 1}, S(0, 0)}, {{0, 0}, S(0, 1)}}},
      {"both extents negative keep the sense", 1, 1, -2, -2, 1, 1, -2, -2, {{{0, 0}, S(0, 0)}, {{1, 1}, S(1, 1)}}},
      {"huge extents stay inside the target", INT_MIN / 2, 0, INT_MAX, 1, 0, 0, INT_MAX, 1, {{{0, 0}, black}}},
  };
  for (const Case& c : cases) {
    // A fresh black target for each case, so that nothing is left over from the one before.
    MemoryBitmap dst(8, 4);
    EXPECT_TRUE(StretchBlt(dst.dc, c.x, c.y, c.cx, c.cy, src.dc, c.sx, c.sy, c.scx, c.scy, SRCCOPY)) << c.what;
    for (const auto& [p, color] : c.expect)
      EXPECT_EQ(GetPixel(dst.dc, p.x, p.y), color) << c.what << " at " << p.x << "," << p.y;
  }

  MemoryBitmap dst(4, 2);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 3, 1), S(3, 1));
  // Overlapping copy within one bitmap: the block is read before it is written.
  ASSERT_TRUE(BitBlt(src.dc, 1, 0, 3, 1, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(src.dc, 1, 0), S(0, 0));
  // Moves pixels 0 to 2 one place to the right. Copying them one by one from the left would spread
  // pixel 0 over the row, and this would read S(0, 0).
  EXPECT_EQ(GetPixel(src.dc, 3, 0), S(2, 0));
}

TEST_F(Gdi, ObjectsAndHandlesAreChecked) {
  const HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(a);
  ASSERT_NE(b, 0u);
  const HBITMAP bmp = CreateCompatibleBitmap(a, 2, 2);
  // SelectObject returns what was selected before. This handle has to be kept, because selecting
  // it again is the way to free bmp without deleting the DC.
  const HGDIOBJ stock = SelectObject(a, bmp);
  EXPECT_NE(stock, 0u) << "a new memory DC holds a bitmap of its own";
  EXPECT_EQ(SelectObject(b, bmp), 0u) << "a bitmap is in one DC at a time";
  EXPECT_FALSE(DeleteObject(bmp)) << "a selected bitmap stays";
  EXPECT_EQ(SelectObject(a, stock), bmp);
  // b gives back the same handle that a did: new memory DCs share one initial bitmap, which is
  // therefore exempt from the rule of one DC at a time.
  EXPECT_EQ(SelectObject(b, bmp), stock) << "free again once deselected";
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_TRUE(DeleteObject(bmp)) << "deleting the DC lets its bitmap go";
  // The handle is dead after the first deletion, and a second one fails.
  EXPECT_FALSE(DeleteObject(bmp));

  const HBRUSH brush = CreateSolidBrush(kRed);
  const HGDIOBJ oldBrush = SelectObject(a, brush);
  EXPECT_NE(oldBrush, 0u);
  EXPECT_FALSE(DeleteObject(brush)) << "a selected brush stays";
  // Puts the first brush back, which frees the red one for deletion.
  SelectObject(a, oldBrush);
  EXPECT_TRUE(DeleteObject(brush));
  const RECT r{0, 0, 1, 1};
  SetLastError(0);
  EXPECT_EQ(FillRect(a, &r, brush), 0) << "a deleted brush";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // Each refusal with the error it leaves.
  const HDC screen = GetDC(0);
  const HBITMAP spare = CreateCompatibleBitmap(a, 1, 1);
  // Each check passes if the call gives nothing and also leaves the expected error. 0xDEAD0 is
  // used as a handle that names no object. The bitmap beyond the limit has valid sides, but 2^14 *
  // 2^14 is 268,435,456 pixels, so it fails for its size and not as a bad parameter.
  const std::pair<const char*, std::function<bool()>> refusals[] = {
      {"bitmap of width 0", [&] { return !CreateCompatibleBitmap(a, 0, 5) && GetLastError() == ERROR_INVALID_PARAMETER; }},
      {"bitmap of negative height", [&] { return !CreateCompatibleBitmap(a, 5, -1) && GetLastError() == ERROR_INVALID_PARAMETER; }},
      {"bitmap beyond the limit", [&] { return !CreateCompatibleBitmap(a, 1 << 14, 1 << 14) && GetLastError() == ERROR_NOT_ENOUGH_MEMORY; }},
      {"bitmap for a dead DC", [&] { return !CreateCompatibleBitmap(0xDEAD0, 1, 1) && GetLastError() == ERROR_INVALID_HANDLE; }},
      {"memory DC of a dead DC", [&] { return !CreateCompatibleDC(0xDEAD0) && GetLastError() == ERROR_INVALID_HANDLE; }},
      {"DC of a dead window", [&] { return !GetDC(0xDEAD0) && GetLastError() == ERROR_INVALID_WINDOW_HANDLE; }},
      {"a raster operation other than a copy", [&] { return !BitBlt(a, 0, 0, 1, 1, a, 0, 0, 0x00FF0062) && GetLastError() == ERROR_INVALID_PARAMETER; }},
      {"a copy from a dead DC", [&] { return !BitBlt(a, 0, 0, 1, 1, 0xDEAD0, 0, 0, SRCCOPY) && GetLastError() == ERROR_INVALID_HANDLE; }},
      {"a bitmap into a window DC", [&] { return !SelectObject(screen, spare) && GetLastError() == ERROR_INVALID_PARAMETER; }},
      {"deleting a window DC", [&] { return !DeleteDC(screen) && GetLastError() == ERROR_INVALID_HANDLE; }},
      {"selecting an unknown object", [&] { return !SelectObject(a, 0xDEAD0) && GetLastError() == ERROR_INVALID_HANDLE; }},
      {"filling without a rectangle", [&] { return !FillRect(a, nullptr, GetSysColorBrush(0)) && GetLastError() == ERROR_INVALID_PARAMETER; }},
  };
  for (const auto& [what, check] : refusals) {
    // Otherwise the error of the refusal before could satisfy a check whose call set none.
    SetLastError(0);
    EXPECT_TRUE(check()) << what;
  }
  DeleteObject(spare);
  // The two kinds of DC end differently: one from GetDC with ReleaseDC, one from
  // CreateCompatibleDC with DeleteDC. The table above holds the opposite mistake.
  EXPECT_EQ(ReleaseDC(0, a), 0) << "a memory DC is not released";
  EXPECT_EQ(ReleaseDC(0, screen), 1);
  EXPECT_EQ(ReleaseDC(0, screen), 0) << "released once";
  EXPECT_TRUE(DeleteDC(a));
}

TEST_F(Gdi, SystemColourBrushesFollowTheColourTable) {
  MemoryBitmap m(2, 1);
  const RECT left{0, 0, 1, 1}, right{1, 0, 2, 1};
  // A colour index plus one can stand in for a brush handle. The one is added because index 0
  // would otherwise look like no brush.
  ASSERT_TRUE(FillRect(m.dc, &left, static_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)));
  ASSERT_TRUE(FillRect(m.dc, &right, GetSysColorBrush(COLOR_INFOBK)));
  EXPECT_EQ(GetPixel(m.dc, 0, 0), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(m.dc, 1, 0), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(GetSysColorBrush(COLOR_INFOBK), GetSysColorBrush(COLOR_INFOBK)) << "one brush per colour";
  // Deleting a system brush reports success but does nothing, as the fill after it shows.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_INFOBK)));
  EXPECT_TRUE(FillRect(m.dc, &right, GetSysColorBrush(COLOR_INFOBK))) << "the session's brushes are not deleted";
  EXPECT_EQ(GetSysColorBrush(kSysColorCount), 0u);
  EXPECT_EQ(GetSysColorBrush(-1), 0u);
  EXPECT_EQ(GetSysColor(kSysColorCount), 0u);
}

TEST_F(Gdi, ScreenShowsTheTopmostWindowAtEachPoint) {
  const std::string red = Class(kRed), green = Class(kGreen), blue = Class(kBlue);
  // The two windows overlap from x = 60 to x = 110, and the later one lies on top.
  const HWND low = Make(red, {10, 10, 110, 110});
  const HWND high = Make(green, {60, 10, 160, 110});
  Make(blue, {0, 200, 50, 250}, WS_POPUP);  // hidden
  // A child is cut to its parent's client area.
  const HWND child = Make(blue, {40, 40, 200, 60}, WS_CHILD | WS_VISIBLE, high);
  ASSERT_NE(child, 0u);

  struct Point {
    int x, y;
    COLORREF color;
    const char* what;
  };
  const COLORREF desktop = GetSysColor(COLOR_DESKTOP);
  const Point points[] = {
      {20, 20, kRed, "the lower window where nothing covers it"},
      {70, 20, kGreen, "the upper window over the lower one"},
      {5, 5, desktop, "the desktop"},
      {10, 220, desktop, "a hidden window is not shown"},
      {120, 55, kBlue, "the child over its parent"},
      {170, 55, desktop, "the child beyond its parent's client area"},
  };
  for (const Point& p : points) EXPECT_EQ(PaintedAt(p.x, p.y), p.color) << p.what;

  // Changes the order alone; the flags make the call ignore the zero position and size.
  SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(PaintedAt(70, 20), kRed) << "raised above";
  ShowWindow(low, SW_HIDE);
  EXPECT_EQ(PaintedAt(20, 20), desktop) << "hidden";
  EXPECT_EQ(PaintedAt(70, 20), kGreen);
}

TEST_F(Gdi, WindowsPaintThroughBeginPaintOrGetTheirClassBrush) {
  PAINTSTRUCT seen{};
  int erases = 0;
  // Paints a green square at (10, 10) of its client area.
  const std::string painter = Class(kRed, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Counts the message and still passes it on, so that the default procedure erases with the
    // class brush.
    if (m == WM_ERASEBKGND) ++erases;
    if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    // Copied so that the test can look at it after EndPaint.
    seen = ps;
    Fill(ps.hdc, {10, 10, 20, 20}, kGreen);
    EndPaint(h, &ps);
    return 0;
  });
  // Answers WM_ERASEBKGND itself without painting, then paints nothing.
  const std::string noErase = Class(kRed, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // 0 tells BeginPaint that the background was not erased, which then shows as fErase.
    if (m == WM_ERASEBKGND) return 0;
    if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    seen = ps;
    EndPaint(h, &ps);
    return 0;
  });
  // Answers WM_PAINT without painting at all.
  const std::string silent = Class(kBlue, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_PAINT ? 0 : DefWindowProcA(h, m, w, l);
  });

  const HWND a = Make(painter, {100, 100, 200, 200}, WS_POPUP | WS_BORDER | WS_VISIBLE);
  // Creating and showing the window may have sent the message already. The count should cover the
  // one repaint below.
  erases = 0;
  // The border is one pixel wide, so the client area starts at (101, 101) and is 98 pixels wide
  // and high. Client point (15, 15) lies inside the green square.
  EXPECT_EQ(PaintedAt(101 + 15, 101 + 15), kGreen) << "painted in client coordinates";
  EXPECT_EQ(erases, 1) << "one erase for each painting";
  // Read without a repaint, so it shows the same painting as the line above.
  EXPECT_EQ(ScreenAt(101 + 5, 101 + 5), kRed) << "erased with the class brush";
  EXPECT_FALSE(seen.fErase);
  EXPECT_EQ(seen.rcPaint, (RECT{0, 0, 98, 98}));
  EXPECT_EQ(PaintedAt(100, 100), GetSysColor(COLOR_INACTIVEBORDER)) << "the border";

  // Removed so that the next window, at the same place, has the desktop beneath it and not this
  // one's pixels.
  DestroyWindow(a);
  Make(noErase, {100, 100, 200, 200});
  EXPECT_EQ(PaintedAt(150, 150), GetSysColor(COLOR_DESKTOP)) << "nothing erased";
  EXPECT_TRUE(seen.fErase) << "the background is still due";

  Make(silent, {300, 100, 400, 200});
  EXPECT_EQ(PaintedAt(350, 150), kBlue) << "a window that paints nothing shows its class brush";

  // Outside the screen's painting there is nothing to paint.
  const HWND b = Make(painter, {0, 300, 50, 350});
  PAINTSTRUCT ps;
  // Called with no WM_PAINT in progress, it still returns a DC, but one with an empty area, where
  // reading a pixel gives CLR_INVALID.
  const HDC dc = BeginPaint(b, &ps);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(ps.rcPaint, RECT{});
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EndPaint(b, &ps);
  EXPECT_EQ(ReleaseDC(b, dc), 0) << "EndPaint released it";
}

TEST_F(Gdi, FramesCaptionsAndMenuBarsTakeTheSystemColours) {
  const std::string cls = Class(kRed);
  const HWND h = Make(cls, {100, 100, 300, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The caption colour depends on this: a window that is not active shows the inactive colour, as
  // the end of the test checks.
  ASSERT_EQ(GetForegroundWindow(), h);
  RECT client;
  GetClientRect(h, &client);
  POINT o{0, 0};
  ClientToScreen(h, &o);
  // The client area starts below the frame and the caption, so what remains after the frame is the
  // caption's height, with no need to fix a number for it.
  const int frame = 4, caption = o.y - 100 - frame;
  EXPECT_EQ(PaintedAt(150, 100 + frame + caption / 2), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(PaintedAt(102, 200), GetSysColor(COLOR_ACTIVEBORDER));  // inside the raised edge
  EXPECT_EQ(PaintedAt(o.x + 1, o.y + 1), kRed);

  const HMENU menu = CreateMenu();
  ASSERT_TRUE(SetMenu(h, menu));
  POINT o2{0, 0};
  ClientToScreen(h, &o2);
  EXPECT_GT(o2.y, o.y) << "the bar takes room from the client area";
  // The row just below the old top of the client area now belongs to the menu bar, even though the
  // menu has no items.
  EXPECT_EQ(PaintedAt(150, o.y + 1), GetSysColor(COLOR_MENU));

  const std::string other = Class(kBlue);
  Make(other, {500, 500, 600, 600}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);  // takes the activation
  EXPECT_EQ(PaintedAt(150, 100 + frame + caption / 2), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(Gdi, WindowDcsDrawInsideTheirWindowOnly) {
  int paints = 0;
  const std::string cls = Class(kRed, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_PAINT) ++paints;
    return DefWindowProcA(h, m, w, l);
  });
  const HWND h = Make(cls, {100, 100, 200, 200}, WS_POPUP | WS_BORDER | WS_VISIBLE);
  // Brings the screen up to date once, so that the window's pixels are there before the test draws
  // over them.
  ReleaseDC(0, GetDC(0));
  EXPECT_EQ(paints, 1) << "a DC of the screen repaints it";
  const HDC client = GetDC(h), whole = GetWindowDC(h);
  ASSERT_NE(client, 0u);
  ASSERT_NE(whole, 0u);
  EXPECT_EQ(paints, 1) << "a DC of one window draws on the screen as it stands";
  Fill(client, {0, 0, 1, 1}, kGreen);
  Fill(whole, {0, 0, 1, 1}, kBlue);
  // The right edge, 0, is left out, so this rectangle lies wholly outside the client area. Without
  // clipping it would turn the border and the desktop beside it blue.
  Fill(client, {-50, -50, 0, 300}, kBlue);  // left of the client area: nothing
  EXPECT_EQ(ScreenAt(101, 101), kGreen) << "GetDC starts at the client area";
  EXPECT_EQ(ScreenAt(100, 100), kBlue) << "GetWindowDC starts at the window";
  EXPECT_EQ(ScreenAt(100, 150), GetSysColor(COLOR_INACTIVEBORDER)) << "a client DC does not reach the frame";
  EXPECT_EQ(ScreenAt(99, 150), GetSysColor(COLOR_DESKTOP));
  EXPECT_EQ(GetPixel(client, 0, 0), kGreen);
  EXPECT_EQ(GetPixel(client, -1, 0), CLR_INVALID);

  // The DC follows the window; a hidden or destroyed window draws nothing.
  SetWindowPos(h, 0, 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Fill(client, {0, 0, 1, 1}, kGreen);
  EXPECT_EQ(ScreenAt(301, 101), kGreen);
  ShowWindow(h, SW_HIDE);
  EXPECT_EQ(SetPixel(client, 5, 5, kGreen), CLR_INVALID);
  DestroyWindow(h);
  EXPECT_EQ(SetPixel(client, 5, 5, kGreen), CLR_INVALID);
  // Drawing has stopped working, but the DC itself lives on until it is released, even though h no
  // longer names a window.
  EXPECT_EQ(ReleaseDC(h, client), 1) << "a DC of a dead window is still released";
  EXPECT_EQ(ReleaseDC(h, whole), 1);
}

TEST_F(Gdi, ScreenSurfaceHasTheScreensSizeAndACairoStride) {
  driver::SetScreenSize(640, 480);
  ScreenPixels s = session::PaintScreen();
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(s.stride, 640 * 4);
  const COLORREF d = GetSysColor(COLOR_DESKTOP);
  // The last pixel of the last row, found with a row length of exactly 640 pixels. Comparing the
  // whole word also checks that the top byte is 0.
  EXPECT_EQ(s.data[479 * 640 + 639], (static_cast<std::uint32_t>(GetRValue(d)) << 16) | (GetGValue(d) << 8) | GetBValue(d))
      << "xRGB, the top byte unused";
  driver::SetScreenSize(300, 200);
  // The pixels are fetched anew after the change of size, since s still describes the old surface.
  s = session::PaintScreen();
  EXPECT_EQ(s.width, 300);
  EXPECT_EQ(s.stride, 1200);
  EXPECT_EQ(PaintedAt(299, 199), d);
  EXPECT_EQ(PaintedAt(300, 0), CLR_INVALID);
}

TEST_F(Gdi, ObjectsOfAnEndedProcessGo) {
  const driver::Program p = driver::StartProgram("painter.exe");
  HBRUSH brush = 0;
  HDC dc = 0;
  HBITMAP bitmap = 0;
  // Runs the calls as the program's thread, so the three objects belong to that process and not to
  // the test's own.
  driver::RunAs(p.tid, [&] {
    brush = CreateSolidBrush(kRed);
    dc = CreateCompatibleDC(0);
    bitmap = CreateCompatibleBitmap(dc, 2, 2);
    SelectObject(dc, bitmap);
  });
  ASSERT_TRUE(brush && dc && bitmap);
  ASSERT_TRUE(driver::EndProcess(p.pid));
  // The handles no longer name anything, so the deletions fail. That holds for the bitmap too,
  // although it was still selected into the DC when the process ended.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteDC(dc));
}

}  // namespace
