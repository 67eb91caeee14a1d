/*
 * Checks the mouse cursor from three sides: the pixels of the presented screen, the image
 * DrawIconEx gives for a handle, and what GetCursorInfo and the name-change event report. The
 * driver moves the mouse and runs code as another program's thread, while PresentScreen gives a
 * picture with the cursor and PaintScreen one without it. Handles fall into two kinds that the
 * tests keep apart: shared system cursors, which cannot be destroyed, and copies, which belong to
 * their maker until SetSystemCursor takes them. Replacing a system cursor changes the image behind
 * a handle that stays the same.
 */
#include <vector>

#include "SessionTest.h"
#include "win/cursor.h"

#include <set>
#include <string>

#include "MessageLog.h"
#include "win/driver_input.h"
#include "win/driver_process.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/window.h"
#include "win/winclass.h"
#include "win/winevent.h"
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

// The stride is in bytes and a pixel takes four, so a stride of 3200 means 800 pixels a row and
// (200, 150) is entry 120200. The mask drops the top byte, which is no part of the colour.
std::uint32_t At(const ScreenPixels& s, int x, int y) {
  return s.data[static_cast<size_t>(y) * static_cast<size_t>(s.stride / 4) + static_cast<size_t>(x)] & 0xFFFFFF;
}
// A COLORREF keeps red in its low byte while the screen's pixels keep blue there, so the parts are
// swapped: RGB(1, 2, 3) is 0x030201 and becomes 0x010203.
std::uint32_t Desktop() {
  const COLORREF c = GetSysColor(COLOR_DESKTOP);
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

using Cursor = SessionTest;

TEST_F(Cursor, TheArrowShowsWhereTheMouseIsAndGoesWithIt) {
  ASSERT_NE(GetCursor(), static_cast<HCURSOR>(0));
  // The arrow's hot spot is its tip, so the tip lands on the mouse position itself and the body
  // lies below and to the right.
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
  // ShowCursor moves a counter, and the cursor shows while it is not negative. The hide and the
  // show must balance, or the checks after them would find no arrow.
  ShowCursor(FALSE);
  EXPECT_EQ(At(session::PresentScreen(), 202, 155), Desktop());
  ShowCursor(TRUE);
  EXPECT_EQ(At(session::PresentScreen(), 202, 155), 0xFFFFFFu);

  const HCURSOR arrow = SetCursor(0);
  EXPECT_EQ(arrow, session::ArrowCursor());
  EXPECT_EQ(At(session::PresentScreen(), 202, 155), Desktop());
  // SetCursor returns the cursor it replaces, so zero here confirms that none was current.
  EXPECT_EQ(SetCursor(arrow), static_cast<HCURSOR>(0));
}

// With an 8 by 8 image and the hot spot at (4, 4), a mouse at (100, 100) puts the image on 96 to
// 103 both ways. The pixels checked are its two corners and the first ones outside it.
TEST_F(Cursor, ACursorOfItsOwnDrawsAroundItsHotSpot) {
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP color = CreateCompatibleBitmap(dc, 8, 8), mask = CreateCompatibleBitmap(dc, 8, 8);
  SelectObject(dc, color);
  const RECT all{0, 0, 8, 8};
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  SelectObject(dc, mask);
  // A black mask makes every pixel opaque; white would let the desktop through.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Deleting the DC releases the mask still selected into it before the bitmaps go into the
  // cursor.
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
  // The arrow goes back first so that the cursor is not destroyed while it is the current one.
  SetCursor(session::ArrowCursor());
  DestroyIcon(own);
  DeleteObject(red);
  DeleteObject(color);
  DeleteObject(mask);
}

// A cursor's image as DrawIconEx puts it on white (W), black (B) or grey
// (. where it is see-through), 32 by 32.
std::string Look(HCURSOR cursor) {
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP b = CreateCompatibleBitmap(dc, 32, 32);
  SelectObject(dc, b);
  const RECT all{0, 0, 32, 32};
  const HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  FillRect(dc, &all, grey);
  std::string look;
  // Zero sizes without DI_DEFAULTSIZE draw the image at its own size. If drawing fails the string
  // stays empty, and a search for W or B in it finds nothing.
  if (DrawIconEx(dc, 0, 0, cursor, 0, 0, 0, 0, DI_NORMAL))
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        look += c == RGB(255, 255, 255) ? 'W' : c == RGB(0, 0, 0) ? 'B' : '.';
      }
  // The DC goes before the bitmap, since a bitmap that is still selected cannot be deleted.
  DeleteDC(dc);
  DeleteObject(b);
  DeleteObject(grey);
  return look;
}

HCURSOR System(const char* id) { return LoadCursor(0, id); }

TEST_F(Cursor, EverySystemCursorIsOneSharedHandleWithADrawnImageOfItsOwn) {
  const char* const ids[] = {IDC_ARROW,    IDC_IBEAM,  IDC_WAIT,  IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,
                             IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,    IDC_HAND,
                             IDC_APPSTARTING, IDC_HELP};
  // Sets drop duplicates, so a size equal to the number of identifiers proves that no two cursors
  // share a handle or an image.
  std::set<HCURSOR> handles;
  std::set<std::string> looks;
  for (const char* id : ids) {
    const HCURSOR h = System(id);
    // The identifier is a small integer held in a pointer, so it is printed as a number; streamed
    // as a string it would be read as an address.
    ASSERT_NE(h, static_cast<HCURSOR>(0)) << reinterpret_cast<std::uintptr_t>(id);
    EXPECT_EQ(System(id), h) << "the same handle every time";
    const std::string look = Look(h);
    EXPECT_NE(look.find('W'), std::string::npos);
    EXPECT_NE(look.find('B'), std::string::npos);
    handles.insert(h);
    looks.insert(look);
  }
  EXPECT_EQ(handles.size(), std::size(ids));
  EXPECT_EQ(looks.size(), std::size(ids)) << "no two look alike";
  EXPECT_EQ(System(IDC_SIZE), System(IDC_SIZEALL)) << "the older name of the four-way arrow";
  EXPECT_EQ(session::ArrowCursor(), System(IDC_ARROW));

  SetLastError(0);
  EXPECT_EQ(System(MAKEINTRESOURCEA(32600)), static_cast<HCURSOR>(0));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  // A module handle other than zero searches that module's resources, so a system identifier finds
  // nothing there.
  EXPECT_EQ(LoadCursor(static_cast<HINSTANCE>(0x400000), IDC_ARROW), static_cast<HCURSOR>(0));
  EXPECT_EQ(LoadCursor(0, "Arrow"), static_cast<HCURSOR>(0));
}

// Each step of the table: its result and last error, the live handles
// afterwards (relative to the start) and what the arrow's handle shows.
TEST_F(Cursor, CopiesDestroySharedHandlesStayAndInstallingTakesTheCopy) {
  // Loaded before the live count is read, so that whatever loading adds is already in the base.
  const HCURSOR arrow = System(IDC_ARROW), wait = System(IDC_WAIT), no = System(IDC_NO), hand = System(IDC_HAND);
  // Kept as strings because the arrow's image is replaced further down while its handle stays the
  // same.
  const std::string arrowLook = Look(arrow), waitLook = Look(wait);
  const std::size_t base = driver::LiveIcons();
  HCURSOR copy = 0, refused = 0;
  struct Step {
    const char* what;
    std::function<BOOL()> call;
    BOOL result;
    DWORD error;  // checked when result is FALSE
    int live;
    const std::string* arrowShows;
  };
  // The rows depend on their order: they share copy and refused, and each starts from what the one
  // before left. After the hourglass is installed, copy deliberately keeps the dead handle for the
  // rows that need one.
  const Step steps[] = {
      {"copy the arrow", [&] { return (copy = CopyIcon(arrow)) != 0; }, TRUE, 0, 1, &arrowLook},
      {"the copy looks the same", [&] { return Look(copy) == arrowLook && copy != arrow; }, TRUE, 0, 1, &arrowLook},
      {"destroy the copy", [&] { return DestroyCursor(copy); }, TRUE, 0, 0, &arrowLook},
      {"destroy it again", [&] { return DestroyCursor(copy); }, FALSE, ERROR_INVALID_CURSOR_HANDLE, 0, &arrowLook},
      {"a shared handle is refused", [&] { return DestroyCursor(arrow); }, FALSE, ERROR_ACCESS_DENIED, 0, &arrowLook},
      {"DestroyIcon too", [&] { return DestroyIcon(arrow); }, FALSE, ERROR_ACCESS_DENIED, 0, &arrowLook},
      {"copy the hourglass", [&] { return (copy = CopyIcon(wait)) != 0; }, TRUE, 0, 1, &arrowLook},
      {"install it as the arrow", [&] { return SetSystemCursor(copy, OCR_NORMAL); }, TRUE, 0, 0, &waitLook},
      {"the arrow keeps its handle", [&] { return System(IDC_ARROW) == arrow; }, TRUE, 0, 0, &waitLook},
      {"the copy is the session's now", [&] { return DestroyCursor(copy); }, FALSE, ERROR_INVALID_CURSOR_HANDLE, 0,
       &waitLook},
      {"copy the hourglass again", [&] { return (refused = CopyIcon(wait)) != 0; }, TRUE, 0, 1, &waitLook},
      {"an unknown identifier", [&] { return SetSystemCursor(refused, 32600); }, FALSE, ERROR_INVALID_PARAMETER, 1,
       &waitLook},
      {"the older four-way name", [&] { return SetSystemCursor(refused, 32640); }, FALSE, ERROR_INVALID_PARAMETER, 1,
       &waitLook},
      {"a shared cursor", [&] { return SetSystemCursor(no, OCR_NORMAL); }, FALSE, ERROR_INVALID_CURSOR_HANDLE, 1,
       &waitLook},
      {"a dead cursor", [&] { return SetSystemCursor(copy, OCR_NORMAL); }, FALSE, ERROR_INVALID_CURSOR_HANDLE, 1,
       &waitLook},
      {"the refused copy stays its owner's", [&] { return DestroyCursor(refused); }, TRUE, 0, 0, &waitLook},
      {"copy a copy of the old arrow back", [&] {
         const HCURSOR own = CopyIcon(hand);
         // Success hands the copy over, so nothing is destroyed here and the live count is back at
         // the base. A refused copy would still count as one.
         return own && SetSystemCursor(own, OCR_NORMAL);
       }, TRUE, 0, 0, nullptr},
  };
  for (const Step& s : steps) {
    // Cleared before each call, so an error left by an earlier row cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(s.call(), s.result) << s.what;
    if (!s.result) {
      EXPECT_EQ(GetLastError(), s.error) << s.what;
    }
    // Both counts are made signed first; a drop below the base would otherwise wrap to a huge
    // number.
    EXPECT_EQ(static_cast<long>(driver::LiveIcons()) - static_cast<long>(base), s.live) << s.what;
    if (s.arrowShows) {
      EXPECT_EQ(Look(arrow), *s.arrowShows) << s.what;
    }
  }
  // The last row names no expected look, because the arrow now shows the hand; it is compared here
  // instead.
  EXPECT_EQ(Look(arrow), Look(hand));
  EXPECT_EQ(CopyIcon(static_cast<HICON>(0x7777)), static_cast<HICON>(0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
}

TEST_F(Cursor, AReplacedSystemCursorShowsAtOnceUnderTheMouse) {
  driver::MoveMouse(200, 150);
  ScreenPixels s = session::PresentScreen();
  EXPECT_EQ(At(s, 200, 150), 0x000000u) << "the arrow's tip";
  // A copy is needed because a shared cursor is refused. It is not destroyed afterwards, as the
  // session owns it once this succeeds.
  ASSERT_TRUE(SetSystemCursor(CopyIcon(System(IDC_CROSS)), OCR_NORMAL));
  s = session::PresentScreen();
  EXPECT_EQ(At(s, 200, 150), 0xFFFFFFu) << "the cross's middle";
  EXPECT_EQ(At(s, 202, 155), Desktop()) << "the arrow is gone";
  EXPECT_EQ(At(s, 200, 143), 0xFFFFFFu) << "the cross's upper arm";
}

TEST_F(Cursor, SetCursorTakesOnlyLiveCursorsAndEachThreadHasItsOwn) {
  const HCURSOR arrow = System(IDC_ARROW), beam = System(IDC_IBEAM);
  const HCURSOR dead = CopyIcon(beam);
  DestroyCursor(dead);
  // One handle was live once and the other never was; both must fail alike and leave the current
  // cursor alone.
  for (const HCURSOR bad : {dead, static_cast<HCURSOR>(0x12345)}) {
    SetLastError(0);
    EXPECT_EQ(SetCursor(bad), static_cast<HCURSOR>(0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
    EXPECT_EQ(GetCursor(), arrow) << "the current one stays";
  }
  EXPECT_EQ(SetCursor(beam), arrow);
  const driver::Program other = driver::StartProgram("other.exe");
  HCURSOR seen = 0;
  driver::RunAs(other.tid, [&] {
    seen = GetCursor();
    SetCursor(System(IDC_WAIT));
  });
  // The I-beam was set on this thread before the other program started, so seeing the arrow shows
  // that a new thread does not take it over.
  EXPECT_EQ(seen, arrow) << "a thread starts with the arrow";
  EXPECT_EQ(GetCursor(), beam) << "another thread's SetCursor leaves this one's";
  driver::RunAs(other.tid, [&] { seen = GetCursor(); });
  EXPECT_EQ(seen, System(IDC_WAIT));
}

// The screen shows the cursor and counter of the thread whose window is
// under the mouse; GetCursorInfo tells what shows, and a change of its
// shape raises EVENT_OBJECT_NAMECHANGE for the cursor (showing and hiding
// do not).
TEST_F(Cursor, TheThreadUnderTheMouseDecidesWhatShows) {
  kbtest::MessageLog log;
  SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, 0, log.Hook(), 0, 0, 0);
  const driver::Program other = driver::StartProgram("other.exe");
  // The window covers 500 to 699 across and 100 to 299 down, so (600, 200) lies on it and (100,
  // 100) does not. An assertion that fails in here leaves the lambda, not the test.
  driver::RunAs(other.tid, [&] {
    WNDCLASSA wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "OtherWindow";
    RegisterClassA(&wc);
    const HWND w = CreateWindowExA(0, "OtherWindow", "", WS_POPUP | WS_VISIBLE, 500, 100, 200, 200, 0, 0, 0, nullptr);
    ASSERT_NE(w, static_cast<HWND>(0));
    SetCursor(System(IDC_WAIT));
    ShowCursor(FALSE);
  });
  const HCURSOR beam = System(IDC_IBEAM);
  driver::MoveMouse(100, 100);
  // Drops the events raised by the set-up, so that the log starts with the I-beam.
  log.Pump();
  log.Clear();
  SetCursor(beam);
  SetCursor(beam);  // no change, no event
  CURSORINFO info;
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetCursorInfo(&info));
  EXPECT_EQ(info.flags, CURSOR_SHOWING);
  EXPECT_EQ(info.hCursor, beam);
  EXPECT_EQ(info.ptScreenPos, (POINT{100, 100}));

  driver::MoveMouse(600, 200);  // over the other program's window: its cursor, hidden there
  ASSERT_TRUE(GetCursorInfo(&info));
  EXPECT_EQ(info.flags, 0u);
  EXPECT_EQ(info.hCursor, System(IDC_WAIT));
  // One hide takes that thread's counter from 0 to -1. This thread's own counter was not touched,
  // so the value must come from the thread under the mouse.
  EXPECT_EQ(driver::CursorCounter(), -1);
  const RECT area = session::CursorArea();
  EXPECT_TRUE(IsRectEmpty(&area));
  driver::RunAs(other.tid, [] { ShowCursor(TRUE); });
  ASSERT_TRUE(GetCursorInfo(&info));
  EXPECT_EQ(info.flags, CURSOR_SHOWING);
  driver::MoveMouse(100, 100);  // back: this thread's I-beam
  log.Pump();
  // Setting the I-beam, moving onto the window and moving back give one event each. The repeated
  // SetCursor and the other thread's ShowCursor add none.
  constexpr kbtest::Expected changes[] = {
      {EVENT_OBJECT_NAMECHANGE, kbtest::kEvent | kbtest::kWParam, static_cast<WPARAM>(OBJID_CURSOR)},  // the I-beam
      {EVENT_OBJECT_NAMECHANGE, kbtest::kEvent | kbtest::kWParam, static_cast<WPARAM>(OBJID_CURSOR)},  // the hourglass, hidden
      {EVENT_OBJECT_NAMECHANGE, kbtest::kEvent | kbtest::kWParam, static_cast<WPARAM>(OBJID_CURSOR)},  // the I-beam
  };
  log.Check(0, changes, "the cursor shown changes", true);

  // A size other than the structure's own is refused before anything is filled in.
  info.cbSize = 4;
  EXPECT_FALSE(GetCursorInfo(&info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GetCursorInfo(nullptr));
}

TEST_F(Cursor, CursorInfoTellsTheShapeAndPlaceAndAChangeOfShapeIsAnEvent) {
  std::vector<HCURSOR> named;  // the cursor current at each name change of the cursor object
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, 0,
      [&](HWINEVENTHOOK, DWORD, HWND, LONG object, LONG, DWORD, DWORD) {
        // Records the cursor current when the event is delivered, which may no longer be the one
        // that raised it.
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
  // Out-of-context events wait in the queue until messages are processed. By then the arrow is
  // back, so both changes read it; read at once, the first would have given zero.
  driver::ProcessMessages();
  EXPECT_EQ(named, (std::vector<HCURSOR>{arrow, arrow}));  // out of context: read when delivered
  // The callback holds a reference to named, so the hook must go before the vector does.
  UnhookWinEvent(hook);
}

}  // namespace
