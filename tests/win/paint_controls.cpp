/*
 * Opens a real message box and reads back screen pixels to check how its button, caption and face
 * are painted. The checks run in a script step while the box waits, and a second step then clicks
 * OK to end it.
 */
#include <string>

#include "SessionTest.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver_script.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/msgbox.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/window.h"

namespace {

using namespace win;
using kbtest::SessionTest;

// Window 0 stands for the whole screen, so x and y are screen coordinates, as GetWindowRect gives
// them.
COLORREF PaintedAt(int x, int y) {
  const HDC dc = GetDC(0);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(0, dc);
  return c;
}

class SessionControls : public SessionTest {};

TEST_F(SessionControls, AMessageBoxPaintsItsFaceButtonsAndText) {
  bool looked = false;
  driver::Then([&] {
    const HWND box = GetForegroundWindow();
    const HWND ok = GetDlgItem(box, IDOK);
    ASSERT_NE(ok, 0u);
    RECT b;
    GetWindowRect(ok, &b);
    const int midY = (b.top + b.bottom) / 2;
    // The default button: a window-frame outline, then the raised edge, then the face.
    EXPECT_EQ(PaintedAt(b.left, midY), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(PaintedAt(b.left + 2, midY), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PaintedAt(b.left + 5, midY), GetSysColor(COLOR_BTNFACE));
    // Its caption inks the middle.
    int ink = 0;
    // Counts the pixels that differ from the face, leaving out 5 at each side for the outline and
    // edges.
    for (int x = b.left + 5; x < b.right - 5; ++x) ink += PaintedAt(x, midY) != GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(ink, 0);
    // The box's face follows the colour.
    RECT w;
    GetWindowRect(box, &w);
    const int index = COLOR_BTNFACE;
    const COLORREF teal = RGB(0, 128, 128);
    // No pump follows, so the new colour must be on the screen when the call returns.
    SetSysColors(1, &index, &teal);
    EXPECT_EQ(PaintedAt(b.left + 5, midY), teal);
    EXPECT_EQ(PaintedAt(w.right - 8, w.bottom - 5), teal);
    // A failed ASSERT leaves only the lambda, so this flag shows that the checks got to the end.
    looked = true;
  });
  driver::ThenClick(IDOK);
  EXPECT_EQ(MessageBoxA(0, "Nothing to save.", "Form Saver", MB_OK), IDOK);
  EXPECT_TRUE(looked);
}

}  // namespace
