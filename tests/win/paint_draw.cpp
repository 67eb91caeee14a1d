/*
 * Draws lines, rectangles, text and icons into memory bitmaps and checks the result by counting
 * pixels. Canvas supplies a white surface and the two counts the tests rely on: pixels of one
 * exact colour and pixels that are no longer white. Most shapes are checked both ways, inside the
 * area they should cover and over the surroundings, so missing and stray pixels both show. Pens,
 * brushes and fonts are deselected before they are deleted, because a selected object cannot be
 * relied on to go.
 */
#include <cstring>
#include <string>

#include "SessionTest.h"
#include "win/error.h"
#include "win/font.h"
#include "win/gdi.h"

namespace {

using namespace win;
using kbtest::SessionTest;

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A memory DC on a white bitmap; both freed at the end.
struct Canvas {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  int width, height;
  Canvas(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    SelectObject(dc, bitmap);
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    // Stock objects take the place of whatever a test left selected. The bitmap is deleted after
    // the DC, when nothing holds it any more.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // The pixels of a colour inside r.
  int Count(RECT r, COLORREF c) const {
    // Right and bottom are exclusive, so {2, 3, 8, 4} covers 6 pixels in one row.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == c;
    return n;
  }
  // The rectangle must lie inside the bitmap, since GetPixel gives CLR_INVALID outside it and that
  // would count as not white.
  int NotWhite(RECT r) const { return (r.right - r.left) * (r.bottom - r.top) - Count(r, kWhite); }
};

class Paint : public SessionTest {};

TEST_F(Paint, StraightLinesLeaveOutTheirLastPointInEitherDirection) {
  Canvas c(20, 20);
  const HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(c.dc, red);
  // The line from (8, 5) to (2, 5) draws x from 8 down to 3 and leaves out 2, which as a rectangle
  // is {3, 5, 9, 6}.
  struct Case {
    POINT from, to;
    RECT covered;  // exactly the pixels drawn
  } cases[] = {
      {{2, 3}, {8, 3}, {2, 3, 8, 4}},
      {{8, 5}, {2, 5}, {3, 5, 9, 6}},
      {{4, 2}, {4, 9}, {4, 2, 5, 9}},
      {{6, 9}, {6, 2}, {6, 3, 7, 10}},
  };
  for (const Case& k : cases) {
    const RECT all{0, 0, 20, 20};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    MoveToEx(c.dc, k.from.x, k.from.y, nullptr);
    ASSERT_TRUE(LineTo(c.dc, k.to.x, k.to.y));
    const int area = (k.covered.right - k.covered.left) * (k.covered.bottom - k.covered.top);
    // This count shows that the whole expected area is red, the next one that nothing else is.
    EXPECT_EQ(c.Count(k.covered, kRed), area) << k.from.x << "," << k.from.y;
    EXPECT_EQ(c.Count(all, kRed), area) << k.from.x << "," << k.from.y;
  }
  // The line's end is the next one's start.
  POINT at{};
  // Returns the position before the move. The last case ended at (6, 2), which is the current
  // point although that pixel was not drawn.
  MoveToEx(c.dc, 0, 0, &at);
  EXPECT_EQ(at.x, 6);
  EXPECT_EQ(at.y, 2);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(red);
}

TEST_F(Paint, DiagonalLinesAndNullPens) {
  Canvas c(20, 20);
  const HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(c.dc, red);
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 10, 10);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(c.dc, 5, 5), kRed);
  EXPECT_EQ(GetPixel(c.dc, 5, 0), kWhite);
  // Ten steps give 10 pixels without the end point or 11 with it; more would mean a line thicker
  // than one pixel.
  EXPECT_LE(c.Count({0, 0, 20, 20}, kRed), 11);
  // Also takes the red pen out of the DC, so that it can be deleted at the end.
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  MoveToEx(c.dc, 0, 15, nullptr);
  LineTo(c.dc, 19, 15);
  EXPECT_EQ(c.NotWhite({0, 12, 20, 20}), 0);
  DeleteObject(red);
}

TEST_F(Paint, RectanglesFrameWithThePenAndFillWithTheBrush) {
  Canvas c(30, 30);
  const HPEN red = CreatePen(PS_SOLID, 2, kRed);
  const HBRUSH blue = CreateSolidBrush(kBlue);
  SelectObject(c.dc, red);
  SelectObject(c.dc, blue);
  ASSERT_TRUE(Rectangle(c.dc, 5, 5, 15, 12));
  // The frame lies wholly inside the 10 by 7 rectangle. A pen 2 wide leaves 6 by 3 for the brush,
  // so 70 - 18 = 52 pixels are red.
  EXPECT_EQ(c.Count({5, 5, 15, 12}, kRed), 10 * 7 - 6 * 3);
  EXPECT_EQ(c.Count({7, 7, 13, 10}, kBlue), 6 * 3);
  EXPECT_EQ(c.NotWhite({0, 0, 30, 30}), 10 * 7);
  // The null brush leaves the inside alone; the null pen draws no frame.
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  Rectangle(c.dc, 20, 20, 28, 28);
  EXPECT_EQ(c.Count({22, 22, 26, 26}, kWhite), 16);
  // The 8 by 8 square less its untouched 4 by 4 middle gives 48 frame pixels.
  EXPECT_EQ(c.Count({20, 20, 28, 28}, kRed), 64 - 16);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  SelectObject(c.dc, blue);
  // Without a frame the brush covers the full 4 by 4 area.
  Rectangle(c.dc, 0, 20, 4, 24);
  EXPECT_EQ(c.Count({0, 20, 4, 24}, kBlue), 16);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(Paint, TextDrawsInsideItsExtentInTheTextColour) {
  Canvas c(200, 40);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "Hot keys", 8, &size));
  EXPECT_GT(size.cx, 20);
  EXPECT_GT(size.cy, 8);
  SetTextColor(c.dc, kRed);
  SetBkMode(c.dc, TRANSPARENT);
  ASSERT_TRUE(TextOutA(c.dc, 10, 10, "Hot keys", 8));
  // Allows one pixel beyond the measured extent on the right and at the bottom. The last count
  // then shows that no ink falls outside this box.
  const RECT box{10, 10, 10 + size.cx + 1, 10 + size.cy + 1};
  EXPECT_GT(c.NotWhite(box), 20);
  EXPECT_GT(c.Count(box, kRed), 0);
  EXPECT_EQ(c.NotWhite({0, 0, 200, 40}), c.NotWhite(box));
  // Opaque text fills its cell with the background colour first.
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, kBlue);
  TextOutA(c.dc, 100, 10, "Hot keys", 8);
  // The glyphs take some of the cell, so only more than half of it is required to be background.
  EXPECT_GT(c.Count({100, 10, 100 + size.cx, 10 + size.cy}, kBlue), size.cx * size.cy / 2);
  // A wider or bolder text takes more room.
  SIZE longer{};
  GetTextExtentPoint32A(c.dc, "Hot keys demo", 13, &longer);
  EXPECT_GT(longer.cx, size.cx);
  LOGFONTA lf;
  // A negative height asks for the height of the characters rather than of the whole cell.
  lf.lfHeight = -11;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "Tahoma");
  const HFONT bold = CreateFontIndirectA(&lf);
  SelectObject(c.dc, bold);
  SIZE boldSize{};
  GetTextExtentPoint32A(c.dc, "Hot keys", 8, &boldSize);
  EXPECT_GT(boldSize.cx, size.cx);
  EXPECT_FALSE(DeleteObject(bold));  // still selected
  SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_TRUE(DeleteObject(bold));
}

TEST_F(Paint, DrawTextAlignsMeasuresAndTakesPrefixes) {
  Canvas c(200, 60);
  SetBkMode(c.dc, TRANSPARENT);
  RECT calc{0, 0, 0, 0};
  // With DT_CALCRECT the empty rectangle is enlarged to fit the text, and the height is returned.
  const int h = DrawTextA(c.dc, "Close", -1, &calc, DT_CALCRECT);
  SIZE size{};
  GetTextExtentPoint32A(c.dc, "Close", 5, &size);
  EXPECT_EQ(calc.right, size.cx);
  EXPECT_EQ(calc.bottom, h);
  EXPECT_EQ(c.NotWhite({0, 0, 200, 60}), 0);  // measuring draws nothing
  // Two lines are twice as high; on one line the line feed is just a character.
  RECT two{0, 0, 0, 0};
  EXPECT_EQ(DrawTextA(c.dc, "a\nb", -1, &two, DT_CALCRECT), 2 * h);
  RECT one{0, 0, 0, 0};
  EXPECT_EQ(DrawTextA(c.dc, "a\nb", -1, &one, DT_CALCRECT | DT_SINGLELINE), h);
  // "&&" is one ampersand; "&C" is C underlined, as wide as "C".
  RECT amp{0, 0, 0, 0}, plain{0, 0, 0, 0}, raw{0, 0, 0, 0};
  // Both calls measure the three characters "a&b": here the doubled ampersand shrinks to one,
  // below DT_NOPREFIX takes it as it stands.
  DrawTextA(c.dc, "a&&b", -1, &amp, DT_CALCRECT);
  DrawTextA(c.dc, "a&b", -1, &raw, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(amp.right, raw.right);
  DrawTextA(c.dc, "&Close", -1, &plain, DT_CALCRECT);
  EXPECT_EQ(plain.right, size.cx);
  // Right-aligned text inks only the right part of its rectangle, cut to it.
  RECT r{0, 0, 200, 20};
  DrawTextA(c.dc, "Close", -1, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  EXPECT_EQ(c.NotWhite({0, 0, 200 - size.cx - 1, 60}), 0);
  EXPECT_GT(c.NotWhite({200 - size.cx - 1, 0, 200, 20}), 0);
  // Only 3 rows high, less than the text needs, so the rows from 33 down must stay white.
  RECT cut{0, 30, 200, 33};
  DrawTextA(c.dc, "Close", -1, &cut, DT_LEFT);
  EXPECT_EQ(c.NotWhite({0, 33, 200, 60}), 0);
  EXPECT_EQ(DrawTextA(c.dc, nullptr, -1, &cut, 0), 0);
  EXPECT_EQ(DrawTextA(0, "x", -1, &cut, 0), 0);
}

TEST_F(Paint, IconsDrawThroughTheirMaskAndScale) {
  // The mask starts white, which means transparent; the black pixels set below open it for the
  // colour bitmap.
  Canvas color(2, 2), mask(2, 2), c(10, 10);
  SetPixel(color.dc, 0, 0, kRed);
  SetPixel(color.dc, 1, 0, kBlue);
  SetPixel(color.dc, 0, 1, kRed);
  SetPixel(color.dc, 1, 1, kBlue);
  // Only the top row is opaque.
  SetPixel(mask.dc, 0, 0, 0);
  SetPixel(mask.dc, 1, 0, 0);
  ICONINFO info;
  info.hbmColor = color.bitmap;
  info.hbmMask = mask.bitmap;
  const HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, 0u);
  // Going from 2 by 2 to 4 by 4 turns each source pixel into a 2 by 2 block. The opaque row gives
  // 4 red and 4 blue pixels, and the other row none.
  ASSERT_TRUE(DrawIconEx(c.dc, 2, 2, icon, 4, 4, 0, 0, DI_NORMAL));
  EXPECT_EQ(c.Count({2, 2, 4, 4}, kRed), 4);
  EXPECT_EQ(c.Count({4, 2, 6, 4}, kBlue), 4);
  EXPECT_EQ(c.NotWhite({0, 0, 10, 10}), 8);
  EXPECT_TRUE(DrawIconEx(c.dc, 8, 8, icon, 0, 0, 0, 0, DI_NORMAL));  // own size, cut to the bitmap
  EXPECT_EQ(GetPixel(c.dc, 9, 8), kBlue);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, 0, DI_NORMAL));
  // A mask of 3 by 3 does not match the colour bitmap of 2 by 2, so no icon is made.
  Canvas odd(3, 3);
  info.hbmMask = odd.bitmap;
  EXPECT_EQ(CreateIconIndirect(&info), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Paint, PensFontsAndStockObjectsAreChecked) {
  EXPECT_EQ(CreatePen(42, 1, 0), 0u);
  EXPECT_EQ(CreateFontIndirectA(nullptr), 0u);
  EXPECT_EQ(GetStockObject(99), 0u);
  // Deleting a stock object reports success but leaves it usable, as the next check shows.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_NE(GetStockObject(BLACK_PEN), 0u);
  EXPECT_EQ(SetTextColor(0, kRed), CLR_INVALID);
  EXPECT_FALSE(LineTo(0, 1, 1));
  EXPECT_FALSE(TextOutA(0, 0, 0, "x", 1));
  Canvas c(4, 4);
  EXPECT_FALSE(TextOutA(c.dc, 0, 0, "x", -3));
  // The result is the colour before the call: black, which is 0, on a new DC, and then the red
  // just set.
  EXPECT_EQ(SetTextColor(c.dc, kRed), 0u);
  EXPECT_EQ(SetTextColor(c.dc, kBlue), kRed);
}

// Each face goes to the DejaVu family of its kind: Tahoma to the sans, Courier New to the
// monospaced and Times New Roman to the serif.
TEST_F(Paint, FormFacesMapToDejaVu) {
  using session::FontFamily;
  EXPECT_EQ(FontFamily("Tahoma"), "DejaVu Sans");
  EXPECT_EQ(FontFamily("MS Sans Serif"), "DejaVu Sans");
  EXPECT_EQ(FontFamily("Courier New"), "DejaVu Sans Mono");
  EXPECT_EQ(FontFamily("Times New Roman"), "DejaVu Serif");
  EXPECT_EQ(FontFamily(""), "DejaVu Sans");
}

}  // namespace
