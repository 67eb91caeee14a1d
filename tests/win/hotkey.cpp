/*
 * Tests hot keys from registration to delivery. A simulated press that matches a registered
 * combination becomes a posted WM_HOTKEY for its owner, while the focus window gets the remaining
 * key messages; the fixture's log shows which window saw what. Registrations are shared between
 * programs, so a second, simulated program holds some to provoke refusals. They last until they
 * are unregistered, replaced, or their window or program ends.
 */
#include "win/hotkey.h"

#include <vector>

#include "WindowFixture.h"
#include "win/charcase.h"
#include "win/keyboard.h"

namespace {

using namespace win;
using namespace kbtest;

using HotKeys = WindowTest;

TEST_F(HotKeys, PressedHotKeyPostsWmHotkeyAndNeverReachesTheFocus) {
  const HWND host = Make(WS_POPUP);
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Handles what creating and showing the windows has queued, so that after the log is cleared
  // only key traffic is left.
  driver::ProcessMessages();
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_SHIFT, VK_F9));
  ASSERT_TRUE(RegisterHotKey(host, 2, MOD_CONTROL | MOD_WIN | MOD_NOREPEAT, 'A'));
  log.Clear();
  driver::PressKey(VK_F9, MOD_SHIFT);
  driver::PressKey('A', MOD_CONTROL | MOD_WIN);
  driver::PressKey(VK_F9);  // without Shift: an ordinary key
  Pump();
  // The lParam carries the modifiers in the low word and the key in the high one. MOD_NOREPEAT,
  // given when the second key was registered, is not part of it.
  constexpr Expected atHost[] = {
      {WM_HOTKEY, kPosted | kWParam | kLParam, 1, MAKELPARAM(MOD_SHIFT, VK_F9)},
      {WM_HOTKEY, kPosted | kWParam | kLParam, 2, MAKELPARAM(MOD_CONTROL | MOD_WIN, 'A')},
  };
  // Counts key presses at the focus window only, leaving out events, which share the log with the
  // messages.
  auto downs = [&](UINT vk) {
    return std::count_if(log.Entries().begin(), log.Entries().end(), [&](const Seen& s) {
      return !s.event && s.hwnd == top && s.code == WM_KEYDOWN && s.wParam == vk;
    });
  };
  EXPECT_EQ(downs(VK_F9), 1) << "the focus sees only the ordinary F9 press";
  EXPECT_EQ(downs('A'), 0);
  EXPECT_EQ(downs(VK_SHIFT), 1) << "the modifiers themselves do reach it";
  log.Check(host, atHost, "hot keys", true);
  EXPECT_EQ(driver::HotKeys().size(), 2u);
}

TEST_F(HotKeys, ACombinationHeldAnywhereIsRefused) {
  const HWND host = Make(WS_POPUP);
  const auto other = driver::StartProgram("other.exe");
  ASSERT_TRUE(driver::HoldHotKey(other.tid, MOD_CONTROL, 'A'));
  // The cases build on each other and their order matters: a row finds the registrations that the
  // rows before it left. Window and id together name a registration, so using id 1 again moves it
  // from Ctrl+Shift+A to Alt+B, and id 2 can then take the combination set free.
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
      {host, 2, MOD_CONTROL | MOD_SHIFT, 'A', FALSE, ERROR_HOTKEY_ALREADY_REGISTERED},  // id 1 holds it
      {host, 1, MOD_CONTROL | MOD_SHIFT, 'A', TRUE, 0},     // the same again
      {host, 1, MOD_ALT, 'B', TRUE, 0},                     // id 1 again: its combination replaced
      {host, 2, MOD_CONTROL | MOD_SHIFT, 'A', TRUE, 0},     // so the old one is free
      {host, 2, MOD_CONTROL, 'A', FALSE, ERROR_HOTKEY_ALREADY_REGISTERED},  // a refused change keeps the old
      {0, 1, MOD_ALT, 'B', FALSE, ERROR_HOTKEY_ALREADY_REGISTERED},  // the thread's id 1 is another registration
      {0x7777, 3, MOD_ALT, 'C', FALSE, ERROR_INVALID_WINDOW_HANDLE},
      {host, 4, MOD_ALT | 0x0100, 'C', FALSE, ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    // Cleared first, so that an error from an earlier row cannot satisfy this one.
    SetLastError(0);
    EXPECT_EQ(RegisterHotKey(c.hwnd, c.id, c.mods, c.vk), c.ok) << c.id << " " << c.mods << " " << c.vk;
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), c.error) << c.id << " " << c.mods << " " << c.vk;
    }
  }
  EXPECT_EQ(driver::HotKeys().size(), 3u) << "other.exe's, and ids 1 and 2 of the window";
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .style = WS_POPUP});
  EXPECT_FALSE(RegisterHotKey(foreign, 9, MOD_ALT, 'Z'));
  EXPECT_EQ(GetLastError(), ERROR_WINDOW_OF_OTHER_THREAD);

  // The other program's key goes to it, not to the focus window.
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  driver::ProcessMessages();
  log.Clear();
  int foreignHotKeys = 0;
  // Runs as the other program's thread, because PeekMessageA reads the queue of the thread that
  // calls it. The filter leaves everything but WM_HOTKEY in that queue.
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
  // An id that was never registered fails just as one that was already released does further down.
  EXPECT_FALSE(UnregisterHotKey(host, 1));
  EXPECT_EQ(GetLastError(), ERROR_HOTKEY_NOT_REGISTERED);
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_ALT, 'K'));
  EXPECT_TRUE(UnregisterHotKey(host, 1));
  EXPECT_FALSE(UnregisterHotKey(host, 1));
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_ALT, 'K'));
  DestroyWindow(host);
  EXPECT_TRUE(driver::HotKeys().empty()) << "a window's hot keys die with it";
  const auto other = driver::StartProgram("other.exe");
  ASSERT_TRUE(driver::HoldHotKey(other.tid, MOD_ALT, 'K'));
  driver::EndProcess(other.pid);
  // Without a window the registration belongs to the thread. It succeeds only because ending the
  // other program gave up Alt+K.
  EXPECT_TRUE(RegisterHotKey(0, 5, MOD_ALT, 'K')) << "a program's hot keys die with it";
}

TEST_F(HotKeys, HotKeyReachesANestedLoopAndTheHandlerRunsAgain) {
  int depth = 0, maxDepth = 0, calls = 0;
  WNDCLASSA wc;
  // The handler runs a message loop of its own on the first call, so a second WM_HOTKEY is
  // dispatched while the first is still being handled. depth counts the calls now active and
  // maxDepth keeps the highest number reached.
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != WM_HOTKEY) return DefWindowProcA(h, m, w, l);
    ++calls;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // Only the first call opens a loop. The nested one returns at once, which lets the inner loop
    // go on to the quit message.
    if (calls == 1) {
      // A modal loop, as a message box runs it; the user presses the key again.
      driver::Then([] { driver::PressKey(VK_F9, MOD_SHIFT); });
      // Planned after the key press, so the loop handles that first; then GetMessageA returns 0
      // and the loop ends.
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

// The key messages the focus window gets around a hot key: the press the
// hot key took is never seen, so its release comes as that of a key that was
// not down; with Alt, the key's release is a system key and Alt's own an
// ordinary one, since a key came between.
TEST_F(HotKeys, KeyMessagesAroundAHotKey) {
  const HWND host = Make(WS_POPUP);
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_SHIFT, VK_F9));
  ASSERT_TRUE(RegisterHotKey(host, 2, MOD_ALT, 'B'));
  driver::ProcessMessages();
  // The step through LONG extends the sign. With bit 31 set, as in 0x80430001, a direct cast to a
  // wider LPARAM would give a positive number that does not equal the one in the message.
  auto l = [](DWORD bits) { return static_cast<LPARAM>(static_cast<LONG>(bits)); };
  constexpr unsigned k = kPosted | kWParam | kLParam;
  // In the lParam, bit 31 marks a release, bit 30 a key that was down before, and bit 29 that Alt
  // is held. F9's release is thus 0xC0430001 after an ordinary press, but 0x80430001 when the hot
  // key took the press, as bit 30 is then missing.
  struct Case {
    const char* name;
    UINT vk, mods;
    std::vector<Expected> expected;
  } const cases[] = {
      {"Shift+F9, a hot key", VK_F9, MOD_SHIFT,
       {{WM_KEYDOWN, k, VK_SHIFT, l(0x002A0001)},
        {WM_KEYUP, k, VK_F9, l(0x80430001)},  // not down before: its press was taken
        {WM_KEYUP, k, VK_SHIFT, l(0xC02A0001)}}},
      {"Alt+B, a hot key", 'B', MOD_ALT,
       {{WM_SYSKEYDOWN, k, VK_MENU, l(0x20380001)},
        {WM_SYSKEYUP, k, 'B', l(0xA0300001)},
        {WM_KEYUP, k, VK_MENU, l(0xC0380001)}}},
      {"F9 alone, no hot key", VK_F9, 0,
       {{WM_KEYDOWN, k, VK_F9, l(0x00430001)}, {WM_KEYUP, k, VK_F9, l(0xC0430001)}}},
      {"Alt alone", VK_MENU, 0, {{WM_SYSKEYDOWN, k, VK_MENU, l(0x20380001)}, {WM_SYSKEYUP, k, VK_MENU, l(0xC0380001)}}},
      {"Alt+C, no hot key", 'C', MOD_ALT,
       {{WM_SYSKEYDOWN, k, VK_MENU, l(0x20380001)},
        {WM_SYSKEYDOWN, k, 'C', l(0x202E0001)},
        {WM_SYSKEYUP, k, 'C', l(0xE02E0001)},
        {WM_KEYUP, k, VK_MENU, l(0xC0380001)}}},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty log, so its expected list has to account for the whole
    // sequence of the press.
    log.Clear();
    driver::PressKey(c.vk, c.mods);
    Pump();
    log.Check(top, c.expected, c.name, true);
  }
}

}  // namespace
