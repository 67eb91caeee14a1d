// The WinEvent demo form, its hook live from its creation, fed by what the
// user and other programs do on the desktop.
#include "demo/WEMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/SysUtils.h"
#include "win/activation.h"
#include "win/cursor.h"
#include "win/driver.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/msgbox.h"
#include "win/process.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/window.h"
#include "win/winevent.h"
#include "win/winpos.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
using win::HWND;
namespace driver = win::driver;
using Row = std::vector<std::string>;

Row RowOf(vcl::TListItem* item) {
  Row row{item->Caption()};
  for (vcl::Integer i = 0; i < item->SubItems()->Count(); ++i) row.push_back(item->SubItems()->Strings(i));
  return row;
}

std::vector<Row> Rows(vcl::TListView* view) {
  std::vector<Row> rows;
  for (vcl::Integer i = 0; i < view->Items()->Count(); ++i) rows.push_back(RowOf(view->Items()->Item(i)));
  return rows;
}

std::string Hex(HWND h) { return HandleToHex(static_cast<vcl::Integer>(h)); }

std::string Bounds(HWND h) {
  win::RECT r{};
  win::GetWindowRect(h, &r);
  return vcl::Format("(%d,%d),(%d,%d)", {r.left, r.top, r.right, r.bottom});
}

class WinEventDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmWinEventMain);
    form = frmWinEventMain;
    other = driver::StartProgram("other.exe");
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmWinEventMain = nullptr;
  }
  HWND OtherWindow(const std::string& cls, const std::string& text, win::RECT rect,
                   win::WNDPROC proc = {}) {
    driver::WindowAttributes a;
    a.tid = other.tid;
    a.className = cls;
    a.text = text;
    a.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
    a.rect = rect;
    a.proc = std::move(proc);
    return driver::CreateWindow(a);
  }
  TfrmWinEventMain* form = nullptr;
  driver::Program other;
};

TEST_F(WinEventDemo, TheFormIsMadeHiddenWithItsHookLiveAndShowsTheMorePageFirst) {
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(form->cmpWinEvent->Active());
  ASSERT_EQ(driver::WinEventHooks().size(), 1u);
  EXPECT_EQ(driver::WinEventHooks()[0].pid, 0u);  // every process, the demo's own included
  form->Show();
  EXPECT_EQ(form->pgcMain->ActivePage(), form->tshMore);
  EXPECT_EQ(form->Caption(), "Quillon WinEvent Demo");
  EXPECT_EQ(form->memMore->Lines()->Count(), 43);
  EXPECT_EQ(form->memMore->Lines()->Strings(7), "    property OnWinEvent;");
  EXPECT_EQ(form->memMore->Lines()->Strings(39), "    property OnObjectValueChange;");
  EXPECT_EQ(form->memMore->Lines()->Strings(40), "");
  EXPECT_EQ(form->lblSystemAlert->Caption(), " \r\nSystem message boxes tracking with OnSystemAlert event\r\n ");
  EXPECT_EQ(form->lblNameChangeHandle->Caption(), "Current cursor handle $00000000");
  EXPECT_TRUE(form->rbtAltTabDefault->Checked());
  const char* const pages[] = {"System Alert", "Foreground Window", "Move/Size", "Location Change",
                               "Name Change", "Alt+Tab Window", "More..."};
  ASSERT_EQ(form->pgcMain->PageCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(form->pgcMain->Pages(i)->Caption(), pages[i]);
}

TEST_F(WinEventDemo, EveryMessageBoxOfTheDesktopAddsARowWithItsKindAndButtons) {
  struct Case {
    win::UINT type;
    Row row;
  };
  const Case cases[] = {
      {win::MB_ICONWARNING | win::MB_OK, {"Warning", "Disk", "Low on space", "OK"}},
      {win::MB_ICONINFORMATION | win::MB_OKCANCEL, {"Unknown", "Disk", "Low on space", "OK, Cancel"}},
      {win::MB_ICONERROR | win::MB_YESNOCANCEL, {"Error", "Disk", "Low on space", "Yes, No, Cancel"}},
      {win::MB_ICONQUESTION | win::MB_ABORTRETRYIGNORE, {"Question", "Disk", "Low on space", "Abort, Retry, Ignore"}},
      // In the order of the button type, not of the box.
      {win::MB_RETRYCANCEL, {"Unknown", "Disk", "Low on space", "Cancel, Retry"}},
  };
  std::vector<Row> expected;
  for (const Case& c : cases) {
    ASSERT_NE(driver::OpenMessageBox(other.tid, 0, "Low on space", "Disk", c.type), 0u);
    driver::ProcessMessages();
    expected.push_back(c.row);
    EXPECT_EQ(Rows(form->lsvSystemAlert), expected) << c.type;
  }
  // An alert of a window without buttons, of no kind: an empty buttons cell.
  const HWND plain = OtherWindow("Plain", "Plain", {0, 0, 100, 100});
  driver::RaiseWinEvent(other.tid, win::EVENT_SYSTEM_ALERT, plain, win::OBJID_ALERT, 0);
  driver::ProcessMessages();
  ASSERT_EQ(form->lsvSystemAlert->Items()->Count(), 6);
  EXPECT_EQ(RowOf(form->lsvSystemAlert->Items()->Item(5))[0], "Unknown");
  EXPECT_EQ(RowOf(form->lsvSystemAlert->Items()->Item(5))[3], "");
}

TEST_F(WinEventDemo, ForegroundChangesAndMovesAreLoggedTheDemosOwnWindowsIncluded) {
  const HWND notepad = OtherWindow("Notepad", "Untitled - Notepad", {10, 10, 310, 210});
  win::SetForegroundWindow(notepad);
  driver::ProcessMessages();
  ASSERT_FALSE(Rows(form->lsvForegroundWindow).empty());
  EXPECT_EQ(Rows(form->lsvForegroundWindow).back(), (Row{Hex(notepad), "Notepad", "Untitled - Notepad"}));

  // The user drags the demo form itself: a start and an end row, with the
  // bounds the window has when the events reach the form.
  form->Show();
  driver::ProcessMessages();
  const HWND h = form->Handle();
  driver::MoveSizeWindow(h, {40, 30, 40 + 609, 30 + 388});
  driver::ProcessMessages();
  const std::string bounds = Bounds(h);
  EXPECT_EQ(bounds, "(40,30),(649,418)");
  EXPECT_EQ(Rows(form->lsvMoveSize),
            (std::vector<Row>{{"Start", Hex(h), "TfrmWinEventMain", "Quillon WinEvent Demo", bounds},
                              {"End", Hex(h), "TfrmWinEventMain", "Quillon WinEvent Demo", bounds}}));
  // A window gone before its event arrives gives empty names.
  const HWND gone = OtherWindow("Gone", "Gone", {0, 0, 50, 50});
  driver::RaiseWinEvent(other.tid, win::EVENT_SYSTEM_MOVESIZESTART, gone, win::OBJID_WINDOW, 0);
  driver::DestroyWindow(gone);
  driver::ProcessMessages();
  EXPECT_EQ(Rows(form->lsvMoveSize).back(), (Row{"Start", Hex(gone), "", "", "(0,0),(0,0)"}));
}

TEST_F(WinEventDemo, TheMouseAndItsCursorShapeAreFollowedOnlyForTheCursorObject) {
  form->Show();
  form->pgcMain->SetActivePage(form->tshLocationChange);
  driver::ProcessMessages();
  EXPECT_EQ(form->lblLocationChangeCursor->Caption(), " \r\nCursor position: (?,?)\r\n ");
  const HWND plain = OtherWindow("Plain", "Plain", {0, 0, 10, 10});
  driver::RaiseWinEvent(other.tid, win::EVENT_OBJECT_LOCATIONCHANGE, plain, win::OBJID_WINDOW, 0);
  driver::ProcessMessages();
  EXPECT_EQ(form->lblLocationChangeCursor->Caption(), " \r\nCursor position: (?,?)\r\n ");
  // The mouse goes to the paint box's top-left corner: the line runs from
  // its centre to there, three pixels wide in the pen's black.
  vcl::TPaintBox* box = form->pntLocationChange;
  const vcl::TPoint corner = box->ClientToScreen({0, 0});
  driver::MoveMouse(corner.X, corner.Y);
  driver::ProcessMessages();
  EXPECT_EQ(form->lblLocationChangeCursor->Caption(),
            vcl::Format(" \rCursor position (%d,%d)\r ", {corner.X, corner.Y}));
  const vcl::TPoint centre = box->ClientToScreen({box->Width() / 2, box->Height() / 2});
  const vcl::TPoint between = box->ClientToScreen({box->Width() / 4, box->Height() / 4});
  const vcl::TPoint aside = box->ClientToScreen({box->Width() / 2, box->Height() / 4});
  const win::ScreenPixels px = win::session::PaintScreen();
  auto at = [&](vcl::TPoint p) { return px.data[p.Y * (px.stride / 4) + p.X] & 0xFFFFFF; };
  EXPECT_EQ(at(centre), 0u);
  EXPECT_EQ(at(between), 0u);
  const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);  // 0x00BBGGRR; the screen is 0x00RRGGBB
  EXPECT_EQ(at(aside), (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF));

  // The cursor's shape: an event of another object changes nothing; the
  // cursor's own event shows the new handle.
  driver::RaiseWinEvent(other.tid, win::EVENT_OBJECT_NAMECHANGE, plain, win::OBJID_WINDOW, 0);
  driver::ProcessMessages();
  EXPECT_EQ(form->CursorHandle(), 0u);
  const win::HCURSOR arrow = win::GetCursor();
  win::SetCursor(0);
  driver::ProcessMessages();
  EXPECT_EQ(form->lblNameChangeHandle->Caption(), "Current cursor handle $00000000");  // no cursor: still 0
  win::SetCursor(arrow);
  driver::ProcessMessages();
  EXPECT_EQ(form->CursorHandle(), arrow);
  EXPECT_EQ(form->lblNameChangeHandle->Caption(), "Current cursor handle $" + vcl::IntToHex(arrow, 8));
}

TEST_F(WinEventDemo, TheAltTabWindowGlidesToTheChosenCornerInTenSteps) {
  driver::SetScreenSize(1024, 768);
  struct Case {
    vcl::TRadioButton* TfrmWinEventMain::*button;
    std::vector<win::POINT> steps;  // where the window stands after each move
  };
  auto line = [](int x0, int y0, int x1, int y1) {
    std::vector<win::POINT> steps;
    for (int i = 1; i <= 10; ++i) steps.push_back({x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10});
    return steps;
  };
  const Case cases[] = {
      {&TfrmWinEventMain::rbtAltTabDefault, {}},
      {&TfrmWinEventMain::rbtAltTabLeftTop, line(500, 300, 0, 0)},
      {&TfrmWinEventMain::rbtAltTabRightTop, line(500, 300, 1024 - 400, 0)},
      {&TfrmWinEventMain::rbtAltTabLeftBottom, line(500, 300, 0, 768 - 120)},
      {&TfrmWinEventMain::rbtAltTabRightBottom, line(500, 300, 1024 - 400, 768 - 120)},
  };
  EXPECT_EQ(line(500, 300, 0, 0)[0].x, 450);
  EXPECT_EQ(line(500, 300, 0, 0)[0].y, 270);
  for (const Case& c : cases) {
    (form->*c.button)->SetChecked(true);
    std::vector<win::POINT> moves;
    const HWND sw = OtherWindow("#32771", "", {500, 300, 900, 420},
                                [&](HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
                                  if (msg == win::WM_WINDOWPOSCHANGED) {
                                    win::RECT r{};
                                    win::GetWindowRect(hwnd, &r);
                                    moves.push_back({r.left, r.top});
                                  }
                                  return win::DefWindowProcA(hwnd, msg, w, l);
                                });
    moves.clear();
    driver::RaiseWinEvent(other.tid, win::EVENT_SYSTEM_SWITCHSTART, sw, win::OBJID_WINDOW, 0);
    driver::ProcessMessages();
    ASSERT_EQ(moves.size(), c.steps.size()) << (form->*c.button)->Caption();
    for (size_t i = 0; i < moves.size(); ++i) {
      EXPECT_EQ(moves[i].x, c.steps[i].x) << (form->*c.button)->Caption() << " step " << i + 1;
      EXPECT_EQ(moves[i].y, c.steps[i].y) << (form->*c.button)->Caption() << " step " << i + 1;
    }
    win::RECT r{};
    win::GetWindowRect(sw, &r);
    EXPECT_EQ(r.right - r.left, 400);  // the size stays
    driver::DestroyWindow(sw);
  }
  // Only one radio button is ever selected.
  EXPECT_TRUE(form->rbtAltTabRightBottom->Checked());
  EXPECT_FALSE(form->rbtAltTabDefault->Checked());
  EXPECT_FALSE(form->rbtAltTabLeftTop->Checked());
}

}  // namespace
