/*
 * Checks how windows are measured, placed and found on the screen, and the rectangle helpers.
 * Windows come from the fixture's Make, which takes a rectangle of edges and not a size; a child's
 * is in its parent's client coordinates. Expected values are worked out from frame widths and
 * parent origins. Where messages matter, earlier ones are pumped and the log cleared first, so
 * that it holds only those of the step under test.
 */
#include "win/geometry.h"

#include "WindowFixture.h"
#include "win/metrics.h"

namespace {

using namespace win;
using namespace kbtest;

using Geometry = WindowTest;

TEST_F(Geometry, ClientAreaFollowsTheFrameStyles) {
  // The frame counts on both sides: a dialog frame of 3 takes 6 from the width and from the
  // height, a sizing frame of 4 takes 8. The caption comes off the height alone.
  struct Case {
    DWORD style, exStyle;
    RECT client;  // of a 200 x 150 window
  } cases[] = {
      {WS_POPUP, 0, {0, 0, 200, 150}},
      {WS_POPUP | WS_BORDER, 0, {0, 0, 198, 148}},
      {WS_POPUP | WS_CAPTION, 0, {0, 0, 194, 150 - 6 - 19}},                       // dialog frame and caption
      {WS_OVERLAPPEDWINDOW, 0, {0, 0, 192, 150 - 8 - 19}},                         // sizing frame
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {0, 0, 194, 150 - 6 - 15}},       // small caption
      {WS_CHILD, WS_EX_CLIENTEDGE, {0, 0, 196, 146}},
  };
  const HWND parent = Make(WS_POPUP, {0, 0, 400, 400});
  for (const Case& c : cases) {
    const HWND h = Make(c.style, {0, 0, 200, 150}, (c.style & WS_CHILD) ? parent : 0, "", 0, c.exStyle);
    RECT r;
    ASSERT_TRUE(GetClientRect(h, &r));
    EXPECT_EQ(r, c.client) << std::hex << c.style << " " << c.exStyle;
    // The same frame, the other way round.
    RECT w = r;
    // Grows the client rectangle by the frame, which must lead back to 200 x 150. The style is
    // read from the window, so both directions use the one it really has.
    AdjustWindowRectEx(&w, static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), FALSE, c.exStyle);
    EXPECT_EQ(w.right - w.left, 200);
    EXPECT_EQ(w.bottom - w.top, 150);
  }
}

TEST_F(Geometry, CoordinatesOfNestedWindows) {
  // A frameless parent whose client area starts at (100, 50).
  const HWND top = Make(WS_POPUP | WS_VISIBLE, {100, 50, 500, 450});
  // The parent's origin (100, 50) plus (10, 20) puts the child at (110, 70) on the screen. Its
  // client area starts one pixel further in, at (111, 71).
  const HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 20, 110, 120}, top);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{110, 70, 210, 170}));
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p, (POINT{111, 71})) << "inside the border";
  ScreenToClient(top, &p);
  EXPECT_EQ(p, (POINT{11, 21}));

  // Mapping a screen rectangle into the parent's client coordinates.
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  const int shift = MapWindowPoints(0, top, corners, 2);
  EXPECT_EQ(corners[0], (POINT{10, 20}));
  EXPECT_EQ(corners[1], (POINT{110, 120}));
  // The shift comes packed, x in the low word and y in the high word. Each is read as a signed
  // 16-bit number, or -100 would appear as 65436.
  EXPECT_EQ(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(shift))), -100);
  EXPECT_EQ(static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(shift))), -50);
  EXPECT_EQ(MapWindowPoints(child, child, corners, 2), 0) << "no shift";

  // The desktop is the screen.
  GetWindowRect(GetDesktopWindow(), &r);
  EXPECT_EQ(r, (RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
  driver::SetScreenSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
}

TEST_F(Geometry, SetWindowPosTakesParentClientCoordinatesForAChild) {
  const HWND top = Make(WS_POPUP | WS_VISIBLE, {100, 50, 500, 450});
  const HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 20, 110, 120}, top);
  const HWND other = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  // Writing back the screen rectangle moves a top-level window nowhere...
  RECT r;
  GetWindowRect(other, &r);
  SetWindowPos(other, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  RECT after;
  GetWindowRect(other, &after);
  EXPECT_EQ(after, r);
  // ...but shifts a child by its parent's client origin.
  GetWindowRect(child, &r);
  // The call takes 110 and 70 as parent client coordinates, so the child lands at (210, 120) on
  // the screen.
  SetWindowPos(child, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  GetWindowRect(child, &after);
  EXPECT_EQ(after, (RECT{r.left + 100, r.top + 50, r.right + 100, r.bottom + 50}));

  Pump();
  log.Clear();
  MoveWindow(child, 1, 2, 30, 40, TRUE);
  constexpr Expected move[] = {{WM_WINDOWPOSCHANGING}, {WM_NCCALCSIZE, kWParam, TRUE}, {WM_WINDOWPOSCHANGED},
                               {WM_MOVE, kLParam, 0, MAKELPARAM(1, 2)}, {WM_SIZE, kLParam, 0, MAKELPARAM(30, 40)}};
  log.Check(child, move, "move child");
  Pump();
  // The location event is not among the messages of the move itself and is looked for after
  // pumping.
  constexpr Expected moved[] = {{EVENT_OBJECT_LOCATIONCHANGE, kEvent | kWParam, OBJID_WINDOW}};
  log.Check(child, moved, "move child: events");
  SetWindowPos(child, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  log.Check(child, {}, "no move: no location event", true);
}

TEST_F(Geometry, WindowChangingPositionCanAmendIt) {
  WNDCLASSA wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // The structure can still be changed while this message is handled. Of the 300 x 80 asked for,
    // the width becomes 50 and the height stays, so the right edge is 5 + 50 and the bottom edge 5
    // + 80.
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 50;  // keeps its width
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "Fixed";
  RegisterClassA(&wc);
  const HWND h = CreateWindowExA(0, "Fixed", "", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, nullptr);
  SetWindowPos(h, 0, 5, 5, 300, 80, SWP_NOZORDER);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, (RECT{5, 5, 55, 85}));
}

TEST_F(Geometry, WindowAndChildAtAPoint) {
  const HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, {100, 100, 500, 500});
  const HWND a = Make(WS_CHILD | WS_VISIBLE, {10, 10, 210, 210}, top);
  const HWND b = Make(WS_CHILD | WS_VISIBLE, {20, 20, 120, 120}, a);
  const HWND c = Make(WS_CHILD | WS_VISIBLE, {5, 5, 50, 50}, b);
  const HWND hidden = Make(WS_CHILD, {0, 0, 300, 300}, top);
  SetWindowPos(hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // on top, but hidden
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  // Takes points in the client coordinates of top, so the sums below need not include its frame
  // and caption.
  auto at = [&](int x, int y) { return WindowFromPoint({origin.x + x, origin.y + y}); };
  // Each child's origin adds up: 10 + 20 + 5 is the corner of c, and 1 more lies inside it.
  EXPECT_EQ(at(10 + 20 + 5 + 1, 10 + 20 + 5 + 1), c) << "three levels deep";
  EXPECT_EQ(at(10 + 20 + 60, 10 + 20 + 60), b);
  EXPECT_EQ(at(300, 300), top);
  EXPECT_EQ(WindowFromPoint({origin.x + 5, origin.y - 5}), top) << "the caption";
  EXPECT_EQ(WindowFromPoint({5, 5}), 0u);

  // Disabling b takes c out of the search too, although c itself is enabled, so the point falls
  // through to a.
  EnableWindow(b, FALSE);
  EXPECT_EQ(at(10 + 20 + 5 + 1, 10 + 20 + 5 + 1), a) << "a disabled child is passed over";
  POINT p{15, 15};  // client coordinates of top
  // Unlike WindowFromPoint, this looks at direct children only and skips neither hidden nor
  // disabled ones. The hidden window is topmost here, so it wins over a.
  EXPECT_EQ(ChildWindowFromPoint(top, p), hidden) << "hidden children count here";
  ShowWindow(hidden, SW_HIDE);
  DestroyWindow(hidden);
  EXPECT_EQ(ChildWindowFromPoint(top, p), a);
  EXPECT_EQ(ChildWindowFromPoint(a, {25, 25}), b) << "disabled children count here";
  // x = 390 is still within the client width of 394 but right of a, which ends at 210.
  EXPECT_EQ(ChildWindowFromPoint(top, {390, 5}), top) << "in the parent, in no child";
  EXPECT_EQ(ChildWindowFromPoint(top, {900, 900}), 0u);
}

TEST_F(Geometry, RectangleHelpers) {
  RECT r;
  // Negative edges are kept as given: -3 to 0 moves by 10 to 7 to 10, and 0 to 4 moves by 20 to 20
  // to 24.
  SetRect(&r, -3, 0, 0, 4);
  OffsetRect(&r, 10, 20);
  EXPECT_EQ(r, (RECT{7, 20, 10, 24}));
  EXPECT_TRUE(PtInRect(&r, {7, 20}));
  EXPECT_FALSE(PtInRect(&r, {10, 20})) << "right and bottom are outside";
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, c{};
  EXPECT_TRUE(IntersectRect(&c, &a, &b));
  EXPECT_EQ(c, (RECT{5, 5, 10, 10}));
  RECT far{50, 50, 60, 60};
  // Without an overlap the call returns FALSE and also empties c, which still held the result from
  // before.
  EXPECT_FALSE(IntersectRect(&c, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&c));
}

}  // namespace
