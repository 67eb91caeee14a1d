// The desktop settings demo form: the colour list, a colour changed in the
// colour dialog and put back, the wallpaper's style, offsets and file, the
// screen saver's file and its start.
#include "demo/DSMain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "win/activation.h"
#include "win/commdlg.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/driver_desktop.h"
#include "win/gdi.h"
#include "win/keyboard.h"
#include "win/registry.h"
#include "win/syscolor.h"
#include "win/window.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
namespace driver = win::driver;
using Strings = std::vector<std::string>;

// The settings written, without the key that a first read makes.
Strings Writes() {
  Strings writes;
  for (const std::string& line : driver::SettingsRecord())
    if (line.rfind("RegCreateKey", 0) != 0) writes.push_back(line);
  return writes;
}

class DeskSetsDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    vcl::Application->CreateForm(frmKnackboxDemo);
    driver::ClearSettingsRecord();
    vcl::Application->CreateForm(frmDeskSetsMain);
    form = frmDeskSetsMain;
    form->Show();
    driver::ProcessMessages();
    createdWrites = Writes();
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmDeskSetsMain = nullptr;
  }
  void Click(vcl::TWinControl* c) {
    driver::ClickWindow(c->Handle());
    driver::ProcessMessages();
  }
  void Select(vcl::Integer row) {
    form->lsbSystemColors->SetItemIndex(row);
    form->lsbSystemColors->Click();
  }
  // Answers the colour dialog with r, g, b, or cancels it.
  void ChangeColor(int r, int g, int b, bool ok, std::string* shown = nullptr) {
    driver::Then([=] {
      const win::HWND dialog = win::GetForegroundWindow();
      const int ids[3] = {win::kColorRedId, win::kColorGreenId, win::kColorBlueId};
      const int parts[3] = {r, g, b};
      if (shown)
        for (int id : ids) *shown += kbtest::WindowText(win::GetDlgItem(dialog, id)) + " ";
      for (int i = 0; i < 3; ++i) win::SetWindowTextA(win::GetDlgItem(dialog, ids[i]), std::to_string(parts[i]).c_str());
    });
    driver::ThenClick(ok ? win::IDOK : win::IDCANCEL);
    Click(form->btnChangeColor);
    EXPECT_EQ(driver::ScriptLeft(), 0u);
  }
  // Answers an open dialog with name, or cancels it.
  void ChooseFile(vcl::TButton* button, const char* name, std::string* types = nullptr) {
    driver::Then([=] {
      const win::HWND dialog = win::GetForegroundWindow();
      if (types) *types = kbtest::WindowText(win::GetDlgItem(dialog, win::kFileTypeStaticId));
      if (name) win::SetWindowTextA(win::GetDlgItem(dialog, win::kFileNameEditId), name);
    });
    driver::ThenClick(name ? win::IDOK : win::IDCANCEL);
    Click(button);
    EXPECT_EQ(driver::ScriptLeft(), 0u);
  }
  // A click on the up-down's upper (up) or lower arrow.
  void ClickArrow(vcl::TUpDown* upDown, bool up) {
    const vcl::TPoint p = upDown->ClientToScreen({upDown->Width() / 2, up ? 2 : upDown->Height() - 3});
    driver::Click(p.X, p.Y);
    driver::ProcessMessages();
  }
  TfrmDeskSetsMain* form = nullptr;
  Strings createdWrites;
};

TEST_F(DeskSetsDemo, TheListHoldsTheNamedSystemColoursAndTheirIndexes) {
  EXPECT_EQ(form->Caption(), "Quillon Desktop Settings Demo");
  vcl::TStrings* rows = form->lsbSystemColors->Items();
  ASSERT_EQ(rows->Count(), 30);
  EXPECT_EQ(form->lsbSystemColors->ItemIndex(), 0);
  const struct {
    int row;
    const char* shown;
    int index;
  } cases[] = {{0, "ScrollBar", 0}, {15, "BtnFace", 15}, {24, "InfoBk", 24}, {25, "HotLight", 26},
               {28, "MenuHighlight", 29}, {29, "MenuBar", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(rows->Strings(c.row), c.shown);
    Select(c.row);
    EXPECT_EQ(form->SelectedColor(), static_cast<vcl::TColor>(0xFF000000u | static_cast<unsigned>(c.index)));
    // Nothing changed yet: both swatches show the colour in force.
    EXPECT_EQ(form->pnlDefaultColor->Color(), static_cast<vcl::TColor>(win::GetSysColor(c.index)));
    EXPECT_EQ(form->pnlCurrentColor->Color(), form->pnlDefaultColor->Color());
  }
  // Creating and showing the form wrote no setting.
  EXPECT_EQ(createdWrites, Strings{});
}

TEST_F(DeskSetsDemo, AColourChangedInTheDialogShowsAndRestoreDefaultsPutsItBack) {
  Select(25);  // HotLight, index 26
  const win::COLORREF before = win::GetSysColor(win::COLOR_HOTLIGHT);
  std::string shown;
  // The dialog starts at the current colour; Cancel changes nothing.
  ChangeColor(1, 2, 3, false, &shown);
  EXPECT_EQ(shown, std::to_string(win::GetRValue(before)) + " " + std::to_string(win::GetGValue(before)) + " " +
                       std::to_string(win::GetBValue(before)) + " ");
  EXPECT_EQ(win::GetSysColor(win::COLOR_HOTLIGHT), before);

  ChangeColor(10, 20, 30, true);
  EXPECT_EQ(win::GetSysColor(win::COLOR_HOTLIGHT), win::RGB(10, 20, 30));
  EXPECT_EQ(form->pnlCurrentColor->Color(), static_cast<vcl::TColor>(win::RGB(10, 20, 30)));
  EXPECT_EQ(form->pnlDefaultColor->Color(), static_cast<vcl::TColor>(before));

  // MenuBar, the last row, changes index 30.
  Select(29);
  ChangeColor(200, 100, 50, true);
  EXPECT_EQ(win::GetSysColor(win::COLOR_MENUBAR), win::RGB(200, 100, 50));
  EXPECT_EQ(win::GetSysColor(win::COLOR_HOTLIGHT), win::RGB(10, 20, 30));

  Click(form->btnRestoreColors);
  EXPECT_EQ(win::GetSysColor(win::COLOR_HOTLIGHT), before);
  EXPECT_EQ(form->pnlCurrentColor->Color(), form->pnlDefaultColor->Color());

  // The component puts changed colours back when the program ends.
  ChangeColor(7, 7, 7, true);
  EXPECT_EQ(win::GetSysColor(win::COLOR_MENUBAR), win::RGB(7, 7, 7));
  const win::COLORREF menuBar = static_cast<win::COLORREF>(form->pnlDefaultColor->Color());
  form->Free();
  frmDeskSetsMain = nullptr;
  EXPECT_EQ(win::GetSysColor(win::COLOR_MENUBAR), menuBar);
}

TEST_F(DeskSetsDemo, TheStyleAndTheOffsetsAreStoredAsTheUserChangesThem) {
  EXPECT_EQ(form->rgrWallpaperStyle->ItemIndex(), form->cmpDesktopSettings->WallpaperStyle());
  // A click on "Center".
  const vcl::TRect center = form->rgrWallpaperStyle->ItemRect(1);
  const vcl::TPoint p = form->rgrWallpaperStyle->ClientToScreen({center.Left + 8, (center.Top + center.Bottom) / 2});
  driver::Click(p.X, p.Y);
  driver::ProcessMessages();
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperStyle(), kb::wpCenter);

  vcl::TUpDown* x = form->udnWallpaperOffsetX;
  vcl::TUpDown* y = form->udnWallpaperOffsetY;
  EXPECT_EQ(x->Min(), -9999);
  EXPECT_EQ(x->Max(), 9999);
  EXPECT_EQ(form->edtWallpaperOffsetX->Text(), "0");
  // The arrows: the stored offset is the position the edit shows after the click.
  ClickArrow(x, true);
  ClickArrow(x, true);
  EXPECT_EQ(form->edtWallpaperOffsetX->Text(), "2");
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperOffsetX(), 2);
  ClickArrow(y, false);
  EXPECT_EQ(form->edtWallpaperOffsetY->Text(), "-1");
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperOffsetY(), -1);
  // Keys in the X edit: Page Up 10 up, Up and Down one step, Page Down 10 down.
  form->edtWallpaperOffsetX->SetFocus();
  const struct {
    win::UINT key;
    int x;
  } keys[] = {{win::VK_PRIOR, 12}, {win::VK_PRIOR, 22}, {win::VK_UP, 23}, {win::VK_NEXT, 13}, {win::VK_DOWN, 12}};
  for (const auto& k : keys) {
    driver::PressKey(k.key);
    driver::ProcessMessages();
    EXPECT_EQ(form->cmpDesktopSettings->WallpaperOffsetX(), k.x) << k.key;
    EXPECT_EQ(form->edtWallpaperOffsetX->Text(), std::to_string(k.x)) << k.key;
  }
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperOffsetY(), -1);
  // Page Down in the Y edit; the edits are read-only: typing changes nothing.
  form->edtWallpaperOffsetY->SetFocus();
  driver::PressKey(win::VK_NEXT);
  driver::TypeText("5");
  driver::ProcessMessages();
  EXPECT_EQ(form->edtWallpaperOffsetY->Text(), "-11");
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperOffsetY(), -11);
  // The limits hold: a step past them stops at 9999, shown with its digit group.
  x->SetPosition(9995);
  form->edtWallpaperOffsetX->SetFocus();
  driver::PressKey(win::VK_PRIOR);
  driver::ProcessMessages();
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperOffsetX(), 9999);
  EXPECT_EQ(form->edtWallpaperOffsetX->Text(), "9,999");
}

TEST_F(DeskSetsDemo, TheWallpaperAndScreenSaverFilesAreChosenClearedAndTheSaverRuns) {
  const std::string drive = win::session::ProfilePath() + "/drive_c/";
  std::ofstream(drive + "saver.scr") << "MZ";
  std::string types;
  ChooseFile(form->btnWallpaperFile, nullptr, &types);  // cancelled
  EXPECT_EQ(types, "Picture files (*.bmp,*.jpg,*.jpeg)");
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperFile(), "");
  ChooseFile(form->btnWallpaperFile, "C:\\pictures\\sea.bmp");
  EXPECT_EQ(form->edtWallpaperFile->Text(), "C:\\pictures\\sea.bmp");
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperFile(), "C:\\pictures\\sea.bmp");
  Click(form->btnWallpaperFileClear);
  EXPECT_EQ(form->edtWallpaperFile->Text(), "");
  EXPECT_EQ(form->cmpDesktopSettings->WallpaperFile(), "");

  ChooseFile(form->btnScreenSaverFile, "C:\\saver.scr", &types);
  EXPECT_EQ(types, "Screensaver Files (*.scr)");
  EXPECT_EQ(form->edtScreenSaverFile->Text(), "C:\\saver.scr");
  EXPECT_EQ(form->cmpDesktopSettings->ScreenSaverFile(), "C:\\saver.scr");
  Click(form->btnScreenSaverRun);
  ASSERT_EQ(driver::ScreenSaverRuns().size(), 1u);
  EXPECT_EQ(driver::ScreenSaverRuns()[0].file, "C:\\saver.scr");
  EXPECT_TRUE(driver::ScreenSaverRuns()[0].started);
  EXPECT_TRUE(driver::ScreenSaverRunning());
  // The user's first key only ends the saver and goes no further.
  driver::PressKey(win::VK_SHIFT);
  driver::ProcessMessages();
  EXPECT_FALSE(driver::ScreenSaverRunning());
  Click(form->btnScreenSaverFileClear);
  EXPECT_EQ(form->edtScreenSaverFile->Text(), "");
  EXPECT_EQ(form->cmpDesktopSettings->ScreenSaverFile(), "");
}

TEST_F(DeskSetsDemo, AStoredOffsetThatIsNoNumberIsReportedAndTheFormStillMade) {
  form->Free();
  frmDeskSetsMain = nullptr;
  win::HKEY key = 0;
  ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, win::KEY_ALL_ACCESS,
                                 nullptr, &key, nullptr),
            0);
  const char twelve[] = "twelve";
  ASSERT_EQ(win::RegSetValueExA(key, "WallpaperOriginX", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(twelve),
                                sizeof twelve),
            0);
  win::RegCloseKey(key);
  std::string told;
  driver::Then([&] { told = kbtest::ReadBox(win::GetForegroundWindow()).text; });
  driver::ThenClick(win::IDOK);
  vcl::Application->CreateForm(frmDeskSetsMain);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(told, "'twelve' is not a valid integer value.");
  ASSERT_NE(frmDeskSetsMain, nullptr);
  // The steps before the failing one ran; those after it did not.
  EXPECT_EQ(frmDeskSetsMain->lsbSystemColors->Items()->Count(), 30);
  EXPECT_EQ(frmDeskSetsMain->edtWallpaperOffsetX->Text(), "0");
  EXPECT_EQ(frmDeskSetsMain->edtWallpaperOffsetY->Text(), "0");
  EXPECT_EQ(frmDeskSetsMain->edtWallpaperFile->Text(), "");
}

}  // namespace
