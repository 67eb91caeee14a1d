/*
 * Checks that a bitmap keeps its pixels through resizing, that a refused or failed resize leaves
 * the old picture whole, and that canvases copy and stretch between device contexts. Each test
 * marks single pixels through the canvas handle and reads them back after the operation. The
 * handle is fetched again after a resize, so no check leans on one from before it.
 */
#include "vcl/Bitmap.h"

#include <gtest/gtest.h>

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "win/error.h"
#include "win/gdi.h"

namespace {

using namespace vcl;

using Bitmap = kbtest::SessionTest;

constexpr win::COLORREF kRed = win::RGB(255, 0, 0), kBlack = win::RGB(0, 0, 0);

TEST_F(Bitmap, ResizingKeepsThePixelsThatStillFit) {
  TBitmap* b = new TBitmap();
  EXPECT_EQ(b->Handle(), 0u);
  b->SetWidth(3);
  EXPECT_EQ(b->Handle(), 0u) << "no pixels while the height is 0";
  b->SetHeight(2);
  ASSERT_NE(b->Handle(), 0u);
  win::SetPixel(b->Canvas()->Handle(), 2, 1, kRed);
  win::SetPixel(b->Canvas()->Handle(), 0, 0, kRed);

  b->SetSize(5, 4);
  const win::HDC dc = b->Canvas()->Handle();
  EXPECT_EQ(win::GetPixel(dc, 2, 1), kRed);
  EXPECT_EQ(win::GetPixel(dc, 4, 3), kBlack) << "new pixels start black";
  // With a width of 5 the columns are 0 to 4, so x = 5 lies outside and gives CLR_INVALID.
  EXPECT_EQ(win::GetPixel(dc, 5, 0), win::CLR_INVALID);
  b->SetWidth(1);
  EXPECT_EQ(win::GetPixel(b->Canvas()->Handle(), 0, 0), kRed);
  EXPECT_EQ(win::GetPixel(b->Canvas()->Handle(), 1, 0), win::CLR_INVALID);
  b->Free();
}

TEST_F(Bitmap, BadSizesAndGdiFailuresRaiseAndKeepThePicture) {
  TBitmap* b = new TBitmap();
  b->SetSize(2, 2);
  win::SetPixel(b->Canvas()->Handle(), 1, 1, kRed);
  EXPECT_THROW(b->SetWidth(-1), EInvalidOperation);
  // Makes the GDI call inside the resize fail, so the error comes after the new size has been
  // accepted as valid.
  win::driver::FailCall("CreateCompatibleBitmap", win::ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_THROW(b->SetSize(4, 4), EOutOfResources);
  EXPECT_EQ(b->Width(), 2);
  EXPECT_EQ(win::GetPixel(b->Canvas()->Handle(), 1, 1), kRed);
  // 16384 by 16384 is 268435456 pixels. Here the size alone leads to the failure, with no call
  // made to fail for it.
  EXPECT_THROW(b->SetSize(1 << 14, 1 << 14), EOutOfResources) << "beyond what the session makes";
  EXPECT_EQ(b->Height(), 2);
  b->Free();
}

TEST_F(Bitmap, CanvasCopiesScaledAndRefusesWithoutADc) {
  TCanvas* plain = new TCanvas();
  try {
    plain->Handle();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
  }
  TBitmap* src = new TBitmap();
  src->SetSize(2, 1);
  win::SetPixel(src->Canvas()->Handle(), 1, 0, kRed);
  TBitmap* dst = new TBitmap();
  dst->SetSize(4, 2);
  EXPECT_THROW(dst->Canvas()->CopyRect(Rect(0, 0, 4, 2), plain, Rect(0, 0, 2, 1)), EInvalidOperation);
  EXPECT_THROW(dst->Canvas()->CopyRect(Rect(0, 0, 4, 2), nullptr, Rect(0, 0, 2, 1)), EInvalidOperation);
  // Doubles both sides: source column 0 fills columns 0 and 1, and the red column 1 fills columns
  // 2 and 3.
  dst->Canvas()->CopyRect(Rect(0, 0, 4, 2), src->Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(win::GetPixel(dst->Canvas()->Handle(), 1, 1), kBlack);
  EXPECT_EQ(win::GetPixel(dst->Canvas()->Handle(), 2, 1), kRed);
  EXPECT_EQ(win::GetPixel(dst->Canvas()->Handle(), 3, 0), kRed);
  plain->SetHandle(src->Canvas()->Handle());  // a canvas given a DC draws there and never frees it
  EXPECT_EQ(win::GetPixel(plain->Handle(), 1, 0), kRed);
  // Freed before src, so that the next read shows the borrowed DC still works.
  plain->Free();
  EXPECT_EQ(win::GetPixel(src->Canvas()->Handle(), 1, 0), kRed);
  src->Free();
  dst->Free();
}

}  // namespace
