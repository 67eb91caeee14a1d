/*
 * Checks the cursor's position, clip and show counter, and which window a click or a move reaches.
 * Mouse input comes from driver::MoveMouse and driver::Click in screen coordinates, while the
 * mouse messages logged carry client coordinates. Messages and events are read from the fixture's
 * log after a pump, but position, clip and foreground window are already up to date when the call
 * returns. The clip tests rely on a screen of 1024 by 768.
 */
#include "win/mouse.h"

#include "WindowFixture.h"
#include "win/driver_input.h"
#include "win/driver_process.h"

namespace {

using namespace win;
using namespace kbtest;

using Mouse = WindowTest;

TEST_F(Mouse, CursorStaysInsideItsClip) {
  EXPECT_TRUE(SetCursorPos(5000, -20));
  POINT p;
  GetCursorPos(&p);
  // Right and bottom edges are exclusive, so x 5000 becomes 1023, not 1024, and y -20 becomes 0.
  EXPECT_EQ(p, (POINT{1023, 0})) << "kept on the screen";
  const RECT clip{100, 100, 200, 150};
  ClipCursor(&clip);
  GetCursorPos(&p);
  // The cursor stood at (1023, 0) and moves to the nearest point inside: 199 is the last column
  // before the right edge 200, and 100 is the top row.
  EXPECT_EQ(p, (POINT{199, 100})) << "moved inside at once";
  SetCursorPos(0, 0);
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{100, 100}));
  RECT r;
  GetClipCursor(&r);
  EXPECT_EQ(r, clip);
  ClipCursor(nullptr);
  GetClipCursor(&r);
  EXPECT_EQ(r, (RECT{0, 0, 1024, 768})) << "no clip: the screen";
  // An empty rectangle is a clip in its own right, unlike a null pointer, which releases it. The
  // cursor is held at its top left corner, not at right minus one, which would be -1.
  const RECT empty{};
  ClipCursor(&empty);
  GetClipCursor(&r);
  EXPECT_EQ(r, empty);
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{0, 0}));

  // ShowCursor returns the new value of a counter that starts at 0, not whether the cursor was
  // visible.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(ShowCursor(TRUE), 1);
  EXPECT_EQ(driver::CursorCounter(), 1);
}

TEST_F(Mouse, MovingRaisesCursorLocationEvents) {
  driver::ProcessMessages();
  log.Clear();
  driver::MoveMouse(10, 10);
  driver::MoveMouse(10, 10);  // no move, no event
  driver::MoveMouse(11, 10);
  driver::ProcessMessages();
  constexpr Expected moves[] = {
      {EVENT_OBJECT_LOCATIONCHANGE, kEvent | kWParam, static_cast<WPARAM>(OBJID_CURSOR)},
      {EVENT_OBJECT_LOCATIONCHANGE, kEvent | kWParam, static_cast<WPARAM>(OBJID_CURSOR)},
  };
  log.Check(0, moves, "cursor moves", true);
}

TEST_F(Mouse, ClickActivatesAndReachesTheClientArea) {
  const HWND a = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  const HWND b = Make(WS_POPUP | WS_VISIBLE, {400, 100, 600, 300});
  const HWND button = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 30}, a);
  // The window shown last has the foreground, so the click on a below has an activation to cause.
  EXPECT_EQ(GetForegroundWindow(), b);
  driver::ProcessMessages();
  log.Clear();
  driver::Click(100 + 15, 100 + 12);
  EXPECT_EQ(GetForegroundWindow(), a);
  driver::ProcessMessages();
  // The button's client area starts at (110, 110) on the screen, so the click at (115, 112)
  // arrives as (5, 2). WM_MOUSEACTIVATE comes first, before any mouse message.
  constexpr Expected click[] = {{WM_MOUSEACTIVATE}, {WM_MOUSEMOVE, kLParam, 0, MAKELPARAM(5, 2)},
                                {WM_LBUTTONDOWN, kWParam | kLParam, MK_LBUTTON, MAKELPARAM(5, 2)},
                                {WM_LBUTTONUP, kLParam, 0, MAKELPARAM(5, 2)}};
  log.Check(button, click, "click on the child", true);

  // A click on a window disabled by its modal pop-up goes to the pop-up.
  const HWND modal = Make(WS_POPUP | WS_VISIBLE, {700, 100, 800, 200}, a);
  EnableWindow(a, FALSE);
  // Puts the foreground on b, so that the modal window can only have it below because of the
  // click.
  SetForegroundWindow(b);
  log.Clear();
  // Screen point (250, 250) lies in a, but outside its button, b and the pop-up.
  driver::Click(100 + 150, 100 + 150);
  EXPECT_EQ(GetForegroundWindow(), modal);
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(a, WM_LBUTTONDOWN), 0);
}

TEST_F(Mouse, CaptureTakesTheMouseAndRaisesItsEvents) {
  const HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  const HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  driver::ProcessMessages();
  log.Clear();
  EXPECT_EQ(SetCapture(a), 0u);
  EXPECT_EQ(GetCapture(), a);
  driver::MoveMouse(250, 50);  // over b, but a has the capture
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(a, WM_MOUSEMOVE), 1);
  EXPECT_EQ(log.Count(b, WM_MOUSEMOVE), 0);
  // Capture passes straight from a to b: a is told by WM_CAPTURECHANGED here, b only by the
  // ReleaseCapture that follows.
  EXPECT_EQ(SetCapture(b), a);
  ReleaseCapture();
  driver::ProcessMessages();
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(log.Count(a, WM_CAPTURECHANGED), 1);
  EXPECT_EQ(log.Count(b, WM_CAPTURECHANGED), 1);
  // Each of the two captures is paired with an end: the first when b takes over, the second on
  // release.
  int starts = 0, ends = 0;
  for (const Seen& s : log.Entries()) {
    starts += s.event && s.code == EVENT_SYSTEM_CAPTURESTART;
    ends += s.event && s.code == EVENT_SYSTEM_CAPTUREEND;
  }
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 2);
}

TEST_F(Mouse, AClipIsCutToTheScreenAndAnInvertedOneIsRefused) {
  struct Case {
    RECT asked;
    BOOL result;
    RECT inForce;
  };
  const RECT screen{0, 0, 1024, 768};
  // The order of the rows matters, because the clip stays in force from one to the next: both
  // refused rows expect the rectangle that the second row left.
  const Case cases[] = {
      {{100, 100, 200, 150}, TRUE, {100, 100, 200, 150}},
      {{-50, 700, 60, 900}, TRUE, {0, 700, 60, 768}},      // cut to the screen
      {{200, 100, 100, 150}, FALSE, {0, 700, 60, 768}},    // left past right: the clip stays
      {{100, 150, 200, 100}, FALSE, {0, 700, 60, 768}},    // top past bottom
      {{300, 300, 300, 300}, TRUE, {300, 300, 300, 300}},  // empty, not inverted
  };
  for (const Case& c : cases) {
    // Clears the error, so that a refused row cannot pass on a value left by the one before.
    SetLastError(0);
    EXPECT_EQ(ClipCursor(&c.asked), c.result) << c.asked.left << "," << c.asked.top;
    if (!c.result) {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    RECT r;
    GetClipCursor(&r);
    EXPECT_EQ(r, c.inForce) << c.asked.left << "," << c.asked.top;
  }
  ClipCursor(nullptr);
  RECT r;
  GetClipCursor(&r);
  EXPECT_EQ(r, screen) << "released: the whole screen";
  EXPECT_FALSE(GetClipCursor(nullptr));
}

TEST_F(Mouse, TheClipIsReleasedWhenTheForegroundMovesToAnotherThread) {
  const HWND a = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  const HWND b = Make(WS_POPUP | WS_VISIBLE, {400, 100, 600, 300});
  const driver::Program other = driver::StartProgram("other.exe");
  HWND foreign = 0;
  // Registers the class and creates the window as the other thread, which makes that thread the
  // owner; the foreground change to it below then crosses threads.
  driver::RunAs(other.tid, [&] {
    WNDCLASSA wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "OtherWindow";
    RegisterClassA(&wc);
    foreign = CreateWindowExA(0, "OtherWindow", "", WS_POPUP | WS_VISIBLE, 700, 100, 100, 100, 0, 0, 0, nullptr);
  });
  ASSERT_NE(foreign, static_cast<HWND>(0));
  SetForegroundWindow(a);
  const RECT clip{100, 100, 300, 300};
  ClipCursor(&clip);
  RECT r;
  SetForegroundWindow(b);  // the same thread: the clip stays
  GetClipCursor(&r);
  EXPECT_EQ(r, clip);
  SetForegroundWindow(foreign);
  GetClipCursor(&r);
  EXPECT_EQ(r, (RECT{0, 0, 1024, 768}));
  // Far outside the old clip, which would have held the cursor at (299, 299).
  driver::MoveMouse(900, 700);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{900, 700})) << "the mouse goes anywhere again";
}

TEST_F(Mouse, EachThreadCountsItsOwnShowsAndHides) {
  const driver::Program other = driver::StartProgram("other.exe");
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  int there[3] = {};
  driver::RunAs(other.tid, [&] {
    there[0] = ShowCursor(TRUE);
    there[1] = ShowCursor(FALSE);
    there[2] = ShowCursor(FALSE);
  });
  EXPECT_EQ(there[0], 1) << "a thread starts at 0";
  EXPECT_EQ(there[1], 0);
  EXPECT_EQ(there[2], -1);
  // This thread goes from -2 to -1. With one shared counter the other thread's three calls would
  // have left -3, and this call would return -2.
  EXPECT_EQ(ShowCursor(TRUE), -1) << "this thread's counter is its own";
  EXPECT_EQ(driver::CursorCounter(), -1);
}

}  // namespace
