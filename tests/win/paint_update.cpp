#include <string>

#include "SessionTest.h"
#include "win/gdi.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/screen.h"
#include "win/window.h"
#include "win/winpos.h"

namespace {

using namespace win;
using kbtest::SessionTest;

constexpr COLORREF kRed = RGB(255, 0, 0), kScribble = RGB(1, 2, 3);

// The stride counts bytes and a pixel takes 4, hence the division. x and y go into the index as
// they are, so they must lie on the screen.
std::uint32_t& ScreenPixel(int x, int y) {
  const ScreenPixels s = session::ScreenSurface();
  return s.data[static_cast<size_t>(y) * (s.stride / 4) + static_cast<size_t>(x)];
}
// The surface keeps red in bits 16 to 23, a COLORREF in its low byte: 0x010203 reads back as
// RGB(1, 2, 3), which is kScribble.
COLORREF ScreenAt(int x, int y) {
  const std::uint32_t p = ScreenPixel(x, y);
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
void Scribble(int x, int y) { ScreenPixel(x, y) = 0x010203; }

int g_paints = 0;
LRESULT CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_PAINT) ++g_paints;
  return DefWindowProcA(h, msg, w, l);
}

class Repaint : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_paints = 0;
    WNDCLASSA wc;
    wc.lpfnWndProc = CountingProc;
    wc.hbrBackground = CreateSolidBrush(kRed);
    wc.lpszClassName = "Counted";
    ASSERT_NE(RegisterClassA(&wc), 0);
    hwnd = CreateWindowExA(0, "Counted", "", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, 0, 0, 0, nullptr);
    session::UpdateScreen();
    g_paints = 0;
  }
  HWND hwnd = 0;
};

TEST_F(Repaint, OnlyTheInvalidatedAreaPaintsAgain) {
  ASSERT_EQ(ScreenAt(150, 150), kRed);
  Scribble(110, 110);
  Scribble(190, 190);
  Scribble(10, 10);
  // In client coordinates: 0 to 20 is 100 to 120 on the screen, so the mark at 110 is covered and
  // those at 190 and 10 are not.
  const RECT part{0, 0, 20, 20};
  ASSERT_TRUE(InvalidateRect(hwnd, &part, TRUE));
  ASSERT_TRUE(UpdateWindow(hwnd));
  EXPECT_EQ(g_paints, 1);
  EXPECT_EQ(ScreenAt(110, 110), kRed);
  EXPECT_EQ(ScreenAt(190, 190), kScribble);
  EXPECT_EQ(ScreenAt(10, 10), kScribble);
  // Nothing due: nothing paints.
  UpdateWindow(hwnd);
  EXPECT_EQ(g_paints, 1);
  // The whole screen.
  InvalidateRect(0, nullptr, TRUE);
  UpdateWindow(0);
  EXPECT_EQ(ScreenAt(190, 190), kRed);
  EXPECT_NE(ScreenAt(10, 10), kScribble);
  EXPECT_FALSE(InvalidateRect(0xDEAD, nullptr, TRUE));
}

TEST_F(Repaint, ValidatedAreasAreNoLongerDue) {
  Scribble(150, 150);
  InvalidateRect(hwnd, nullptr, TRUE);
  ValidateRect(hwnd, nullptr);
  UpdateWindow(hwnd);
  EXPECT_EQ(g_paints, 0);
  EXPECT_EQ(ScreenAt(150, 150), kScribble);
  // A band taken off the top leaves the rest due.
  Scribble(150, 190);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Rows 0 to 59 are screen rows 100 to 159, so the mark at y 150 is no longer due while the one
  // at 190 still is.
  const RECT top{0, 0, 100, 60};
  ValidateRect(hwnd, &top);
  UpdateWindow(hwnd);
  EXPECT_EQ(ScreenAt(150, 150), kScribble);
  EXPECT_EQ(ScreenAt(150, 190), kRed);
}

TEST_F(Repaint, AMovedOrHiddenWindowIsDueWhereItWasAndWhereItIs) {
  const COLORREF desktop = ScreenAt(10, 10);
  SetWindowPos(hwnd, 0, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  session::UpdateScreen();
  EXPECT_EQ(ScreenAt(150, 150), desktop);
  EXPECT_EQ(ScreenAt(350, 350), kRed);
  ShowWindow(hwnd, SW_HIDE);
  session::UpdateScreen();
  EXPECT_EQ(ScreenAt(350, 350), desktop);
  // Away from any change nothing paints.
  Scribble(10, 10);
  ShowWindow(hwnd, SW_SHOWNA);
  session::UpdateScreen();
  EXPECT_EQ(ScreenAt(10, 10), kScribble);
  EXPECT_EQ(ScreenAt(350, 350), kRed);
}

// A presenter is given only the areas whose pixels changed since its last
// frame: nothing while nothing changes, nor for a repaint that comes out the
// same; a moved window and the cursor give their own small areas.
TEST_F(Repaint, FramesAnswerOnlyThePixelsThatChanged) {
  driver::MoveMouse(600, 500);
  session::PresentFrame();  // the first frame: all of it
  EXPECT_TRUE(session::PresentFrame().changed.empty());
  InvalidateRect(hwnd, nullptr, TRUE);  // painted again, the same
  EXPECT_TRUE(session::PresentFrame().changed.empty());
  EXPECT_EQ(g_paints, 1);

  SetWindowPos(hwnd, 0, 104, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  std::vector<RECT> changed = session::PresentFrame().changed;
  ASSERT_EQ(changed.size(), 1u);
  // From the strip uncovered on the left to the one covered on the right.
  EXPECT_EQ(changed[0], (RECT{100, 100, 204, 200}));
  EXPECT_TRUE(session::PresentFrame().changed.empty());

  driver::MoveMouse(700, 520);
  changed = session::PresentFrame().changed;
  ASSERT_EQ(changed.size(), 2u);  // where the cursor was, where it is
  for (const RECT& r : changed) EXPECT_LE((r.right - r.left) * (r.bottom - r.top), 32 * 32);
}

}  // namespace
