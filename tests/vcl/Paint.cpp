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
#include "win/driver_script.h"
#include "win/geometry.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/window.h"

namespace {

using namespace vcl;
using win::COLORREF;

class Painting : public kbtest::AppTest {
 protected:
  // A shown form with its client area's top-left at the screen point origin().
  TForm* MakeForm(int left, int top) {
    auto* f = New<TForm>(Application);
    f->SetBounds(left, top, 300, 200);
    f->Show();
    return f;
  }
  // Maps the client area's corner to the screen, so tests can add client offsets without knowing
  // how thick the frame and caption are.
  static win::POINT ClientOrigin(TWinControl* c) {
    win::POINT p{0, 0};
    win::ClientToScreen(c->Handle(), &p);
    return p;
  }
  // The screen's colour at a point, freshly painted.
  static COLORREF At(int x, int y) {
    // Paints the screen anew on each call, so a change of state shows without an explicit repaint.
    // The stride is in bytes and a pixel takes four, hence the division. Pixels hold red in the
    // high byte and a COLORREF holds it in the low one, so red and blue change places: 0x112233
    // becomes 0x332211.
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
  // No caption, so that no letter covers the centre, where the face colour is read.
  b->SetCaption("");
  const win::POINT o = ClientOrigin(f);
  const int x = o.x + 10 + 60, y = o.y + 10 + 15;
  EXPECT_EQ(At(x, y), win::GetSysColor(win::COLOR_BTNFACE));
  const int index = win::COLOR_BTNFACE;
  const COLORREF pink = win::RGB(250, 100, 180);
  ASSERT_TRUE(win::SetSysColors(1, &index, &pink));
  EXPECT_EQ(At(x, y), pink);
  // The raised edge: highlight at the top-left, dark shadow at the bottom-right.
  EXPECT_EQ(At(o.x + 11, o.y + 11), win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
  // The button spans 10 to 129 across and 10 to 39 down, so its last pixel is at 129, 39. The
  // highlight above is read one pixel in from the corner, because the outermost edge has a colour
  // of its own.
  EXPECT_EQ(At(o.x + 10 + 119, o.y + 10 + 29), win::GetSysColor(win::COLOR_3DDKSHADOW));
}

// The forms span 100 to 399 and 200 to 499 across at the same height. The point near the left of
// the back form is therefore uncovered, while the one inside the front form lies over both and
// would be red if the stacking were wrong.
TEST_F(Painting, HiddenWindowsLeaveNoPixelsAndCoveredOnesShowOnlyTheirVisiblePart) {
  TForm* back = MakeForm(100, 100);
  back->SetColor(clRed);
  const win::POINT bo = ClientOrigin(back);
  EXPECT_EQ(At(bo.x + 5, bo.y + 5), win::RGB(255, 0, 0));
  TForm* front = MakeForm(200, 100);
  front->SetColor(clBlue);
  const win::POINT fo = ClientOrigin(front);
  EXPECT_EQ(At(bo.x + 5, bo.y + 5), win::RGB(255, 0, 0));    // still showing
  EXPECT_EQ(At(fo.x + 5, fo.y + 50), win::RGB(0, 0, 255));   // the front covers the back there
  back->Hide();
  front->Hide();
  const COLORREF desktop = win::GetSysColor(win::COLOR_DESKTOP);
  // The point 101, 101 lies on the back form's frame, outside its client area, so the frame must
  // be gone as well.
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
  // The bevel starts at 20 and is 50 wide, so its right edge is column 69.
  EXPECT_EQ(At(o.x + 69, o.y + 30), win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(o.x + 40, o.y + 40), win::GetSysColor(win::COLOR_BTNFACE));
  // Counts the pixels of the label's rectangle that differ from the form's face. The bound of 20
  // asks for visible text without tying the test to a font's exact shapes.
  int ink = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 100; x < 180; ++x) ink += At(o.x + x, o.y + y) != win::GetSysColor(win::COLOR_BTNFACE);
  EXPECT_GT(ink, 20);
  label->Hide();
  // With the label hidden, its whole rectangle must be back to the face colour. ASSERT stops at
  // the first wrong pixel; EXPECT could report up to 1600 of them.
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
  // Row 1 starts at h, so h + h / 2 is its middle. The point 140 is near the right end of the 150
  // pixel box, past the short text, and shows that the highlight fills the row's width.
  EXPECT_EQ(At(o.x + 140, o.y + h + h / 2), win::GetSysColor(win::COLOR_HIGHLIGHT));
  EXPECT_EQ(At(o.x + 140, o.y + h / 2), win::GetSysColor(win::COLOR_WINDOW));
}

TEST_F(Painting, CaptionsFollowTheActiveState) {
  TForm* f = MakeForm(50, 50);
  f->SetCaption("First");
  const win::POINT o = ClientOrigin(f);
  // Halfway between the form's top at 50 and its client area, which falls in the caption bar
  // whatever its height.
  const int captionY = (50 + o.y) / 2;
  EXPECT_EQ(At(250, captionY), win::GetSysColor(win::COLOR_ACTIVECAPTION));
  // Showing a second form takes the activation from the first. It stands clear of the first, which
  // ends at 350, 250, so the point read is not covered.
  MakeForm(400, 400);
  EXPECT_EQ(At(250, captionY), win::GetSysColor(win::COLOR_INACTIVECAPTION));
}

TEST_F(Painting, ScreenshotsAreFiles) {
  MakeForm(10, 10);
  const std::string path = ::testing::TempDir() + "kb_screenshot.png";
  ASSERT_TRUE(win::session::SessionScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  // Zeroed, so a short or failed read compares unequal. A PNG file has its three letters at bytes
  // 1 to 3, after one leading byte.
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::remove(path.c_str());
  // A path that cannot be written must give false.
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
  // If a system colour scheme gave both states the same corner colour, the checks below would
  // prove nothing.
  ASSERT_NE(cases[0].raised, cases[0].pressed);
  ASSERT_NE(cases[1].raised, cases[1].pressed);
  const win::POINT o = ClientOrigin(f);
  for (const Case& c : cases) {
    int clicks = 0;
    c.control->SetOnClick([&](TObject*) { ++clicks; });
    const int left = o.x + c.control->Left(), top = o.y + c.control->Top();
    // Input from the driver takes effect when messages are processed, so that comes before the
    // pixel is read.
    const auto corner = [&] {
      win::driver::ProcessMessages();
      return At(left, top);
    };
    EXPECT_EQ(corner(), c.raised) << c.control->ClassName();
    win::driver::MoveMouse(left + 50, top + 15);
    win::driver::ButtonDown(win::driver::Button::Left);
    EXPECT_EQ(corner(), c.pressed) << c.control->ClassName();
    // The buttons are 100 wide, so 150 from the left edge is outside them.
    win::driver::MoveMouse(left + 150, top + 15);  // off it, still held
    EXPECT_EQ(corner(), c.raised) << c.control->ClassName();
    win::driver::MoveMouse(left + 40, top + 10);  // back on
    EXPECT_EQ(corner(), c.pressed) << c.control->ClassName();
    win::driver::ButtonUp(win::driver::Button::Left);
    EXPECT_EQ(corner(), c.raised) << c.control->ClassName();
    // Leaving and coming back during one press must still make a single click.
    EXPECT_EQ(clicks, 1) << c.control->ClassName();
  }
}
