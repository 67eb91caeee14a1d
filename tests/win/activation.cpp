#include "win/activation.h"

#include <vector>

#include "WindowFixture.h"
#include "win/keyboard.h"
#include "win/mouse.h"

namespace {

using namespace win;
using namespace kbtest;

using Activation = WindowTest;

// A disabled window: WM_CANCELMODE first, then it loses the focus and the
// mouse, then WM_ENABLE; it cannot be activated, focused or closed.
TEST_F(Activation, ADisabledWindowHoldsNothingAndTakesNothing) {
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, top);
  const HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetForegroundWindow(top);
  SetFocus(child);
  SetCapture(child);
  Pump();
  log.Clear();
  EXPECT_FALSE(EnableWindow(top, FALSE));
  const Expected disabling[] = {{WM_CANCELMODE, kSent | kAnyWindow}, {WM_KILLFOCUS, kSent},
                                {WM_CAPTURECHANGED, kSent}, {WM_ENABLE, kSent | kWParam | kAnyWindow, FALSE}};
  log.Check(child, disabling, "disabling", true);
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(GetForegroundWindow(), top) << "it stays active";

  struct Refusal {
    const char* name;
    bool done;
  } const refusals[] = {
      {"SetFocus of the window", SetFocus(top) != 0 || GetFocus() == top},
      {"SetFocus of its child", SetFocus(child) != 0 || GetFocus() == child},
      {"SetActiveWindow", (SetActiveWindow(other), SetActiveWindow(top), GetActiveWindow() == top)},
      {"SetForegroundWindow", SetForegroundWindow(top) != FALSE},
      {"a click-free show", (ShowWindow(top, SW_HIDE), ShowWindow(top, SW_SHOWNORMAL), GetActiveWindow() == top)},
  };
  for (const Refusal& r : refusals) EXPECT_FALSE(r.done) << r.name;
  EXPECT_EQ(GetActiveWindow(), other);

  // The close box and Alt+F4 are refused too: no WM_CLOSE.
  log.Clear();
  SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageA(top, WM_SYSKEYDOWN, VK_F4, 1 << 29);
  EXPECT_TRUE(IsWindow(top));
  EXPECT_EQ(log.Count(top, WM_CLOSE), 0);

  EnableWindow(top, TRUE);
  EXPECT_TRUE(SetForegroundWindow(top));
  EXPECT_EQ(SetFocus(child), top);
}

// Minimizing takes the focus out of the window; keys then reach the active
// window as system keys; restoring gives it the focus back.
TEST_F(Activation, MinimizingMovesTheFocusAway) {
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND edit = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, top);
  SetFocus(edit);
  Pump();
  log.Clear();
  ShowWindow(top, SW_SHOWMINIMIZED);
  const Expected minimizing[] = {{WM_KILLFOCUS, kSent}};
  log.Check(edit, minimizing, "minimizing", true);
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_EQ(GetActiveWindow(), top) << "still active, minimized";
  EXPECT_EQ(SetFocus(edit), 0u) << "no focus inside a minimized window";
  driver::PressKey('Q');
  Pump();
  const Expected keys[] = {{WM_SYSKEYDOWN, kPosted | kWParam, 'Q'}, {WM_SYSKEYUP, kPosted | kWParam, 'Q'}};
  log.Check(top, keys, "keys while minimized", true);
  ShowWindow(top, SW_RESTORE);
  EXPECT_EQ(GetFocus(), top) << "restored: active with the focus";
}

// When the active window hides or dies the platform activates its owner, or
// the next window below it, or the first from the top, that is visible and
// enabled.
TEST_F(Activation, TheWindowActivatedNextWhenTheActiveOneGoes) {
  enum Who { kOwner, kBelow, kAbove, kNone };
  struct Case {
    const char* name;
    bool ownerUsable, belowUsable, aboveUsable;
    Who expected;
  } const cases[] = {
      {"its owner", true, true, true, kOwner},
      {"the one below when the owner is disabled", false, true, true, kBelow},
      {"the first from the top when none below is", false, false, true, kAbove},
      {"none", false, false, false, kNone},
  };
  for (const Case& c : cases) {
    // From the top: above (shown without activation), box (active), below, owner.
    const HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND below = Make(WS_POPUP | WS_VISIBLE);
    const HWND box = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, owner);
    const HWND above = Make(WS_POPUP);
    ShowWindow(above, SW_SHOWNA);
    ASSERT_EQ(GetWindow(above, GW_HWNDNEXT), box);
    ASSERT_EQ(GetWindow(box, GW_HWNDNEXT), below);
    if (!c.ownerUsable) EnableWindow(owner, FALSE);
    if (!c.belowUsable) ShowWindow(below, SW_HIDE);
    if (!c.aboveUsable) EnableWindow(above, FALSE);
    ASSERT_EQ(GetForegroundWindow(), box) << c.name;
    DestroyWindow(box);
    const HWND expected = c.expected == kOwner ? owner : c.expected == kBelow ? below : c.expected == kAbove ? above : 0;
    EXPECT_EQ(GetForegroundWindow(), expected) << c.name;
    for (HWND h : {above, below, owner}) DestroyWindow(h);
  }
}

// Another program takes the foreground: the program's window hears of it
// through its queue, when its thread next retrieves messages, in the
// platform's order.
TEST_F(Activation, AForegroundChangeByAnotherThreadArrivesThroughTheQueue) {
  const HWND mine = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const auto other = driver::StartProgram("other.exe");
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .style = WS_POPUP});
  Pump();
  ASSERT_EQ(GetFocus(), mine);
  log.Clear();
  bool done = false;
  driver::RunAs(other.tid, [&] {
    ShowWindow(foreign, SW_SHOWNA);
    done = SetForegroundWindow(foreign) != FALSE;
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(GetForegroundWindow(), foreign);
  log.Check(mine, {}, "nothing before the program's thread retrieves messages");
  Pump();
  const Expected deactivated[] = {{WM_NCACTIVATE, kSent | kWParam, FALSE},
                                  {WM_ACTIVATE, kSent | kWParam | kLParam, WA_INACTIVE, static_cast<LPARAM>(foreign)},
                                  {WM_ACTIVATEAPP, kSent | kWParam, FALSE},
                                  {WM_KILLFOCUS, kSent}};
  log.Check(mine, deactivated, "deactivated through the queue", true);

  // The program takes it back itself: its own messages come at once.
  SetForegroundWindow(mine);
  const Expected activated[] = {{WM_ACTIVATEAPP, kSent | kWParam, TRUE}, {WM_NCACTIVATE, kSent | kWParam, TRUE},
                                {WM_ACTIVATE, kSent | kWParam, WA_ACTIVE}, {WM_SETFOCUS, kSent}};
  log.Check(mine, activated, "activated by its own call", true);
}

}  // namespace
