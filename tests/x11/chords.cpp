/*
 * Runs the session's key chords through session::RunChord, which returns whether the key is a
 * chord, and checks the effect from outside through ordinary window and clipboard calls. For 1 and
 * 2 the process behind the window or the clipboard must be another one than the test's; for 3 the
 * foreground window is followed over several switches.
 */
#include <cstring>
#include <string>

#include "SessionTest.h"
#include "win/activation.h"
#include "win/clipboard.h"
#include "win/globalmem.h"
#include "win/process.h"
#include "win/winclass.h"
#include "win/window.h"
#include "win/winpos.h"
#include "win/x11_chords.h"

namespace {

using namespace win;
using kbtest::SessionTest;

class Chords : public SessionTest {
 protected:
  // The window is visible from the start, so a chord that switches windows can pick it unless
  // exStyle rules it out.
  HWND Top(const char* title, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, "STATIC", title, WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, 0, 0, 0, nullptr);
  }
};

TEST_F(Chords, OnlyTheirKeysAreChords) {
  for (const UINT vk : {UINT{'0'}, UINT{'4'}, UINT{'A'}, UINT{0x70}}) EXPECT_FALSE(session::RunChord(vk)) << vk;
}

TEST_F(Chords, OneOpensAnAlertBoxOfAnotherProgram) {
  ASSERT_TRUE(session::RunChord('1'));
  const HWND box = FindWindowA("#32770", "Another program");
  ASSERT_NE(box, static_cast<HWND>(0));
  EXPECT_TRUE(IsWindowVisible(box));
  DWORD pid = 0;
  GetWindowThreadProcessId(box, &pid);
  EXPECT_NE(pid, GetCurrentProcessId());
}

TEST_F(Chords, TwoCopiesATextOfAnotherProgram) {
  ASSERT_TRUE(session::RunChord('2'));
  const HWND owner = GetClipboardOwner();
  DWORD pid = 0;
  GetWindowThreadProcessId(owner, &pid);
  EXPECT_NE(pid, GetCurrentProcessId());
  ASSERT_TRUE(OpenClipboard(0));
  const HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, static_cast<HANDLE>(0));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), session::kChordText);
  GlobalUnlock(data);
  CloseClipboard();
  // Again: the same program copies once more.
  EXPECT_TRUE(session::RunChord('2'));
  DWORD again = 0;
  GetWindowThreadProcessId(GetClipboardOwner(), &again);
  EXPECT_EQ(again, pid);
}

TEST_F(Chords, ThreeSwitchesThroughTheWindowsButNotToHiddenOrToolWindows) {
  Top("a");
  Top("b");
  const HWND c = Top("c");
  const HWND tool = Top("tool", WS_EX_TOOLWINDOW);
  // Lacks WS_VISIBLE, which is all that should keep it from being picked.
  const HWND hidden = CreateWindowExA(0, "STATIC", "hidden", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(SetForegroundWindow(c));
  std::string seen;
  // Starting at c, four switches give b, c, b, c; a is never reached because it stays third.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(session::RunChord('3'));
    const HWND fg = GetForegroundWindow();
    ASSERT_NE(fg, tool);
    ASSERT_NE(fg, hidden);
    char title[16] = {};
    GetWindowTextA(fg, title, sizeof title);
    seen += title;
  }
  // Each switch goes to the window just below the foreground one: the two topmost take turns, as with Alt+Tab.
  EXPECT_EQ(seen, "bcbc");
}

}  // namespace
