/*
 * Checks how global hot keys are claimed, delivered and released. A registration ties a
 * combination to a window and an id; a matching key press is posted to that window as WM_HOTKEY
 * instead of going to the focus. The driver plays the keyboard and the other programs that compete
 * for the same combinations. Messages have to be processed after a press before the log or the
 * counters can be judged.
 */
#include "win/hotkey.h"

#include "WindowFixture.h"
#include "win/keyboard.h"

namespace {

using namespace win;
using namespace kbtest;

using HotKeys = WindowTest;

TEST_F(HotKeys, PressedHotKeyPostsWmHotkeyAndNeverReachesTheFocus) {
  const HWND host = Make(WS_POPUP);
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  driver::ProcessMessages();
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_SHIFT, VK_F9));
  // MOD_NOREPEAT is a flag of the registration, not a key to hold: the message expected below
  // reports only Ctrl and Win.
  ASSERT_TRUE(RegisterHotKey(host, 2, MOD_CONTROL | MOD_WIN | MOD_NOREPEAT, 'A'));
  log.Clear();
  driver::PressKey(VK_F9, MOD_SHIFT);
  driver::PressKey('A', MOD_CONTROL | MOD_WIN);
  driver::PressKey(VK_F9);  // without Shift: an ordinary key
  Pump();
  constexpr Expected atHost[] = {
      {WM_HOTKEY, kPosted | kWParam | kLParam, 1, MAKELPARAM(MOD_SHIFT, VK_F9)},
      {WM_HOTKEY, kPosted | kWParam | kLParam, 2, MAKELPARAM(MOD_CONTROL | MOD_WIN, 'A')},
  };
  // Counts key-down messages that reached top, leaving out logged events and other windows.
  auto downs = [&](UINT vk) {
    return std::count_if(log.Entries().begin(), log.Entries().end(), [&](const Seen& s) {
      return !s.event && s.hwnd == top && s.code == WM_KEYDOWN && s.wParam == vk;
    });
  };
  // F9 is pressed twice in all; the press with Shift was taken by the hot key.
  EXPECT_EQ(downs(VK_F9), 1) << "the focus sees only the ordinary F9 press";
  EXPECT_EQ(downs('A'), 0);
  EXPECT_EQ(downs(VK_SHIFT), 1) << "the modifiers themselves do reach it";
  log.Check(host, atHost, "hot keys", true);
  // Firing does not use up a registration, so both are still held.
  EXPECT_EQ(driver::HotKeys().size(), 2u);
}

TEST_F(HotKeys, ACombinationHeldAnywhereIsRefused) {
  const HWND host = Make(WS_POPUP);
  const auto other = driver::StartProgram("other.exe");
  ASSERT_TRUE(driver::HoldHotKey(other.tid, MOD_CONTROL, 'A'));
  // The rows build on each other and must keep their order. The third one succeeds and claims id 1
  // with Ctrl+Shift+A; the fourth then fails on the id, though Alt+B is free, and the fifth on the
  // combination, though id 2 is free. MOD_NOREPEAT does not make a combination a different one.
  struct Case {
    HWND hwnd;
    int id;
    UINT mods, vk;
    BOOL ok;
    DWORD error;
  } cases[] = {
      {host, 1, MOD_CONTROL, 'A', FALSE, ERROR_HOTKEY_ALREADY_REGISTERED},  // held by another program
      {host, 1, MOD_CONTROL | MOD_NOREPEAT, 'A', FALSE, ERROR_HOTKEY_ALREADY_REGISTERED},
      {host, 1, MOD_CONTROL | MOD_SHIFT, 'A', TRUE, 0},
      {host, 1, MOD_ALT, 'B', FALSE, ERROR_HOTKEY_ALREADY_REGISTERED},      // id 1 is taken on this window
      {host, 2, MOD_CONTROL | MOD_SHIFT, 'A', FALSE, ERROR_HOTKEY_ALREADY_REGISTERED},  // and the combination
      {0x7777, 3, MOD_ALT, 'C', FALSE, ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const Case& c : cases) {
    // Clears the error of the row before, so that a refusal which sets none would show.
    SetLastError(0);
    EXPECT_EQ(RegisterHotKey(c.hwnd, c.id, c.mods, c.vk), c.ok) << c.id << " " << c.mods << " " << c.vk;
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), c.error) << c.id << " " << c.mods << " " << c.vk;
    }
  }
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .style = WS_POPUP});
  EXPECT_FALSE(RegisterHotKey(foreign, 9, MOD_ALT, 'Z'));
  EXPECT_EQ(GetLastError(), ERROR_WINDOW_OF_OTHER_THREAD);

  // The other program's key goes to it, not to the focus window.
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  driver::ProcessMessages();
  log.Clear();
  int foreignHotKeys = 0;
  // Runs as the other program's thread, because the hot key message waits in that thread's queue.
  // The filter takes out WM_HOTKEY alone.
  driver::RunAs(other.tid, [&] {
    driver::PressKey('A', MOD_CONTROL);
    MSG m;
    while (PeekMessageA(&m, 0, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) ++foreignHotKeys;
  });
  EXPECT_EQ(foreignHotKeys, 1);
  driver::ProcessMessages();
  EXPECT_EQ(log.Count(top, WM_KEYDOWN), 1) << "only the Ctrl press";
}

TEST_F(HotKeys, UnregisteringAndCleanup) {
  const HWND host = Make(WS_POPUP);
  EXPECT_FALSE(UnregisterHotKey(host, 1));
  EXPECT_EQ(GetLastError(), ERROR_HOTKEY_NOT_REGISTERED);
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_ALT, 'K'));
  EXPECT_TRUE(UnregisterHotKey(host, 1));
  EXPECT_FALSE(UnregisterHotKey(host, 1));
  // Claiming the same id and combination again shows that unregistering freed both.
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_ALT, 'K'));
  DestroyWindow(host);
  EXPECT_TRUE(driver::HotKeys().empty()) << "a window's hot keys die with it";
  const auto other = driver::StartProgram("other.exe");
  ASSERT_TRUE(driver::HoldHotKey(other.tid, MOD_ALT, 'K'));
  driver::EndProcess(other.pid);
  // Window 0 ties the hot key to the calling thread instead of a window. It can succeed only
  // because ending the program gave up Alt+K.
  EXPECT_TRUE(RegisterHotKey(0, 5, MOD_ALT, 'K')) << "a program's hot keys die with it";
}

// The first press runs the handler at depth 1, which starts its own message loop. The press made
// there enters the handler again, giving calls 2 and depth 2, and returns at once. The quit
// message then ends the inner loop and the depth falls back to 0.
TEST_F(HotKeys, HotKeyReachesANestedLoopAndTheHandlerRunsAgain) {
  int depth = 0, maxDepth = 0, calls = 0;
  WNDCLASSA wc;
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != WM_HOTKEY) return DefWindowProcA(h, m, w, l);
    ++calls;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // Only the first call opens a loop; otherwise the second would wait in a loop of its own.
    if (calls == 1) {
      // A modal loop, as a message box runs it; the user presses the key again.
      driver::Then([] { driver::PressKey(VK_F9, MOD_SHIFT); });
      // Lined up after the key press, so the loop handles the hot key before GetMessageA returns 0
      // and ends it.
      driver::Then([] { PostQuitMessage(0); });
      MSG msg;
      while (GetMessageA(&msg, 0, 0, 0)) DispatchMessageA(&msg);
    }
    --depth;
    return 0;
  };
  wc.lpszClassName = "Host";
  RegisterClassA(&wc);
  const HWND host = CreateWindowExA(0, "Host", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_SHIFT, VK_F9));
  driver::PressKey(VK_F9, MOD_SHIFT);
  driver::ProcessMessages();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(maxDepth, 2) << "the second press ran inside the first handler";
}

}  // namespace
