/*
 * Drives keyboard input, focus changes and key-name lookups through the win API and checks what
 * the windows and the calling thread see. The focus and key-state tests make their windows through
 * the WindowTest fixture, inject keys with driver calls and pump messages before they look at the
 * results. That order matters: a key is queued first, and the log and GetKeyState follow only when
 * the message is retrieved.
 */
#include "win/keyboard.h"

#include <cstring>

#include "WindowFixture.h"
#include "win/hotkey.h"

namespace {

using namespace win;
using namespace kbtest;

using Keyboard = WindowTest;

TEST_F(Keyboard, KeysGoToTheFocusWindow) {
  const HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND edit = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, top);
  Pump();
  // Drops what creating and activating the windows logged, so that the checks below see only the
  // effects of SetFocus and the keys.
  log.Clear();
  EXPECT_EQ(SetFocus(edit), top);
  // WM_KILLFOCUS goes to top, which loses the focus, so its entry needs kAnyWindow in a check made
  // on edit.
  constexpr Expected focus[] = {{WM_KILLFOCUS, kSent | kAnyWindow}, {WM_SETFOCUS, kSent}};
  log.Check(edit, focus, "focus to the child", true);
  EXPECT_EQ(GetFocus(), edit);

  driver::PressKey('Q');
  driver::PressKey('X', MOD_ALT);
  Pump();
  constexpr unsigned k = kPosted | kWParam;
  // Key messages carry the virtual key ('Q'), character messages the translated character ('q', as
  // Shift is up).
  constexpr Expected keys[] = {
      {WM_KEYDOWN, k, 'Q'}, {WM_CHAR, k, 'q'}, {WM_KEYUP, k, 'Q'},
      {WM_SYSKEYDOWN, k, VK_MENU}, {WM_SYSKEYDOWN, k, 'X'}, {WM_SYSCHAR, k, 'x'},
      {WM_SYSKEYUP, k, 'X'}, {WM_KEYUP, k, VK_MENU},  // a key came between: Alt's release is no system key
  };
  log.Check(edit, keys, "typing", true);

  // Without a focus window, keys go to the active window as system keys.
  SetFocus(0);
  driver::PressKey('Q');
  driver::ProcessMessages();
  constexpr Expected unfocused[] = {{WM_SYSKEYDOWN, kWParam, 'Q'}, {WM_SYSCHAR, kWParam, 'q'}, {WM_SYSKEYUP, kWParam, 'Q'}};
  log.Check(top, unfocused, "no focus", true);
}

TEST_F(Keyboard, FocusLeavesWithActivationAndDisabling) {
  const HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, a);
  SetFocus(child);
  const HWND b = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetFocus(), b) << "activation gives the new window the focus";
  SetFocus(child);
  EXPECT_EQ(GetForegroundWindow(), a) << "focusing a child activates its window";
  EnableWindow(a, FALSE);
  EXPECT_EQ(GetFocus(), 0u) << "disabling takes the focus away";
  EnableWindow(a, TRUE);
  SetFocus(child);
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), 0u);

  const auto other = driver::StartProgram("other.exe");
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .style = WS_POPUP | WS_VISIBLE});
  EXPECT_EQ(SetFocus(foreign), 0u) << "another thread's window cannot take this thread's focus";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Made as the owning thread, the same call succeeds and also moves the foreground, which leaves
  // this thread without focus or active window.
  driver::RunAs(other.tid, [&] { SetFocus(foreign); });
  EXPECT_EQ(GetForegroundWindow(), foreign);
  EXPECT_EQ(GetFocus(), 0u) << "the focus belongs to the other thread now";
  EXPECT_EQ(GetActiveWindow(), 0u);
}

TEST_F(Keyboard, KeyStateFollowsRetrievedMessages) {
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  driver::ProcessMessages();
  driver::KeyDown(VK_SHIFT);
  // A held key shows in the sign bit, hence the comparisons with 0; the toggle state of Caps Lock
  // is the low bit.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "not yet retrieved";
  driver::ProcessMessages();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  driver::KeyUp(VK_SHIFT);
  driver::ProcessMessages();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  driver::PressKey(VK_CAPITAL);
  driver::ProcessMessages();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "a press toggles";
}

TEST_F(Keyboard, KeyNames) {
  struct Case {
    UINT vk;
    bool extended;
    const char* name;
  } cases[] = {
      {'A', false, "A"}, {'7', false, "7"}, {VK_F9, false, "F9"}, {VK_F12, false, "F12"},
      {VK_ESCAPE, false, "Esc"}, {VK_BACK, false, "Backspace"}, {VK_RETURN, false, "Enter"},
      {VK_SPACE, false, "Space"}, {VK_SHIFT, false, "Shift"}, {VK_CONTROL, false, "Ctrl"}, {VK_MENU, false, "Alt"},
      {VK_OEM_MINUS, false, "-"}, {VK_OEM_2, false, "/"}, {VK_NUMPAD0 + 5, false, "Num 5"},
      {VK_DELETE, true, "Delete"}, {VK_INSERT, true, "Insert"}, {VK_HOME, true, "Home"},
      {VK_PRIOR, true, "Page Up"}, {VK_LEFT, true, "Left"}, {VK_DIVIDE, true, "Num /"},
  };
  for (const Case& c : cases) {
    const UINT scan = MapVirtualKeyA(c.vk, MAPVK_VK_TO_VSC);
    ASSERT_NE(scan, 0u) << c.name;
    // Builds the lParam of a key message: scan code from bit 16, extended flag at bit 24. 'A' has
    // scan code 0x1E and gives 0x1E0000. The flag separates keys that share a scan code, such as
    // Home and the numeric pad's 7.
    const LONG l = static_cast<LONG>(scan << 16 | (c.extended ? 1u << 24 : 0u));
    char buf[32];
    EXPECT_EQ(GetKeyNameTextA(l, buf, sizeof buf), static_cast<int>(std::strlen(c.name)));
    EXPECT_STREQ(buf, c.name);
  }
  char small[4];
  // Four bytes hold three characters and the terminator, and the result counts the characters
  // copied, not the full name.
  EXPECT_EQ(GetKeyNameTextA(static_cast<LONG>(MapVirtualKeyA(VK_BACK, 0) << 16), small, sizeof small), 3);
  EXPECT_STREQ(small, "Bac");
  char buf[8];
  EXPECT_EQ(GetKeyNameTextA(0x7F << 16, buf, sizeof buf), 0) << "an unknown scan code";
  EXPECT_EQ(MapVirtualKeyA(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
  EXPECT_EQ(MapVirtualKeyA(VK_OEM_PERIOD, MAPVK_VK_TO_CHAR), static_cast<UINT>('.'));
}

}  // namespace
