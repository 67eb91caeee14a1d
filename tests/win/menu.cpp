/*
 * Checks how a menu bar affects its window and how long a menu lives. Setting a menu takes the
 * bar's height from the client area, and destroying it gives the height back. A menu also ends
 * with the process that created it.
 */
#include "win/menu.h"

#include "WindowFixture.h"
#include "win/metrics.h"

namespace {

using namespace win;
using namespace kbtest;

using Menu = WindowTest;

TEST_F(Menu, BarShrinksTheClientAreaAndGoesWithItsMenu) {
  const HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  RECT before, after;
  GetClientRect(h, &before);
  const HMENU menu = CreateMenu();
  ASSERT_TRUE(IsMenu(menu));
  log.Clear();
  ASSERT_TRUE(SetMenu(h, menu));
  EXPECT_EQ(GetMenu(h), menu);
  GetClientRect(h, &after);
  // The client area always starts at 0, so the lost height shows up in the bottom edge.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  constexpr Expected relaid[] = {{WM_SIZE, kWParam, SIZE_RESTORED}};
  log.Check(h, relaid, "menu bar set", true);

  ASSERT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(GetMenu(h), 0u) << "a destroyed menu leaves the window's bar";
  GetClientRect(h, &after);
  EXPECT_EQ(after, before);
  SetLastError(0);
  // The handle died with the first call, so destroying it twice is an error.
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(Menu, ChildWindowsAndUnknownMenusAreRefused) {
  const HWND top = Make(WS_OVERLAPPEDWINDOW);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top, "c", 7);
  const HMENU menu = CreateMenu();
  SetLastError(0);
  EXPECT_FALSE(SetMenu(child, menu));
  EXPECT_EQ(GetLastError(), ERROR_CHILD_WINDOW_MENU);
  // A child window has a control id where a top-level window has its menu, so a refused SetMenu
  // must not overwrite the 7.
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 7) << "the control id stays";
  SetLastError(0);
  EXPECT_FALSE(SetMenu(top, 0xDEAD0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(SetMenu(0xDEAD0, menu));
  EXPECT_TRUE(SetMenu(top, menu));
  // Menu 0 takes the bar off the window.
  EXPECT_TRUE(SetMenu(top, 0));
  EXPECT_EQ(GetMenu(top), 0u);
}

TEST_F(Menu, MenusOfAnEndedProcessGo) {
  const driver::Program p = driver::StartProgram("menus.exe");
  HMENU menu = 0;
  // Running as the other program's thread makes that program the owner of the menu.
  driver::RunAs(p.tid, [&] { menu = CreateMenu(); });
  ASSERT_TRUE(IsMenu(menu));
  driver::EndProcess(p.pid);
  EXPECT_FALSE(IsMenu(menu));
}

}  // namespace
