/*
 * Simulated mouse and keyboard input is sent to the title bars of windows, and the tests check
 * where the caption's parts lie, which messages arrive and how the window ends up. A test makes a
 * window, reads its caption parts, turns a part into a screen point and sends input there. Pumping
 * then lets the posted messages run, after which the log and the window's state are compared.
 * Input and pump have to come before the checks, and the log is cleared late so that it holds only
 * the step of interest.
 */
#include "WindowFixture.h"
#include "win/driver_input.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/metrics.h"
#include "win/nonclient.h"
#include "win/window_internal.h"

namespace {

using namespace win;
using kbtest::Expected;
using kbtest::kLParam;
using kbtest::kMsg;
using kbtest::kPosted;
using kbtest::kSent;
using kbtest::kWParam;

class NonClientArea : public kbtest::WindowTest {
 protected:
  // There is no WS_MAXIMIZEBOX here, so the maximise button has its place on the caption but is
  // disabled. Two tests below depend on that.
  static constexpr DWORD kLauncher = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;  // bsSingle, minimise only
  // Caption parts are measured from the window's top left corner, so the window's origin is added
  // to get a screen point. A part from 200 to 216 in a window at left 10 has its centre at 10 +
  // 208 = 218.
  static POINT Centre(HWND h, const RECT& part) {
    RECT r;
    GetWindowRect(h, &r);
    return {r.left + (part.left + part.right) / 2, r.top + (part.top + part.bottom) / 2};
  }
  static session::CaptionParts Parts(HWND h) { return session::CaptionPartsOf(session::Find(h)); }
  void ClickAt(POINT p) {
    driver::Click(p.x, p.y);
    Pump();
  }
};

TEST_F(NonClientArea, TheButtonsFollowTheStyles) {
  struct Case {
    DWORD style, exStyle;
    // Either box style is enough to give both buttons a rectangle, so one flag covers both;
    // minimize and maximize then tell which of them works.
    bool icon, close, boxes, minimize, maximize;
  } cases[] = {
      {kLauncher, 0, true, true, true, true, false},
      {WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, true, true, true, true, true},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_DLGMODALFRAME, false, true, false, false, false},
      {WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_TOOLWINDOW, false, true, false, false, false},
      {WS_CAPTION | WS_VISIBLE, 0, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const HWND h = Make(c.style, {10, 20, 250, 170}, 0, "w", 0, c.exStyle);
    const session::CaptionParts p = Parts(h);
    SCOPED_TRACE(::testing::Message() << std::hex << c.style << " " << c.exStyle);
    EXPECT_FALSE(IsRectEmpty(&p.caption));
    EXPECT_EQ(!IsRectEmpty(&p.icon), c.icon);
    EXPECT_EQ(!IsRectEmpty(&p.close), c.close);
    EXPECT_EQ(!IsRectEmpty(&p.minimize), c.boxes);
    EXPECT_EQ(!IsRectEmpty(&p.maximize), c.boxes);
    EXPECT_EQ(p.minimizeEnabled, c.minimize);
    EXPECT_EQ(p.maximizeEnabled, c.maximize);
    DestroyWindow(h);
  }
}

TEST_F(NonClientArea, HitTestsNameWhatLiesAtAPoint) {
  const HWND h = Make(kLauncher);
  const session::CaptionParts p = Parts(h);
  RECT r;
  GetWindowRect(h, &r);
  // Hit tests go by place, not by whether a button works: the disabled maximise button still
  // answers HTMAXBUTTON. The caption point lies at half the width, clear of the icon and the
  // buttons.
  const struct {
    POINT at;
    LRESULT hit;
  } cases[] = {
      {Centre(h, p.close), HTCLOSE},
      {Centre(h, p.minimize), HTMINBUTTON},
      {Centre(h, p.maximize), HTMAXBUTTON},
      {Centre(h, p.icon), HTSYSMENU},
      {{(r.left + r.right) / 2, r.top + p.caption.top + 3}, HTCAPTION},
      {{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, HTCLIENT},
      {{r.left, (r.top + r.bottom) / 2}, HTBORDER},
      {{r.right + 5, r.top + 5}, HTNOWHERE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(c.at.x), static_cast<WORD>(c.at.y))), c.hit)
        << c.at.x << "," << c.at.y;
}

TEST_F(NonClientArea, TheCloseButtonSendsScCloseAndTheWindowCloses) {
  const HWND h = Make(kLauncher);
  // The point must be taken before the click, as the window is gone afterwards.
  const POINT at = Centre(h, Parts(h).close);
  log.Clear();
  ClickAt(at);
  // The move, the press and the release each ask what lies there.
  const Expected expected[] = {
      {WM_NCHITTEST, kMsg | kSent},
      {WM_NCHITTEST, kMsg | kSent},
      {WM_NCHITTEST, kMsg | kSent},
      {WM_NCLBUTTONDOWN, kMsg | kPosted | kWParam, static_cast<WPARAM>(HTCLOSE)},
      {WM_SYSCOMMAND, kMsg | kPosted | kWParam | kLParam, SC_CLOSE, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y))},
      {WM_CLOSE, kMsg | kSent},
      {WM_DESTROY, kMsg | kSent},
  };
  log.Check(h, expected, "click on close", true);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(NonClientArea, AButtonLetGoOffItDoesNothing) {
  const HWND h = Make(kLauncher);
  const session::CaptionParts p = Parts(h);
  const POINT at = Centre(h, p.close);
  driver::MoveMouse(at.x, at.y);
  driver::ButtonDown();
  // Pump returns although the button is still down, so the tracking is kept as session state
  // between input events.
  Pump();
  EXPECT_TRUE(session::TrackingNonClient());
  // The mouse leaves the button: the release does nothing, and no client message goes anywhere meanwhile.
  driver::MoveMouse(at.x - 40, at.y + 40);
  // The log is not cleared again below, so the last count of WM_SYSCOMMAND covers both this
  // release and the click on the greyed button.
  log.Clear();
  driver::ButtonUp();
  Pump();
  EXPECT_FALSE(session::TrackingNonClient());
  EXPECT_EQ(log.Count(h, WM_SYSCOMMAND), 0);
  EXPECT_EQ(log.Count(h, WM_LBUTTONUP), 0);
  EXPECT_TRUE(IsWindow(h));
  // A greyed button does nothing either.
  ClickAt(Centre(h, p.maximize));
  EXPECT_EQ(log.Count(h, WM_SYSCOMMAND), 0);
  EXPECT_FALSE(IsZoomed(h));
}

TEST_F(NonClientArea, MinimisedWindowsLineUpAlongTheBottomAndAClickRestoresThem) {
  const HWND a = Make(kLauncher, {10, 20, 250, 170}, 0, "a"), b = Make(kLauncher, {300, 20, 540, 170}, 0, "b");
  // The order of the clicks decides the places: a is minimised first and takes the leftmost one.
  ClickAt(Centre(a, Parts(a).minimize));
  ClickAt(Centre(b, Parts(b).minimize));
  ASSERT_TRUE(IsIconic(a));
  ASSERT_TRUE(IsIconic(b));
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const int bottom = GetSystemMetrics(SM_CYSCREEN);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  // With a bar of 160 by 24 on a screen 600 high, a would be at {0, 576, 160, 600} and b at {160,
  // 576, 320, 600}.
  EXPECT_EQ(ra, (RECT{0, bottom - cy, cx, bottom}));
  EXPECT_EQ(rb, (RECT{cx, bottom - cy, 2 * cx, bottom}));
  // The bar's caption restores its window to where it was.
  ClickAt({rb.left + 40, rb.top + 8});
  EXPECT_FALSE(IsIconic(b));
  GetWindowRect(b, &rb);
  EXPECT_EQ(rb, (RECT{300, 20, 540, 170}));
  EXPECT_TRUE(IsIconic(a));
}

TEST_F(NonClientArea, TheCaptionMovesItsWindowWhileTheButtonIsHeld) {
  const HWND h = Make(kLauncher);
  RECT r;
  GetWindowRect(h, &r);
  const POINT grip{(r.left + r.right) / 2, r.top + 8};
  driver::MoveMouse(grip.x, grip.y);
  driver::ButtonDown();
  Pump();
  driver::MoveMouse(grip.x + 30, grip.y + 20);
  // Moves count from the point of the grip and do not add up: the window ends 50 and 70 away, not
  // 80 and 90.
  driver::MoveMouse(grip.x + 50, grip.y + 70);
  log.Clear();
  driver::ButtonUp();
  Pump();
  RECT now;
  GetWindowRect(h, &now);
  EXPECT_EQ(now, (RECT{r.left + 50, r.top + 70, r.right + 50, r.bottom + 70}));
  const Expected end[] = {{WM_EXITSIZEMOVE, kMsg | kSent}, {EVENT_SYSTEM_MOVESIZEEND, kbtest::kEvent}};
  log.Check(h, end, "release", true);
  // The mouse goes back to the windows.
  driver::MoveMouse(now.left + 50, now.top + 60);
  Pump();
  // The log still runs from before the release, so this one message is the move over the client
  // area just made.
  EXPECT_EQ(log.Count(h, WM_MOUSEMOVE), 1);
}

TEST_F(NonClientArea, AltF4ClosesTheActiveWindow) {
  const HWND h = Make(kLauncher);
  // The key goes to the active window, so this one is brought to the front first.
  SetForegroundWindow(h);
  driver::PressKey(VK_F4, MOD_ALT);
  Pump();
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
