// The launcher as its text form makes it: the buttons' places, captions and
// glyphs, and the bevel between the component buttons and the web page's.
#include "demo/KnackboxMain.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "AppTest.h"
#include "vcl/Application.h"
#include "win/gdi.h"

// Builds the launcher from its form resource without showing it, then checks its layout and
// pictures. One loop holds the twelve buttons to the same size and style and gathers their glyphs'
// pixels; the lines after it check the bevel, the window and the font.
void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;

class Launcher : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    vcl::Application->CreateForm(frmKnackboxDemo);
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
  }
};

TEST_F(Launcher, TwelveFlatButtonsWithTheirOwnGlyphsAndABevel) {
  TfrmKnackboxDemo* f = frmKnackboxDemo;
  // Listed from top to bottom, since the index gives the expected Top.
  vcl::TSpeedButton* const buttons[] = {f->sbtHotKeys,  f->sbtSysMouse, f->sbtFSearch,  f->sbtFileVer,
                                        f->sbtWinInfo,  f->sbtFoldMon,  f->sbtClipHist, f->sbtFormSave,
                                        f->sbtDeskSets, f->sbtShutdown, f->sbtWinEvent, f->sbtKnackbox};
  // A set keeps equal pictures once, so twelve entries at the end prove that no two glyphs are
  // alike.
  std::set<std::vector<win::COLORREF>> pictures;
  for (int i = 0; i < 12; ++i) {
    vcl::TSpeedButton* b = buttons[i];
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(b->Left(), 4) << b->Name();
    // The step of 24 is one less than the height of 25, so neighbours share a pixel row: button 0
    // covers 4 to 28 and button 1 starts at 28. The last one stands apart at 280, below the bevel.
    EXPECT_EQ(b->Top(), i < 11 ? 4 + 24 * i : 280) << b->Name();
    EXPECT_EQ(b->Width(), 189) << b->Name();
    EXPECT_EQ(b->Height(), 25) << b->Name();
    EXPECT_TRUE(b->Flat()) << b->Name();
    EXPECT_EQ(b->Margin(), 8) << b->Name();
    EXPECT_EQ(b->Spacing(), -1) << b->Name();
    EXPECT_TRUE(bool(b->OnClick())) << b->Name();
    vcl::TBitmap* g = b->Glyph();
    ASSERT_EQ(g->Width(), 16) << b->Name();
    ASSERT_EQ(g->Height(), 16) << b->Name();
    const win::HDC dc = g->Canvas()->Handle();
    EXPECT_EQ(win::GetPixel(dc, 0, 15), win::RGB(128, 128, 0)) << b->Name();  // the transparent colour
    std::vector<win::COLORREF> px;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) px.push_back(win::GetPixel(dc, x, y));
    pictures.insert(px);
  }
  EXPECT_EQ(pictures.size(), 12u);
  EXPECT_EQ(f->sbtKnackbox->Caption(), "Knackbox' home page");
  EXPECT_EQ(f->bvlKnackbox->Top(), 274);
  EXPECT_EQ(f->bvlKnackbox->Height(), 4);
  EXPECT_EQ(f->bvlKnackbox->Shape(), vcl::bsTopLine);
  // 280 + 25 + 4 gives a client height of 309.
  EXPECT_EQ(f->ClientHeight(), f->sbtKnackbox->Top() + f->sbtKnackbox->Height() + 4);
  EXPECT_EQ(f->BorderStyle(), vcl::bsSingle);
  EXPECT_EQ(f->BorderIcons(), (vcl::TBorderIcons{vcl::biSystemMenu, vcl::biMinimize}));
  EXPECT_EQ(f->Position(), vcl::poScreenCenter);
  EXPECT_EQ(f->Font()->Name(), "Tahoma");
  EXPECT_EQ(f->Font()->Height(), -11);
}

}  // namespace
