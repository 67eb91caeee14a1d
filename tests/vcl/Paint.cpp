// Painting of forms and controls, read back from the screen at chosen points.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "AppTest.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"
#include "win/gdi.h"
#include "win/driver_input.h"
#include "win/hotkey.h"
#include "win/driver_script.h"
#include "win/geometry.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/window.h"

namespace {

using namespace vcl;
using win::COLORREF;

// The tests add a control's bounds to ClientOrigin, so the expected points do not depend on how
// thick a form's frame or caption is. At repaints before each reading and so cannot tell whether a
// change asked for a repaint; Updated, further down, is for that.
class Painting : public kbtest::AppTest {
 protected:
  // A shown form with its client area's top-left at the screen point origin().
  TForm* MakeForm(int left, int top) {
    auto* f = New<TForm>(Application);
    f->SetBounds(left, top, 300, 200);
    f->Show();
    return f;
  }
  static win::POINT ClientOrigin(TWinControl* c) {
    win::POINT p{0, 0};
    win::ClientToScreen(c->Handle(), &p);
    return p;
  }
  // The screen's colour at a point, freshly painted.
  static COLORREF At(int x, int y) {
    // The stride is in bytes and a pixel takes four, so stride / 4 is the number of pixels from
    // one row to the next. A pixel holds red in its high byte and a COLORREF holds it in the low
    // one, so the two ends are swapped: pixel 0xFA64B4 becomes 0xB464FA, which is RGB(250, 100,
    // 180).
    const win::ScreenPixels s = win::session::PaintScreen();
    return (s.data[y * (s.stride / 4) + x] & 0xFFFFFF) >> 16 | (s.data[y * (s.stride / 4) + x] & 0xFF00) |
           (s.data[y * (s.stride / 4) + x] & 0xFF) << 16;
  }
};

TEST_F(Painting, AButtonsFaceFollowsTheButtonFaceColour) {
  TForm* f = MakeForm(50, 50);
  auto* b = new TButton(f);
  b->SetParent(f);
  b->SetBounds(10, 10, 120, 30);
  // Without a caption no text can cover the centre point sampled below.
  b->SetCaption("");
  const win::POINT o = ClientOrigin(f);
  const int x = o.x + 10 + 60, y = o.y + 10 + 15;
  EXPECT_EQ(At(x, y), win::GetSysColor(win::COLOR_BTNFACE));
  const int index = win::COLOR_BTNFACE;
  const COLORREF pink = win::RGB(250, 100, 180);
  // The button is not touched after this call, so it must look the colour up when it paints rather
  // than keep an earlier one.
  ASSERT_TRUE(win::SetSysColors(1, &index, &pink));
  EXPECT_EQ(At(x, y), pink);
  // The raised edge: highlight at the top-left, dark shadow at the bottom-right.
  EXPECT_EQ(At(o.x + 11, o.y + 11), win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
  // A 120 by 30 button covers offsets 0 to 119 and 0 to 29, so this is its last pixel. The
  // highlight above is read one pixel in from the corner, because the corner itself has the
  // COLOR_3DLIGHT colour.
  EXPECT_EQ(At(o.x + 10 + 119, o.y + 10 + 29), win::GetSysColor(win::COLOR_3DDKSHADOW));
}

TEST_F(Painting, HiddenWindowsLeaveNoPixelsAndCoveredOnesShowOnlyTheirVisiblePart) {
  TForm* back = MakeForm(100, 100);
  back->SetColor(clRed);
  const win::POINT bo = ClientOrigin(back);
  EXPECT_EQ(At(bo.x + 5, bo.y + 5), win::RGB(255, 0, 0));
  // The forms are 300 wide, so the back one spans x 100 to 399 and this one 200 to 499. The point
  // near the back's left edge stays free, while the point near the front's left edge lies in the
  // overlap.
  TForm* front = MakeForm(200, 100);
  front->SetColor(clBlue);
  const win::POINT fo = ClientOrigin(front);
  EXPECT_EQ(At(bo.x + 5, bo.y + 5), win::RGB(255, 0, 0));    // still showing
  EXPECT_EQ(At(fo.x + 5, fo.y + 50), win::RGB(0, 0, 255));   // the front covers the back there
  back->Hide();
  front->Hide();
  const COLORREF desktop = win::GetSysColor(win::COLOR_DESKTOP);
  // The point (101, 101) lies on the back form's frame, so the frame has to vanish along with the
  // client area.
  for (const win::POINT p : {win::POINT{bo.x + 5, bo.y + 5}, win::POINT{fo.x + 5, fo.y + 50}, win::POINT{101, 101}})
    EXPECT_EQ(At(p.x, p.y), desktop) << p.x << "," << p.y;
}

TEST_F(Painting, GraphicControlsPaintInsideTheirParent) {
  TForm* f = MakeForm(50, 50);
  auto* bevel = new TBevel(f);
  bevel->SetParent(f);
  bevel->SetBounds(20, 20, 50, 40);
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetBounds(100, 20, 80, 20);
  label->SetCaption("Hot keys");
  const win::POINT o = ClientOrigin(f);
  // A lowered box: shadow at the top-left, highlight at the bottom-right.
  EXPECT_EQ(At(o.x + 20, o.y + 30), win::GetSysColor(win::COLOR_BTNSHADOW));
  // The bevel is 50 wide from x 20, so its right edge is the column 20 + 50 - 1 = 69.
  EXPECT_EQ(At(o.x + 69, o.y + 30), win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(o.x + 40, o.y + 40), win::GetSysColor(win::COLOR_BTNFACE));
  // The count shows that text was drawn without tying the test to the shapes of a font. Each At
  // call repaints the screen, so this loop costs 80 * 20 = 1600 paints; keep the area small.
  int ink = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 100; x < 180; ++x) ink += At(o.x + x, o.y + y) != win::GetSysColor(win::COLOR_BTNFACE);
  EXPECT_GT(ink, 20);
  label->Hide();
  // ASSERT stops at the first pixel left behind instead of reporting up to 1600 of them.
  for (int y = 20; y < 40; ++y)
    for (int x = 100; x < 180; ++x) ASSERT_EQ(At(o.x + x, o.y + y), win::GetSysColor(win::COLOR_BTNFACE));
}

TEST_F(Painting, ListBoxesShowTheSelectedRowInTheHighlightColour) {
  TForm* f = MakeForm(50, 50);
  auto* list = new TListBox(f);
  list->SetParent(f);
  list->SetBounds(10, 10, 150, 100);
  list->Items()->Add("one");
  list->Items()->Add("two");
  list->SetItemIndex(1);
  win::POINT o = ClientOrigin(list);
  const int h = list->ItemHeight();
  // The x offset 140 is right of the short words, so the row's background is read and not a
  // letter. Half a row height is added to reach the middle of the second row.
  EXPECT_EQ(At(o.x + 140, o.y + h + h / 2), win::GetSysColor(win::COLOR_HIGHLIGHT));
  EXPECT_EQ(At(o.x + 140, o.y + h / 2), win::GetSysColor(win::COLOR_WINDOW));
}

TEST_F(Painting, CaptionsFollowTheActiveState) {
  TForm* f = MakeForm(50, 50);
  f->SetCaption("First");
  const win::POINT o = ClientOrigin(f);
  // The form's top is at 50 and its client area starts at o.y, so the midpoint falls in the
  // caption whatever its height. At x 250 it is clear of the short title.
  const int captionY = (50 + o.y) / 2;
  EXPECT_EQ(At(250, captionY), win::GetSysColor(win::COLOR_ACTIVECAPTION));
  // Showing another form takes the activation away. It stands at (400, 400), so it does not cover
  // the first form, which ends at x 349.
  MakeForm(400, 400);
  EXPECT_EQ(At(250, captionY), win::GetSysColor(win::COLOR_INACTIVECAPTION));
}

TEST_F(Painting, ScreenshotsAreFiles) {
  MakeForm(10, 10);
  const std::string path = ::testing::TempDir() + "kb_screenshot.png";
  ASSERT_TRUE(win::session::SessionScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // The PNG signature has a non-text byte first and the letters in bytes 1 to 3.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::remove(path.c_str());
  EXPECT_FALSE(win::session::SessionScreenshot("/nonexistent-dir/x.png"));
}

}  // namespace

// Held down with the left button, a button looks pressed while the cursor is
// over it; it pops back up off it and when the button is let go.
TEST_F(Painting, ButtonsLookPressedWhileTheMouseButtonIsHeldOnThem) {
  TForm* f = MakeForm(60, 60);
  auto* push = new TButton(f);
  push->SetParent(f);
  push->SetBounds(10, 10, 100, 30);
  auto* speed = new TSpeedButton(f);
  speed->SetParent(f);
  speed->SetBounds(10, 60, 100, 30);
  struct Case {
    TControl* control;
    COLORREF raised, pressed;  // the top-left corner's colour
  };
  const Case cases[] = {
      {push, win::GetSysColor(win::COLOR_3DLIGHT), win::GetSysColor(win::COLOR_WINDOWFRAME)},
      {speed, win::GetSysColor(win::COLOR_3DLIGHT), win::GetSysColor(win::COLOR_BTNSHADOW)},
  };
  // If the two colours were equal, the checks below would pass without the button changing its
  // look.
  ASSERT_NE(cases[0].raised, cases[0].pressed);
  ASSERT_NE(cases[1].raised, cases[1].pressed);
  const win::POINT o = ClientOrigin(f);
  for (const Case& c : cases) {
    int clicks = 0;
    c.control->SetOnClick([&](TObject*) { ++clicks; });
    const int left = o.x + c.control->Left(), top = o.y + c.control->Top();
    // The input has to reach the controls before the corner is read, so the messages are processed
    // first.
    const auto corner = [&] {
      win::driver::ProcessMessages();
      return At(left, top);
    };
    EXPECT_EQ(corner(), c.raised) << c.control->ClassName();
    win::driver::MoveMouse(left + 50, top + 15);
    win::driver::ButtonDown(win::driver::Button::Left);
    EXPECT_EQ(corner(), c.pressed) << c.control->ClassName();
    // The buttons are 100 wide, so an offset of 150 is 50 pixels past the right edge and still
    // inside the form.
    win::driver::MoveMouse(left + 150, top + 15);  // off it, still held
    EXPECT_EQ(corner(), c.raised) << c.control->ClassName();
    win::driver::MoveMouse(left + 40, top + 10);  // back on
    EXPECT_EQ(corner(), c.pressed) << c.control->ClassName();
    win::driver::ButtonUp(win::driver::Button::Left);
    EXPECT_EQ(corner(), c.raised) << c.control->ClassName();
    // Leaving and coming back before the release still makes a single click.
    EXPECT_EQ(clicks, 1) << c.control->ClassName();
  }
}

namespace {

// What the screen shows at a point after painting only what is due: what
// the controls changed must have told the screen.
COLORREF Updated(int x, int y) {
  win::driver::ProcessMessages();
  // UpdateScreen is used here and not PaintScreen: a control that changed without asking for a
  // repaint would keep its old pixels, and the test would see them.
  const win::ScreenPixels s = win::session::UpdateScreen();
  const std::uint32_t p = s.data[y * (s.stride / 4) + x];
  // The casts to BYTE keep the low eight bits, so the pixel's unused top byte falls away without a
  // mask.
  return win::RGB(static_cast<win::BYTE>(p >> 16), static_cast<win::BYTE>(p >> 8), static_cast<win::BYTE>(p));
}

TEST_F(Painting, ChangesOfControlsShowWithoutAWholeRepaint) {
  TForm* f = MakeForm(40, 40);
  auto* list = new TListBox(f);
  list->SetParent(f);
  list->SetBounds(10, 10, 150, 100);
  list->Items()->Add("one");
  list->Items()->Add("two");
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetBounds(170, 10, 100, 20);
  const win::POINT o = ClientOrigin(f);
  // Down from the client area's top: 10 to the list, 2 for its frame, 13 for the first row and 6
  // to the middle of the second.
  const int rowX = o.x + 10 + 120, row1Y = o.y + 10 + 2 + 13 + 6;
  // A whole paint first settles what the setup left due, so the later readings depend on the
  // changes made after it.
  win::session::PaintScreen();
  list->SetItemIndex(1);
  EXPECT_EQ(Updated(rowX, row1Y), win::GetSysColor(win::COLOR_HIGHLIGHT));
  list->Items()->Add("three");  // the rows changed: no selection
  EXPECT_EQ(Updated(rowX, row1Y), win::GetSysColor(win::COLOR_WINDOW));
  label->SetColor(clRed);
  label->SetCaption("");
  f->SetColor(clLime);
  // The label covers x 170 to 269 and y 10 to 29, so this point belongs to the form's own
  // background, which the colour change must repaint.
  EXPECT_EQ(Updated(o.x + 280, o.y + 150), win::RGB(0, 255, 0));
}

TEST_F(Painting, AFlatSpeedButtonRaisesItsEdgeWhileTheMouseIsOverIt) {
  TForm* f = MakeForm(40, 40);
  auto* b = new TSpeedButton(f);
  b->SetParent(f);
  b->SetBounds(10, 10, 100, 25);
  b->SetFlat(true);
  const win::POINT o = ClientOrigin(f);
  const int left = o.x + 10, top = o.y + 10;
  const COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
  win::session::PaintScreen();
  // At rest a flat button has no edge, so even its corner shows the face colour.
  EXPECT_EQ(Updated(left, top), face);
  win::driver::MoveMouse(left + 50, top + 12);
  win::driver::ProcessMessages();
  // The order matters: the move is delivered first, then MouseIdle is called by hand, and only
  // then is the edge read.
  detail::MouseIdle();
  EXPECT_EQ(Updated(left, top), win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Updated(left + 99, top + 24), win::GetSysColor(win::COLOR_BTNSHADOW));
  // The button is 25 high, so 80 below its top is off it but still over the form.
  win::driver::MoveMouse(left + 50, top + 80);
  win::driver::ProcessMessages();
  detail::MouseIdle();
  EXPECT_EQ(Updated(left, top), face);
}

// The default button keeps its dark frame while the focus is on a control
// that is no button; a focused button takes the frame and shows its focus
// rectangle.
TEST_F(Painting, TheDefaultFrameAndTheFocusRectangleFollowTheFocus) {
  TForm* f = MakeForm(40, 40);
  // A hot-key edit can take the focus without being a button, so the default frame has to stay on
  // ok.
  auto* edit = new THotKey(f);
  edit->SetParent(f);
  edit->SetBounds(10, 10, 150, 20);
  auto* ok = new TButton(f);
  ok->SetParent(f);
  ok->SetBounds(10, 50, 75, 25);
  ok->SetDefault(true);
  auto* cancel = new TButton(f);
  cancel->SetParent(f);
  cancel->SetBounds(100, 50, 75, 25);
  const win::POINT o = ClientOrigin(f);
  const COLORREF frame = win::GetSysColor(win::COLOR_WINDOWFRAME), text = win::GetSysColor(win::COLOR_BTNTEXT);
  const auto okCorner = [&] { return Updated(o.x + 10, o.y + 50); };
  const auto cancelCorner = [&] { return Updated(o.x + 100, o.y + 50); };
  // A focus rectangle is dotted, so the sampled point, 4 pixels in from the corner, has to fall on
  // a dot and not on a gap.
  const auto cancelFocusDot = [&] { return Updated(o.x + 100 + 4, o.y + 50 + 4); };
  edit->SetFocus();
  win::session::PaintScreen();
  EXPECT_EQ(okCorner(), frame);
  ASSERT_TRUE(edit->Focused());
  // The key changes the edit's text, and the repaint that follows must not take the frame from the
  // default button.
  win::driver::PressKey('K', win::MOD_CONTROL);
  win::driver::ProcessMessages();
  EXPECT_EQ(edit->Text(), "Ctrl+K");
  EXPECT_EQ(okCorner(), frame) << "typing into the hot-key edit";
  EXPECT_NE(cancelCorner(), frame);
  cancel->SetFocus();
  EXPECT_NE(okCorner(), frame);
  EXPECT_EQ(cancelCorner(), frame);
  EXPECT_EQ(cancelFocusDot(), text);
  // With the focus back on the edit, the frame returns to ok and the focus rectangle must be
  // erased from cancel.
  edit->SetFocus();
  EXPECT_EQ(okCorner(), frame);
  EXPECT_NE(cancelFocusDot(), text);
}

}  // namespace
