/*
 * Checks that event hooks deliver out of context: a raised event waits in a queue, and the
 * callback runs when messages are next retrieved. The hook tests register a callback from
 * Record(), raise events with NotifyWinEvent or driver::RaiseWinEvent, call Pump() and then read
 * what was collected in got. The later tests work on real windows and compare the events the
 * session raises for them with the fixture's log. In both kinds nothing can be expected of a
 * callback before the pump.
 */
#include "win/winevent.h"

#include "WindowFixture.h"
#include "win/clock.h"
#include "win/driver_input.h"
#include "win/mouse.h"
#include "win/process.h"

namespace {

using namespace win;
using namespace kbtest;

// One call of the callback. tid is the thread the event reports as its source, while ranAs is the
// thread that was current while the callback ran; the two differ when another program holds the
// hook.
struct Delivery {
  HWINEVENTHOOK hook;
  DWORD event;
  HWND hwnd;
  LONG obj, child;
  DWORD tid, time, ranAs;
};

class WinEvents : public SessionTest {
 protected:
  // The callback captures this, so it must not run once the fixture is gone. Hooks made from it
  // append to the same got, in the order of delivery.
  WINEVENTPROC Record() {
    return [this](HWINEVENTHOOK h, DWORD e, HWND w, LONG o, LONG c, DWORD t, DWORD time) {
      got.push_back({h, e, w, o, c, t, time, GetCurrentThreadId()});
    };
  }
  void Pump() { driver::ProcessMessages(); }
  std::vector<Delivery> got;
};

TEST_F(WinEvents, DeliveredOnlyWhileTheHookingThreadRetrievesMessages) {
  const HWINEVENTHOOK h = SetWinEventHook(EVENT_MIN, EVENT_MAX, 0, Record(), 0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(h, 0u);
  // The event is raised at 40 ms and delivered at 50 ms after the start, so its time must be the
  // tick count less 10. Without the second advance, raising time and delivery time would look the
  // same.
  driver::AdvanceClock(40);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, 0x55, OBJID_CLIENT, 3);
  driver::AdvanceClock(10);
  EXPECT_TRUE(got.empty()) << "out of context: queued";
  MSG m;
  // Returns FALSE because no message was posted, yet the call itself delivers the queued event: a
  // delivery runs inside message retrieval and is not seen as a message.
  EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
  ASSERT_EQ(got.size(), 1u);
  const Delivery& d = got[0];
  EXPECT_EQ(d.hook, h);
  EXPECT_EQ(d.event, EVENT_OBJECT_VALUECHANGE);
  EXPECT_EQ(d.hwnd, 0x55u);
  EXPECT_EQ(d.obj, OBJID_CLIENT);
  EXPECT_EQ(d.child, 3);
  EXPECT_EQ(d.tid, session::GuiThread());
  EXPECT_EQ(d.time, GetTickCount() - 10) << "the time it was raised";
  EXPECT_EQ(d.ranAs, session::GuiThread());
}

TEST_F(WinEvents, FiltersAndSkipFlags) {
  const auto other = driver::StartProgram("other.exe");
  const DWORD second = driver::StartThread(session::OwnProcess());  // another thread of this program
  const DWORD gui = session::GuiThread(), own = session::OwnProcess();
  // A pid or tid of 0 means no filter. The three from flags say whether an event raised by that
  // thread must arrive; the skip flags are judged against the thread that sets the hook, here the
  // GUI thread.
  struct Case {
    const char* name;
    DWORD pid, tid, flags, min, max;
    bool fromGui, fromSecond, fromOther;
  } cases[] = {
      {"everything", 0, 0, 0, EVENT_MIN, EVENT_MAX, true, true, true},
      {"range", 0, 0, 0, EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, false, false, false},
      {"own process", own, 0, 0, EVENT_MIN, EVENT_MAX, true, true, false},
      {"other process", other.pid, 0, 0, EVENT_MIN, EVENT_MAX, false, false, true},
      {"one thread", 0, second, 0, EVENT_MIN, EVENT_MAX, false, true, false},
      {"skip own thread", 0, 0, WINEVENT_SKIPOWNTHREAD, EVENT_MIN, EVENT_MAX, false, true, true},
      {"skip own process", 0, 0, WINEVENT_SKIPOWNPROCESS, EVENT_MIN, EVENT_MAX, false, false, true},
      {"skip both", 0, 0, WINEVENT_SKIPOWNPROCESS | WINEVENT_SKIPOWNTHREAD, EVENT_MIN, EVENT_MAX, false, false, true},
  };
  for (const Case& c : cases) {
    // got is shared by all rows, so leftovers of the previous row would count for this one; the
    // unhook at the end of the loop keeps old hooks from recording too.
    got.clear();
    const HWINEVENTHOOK h = SetWinEventHook(c.min, c.max, 0, Record(), c.pid, c.tid, c.flags);
    ASSERT_NE(h, 0u) << c.name;
    // The window handles 1, 2 and 3 are only tags that tell which thread raised the event. want is
    // filled in the same order, so the comparison checks the order as well.
    driver::RaiseWinEvent(gui, EVENT_OBJECT_SHOW, 1, 0, 0);
    driver::RaiseWinEvent(second, EVENT_OBJECT_SHOW, 2, 0, 0);
    driver::RaiseWinEvent(other.tid, EVENT_OBJECT_SHOW, 3, 0, 0);
    Pump();
    std::vector<HWND> want;
    if (c.fromGui) want.push_back(1);
    if (c.fromSecond) want.push_back(2);
    if (c.fromOther) want.push_back(3);
    std::vector<HWND> seen;
    for (const Delivery& d : got) seen.push_back(d.hwnd);
    EXPECT_EQ(seen, want) << c.name;
    EXPECT_TRUE(UnhookWinEvent(h));
  }
}

TEST_F(WinEvents, AnotherProgramsHookRunsAsItsThread) {
  const auto other = driver::StartProgram("spy.exe");
  HWINEVENTHOOK h = 0;
  // RunAs makes the hook belong to the other program's thread. The skip flag then leaves out that
  // program's events, not this one's, so the event raised below still gets through.
  driver::RunAs(other.tid, [&] { h = SetWinEventHook(EVENT_MIN, EVENT_MAX, 0, Record(), 0, 0, WINEVENT_SKIPOWNPROCESS); });
  ASSERT_NE(h, 0u);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, 9, OBJID_WINDOW, 0);
  Pump();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].ranAs, other.tid);
  EXPECT_EQ(got[0].tid, session::GuiThread());
  EXPECT_FALSE(UnhookWinEvent(h)) << "only the hooking thread can unhook";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  driver::EndThread(other.tid);
  EXPECT_TRUE(driver::WinEventHooks().empty()) << "a thread's hooks end with it";
}

TEST_F(WinEvents, UnhookingDropsQueuedEventsEvenFromInsideACallback) {
  // Declared ahead of the hooks because the first callback captures both handles by reference and
  // reads them when it runs, by which time b has been set.
  HWINEVENTHOOK a = 0, b = 0;
  int aCalls = 0, bCalls = 0;
  a = SetWinEventHook(EVENT_MIN, EVENT_MAX, 0, [&](HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    ++aCalls;
    UnhookWinEvent(a);  // unhooks itself while its delivery runs
    UnhookWinEvent(b);
  }, 0, 0, 0);
  b = SetWinEventHook(EVENT_MIN, EVENT_MAX, 0, [&](HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++bCalls; },
                      0, 0, 0);
  // Two events for two hooks make four deliveries. The first one, to a, removes both hooks, so the
  // other three must never run.
  NotifyWinEvent(EVENT_OBJECT_CREATE, 1, 0, 0);
  NotifyWinEvent(EVENT_OBJECT_CREATE, 2, 0, 0);
  Pump();
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 0) << "b's queued events went with it";
  EXPECT_TRUE(driver::WinEventHooks().empty());
  EXPECT_FALSE(UnhookWinEvent(a));
}

TEST_F(WinEvents, NestedLoopsDeliverTheNextEventsInOrder) {
  std::vector<HWND> order;
  SetWinEventHook(EVENT_MIN, EVENT_MAX, 0, [&](HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG, DWORD, DWORD) {
    order.push_back(hwnd);
    if (hwnd == 1) {  // a handler that shows a message box: its loop runs
      // The quit message ends the loop below. Events 2 and 3 are delivered inside that loop,
      // before 100 is added; had they waited for the outer loop, the order would be 1, 100, 2, 3.
      driver::Then([] { PostQuitMessage(0); });
      MSG m;
      while (GetMessageA(&m, 0, 0, 0)) DispatchMessageA(&m);
      order.push_back(100);
    }
  }, 0, 0, 0);
  for (HWND h : {1u, 2u, 3u}) NotifyWinEvent(EVENT_OBJECT_SHOW, h, 0, 0);
  Pump();
  EXPECT_EQ(order, (std::vector<HWND>{1, 2, 3, 100}));
}

TEST_F(WinEvents, HookErrors) {
  // Each row has one fault: a minimum above the maximum, an empty callback, or an in-context hook
  // without a module.
  struct Case {
    DWORD min, max, flags;
    bool proc;
    DWORD error;
  } cases[] = {
      {5, 4, 0, true, ERROR_INVALID_HOOK_FILTER},
      {1, 4, 0, false, ERROR_INVALID_FILTER_PROC},
      {1, 4, WINEVENT_INCONTEXT, true, ERROR_HOOK_NEEDS_HMOD},
  };
  for (const Case& c : cases) {
    // Clears the error so that a value left by the row before can't pass for this one.
    SetLastError(0);
    EXPECT_EQ(SetWinEventHook(c.min, c.max, 0, c.proc ? Record() : WINEVENTPROC{}, 0, 0, c.flags), 0u);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_FALSE(UnhookWinEvent(0x1234));
}

TEST_F(WinEvents, AQueueThatIsNeverReadStopsGrowing) {
  SetWinEventHook(EVENT_MIN, EVENT_MAX, 0, Record(), 0, 0, 0);
  // Nothing is retrieved during the loop, so the queue fills at 65536 and the remaining 4464
  // events are counted as dropped.
  for (int i = 0; i < 70000; ++i) NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, 0, OBJID_CURSOR, 0);
  EXPECT_EQ(driver::DroppedWinEvents(), 70000u - 65536u);
  Pump();
  EXPECT_EQ(got.size(), 65536u);
}

// What the session raises for what happens to windows, as a hook sees it.
using SessionEvents = WindowTest;

TEST_F(SessionEvents, EventsOfAWindowsLife) {
  // Made without WS_VISIBLE, so that creating and showing raise separate events.
  const HWND top = Make(WS_OVERLAPPEDWINDOW);
  ShowWindow(top, SW_SHOWNORMAL);
  SetWindowTextA(top, "renamed");
  driver::MoveSizeWindow(top, {50, 50, 300, 300});
  driver::OpenMenu(top, OBJID_SYSMENU);
  driver::CloseMenu(top, OBJID_SYSMENU);
  SetCapture(top);
  ReleaseCapture();
  ShowWindow(top, SW_MINIMIZE);
  ShowWindow(top, SW_RESTORE);
  ShowWindow(top, SW_HIDE);
  DestroyWindow(top);
  Pump();
  // Of the three location changes, the first belongs to the move, the second comes before the
  // start of minimizing, and the third before the end of it, after the window has been activated.
  constexpr Expected life[] = {
      {EVENT_OBJECT_CREATE, kEvent | kWParam, OBJID_WINDOW},
      {EVENT_OBJECT_SHOW, kEvent},
      {EVENT_SYSTEM_FOREGROUND, kEvent},
      {EVENT_OBJECT_FOCUS, kEvent},
      {EVENT_OBJECT_NAMECHANGE, kEvent},
      {EVENT_SYSTEM_MOVESIZESTART, kEvent},
      {EVENT_OBJECT_LOCATIONCHANGE, kEvent},
      {EVENT_SYSTEM_MOVESIZEEND, kEvent},
      {EVENT_SYSTEM_MENUSTART, kEvent | kWParam, static_cast<WPARAM>(OBJID_SYSMENU)},
      {EVENT_SYSTEM_MENUEND, kEvent | kWParam, static_cast<WPARAM>(OBJID_SYSMENU)},
      {EVENT_SYSTEM_CAPTURESTART, kEvent},
      {EVENT_SYSTEM_CAPTUREEND, kEvent},
      {EVENT_OBJECT_LOCATIONCHANGE, kEvent},
      {EVENT_SYSTEM_MINIMIZESTART, kEvent},
      {EVENT_SYSTEM_FOREGROUND, kEvent},  // restored: activated while it is placed
      {EVENT_OBJECT_FOCUS, kEvent},
      {EVENT_OBJECT_LOCATIONCHANGE, kEvent},
      {EVENT_SYSTEM_MINIMIZEEND, kEvent},
      {EVENT_OBJECT_HIDE, kEvent},
      {EVENT_OBJECT_DESTROY, kEvent},
  };
  log.Check(top, life, "a window's life", true);
}

TEST_F(SessionEvents, TaskSwitchShowsTheSwitchWindow) {
  const HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The second window takes the foreground, so the switch to a has something to change.
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Pump();
  log.Clear();
  driver::SwitchTo(a);
  EXPECT_EQ(GetForegroundWindow(), a);
  Pump();
  HWND switcher = 0;
  std::vector<DWORD> events;
  for (const Seen& s : log.Entries()) {
    // The log holds messages too, and their numbers overlap with events: EVENT_SYSTEM_FOREGROUND
    // and WM_MOVE are both 3.
    if (!s.event) continue;
    if (s.code == EVENT_SYSTEM_SWITCHSTART) switcher = s.hwnd;
    if (s.code == EVENT_SYSTEM_SWITCHSTART || s.code == EVENT_SYSTEM_SWITCHEND || s.code == EVENT_SYSTEM_FOREGROUND)
      events.push_back(s.code);
  }
  EXPECT_EQ(events, (std::vector<DWORD>{EVENT_SYSTEM_SWITCHSTART, EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_SWITCHEND}));
  ASSERT_NE(switcher, 0u);
  EXPECT_FALSE(IsWindow(switcher)) << "gone once the switch ends";
}

}  // namespace
