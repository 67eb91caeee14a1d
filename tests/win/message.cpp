/*
 * Checks how messages travel: the order in which a queue gives them out, filtering, sending and
 * posting between threads, broadcasts, timers, and the ways a message loop ends. Tests post or
 * inject input, then retrieve with PeekMessageA, GetMessageA or driver::ProcessMessages, and
 * compare the order retrieved or the fixture's log. Loops that would wait are fed by scripted
 * actions or an idle hook; with neither, they throw driver::LoopStalled. Time is virtual, so Sleep
 * is what makes timers due.
 */
#include "win/message.h"

#include "WindowFixture.h"
#include "win/clock.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/process.h"
#include "win/timer.h"

namespace {

using namespace win;
using namespace kbtest;

using Messages = WindowTest;

TEST_F(Messages, QueueOrderPostedThenInputThenQuitThenTimers) {
  const HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  driver::ProcessMessages();
  SetTimer(h, 1, 10, nullptr);
  Sleep(10);
  // The quit is posted before the key and both messages yet comes out after them: it is held back
  // until the posted messages and the input are gone. The timer is already due by now and still
  // comes last.
  PostQuitMessage(3);
  driver::KeyDown('A');  // input for the focus window
  PostMessageA(h, WM_USER + 1, 0, 0);
  PostMessageA(h, WM_USER + 2, 0, 0);
  std::vector<UINT> order;
  MSG m;
  while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) order.push_back(m.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_QUIT, WM_TIMER}));
}

TEST_F(Messages, PeekFiltersByWindowAndRange) {
  const HWND a = Make(WS_POPUP);
  const HWND b = Make(WS_POPUP);
  PostMessageA(a, WM_USER, 1, 0);
  PostMessageA(b, WM_USER, 2, 0);
  PostMessageA(0, WM_USER + 5, 3, 0);  // a thread message
  MSG m;
  // PM_NOREMOVE leaves the message in the queue, and the filter passes over a's older message,
  // which the later peeks still find.
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(PeekMessageA(&m, static_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u) << "-1: thread messages only";
  // With the thread message gone, only two WM_USER messages are left, just below this range.
  EXPECT_FALSE(PeekMessageA(&m, 0, WM_USER + 1, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, 0, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.hwnd, a);
  // FALSE alone could also mean that no message matched; the last error tells a bad window from an
  // empty queue.
  EXPECT_FALSE(PeekMessageA(&m, 0x7777, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // An error is -1, which counts as true, so a loop that tests only for nonzero would go on after
  // it.
  EXPECT_EQ(GetMessageA(&m, 0x7777, 0, 0), -1);
}

TEST_F(Messages, SentMessagesArriveBeforeTheCallReturns) {
  const auto other = driver::StartProgram("other.exe");
  DWORD ranAs = 0;
  int created = 0;
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .style = WS_POPUP, .proc =
      [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The procedure is handed over with the creation request, so it already sees WM_CREATE; a
        // procedure set afterwards would leave this count at 0.
        created += m == WM_CREATE;
        if (m == WM_USER) {
          ranAs = GetCurrentThreadId();
          return static_cast<LRESULT>(w * 2);
        }
        return DefWindowProcA(h, m, w, l);
      }});
  EXPECT_EQ(created, 1) << "the window's own procedure from its first message on";
  EXPECT_EQ(SendMessageA(foreign, WM_USER, 21, 0), 42);
  EXPECT_EQ(ranAs, other.tid) << "the procedure runs as its own thread";
  EXPECT_EQ(GetCurrentThreadId(), session::GuiThread());

  ranAs = 0;
  EXPECT_TRUE(PostMessageA(foreign, WM_USER, 1, 0));
  EXPECT_EQ(ranAs, 0u) << "posted: waits for the other thread to run";
  MSG m;
  // The peek finds nothing for this thread, but the call itself gives the other thread its turn,
  // and that is when ranAs changes.
  EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) << "not in this thread's queue";
  EXPECT_EQ(ranAs, other.tid) << "other threads run while this one retrieves messages";
}

TEST_F(Messages, BroadcastReachesEveryTopLevelWindowOnly) {
  const HWND visible = Make(WS_POPUP | WS_VISIBLE);
  const HWND hidden = Make(WS_POPUP);
  const HWND child = Make(WS_CHILD, {}, visible);
  const auto other = driver::StartProgram("other.exe");
  int foreignSeen = 0;
  driver::CreateWindow({.tid = other.tid, .style = WS_POPUP, .proc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_SETTINGCHANGE) ++foreignSeen;
    return DefWindowProcA(h, m, w, l);
  }});
  // Clears after all windows exist, so that the counts come from the broadcast alone.
  log.Clear();
  SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(log.Count(visible, WM_SETTINGCHANGE), 1);
  EXPECT_EQ(log.Count(hidden, WM_SETTINGCHANGE), 1);
  EXPECT_EQ(log.Count(child, WM_SETTINGCHANGE), 0);
  EXPECT_EQ(foreignSeen, 1);

  log.Clear();
  EXPECT_GT(BroadcastSystemMessageA(BSF_POSTMESSAGE, nullptr, WM_WININICHANGE, 0, 0), 0);
  EXPECT_EQ(log.Count(visible, WM_WININICHANGE), 0) << "posted, not yet dispatched";
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(visible, WM_WININICHANGE), 1);
  EXPECT_EQ(log.Count(hidden, WM_WININICHANGE), 1);
  // The foreign procedure counts WM_SETTINGCHANGE, which has the same value as WM_WININICHANGE, so
  // the second broadcast raises its count from 1 to 2.
  EXPECT_EQ(foreignSeen, 2);
}

// The platform broadcasts the system's messages and the registered ones,
// never a program's private range.
TEST_F(Messages, BroadcastsLeaveOutAProgramsOwnMessages) {
  const HWND h = Make(WS_POPUP);
  // The rows sit on both sides of each limit: 0x3FF is delivered, 0x400 (WM_USER) to 0xBFFF is
  // left out, and delivery starts again at 0xC000.
  struct Case {
    UINT message;
    bool delivered;
  } const cases[] = {
      {WM_USER - 1, true}, {WM_USER, false}, {WM_USER + 1, false}, {0xBFFF, false}, {0xC000, true}, {0xFFFF, true},
  };
  for (const Case& c : cases) {
    log.Clear();
    // Posting reports success even for a message that is left out, so only the log shows whether
    // it arrived.
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, c.message, 0, 0)) << std::hex << c.message;
    driver::ProcessMessages();
    EXPECT_EQ(log.Count(h, c.message), c.delivered ? 1 : 0) << "posted " << std::hex << c.message;
    log.Clear();
    SendMessageA(HWND_BROADCAST, c.message, 0, 0);
    EXPECT_EQ(log.Count(h, c.message), c.delivered ? 1 : 0) << "sent " << std::hex << c.message;
  }
}

TEST_F(Messages, QueueHasALimit) {
  const HWND h = Make(WS_POPUP);
  // The bound in the loop ends it even if no post is ever refused; the count would then pass
  // kQueueLimit and fail the check.
  size_t posted = 0;
  while (PostMessageA(h, WM_USER, 0, 0) && posted < kQueueLimit + 5) ++posted;
  EXPECT_EQ(posted, kQueueLimit);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(h, WM_USER), static_cast<int>(kQueueLimit)) << "nothing posted before the limit is lost";
}

TEST_F(Messages, GetMessageRunsTheScriptAndEndsOnQuit) {
  const HWND h = Make(WS_POPUP);
  // Each action runs when the loop has no message left. The first posts WM_USER, which is
  // retrieved and dispatched; the second posts the quit, for which GetMessageA returns 0.
  driver::Then([&] { PostMessageA(h, WM_USER, 7, 0); });
  driver::Then([] { PostQuitMessage(9); });
  std::vector<UINT> got;
  MSG m;
  while (GetMessageA(&m, 0, 0, 0)) {
    got.push_back(m.message);
    DispatchMessageA(&m);
  }
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER}));
  // WM_QUIT ends the loop before it can be added to got, but m is still filled in, so the exit
  // code can be read from wParam.
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 9u);
  EXPECT_EQ(log.Count(h, WM_USER), 1);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
}

TEST_F(Messages, LoopWithNothingLeftStallsInsteadOfHanging) {
  std::string reported;
  // Keeps the description of the stall in a local, where it can be checked after the exception.
  driver::OnStall([&](const std::string& what) { reported = what; });
  MSG m;
  EXPECT_THROW(GetMessageA(&m, 0, 0, 0), driver::LoopStalled);
  EXPECT_NE(reported.find("no action left"), std::string::npos) << reported;
  EXPECT_THROW(WaitMessage(), driver::LoopStalled);

  // A window that posts to itself for ever cannot hang ProcessMessages either.
  WNDCLASSA wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Each WM_USER handled posts the next, so the queue never runs empty and ProcessMessages has
    // to give up by itself.
    if (m == WM_USER) PostMessageA(h, WM_USER, 0, 0);
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "Echo";
  RegisterClassA(&wc);
  const HWND echo = CreateWindowExA(0, "Echo", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  PostMessageA(echo, WM_USER, 0, 0);
  EXPECT_THROW(driver::ProcessMessages(), driver::LoopStalled);
}

TEST_F(Messages, IdleHookReplacesTheScript) {
  int idle = 0;
  // The hook runs each time GetMessageA finds nothing. The first two calls post nothing, so it is
  // asked again; the third posts the quit, and the count stops at 3.
  driver::SetIdleHook([&] {
    if (++idle == 3) PostQuitMessage(0);
  });
  MSG m;
  EXPECT_FALSE(GetMessageA(&m, 0, 0, 0));
  EXPECT_EQ(idle, 3);
}

TEST_F(Messages, TranslateMakesCharacters) {
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  driver::ProcessMessages();
  log.Clear();
  driver::PressKey('A', MOD_SHIFT);
  driver::PressKey('2', MOD_SHIFT);
  driver::PressKey(VK_RETURN);
  driver::ProcessMessages();
  std::string chars;
  // The log holds window events as well as messages, and their codes are separate numberings, so
  // events are ruled out before the code is compared.
  for (const Seen& s : log.Entries())
    if (!s.event && s.code == WM_CHAR) chars += static_cast<char>(s.wParam);
  EXPECT_EQ(chars, "A@\r");
}

TEST_F(Messages, TimersFireOnlyWhenDueAndCoalesce) {
  const HWND h = Make(WS_POPUP);
  EXPECT_EQ(SetTimer(h, 5, 100, nullptr), 5u);
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(h, WM_TIMER), 0);
  // One millisecond short of the period: 99 must not fire, and the Sleep(1) below makes it exactly
  // 100.
  Sleep(99);
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(h, WM_TIMER), 0);
  Sleep(1);
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(h, WM_TIMER), 1);
  Sleep(350);  // three periods pass: one WM_TIMER
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(h, WM_TIMER), 2);

  int procCalls = 0;
  // Without a window the id passed in is not used; the one returned names the timer and is what
  // KillTimer needs.
  const UINT_PTR id = SetTimer(0, 0, 1, [&](HWND, UINT m, UINT_PTR, DWORD) {
    EXPECT_EQ(m, WM_TIMER);
    ++procCalls;
  });
  EXPECT_NE(id, 0u);
  Sleep(USER_TIMER_MINIMUM);  // an elapse below the minimum is raised to it
  driver::ProcessMessages();
  EXPECT_EQ(procCalls, 1);
  EXPECT_TRUE(KillTimer(0, id));
  EXPECT_FALSE(KillTimer(0, id));
  // Timer 5 is still running here, so the failing KillTimer shows that destroying the window
  // removed it.
  DestroyWindow(h);
  EXPECT_FALSE(KillTimer(h, 5)) << "a window's timers die with it";
  EXPECT_EQ(SetTimer(0x7777, 1, 10, nullptr), 0u);
}

TEST_F(Messages, SleepMovesTheVirtualClock) {
  const DWORD t0 = GetTickCount();
  Sleep(250);
  // Exact equality can be asked for because real time spent between the two reads does not count.
  EXPECT_EQ(GetTickCount(), t0 + 250);
}

}  // namespace
