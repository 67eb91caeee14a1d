#include <vector>

#include "SessionTest.h"
#include "win/cursor.h"
#include "win/driver_input.h"
#include "win/gdi.h"
#include "win/mouse.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/driver_script.h"
#include "win/error.h"
#include "win/winevent.h"

namespace {

using namespace win;
using kbtest::SessionTest;

std::uint32_t At(const ScreenPixels& s, int x, int y) {
  return s.data[static_cast<size_t>(y) * static_cast<size_t>(s.stride / 4) + static_cast<size_t>(x)] & 0xFFFFFF;
}
std::uint32_t Desktop() {
  const COLORREF c = GetSysColor(COLOR_DESKTOP);
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

using Cursor = SessionTest;

TEST_F(Cursor, TheArrowShowsWhereTheMouseIsAndGoesWithIt) {
  ASSERT_NE(GetCursor(), static_cast<HCURSOR>(0));
  driver::MoveMouse(200, 150);
  ScreenPixels s = session::PresentScreen();
  EXPECT_EQ(At(s, 200, 150), 0x000000u);  // the tip's edge
  EXPECT_EQ(At(s, 202, 155), 0xFFFFFFu);  // inside
  EXPECT_EQ(At(s, 199, 150), Desktop());  // left of the tip
  EXPECT_EQ(At(s, 210, 150), Desktop());  // see-through beside it

  driver::MoveMouse(400, 300);
  s = session::PresentScreen();
  EXPECT_EQ(At(s, 200, 150), Desktop());  // painted away
  EXPECT_EQ(At(s, 202, 155), Desktop());
  EXPECT_EQ(At(s, 402, 305), 0xFFFFFFu);

  // Plain painting never shows it.
  s = session::PaintScreen();
  EXPECT_EQ(At(s, 402, 305), Desktop());
}

TEST_F(Cursor, AHiddenOrNoCursorShowsNothing) {
  driver::MoveMouse(200, 150);
  ShowCursor(FALSE);
  EXPECT_EQ(At(session::PresentScreen(), 202, 155), Desktop());
  ShowCursor(TRUE);
  EXPECT_EQ(At(session::PresentScreen(), 202, 155), 0xFFFFFFu);

  const HCURSOR arrow = SetCursor(0);
  EXPECT_EQ(arrow, session::ArrowCursor());
  EXPECT_EQ(At(session::PresentScreen(), 202, 155), Desktop());
  EXPECT_EQ(SetCursor(arrow), static_cast<HCURSOR>(0));
}

TEST_F(Cursor, ACursorOfItsOwnDrawsAroundItsHotSpot) {
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP color = CreateCompatibleBitmap(dc, 8, 8), mask = CreateCompatibleBitmap(dc, 8, 8);
  SelectObject(dc, color);
  const RECT all{0, 0, 8, 8};
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  SelectObject(dc, mask);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DeleteDC(dc);
  ICONINFO info;
  info.fIcon = FALSE;
  info.xHotspot = 4;
  info.yHotspot = 4;
  info.hbmColor = color;
  info.hbmMask = mask;
  const HCURSOR own = CreateIconIndirect(&info);
  ASSERT_NE(own, static_cast<HCURSOR>(0));
  SetCursor(own);
  EXPECT_EQ(GetCursor(), own);
  driver::MoveMouse(100, 100);
  const ScreenPixels s = session::PresentScreen();
  EXPECT_EQ(At(s, 96, 96), 0xFF0000u);
  EXPECT_EQ(At(s, 103, 103), 0xFF0000u);
  EXPECT_EQ(At(s, 95, 100), Desktop());
  EXPECT_EQ(At(s, 104, 100), Desktop());
  SetCursor(session::ArrowCursor());
  DestroyIcon(own);
  DeleteObject(red);
  DeleteObject(color);
  DeleteObject(mask);
}

TEST_F(Cursor, CursorInfoTellsTheShapeAndPlaceAndAChangeOfShapeIsAnEvent) {
  std::vector<HCURSOR> named;  // the cursor current at each name change of the cursor object
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, 0,
      [&](HWINEVENTHOOK, DWORD, HWND, LONG object, LONG, DWORD, DWORD) {
        if (object == OBJID_CURSOR) named.push_back(GetCursor());
      },
      0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, static_cast<HWINEVENTHOOK>(0));
  driver::MoveMouse(30, 40);
  CURSORINFO info;
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetCursorInfo(&info));
  EXPECT_EQ(info.hCursor, GetCursor());
  EXPECT_EQ(info.flags, CURSOR_SHOWING);
  EXPECT_EQ(info.ptScreenPos.x, 30);
  EXPECT_EQ(info.ptScreenPos.y, 40);
  ShowCursor(FALSE);
  ASSERT_TRUE(GetCursorInfo(&info));
  EXPECT_EQ(info.flags, 0u);
  ShowCursor(TRUE);
  info.cbSize = 16;
  SetLastError(0);
  EXPECT_FALSE(GetCursorInfo(&info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GetCursorInfo(nullptr));

  const HCURSOR arrow = GetCursor();
  SetCursor(arrow);  // the same shape: no event
  SetCursor(0);
  SetCursor(arrow);
  driver::ProcessMessages();
  EXPECT_EQ(named, (std::vector<HCURSOR>{arrow, arrow}));  // out of context: read when delivered
  UnhookWinEvent(hook);
}

}  // namespace
