/*
 * Checks where windows end up in the z-order, what each show command does to their state, and
 * which messages and events a change of placement brings. The z-order tests change windows with
 * SetWindowPos or SetForegroundWindow and compare the whole list from TopLevel(). The state tests
 * go through ShowWindow and read back visibility, activation and rectangles. The last two compare
 * the fixture's log with expected sequences, where messages are there at once but events only
 * after Pump().
 */
#include "win/winpos.h"

#include <functional>
#include <vector>

#include "WindowFixture.h"

namespace {

using namespace win;
using namespace kbtest;

using Placement = WindowTest;

// Walks from the topmost window down, so the front of the list is the top of the z-order. Hidden
// windows are listed too, and the tests compare complete lists, so an extra top-level window in
// the session would make them fail.
std::vector<HWND> TopLevel() {
  std::vector<HWND> v;
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
  return v;
}

TEST_F(Placement, ZOrderKeepsTheTopmostBandAbove) {
  const HWND a = Make(WS_POPUP | WS_VISIBLE);
  const HWND b = Make(WS_POPUP | WS_VISIBLE);
  const HWND c = Make(WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{c, b, a}));
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros mean nothing; without them the window would move
  // to the origin and shrink to no size.
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{a, c, b}));
  EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  const HWND d = Make(WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{a, d, c, b})) << "a new window stays below the topmost band";
  // HWND_TOP raises b only to the top of its own band: from a, d, c, b to a, b, d, c, with the
  // topmost a still first.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{a, b, d, c}));
  EXPECT_EQ(GetForegroundWindow(), b) << "without SWP_NOACTIVATE the window is activated";
  SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{a, c, b, d})) << "after a sibling, within the band";
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(TopLevel().front(), a) << "on top of the ordinary band";
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(TopLevel().back(), a);
}

TEST_F(Placement, OwnedWindowsStayAboveTheirOwner) {
  const HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // For a popup the window passed here is its owner, not a parent, so both stay in the top-level
  // list.
  const HWND owned = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, owner);
  const HWND other = Make(WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{other, owned, owner}));
  // Only the owner is activated, but its owned window must rise with it and stay directly above,
  // which leaves other at the bottom.
  SetForegroundWindow(owner);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{owned, owner, other}));
  SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLongA(owned, GWL_EXSTYLE) & WS_EX_TOPMOST) << "owned windows follow into the band";
}

TEST_F(Placement, ShowCommandsFromEachState) {
  enum Start { Hidden, Normal, Minimized, Maximized };
  // result is what ShowWindow returns, which is whether the window was visible before and not
  // whether the command worked: FALSE in each row that starts hidden, TRUE in the rest, minimized
  // starts included.
  struct Case {
    Start start;
    int command;
    bool visible, iconic, zoomed, active;
    BOOL result;
  } cases[] = {
      {Hidden, SW_HIDE, false, false, false, false, FALSE},
      {Normal, SW_HIDE, false, false, false, false, TRUE},
      {Hidden, SW_SHOWNORMAL, true, false, false, true, FALSE},
      {Hidden, SW_SHOWNA, true, false, false, false, FALSE},
      {Hidden, SW_SHOWNOACTIVATE, true, false, false, false, FALSE},
      {Hidden, SW_SHOW, true, false, false, true, FALSE},
      {Normal, SW_SHOWMINIMIZED, true, true, false, true, TRUE},
      {Normal, SW_MINIMIZE, true, true, false, false, TRUE},
      {Normal, SW_SHOWMINNOACTIVE, true, true, false, false, TRUE},
      {Normal, SW_SHOWMAXIMIZED, true, false, true, true, TRUE},
      {Minimized, SW_RESTORE, true, false, false, true, TRUE},
      {Minimized, SW_SHOWNORMAL, true, false, false, true, TRUE},
      {Maximized, SW_RESTORE, true, false, false, true, TRUE},
      {Maximized, SW_SHOWMINNOACTIVE, true, true, false, false, TRUE},
      {Maximized, SW_SHOW, true, false, true, false, TRUE},  // shown already: nothing happens
      {Normal, SW_SHOWNORMAL, true, false, false, false, TRUE},
      {Minimized, SW_SHOWNA, true, true, false, false, TRUE},
  };
  const RECT normal{10, 20, 210, 170};
  for (const Case& c : cases) {
    const HWND h = Make(WS_OVERLAPPEDWINDOW, normal);
    // The window is created hidden, so that start needs no command. The other starts show it
    // first, and two of them go on to minimize or maximize it.
    if (c.start != Hidden) ShowWindow(h, SW_SHOWNOACTIVATE);
    if (c.start == Minimized) ShowWindow(h, SW_SHOWMINNOACTIVE);
    if (c.start == Maximized) ShowWindow(h, SW_SHOWMAXIMIZED);
    // Maximizing has activated the window, so the foreground must be taken away again. After this,
    // active can be true only if the command under test activates it.
    SetForegroundWindow(Make(WS_POPUP | WS_VISIBLE));  // something else is active
    const auto where = ::testing::Message() << "start " << c.start << " command " << c.command;
    EXPECT_EQ(ShowWindow(h, c.command), c.result) << where;
    EXPECT_EQ(IsWindowVisible(h) != 0, c.visible) << where;
    EXPECT_EQ(IsIconic(h) != 0, c.iconic) << where;
    EXPECT_EQ(IsZoomed(h) != 0, c.zoomed) << where;
    EXPECT_EQ(GetForegroundWindow() == h, c.active) << where;
    // Only a window shown at normal size stands at its restore rectangle. For the rows that start
    // minimized or maximized this proves that the rectangle was kept through that state.
    if (c.visible && !c.iconic && !c.zoomed) {
      RECT r;
      GetWindowRect(h, &r);
      EXPECT_EQ(r, normal) << where << ": back at its restore rectangle";
    }
  }
}

TEST_F(Placement, RestoreRectangleSurvivesMinimizeAndMaximize) {
  const RECT normal{10, 20, 210, 170};
  const HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, normal);
  ShowWindow(h, SW_SHOWMAXIMIZED);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_LT(r.left, 0) << "the frame of a maximized window lies off the screen";
  // Minimized straight from maximized, which is what sets WPF_RESTORETOMAXIMIZED; the normal
  // rectangle must still be the one from creation and not the maximized one.
  ShowWindow(h, SW_MINIMIZE);
  WINDOWPLACEMENT wp;
  GetWindowPlacement(h, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(wp.flags, WPF_RESTORETOMAXIMIZED);
  EXPECT_EQ(wp.rcNormalPosition, normal);
  RECT client;
  GetClientRect(h, &client);
  EXPECT_TRUE(IsRectEmpty(&client));
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(h)) << "restoring goes back to maximized";
  // The first restore undid the minimizing and the second undoes the maximizing, so two are needed
  // to reach the normal rectangle.
  ShowWindow(h, SW_RESTORE);
  GetWindowRect(h, &r);
  EXPECT_EQ(r, normal);
  ShowWindow(h, SW_SHOWMAXIMIZED);
  ShowWindow(h, SW_SHOWMINIMIZED);
  // The same maximized and then minimized state as before, but this command skips the maximized
  // step that SW_RESTORE would take.
  ShowWindow(h, SW_SHOWNORMAL);
  EXPECT_FALSE(IsZoomed(h)) << "SW_SHOWNORMAL goes to the restore rectangle";
  GetWindowRect(h, &r);
  EXPECT_EQ(r, normal);
}

TEST_F(Placement, MinimizingRaisesItsEventsAndSizes) {
  const HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Pump();
  log.Clear();
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_EQ(log.Count(h, WM_SIZE), 1);
  // Before the pump the last entry is still a message: WM_SIZE is sent during ShowWindow, while
  // the events are waiting.
  EXPECT_EQ(log.Entries().back().event, false);
  constexpr Expected minimized[] = {{WM_SIZE, kWParam, SIZE_MINIMIZED}};
  log.Check(h, minimized, "minimize", true);
  Pump();
  constexpr Expected minEvents[] = {{EVENT_OBJECT_LOCATIONCHANGE, kEvent}, {EVENT_SYSTEM_MINIMIZESTART, kEvent}};
  log.Check(h, minEvents, "minimize: events", true);
  ShowWindow(h, SW_RESTORE);
  Pump();
  constexpr Expected restored[] = {{WM_SIZE, kWParam, SIZE_RESTORED}, {EVENT_OBJECT_LOCATIONCHANGE, kEvent},
                                   {EVENT_SYSTEM_MINIMIZEEND, kEvent}};
  log.Check(h, restored, "restore", true);
  // FALSE alone could also mean that the window was hidden before, so the error code is what shows
  // that the command was refused.
  EXPECT_FALSE(ShowWindow(h, 11));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SHOWWIN_COMMAND);
}

// Each step of a window's placement as the platform sends it, the WINDOWPOS
// flags in wParam: hidden while active, shown again, moved, sized, framed.
TEST_F(Placement, PlacementStepsSendThePlatformsSequences) {
  // Made first, so that h is the active window and this one is left to take over when h is hidden.
  const HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 20, 210, 170});
  ASSERT_EQ(GetForegroundWindow(), h);
  // Flags that WM_WINDOWPOSCHANGED adds when the client area has neither changed size nor moved.
  constexpr WPARAM kSame = SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;
  constexpr WPARAM kStill = SWP_NOSIZE | SWP_NOMOVE;
  constexpr unsigned w = kWParam;
  // The steps share one window and each starts from where the last left it, so their order
  // matters. "size in place" passes 30, 40 because "move" put the window there; that is why its
  // WM_WINDOWPOSCHANGED gains SWP_NOMOVE, which WM_WINDOWPOSCHANGING lacks.
  struct Step {
    const char* name;
    std::function<void()> run;
    std::vector<Expected> expected;
  } const steps[] = {
      {"hide the active window", [&] { ShowWindow(h, SW_HIDE); },
       {{WM_SHOWWINDOW, w, FALSE},
        {WM_WINDOWPOSCHANGING, w, SWP_HIDEWINDOW | kStill},
        {WM_WINDOWPOSCHANGED, w, SWP_HIDEWINDOW | kStill | kSame},
        {WM_NCACTIVATE, w, FALSE},
        {WM_ACTIVATE, w, WA_INACTIVE},
        {WM_KILLFOCUS}}},
      {"show it again", [&] { ShowWindow(h, SW_SHOW); },
       {{WM_SHOWWINDOW, w, TRUE},
        {WM_WINDOWPOSCHANGING, w, SWP_SHOWWINDOW | kStill},
        {WM_NCACTIVATE, w, TRUE},
        {WM_ACTIVATE, w, WA_ACTIVE},
        {WM_SETFOCUS},
        {WM_WINDOWPOSCHANGED, w, SWP_SHOWWINDOW | kStill | kSame}}},
      {"show it when shown", [&] { ShowWindow(h, SW_SHOW); }, {}},
      {"move", [&] { SetWindowPos(h, 0, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       {{WM_WINDOWPOSCHANGING, w, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE},
        {WM_WINDOWPOSCHANGED, w, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCLIENTSIZE},
        {WM_MOVE}}},
      {"size in place", [&] { MoveWindow(h, 30, 40, 300, 200, TRUE); },
       {{WM_WINDOWPOSCHANGING, w, SWP_NOZORDER | SWP_NOACTIVATE},
        {WM_NCCALCSIZE, w, TRUE},
        {WM_WINDOWPOSCHANGED, w, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOCLIENTMOVE},
        {WM_SIZE, w, SIZE_RESTORED}}},
      {"frame changed", [&] { SetWindowPos(h, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | kStill | SWP_NOZORDER | SWP_NOACTIVATE); },
       {{WM_WINDOWPOSCHANGING, w, SWP_FRAMECHANGED | kStill | SWP_NOZORDER | SWP_NOACTIVATE},
        {WM_NCCALCSIZE, w, TRUE},
        {WM_WINDOWPOSCHANGED, w, SWP_FRAMECHANGED | kStill | SWP_NOZORDER | SWP_NOACTIVATE | kSame},
        {WM_SIZE, w, SIZE_RESTORED}}},
      {"maximize", [&] { ShowWindow(h, SW_SHOWMAXIMIZED); },
       {{WM_GETMINMAXINFO},
        {WM_WINDOWPOSCHANGING, w, SWP_SHOWWINDOW | SWP_FRAMECHANGED},
        {WM_NCCALCSIZE, w, TRUE},
        {WM_WINDOWPOSCHANGED, w, SWP_SHOWWINDOW | SWP_FRAMECHANGED},
        {WM_MOVE},
        {WM_SIZE, w, SIZE_MAXIMIZED}}},
  };
  // Drops the messages of creating and showing the windows, which would otherwise count for the
  // first step.
  log.Clear();
  for (const Step& step : steps) {
    step.run();
    log.Check(h, step.expected, step.name);
  }
  EXPECT_EQ(GetForegroundWindow(), h);
  (void)other;
}

}  // namespace
