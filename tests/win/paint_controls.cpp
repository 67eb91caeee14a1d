#include <string>

#include "SessionTest.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver_script.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/controls.h"
#include "win/error.h"
#include "win/msgbox.h"
#include "win/sysicons.h"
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

// Each icon type shows its system icon in the icon static, and the box is
// as wide as its text needs: the text static holds the text's whole extent.
TEST_F(SessionControls, AMessageBoxShowsItsSystemIconAndAllOfItsText) {
  const struct {
    UINT type;
    const char* icon;
  } cases[] = {{MB_ICONINFORMATION, IDI_INFORMATION},
               {MB_ICONWARNING, IDI_WARNING},
               {MB_ICONERROR, IDI_ERROR},
               {MB_ICONQUESTION, IDI_QUESTION}};
  const std::string text = "A message from another program, long enough to be clipped before.";
  for (const auto& c : cases) {
    bool looked = false;
    driver::Then([&] {
      const HWND box = GetForegroundWindow();
      const HWND icon = FindWindowExA(box, 0, "Static", "");
      ASSERT_NE(icon, 0u);
      EXPECT_EQ(static_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)), LoadIconA(0, c.icon));
      RECT r;
      GetWindowRect(icon, &r);
      // The icon's pixels, not the bare face: the picture inks its middle.
      EXPECT_NE(PaintedAt((r.left + r.right) / 2, (r.top + r.bottom) / 2), GetSysColor(COLOR_BTNFACE));
      const HWND label = FindWindowExA(box, 0, "Static", text.c_str());
      ASSERT_NE(label, 0u);
      RECT t;
      GetClientRect(label, &t);
      const HDC dc = CreateCompatibleDC(0);
      SIZE extent;
      GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      DeleteDC(dc);
      EXPECT_GE(t.right, extent.cx);
      looked = true;
    });
    driver::ThenClick(IDOK);
    EXPECT_EQ(MessageBoxA(0, text.c_str(), "Another program", MB_OK | c.type), IDOK);
    EXPECT_TRUE(looked) << c.type;
  }
  // The system icons are the session's own, one per id.
  EXPECT_EQ(LoadIconA(0, IDI_ASTERISK), LoadIconA(0, IDI_INFORMATION));
  EXPECT_EQ(LoadIconA(0, MAKEINTRESOURCEA(1)), static_cast<HICON>(0));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace
