// Panels, paint boxes and radio groups as a form shows them.
#include "vcl/ExtCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/Form.h"
#include "win/driver.h"
#include "win/keyboard.h"
#include "win/screen.h"

namespace {

using namespace vcl;
namespace driver = win::driver;

// Gives each test a fresh 300 by 300 form made with CreateNew. The tests create their controls
// with the form as owner, which frees them, so no test deletes one.
class ExtCtrls : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form = New<TForm>(Application, CreateNew);
    form->SetBounds(100, 100, 300, 300);
  }
  TForm* form = nullptr;
};

// The inset on each side is one pixel for each bevel that isn't bvNone, plus the border width.
// Raised and lowered bevels with a border of 2 give 1 + 1 + 2 = 4, so a 200 by 100 panel leaves 4,
// 4, 196, 96.
TEST_F(ExtCtrls, APanelsAlignedChildrenStandInsideItsBevelsAndBorder) {
  auto* pnl = new TPanel(form);
  pnl->SetParent(form);
  pnl->SetBounds(0, 0, 200, 100);
  auto* inner = new TPanel(form);
  inner->SetParent(pnl);
  inner->SetAlign(alClient);
  struct Case {
    TPanelBevel outer, in;
    Integer border;
    TRect expected;
  };
  const Case cases[] = {
      {bvNone, bvNone, 14, {14, 14, 186, 86}},
      {bvRaised, bvNone, 0, {1, 1, 199, 99}},
      {bvRaised, bvLowered, 2, {4, 4, 196, 96}},
      {bvNone, bvNone, 0, {0, 0, 200, 100}},
  };
  for (const Case& c : cases) {
    pnl->SetBevelOuter(c.outer);
    pnl->SetBevelInner(c.in);
    pnl->SetBorderWidth(c.border);
    // No messages are processed before this check, so setting a bevel or the border must realign
    // the child at once.
    EXPECT_EQ(inner->BoundsRect(), c.expected) << c.border;
  }
}

TEST_F(ExtCtrls, APaintBoxDrawsItsOwnCoordinatesWithThePenAndBrush) {
  auto* box = new TPaintBox(form);
  box->SetParent(form);
  box->SetBounds(40, 30, 50, 40);
  form->SetColor(clWhite);
  // Painting may happen more than once, so each pass adds its pen position and the last one is
  // checked.
  std::vector<TPoint> penAt;
  box->SetOnPaint([&](TObject*) {
    TCanvas* c = box->Canvas();
    c->Brush()->SetColor(clBlue);
    c->FillRect({0, 0, 10, 10});
    c->Pen()->SetColor(clRed);
    c->Pen()->SetWidth(3);
    c->MoveTo(0, 20);
    c->LineTo(49, 20);
    penAt.push_back(c->PenPos());
  });
  // The canvas has a handle only while the box is being painted, so asking for it before and after
  // must throw.
  EXPECT_THROW(box->Canvas()->Handle(), EInvalidOperation);  // outside painting
  form->Show();
  driver::ProcessMessages();
  const win::ScreenPixels px = win::session::PaintScreen();
  // Reads a screen pixel by the box's own coordinates. The stride is in bytes and a pixel takes
  // four, hence the division; the mask drops the unused top byte.
  auto at = [&](Integer x, Integer y) {
    const TPoint p = box->ClientToScreen({x, y});
    return px.data[p.Y * (px.stride / 4) + p.X] & 0xFFFFFF;  // 0x00RRGGBB
  };
  EXPECT_EQ(at(5, 5), 0x0000FFu);
  // The line runs along row 20 and is three pixels wide, so it covers rows 19 to 21; row 30 is
  // clear of both the line and the square.
  EXPECT_EQ(at(25, 20), 0xFF0000u);
  EXPECT_EQ(at(25, 21), 0xFF0000u);  // three pixels wide
  EXPECT_EQ(at(25, 30), 0xFFFFFFu);  // the form shows through
  ASSERT_FALSE(penAt.empty());
  EXPECT_EQ(penAt.back(), (TPoint{49, 20}));
  EXPECT_THROW(box->Canvas()->Handle(), EInvalidOperation);
}

TEST_F(ExtCtrls, ARadioGroupChoosesOneItemByClickOrKey) {
  auto* rgr = new TRadioGroup(form);
  rgr->SetParent(form);
  rgr->SetBounds(8, 8, 120, 90);
  rgr->SetCaption("State");
  for (const char* s : {"Normal", "Minimized", "Maximized"}) rgr->Items()->Add(s);
  int clicks = 0;
  rgr->SetOnClick([&](TObject*) { ++clicks; });
  EXPECT_EQ(rgr->ItemIndex(), -1);
  // With three items the valid indexes are 0 to 2, so 5 chooses nothing and the index remains -1.
  rgr->SetItemIndex(5);
  EXPECT_EQ(rgr->ItemIndex(), -1);
  form->Show();
  driver::ProcessMessages();
  const TRect r = rgr->ItemRect(2);
  const TPoint p = rgr->ClientToScreen({r.Left + 20, (r.Top + r.Bottom) / 2});
  // Driver input takes effect only once the messages are processed, so each input is followed by
  // ProcessMessages before its result is read.
  driver::Click(p.X, p.Y);
  driver::ProcessMessages();
  EXPECT_EQ(rgr->ItemIndex(), 2);
  // The key depends on the click before it: the choice stands at item 2, and Up moves it to item
  // 1.
  driver::PressKey(win::VK_UP);
  driver::ProcessMessages();
  EXPECT_EQ(rgr->ItemIndex(), 1);
  // One click event for the mouse and one for the key.
  EXPECT_EQ(clicks, 2);
  rgr->SetItemIndex(0);
  EXPECT_EQ(clicks, 2);  // the program's choice is not a click
  rgr->Items()->Clear();
  EXPECT_EQ(rgr->ItemIndex(), -1);
}

}  // namespace

namespace {

TEST_F(ExtCtrls, ASplitterDraggedTradesTheControlBeforeItAgainstTheRestWithinItsLimits) {
  form->Show();
  auto* list = new TPanel(form);
  list->SetParent(form);
  list->SetAlign(alTop);
  list->SetHeight(100);
  auto* split = new TSplitter(form);
  split->SetParent(form);
  split->SetAlign(alTop);
  // Both controls are alTop and stack by their Top, so 100 puts the splitter just below the list,
  // which is 100 high.
  split->SetTop(100);
  split->SetHeight(4);
  auto* rest = new TPanel(form);
  rest->SetParent(form);
  rest->SetAlign(alClient);
  driver::ProcessMessages();
  ASSERT_EQ(split->ResizeControl(), list);
  EXPECT_EQ(split->SplitCursor(), -15);  // crVSplit across the top
  int moved = 0;
  split->SetOnMoved([&moved](TObject*) { ++moved; });
  const Integer clientHeight = form->ClientHeight();
  struct Case {
    int dy;        // the drag, from the splitter's middle
    Integer height;  // the list's height after it
  };
  // Down 30, up past the minimum (30), down past what leaves the rest its minimum.
  const Case cases[] = {{30, 130}, {-500, 30}, {2000, clientHeight - 4 - 30}};
  // The cases build on each other: the list goes from 100 to 130, then to its minimum of 30, then
  // to the client height less the splitter's 4 and the 30 left to the rest.
  for (const Case& c : cases) {
    // Taken anew in each pass because the last drag moved the splitter; 2 is the middle of its
    // height of 4.
    const TPoint from = split->ClientToScreen({split->Width() / 2, 2});
    driver::MoveMouse(from.X, from.Y);
    driver::ProcessMessages();
    driver::ButtonDown();
    driver::ProcessMessages();
    // Drags of -500 and 2000 carry the pointer far off the splitter, which must still follow it
    // until the button is released.
    driver::MoveMouse(from.X, from.Y + c.dy);
    driver::ProcessMessages();
    driver::ButtonUp();
    driver::ProcessMessages();
    EXPECT_EQ(list->Height(), c.height) << c.dy;
    EXPECT_EQ(split->Top(), list->Height()) << c.dy;  // the splitter follows its control
    EXPECT_EQ(rest->Top(), list->Height() + 4) << c.dy;
  }
  // OnMoved fires once for each of the three drags, even where the limit cut the move short.
  EXPECT_EQ(moved, 3);
}

}  // namespace
