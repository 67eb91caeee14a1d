// The system mouse demo form: the cursor lists, replacing system cursors
// from the two combo boxes and with the program's own set, restoring them,
// the five clips and Esc, and the moves to the numbered buttons and the
// task bar's Start button.
#include "demo/SMMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AppTest.h"
#include "CursorLook.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/Screen.h"
#include "win/activation.h"
#include "win/clock.h"
#include "win/cursor.h"
#include "win/driver.h"
#include "win/driver_input.h"
#include "win/error.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/module.h"
#include "win/mouse.h"
#include "win/window.h"
#include "win/winpos.h"

void RegisterKnackboxDemoForms();
void RegisterKnackboxDemoResources();

namespace {

using namespace kbdemo;
namespace driver = win::driver;
using win::HCURSOR;
using win::RECT;
using Strings = std::vector<std::string>;

const char* const kNames[] = {"APPSTARTING", "NORMAL", "CROSS",    "HAND",   "HELP",     "IBEAM", "NO",
                              "SIZEALL",     "SIZENESW", "SIZENS", "SIZENWSE", "SIZEWE", "WAIT"};

using kbtest::Look;

// The system cursor of an index as the system shows it.
HCURSOR System(int i) {
  return win::LoadCursor(0, win::MAKEINTRESOURCEA(static_cast<win::WORD>(kb::CursorResourceIDs[static_cast<size_t>(i)])));
}

RECT Clip() {
  RECT r{};
  win::GetClipCursor(&r);
  return r;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class SysMouseDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoResources();
    RegisterKnackboxDemoForms();
    for (int i = 0; i < kb::kSystemCursorCount; ++i) looks_.push_back(Look(System(i)));
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmSysMouseMain);
    form = frmSysMouseMain;
    frmKnackboxDemo->Show();
    form->Show();
    driver::ProcessMessages();
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmSysMouseMain = nullptr;
  }
  void Click(vcl::TWinControl* c) {
    driver::ClickWindow(c->Handle());
    driver::ProcessMessages();
  }
  void SelectCursor(int row) {
    // The user clicks the list's row.
    const vcl::TPoint p = form->lsbSystemCursors->ClientToScreen({20, 2 + row * 13 + 6});
    driver::Click(p.X, p.Y);
    driver::ProcessMessages();
  }
  // The user drops the combo box down and clicks the row (scrolled into view with the keys).
  void Choose(vcl::TComboBox* box, int row) {
    Click(box);
    ASSERT_TRUE(box->DroppedDown());
    const int shown = row - box->TopIndex();
    if (shown < 0 || shown >= box->DropDownCount()) {
      // Out of view: the closed box's arrow keys step to it, each step a choice.
      box->SetDroppedDown(false);
      while (box->ItemIndex() != row) {
        driver::PressKey(box->ItemIndex() < row ? win::VK_DOWN : win::VK_UP);
        driver::ProcessMessages();
      }
      return;
    }
    const vcl::TPoint p = box->ClientToScreen({20, box->ClosedHeight() + 1 + shown * 13 + 6});
    driver::Click(p.X, p.Y);
    driver::ProcessMessages();
    EXPECT_FALSE(box->DroppedDown());
  }
  // A task bar of another program with its Start button.
  win::HWND TaskBar(win::HWND* start) {
    const driver::Program shell = driver::StartProgram("explorer.exe");
    driver::WindowAttributes bar;
    bar.tid = shell.tid;
    bar.className = "Shell_TrayWnd";
    bar.style = win::WS_POPUP | win::WS_VISIBLE;
    bar.rect = {0, 738, 1024, 768};
    const win::HWND h = driver::CreateWindow(bar);
    driver::WindowAttributes button;
    button.tid = shell.tid;
    button.className = "Button";
    button.text = "Start";
    button.style = win::WS_CHILD | win::WS_VISIBLE;
    button.rect = {2, 4, 62, 26};
    button.parent = h;
    *start = driver::CreateWindow(button);
    return h;
  }

  TfrmSysMouseMain* form = nullptr;
  std::vector<std::string> looks_;  // each system cursor's look at the start
};

TEST_F(SysMouseDemo, TheFirstDisplayShowsTheStartUpCursorsAndBothLists) {
  EXPECT_EQ(form->pgcMain->ActivePage(), form->tshCursors);
  EXPECT_EQ(form->lsbSystemCursors->ItemIndex(), 0);
  EXPECT_EQ(form->lsbSystemCursors->Items()->Count(), 13);
  EXPECT_EQ(form->DefaultCursorShown(), form->cmpSystemMouse->DefaultCursor(kb::scAppStarting));
  EXPECT_EQ(form->CurrentCursorShown(), form->DefaultCursorShown());
  EXPECT_EQ(Look(form->DefaultCursorShown()), looks_[0]);
  ASSERT_EQ(form->cmbSystemCursors->Items()->Count(), 13);
  EXPECT_EQ(form->cmbSystemCursors->ItemIndex(), 0);
  EXPECT_EQ(form->cmbSystemCursors->Items()->Strings(12), "Wait");
  Strings vcl;
  for (int i = 0; i < form->cmbVCLCursors->Items()->Count(); ++i) vcl.push_back(form->cmbVCLCursors->Items()->Strings(i));
  EXPECT_EQ(vcl, (Strings{"crArrow", "crCross", "crIBeam", "crSizeNESW", "crSizeNS", "crSizeNWSE", "crSizeWE",
                          "crUpArrow", "crHourGlass", "crDrag", "crNoDrop", "crHSplit", "crVSplit", "crMultiDrag",
                          "crSQLWait", "crNo", "crAppStart", "crHelp", "crHandPoint", "crSizeAll"}));
  EXPECT_EQ(form->cmbVCLCursors->ItemIndex(), -1);  // the default copies are no library cursors
  // The boxes are 45 pixels square inside their panels' borders.
  EXPECT_EQ(form->pntDefaultCursor->Width(), 45);
  EXPECT_EQ(form->pntCurrentCursor->Height(), 45);
}

TEST_F(SysMouseDemo, TheCombosReplaceTheSelectedCursor) {
  SelectCursor(1);  // Normal
  EXPECT_EQ(form->lsbSystemCursors->ItemIndex(), 1);
  EXPECT_EQ(form->cmbSystemCursors->ItemIndex(), 1);
  EXPECT_EQ(Look(System(kb::scNormal)), looks_[kb::scNormal]);  // the list's own selection changes nothing
  Choose(form->cmbSystemCursors, kb::scHand);
  EXPECT_EQ(Look(System(kb::scNormal)), looks_[kb::scHand]);
  EXPECT_EQ(form->CurrentCursorShown(), form->cmpSystemMouse->DefaultCursor(kb::scHand));
  EXPECT_EQ(form->cmbSystemCursors->ItemIndex(), kb::scHand);
  Choose(form->cmbSystemCursors, kb::scNormal);
  EXPECT_EQ(Look(System(kb::scNormal)), looks_[kb::scNormal]);

  // A library cursor: the combo shows its row, the other none.
  Choose(form->cmbVCLCursors, 18);  // crHandPoint
  EXPECT_EQ(Look(System(kb::scNormal)), Look(vcl::Screen->Cursors(-21)));
  EXPECT_EQ(form->cmbVCLCursors->ItemIndex(), 18);
  EXPECT_EQ(form->cmbSystemCursors->ItemIndex(), -1);
  // The other cursors kept theirs throughout.
  for (int i = 0; i < kb::kSystemCursorCount; ++i) {
    if (i != kb::scNormal) {
      EXPECT_EQ(Look(System(i)), looks_[static_cast<size_t>(i)]) << i;
    }
  }
  // Up and Down on the closed box choose the row before and after.
  form->cmbVCLCursors->SetFocus();
  driver::PressKey(win::VK_UP);
  driver::ProcessMessages();
  EXPECT_EQ(Look(System(kb::scNormal)), Look(vcl::Screen->Cursors(-20)));
  EXPECT_EQ(form->cmbVCLCursors->ItemIndex(), 17);
  // crSizeAll shares its cursor with the unnamed number -5, which comes first: no row shows.
  driver::PressKey(win::VK_DOWN);
  driver::PressKey(win::VK_DOWN);
  driver::ProcessMessages();
  EXPECT_EQ(Look(System(kb::scNormal)), Look(vcl::Screen->Cursors(-22)));
  EXPECT_EQ(form->cmbVCLCursors->ItemIndex(), -1);
}

TEST_F(SysMouseDemo, TheProgramsOwnSetReplacesAllThirteenAndRestoreBringsBackTheStartUpOnes) {
  Click(form->btnSetQKCursors);
  for (int i = 0; i < kb::kSystemCursorCount; ++i) {
    const HCURSOR own = win::LoadCursor(win::HInstance, kNames[i]);
    ASSERT_NE(own, 0u) << kNames[i];
    EXPECT_EQ(Look(System(i)), Look(own)) << kNames[i];
    EXPECT_NE(Look(System(i)), looks_[static_cast<size_t>(i)]) << kNames[i];
    SelectCursor(i);
    EXPECT_EQ(form->CurrentCursorShown(), own);
    EXPECT_EQ(form->cmbSystemCursors->ItemIndex(), -1) << kNames[i];
    EXPECT_EQ(form->cmbVCLCursors->ItemIndex(), -1) << kNames[i];
  }
  Click(form->btnRestoreDefaultCursors);
  for (int i = 0; i < kb::kSystemCursorCount; ++i) {
    EXPECT_EQ(Look(System(i)), looks_[static_cast<size_t>(i)]) << kNames[i];
    SelectCursor(i);
    EXPECT_EQ(form->cmbSystemCursors->ItemIndex(), i);
  }
}

TEST_F(SysMouseDemo, ACursorOfTheSetThatCannotBeLoadedPutsItsSystemCursorBack) {
  SelectCursor(0);
  Choose(form->cmbSystemCursors, kb::scWait);
  EXPECT_EQ(Look(System(kb::scAppStarting)), looks_[kb::scWait]);
  driver::FailCall("LoadCursorA", win::ERROR_RESOURCE_NAME_NOT_FOUND);  // APPSTARTING's
  Click(form->btnSetQKCursors);
  EXPECT_EQ(Look(System(kb::scAppStarting)), looks_[kb::scAppStarting]);
  EXPECT_EQ(Look(System(kb::scNormal)), Look(win::LoadCursor(win::HInstance, "normal")));
}

TEST_F(SysMouseDemo, TheOwnCursorsHaveTheirHotSpots) {
  const win::POINT spots[] = {{0, 0}, {0, 0}, {8, 8}, {4, 0},  {0, 0}, {4, 7}, {0, 0},
                              {10, 10}, {7, 7}, {4, 10}, {0, 0}, {10, 4}, {6, 11}};
  for (int i = 0; i < kb::kSystemCursorCount; ++i) {
    win::session::IconImage image;
    ASSERT_TRUE(win::session::IconImageOf(win::LoadCursor(win::HInstance, kNames[i]), &image)) << kNames[i];
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.hotspot.x, spots[i].x) << kNames[i];
    EXPECT_EQ(image.hotspot.y, spots[i].y) << kNames[i];
  }
  // The same handle every time, whatever the case of the name; none for a name the program lacks.
  EXPECT_EQ(win::LoadCursor(win::HInstance, "Hand"), win::LoadCursor(win::HInstance, "HAND"));
  EXPECT_EQ(win::LoadCursor(win::HInstance, "PENCIL"), 0u);
  EXPECT_EQ(win::GetLastError(), win::ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(SysMouseDemo, TheFiveClipsAndEscReleasingThem) {
  form->pgcMain->SetActivePage(form->tshClipping);
  driver::ProcessMessages();
  const RECT whole = Clip();
  const int w = vcl::Screen->Width(), h = vcl::Screen->Height();
  Click(form->btnClipByRect);
  EXPECT_TRUE(Same(Clip(), RECT{w / 4, h / 4, w * 3 / 4, h * 3 / 4}));
  driver::PressKey(win::VK_ESCAPE);
  driver::ProcessMessages();
  EXPECT_TRUE(Same(Clip(), whole));
  EXPECT_EQ(form->cmpSystemMouse->Clipping(), kb::clipNone);
  // Again after Esc: the stored rectangle applies at once.
  Click(form->btnClipByRect);
  EXPECT_TRUE(Same(Clip(), RECT{w / 4, h / 4, w * 3 / 4, h * 3 / 4}));

  // The mouse stays inside a clip: the user presses Esc before going to the next button.
  auto esc = [] {
    driver::PressKey(win::VK_ESCAPE);
    driver::ProcessMessages();
  };
  esc();
  RECT r{};
  Click(form->btnClipByFormBounds);
  win::GetWindowRect(form->Handle(), &r);
  EXPECT_TRUE(Same(Clip(), r));
  esc();
  Click(form->btnClipByFormClient);
  win::GetClientRect(form->Handle(), &r);
  win::POINT origin{0, 0};
  win::ClientToScreen(form->Handle(), &origin);
  EXPECT_TRUE(Same(Clip(), RECT{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom}));
  esc();
  Click(form->btnClipByControlBounds);
  win::GetWindowRect(form->btnClipByControlBounds->Handle(), &r);
  EXPECT_TRUE(Same(Clip(), r));
  esc();
  // No task bar: the clip is released.
  Click(form->btnClipByWindow);
  EXPECT_TRUE(Same(Clip(), whole));
  win::HWND start = 0;
  const win::HWND bar = TaskBar(&start);
  win::SetForegroundWindow(form->Handle());
  Click(form->btnClipByWindow);
  win::GetWindowRect(bar, &r);
  EXPECT_TRUE(Same(Clip(), r));
  // Esc on another program's window does nothing to the clip.
  win::SetForegroundWindow(bar);
  driver::PressKey(win::VK_ESCAPE);
  driver::ProcessMessages();
  EXPECT_EQ(form->cmpSystemMouse->Clipping(), kb::clipByWindowBounds);
}

TEST_F(SysMouseDemo, TheNumberedButtonsSendTheCursorRoundAtOnceOrInAGlide) {
  form->pgcMain->SetActivePage(form->tshPosition);
  driver::ProcessMessages();
  auto centre = [](vcl::TWinControl* c) {
    RECT r{};
    win::GetWindowRect(c->Handle(), &r);
    return win::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  auto at = [] {
    win::POINT p{};
    win::GetCursorPos(&p);
    return p;
  };
  // Immediately: 4 puts the cursor on 1 at once.
  form->rgrPositionMode->SetItemIndex(1);
  std::vector<win::POINT> moves;
  driver::RecordCursorMoves(&moves);
  Click(form->btn4);
  driver::RecordCursorMoves(nullptr);
  EXPECT_EQ(at().x, centre(form->btn1).x);
  EXPECT_EQ(at().y, centre(form->btn1).y);
  EXPECT_EQ(moves.size(), 1u);

  // Fluently: round the four, each leg in steps of about ten pixels with a pause after each.
  form->rgrPositionMode->SetItemIndex(0);
  vcl::TButton* const order[] = {form->btn1, form->btn2, form->btn3, form->btn4, form->btn1};
  for (int leg = 0; leg < 4; ++leg) {
    const win::POINT from = centre(order[leg]), to = centre(order[leg + 1]);
    moves.clear();
    driver::RecordCursorMoves(&moves);
    const win::DWORD t0 = win::GetTickCount();
    Click(order[leg]);
    const win::DWORD slept = win::GetTickCount() - t0;
    driver::RecordCursorMoves(nullptr);
    ASSERT_GT(moves.size(), 2u) << leg;

    EXPECT_GE(slept, moves.size() - 1) << leg;
    win::POINT last = from;
    for (const win::POINT& p : moves) {
      EXPECT_LE(std::abs(p.x - last.x), 11) << leg;
      EXPECT_LE(std::abs(p.y - last.y), 11) << leg;
      last = p;
    }
    EXPECT_EQ(last.x, to.x) << leg;
    EXPECT_EQ(last.y, to.y) << leg;
    // 1 -> 2 goes right, 2 -> 3 down to the left, 3 -> 4 right, 4 -> 1 up to the left.
    const bool right = to.x > from.x, down = to.y > from.y, level = to.y == from.y;
    const bool expected[4][3] = {{true, false, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    EXPECT_EQ(right, expected[leg][0]) << leg;
    EXPECT_EQ(down, expected[leg][1]) << leg;
    EXPECT_EQ(level, expected[leg][2]) << leg;
  }

  // The Start button: none, nothing moves; with a task bar, the cursor glides to its button.
  const win::POINT before = centre(form->btnMoveToStartButton);
  Click(form->btnMoveToStartButton);
  EXPECT_EQ(at().x, before.x);
  win::HWND start = 0;
  TaskBar(&start);
  win::SetForegroundWindow(form->Handle());
  Click(form->btnMoveToStartButton);
  RECT s{};
  win::GetWindowRect(start, &s);
  EXPECT_EQ(at().x, (s.left + s.right) / 2);
  EXPECT_EQ(at().y, (s.top + s.bottom) / 2);
}

}  // namespace
