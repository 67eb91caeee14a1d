// The file version demo form: the program's own strings at every showing,
// another file chosen in the open dialog, the copy to the clipboard.
#include "demo/FVMain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/Clipboard.h"
#include "win/activation.h"
#include "win/commdlg.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/window.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
namespace driver = win::driver;
using Strings = std::vector<std::string>;

class FileVerDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmFileVerMain);
    form = frmFileVerMain;
    form->Show();
    driver::ProcessMessages();
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmFileVerMain = nullptr;
  }
  Strings Lines() const {
    Strings lines;
    for (vcl::Integer i = 0; i < form->memFileVersion->Lines()->Count(); ++i)
      lines.push_back(form->memFileVersion->Lines()->Strings(i));
    return lines;
  }
  // Clicks "..." and answers the open dialog with name (OK), or cancels it.
  void Choose(const std::string* name, std::string* shown = nullptr, std::string* types = nullptr) {
    driver::Then([=] {
      const win::HWND dialog = win::GetForegroundWindow();
      if (shown) *shown = kbtest::WindowText(win::GetDlgItem(dialog, win::kFileNameEditId));
      if (types) *types = kbtest::WindowText(win::GetDlgItem(dialog, win::kFileTypeStaticId));
      if (name) win::SetWindowTextA(win::GetDlgItem(dialog, win::kFileNameEditId), name->c_str());
    });
    driver::ThenClick(name ? win::IDOK : win::IDCANCEL);
    driver::ClickWindow(form->btnFileName->Handle());
    driver::ProcessMessages();
    EXPECT_EQ(driver::ScriptLeft(), 0u);
  }
  TfrmFileVerMain* form = nullptr;
};

const Strings kOwn = {"Original file name\tKnackboxDemo.exe",
                      "File description\tQuillon Knackbox Demo",
                      "File version\t1.0.1.0",
                      "Products name\tQuillon Knackbox",
                      "Products version\t1.0.1.0",
                      "Internal name\tKnackbox Demo",
                      "Legal copyrights\tCopyright (C) Quillon",
                      "Legal trademarks\tKnackbox",
                      "CompanyName\tQuillon",
                      "Comments\tThe demonstration program of the Knackbox components"};

TEST_F(FileVerDemo, ShowingListsTheProgramsOwnStrings) {
  EXPECT_EQ(form->Caption(), "Quillon File Version Demo");
  EXPECT_EQ(form->edtFileName->Text(), vcl::Application->ExeName());
  EXPECT_EQ(Lines(), kOwn);
  // Copy puts the whole list on the clipboard.
  driver::ClickWindow(form->btnCopy->Handle());
  driver::ProcessMessages();
  EXPECT_EQ(vcl::Clipboard()->AsText(), form->memFileVersion->Text());
  EXPECT_NE(vcl::Clipboard()->AsText().find("File version\t1.0.1.0"), std::string::npos);
  // Close hides the form.
  driver::ClickWindow(form->btnExit->Handle());
  driver::ProcessMessages();
  EXPECT_FALSE(form->Visible());
}

TEST_F(FileVerDemo, AFileWithoutAVersionShowsTheLabelsAloneAndShowingAgainGoesBack) {
  std::ofstream(win::session::ProfilePath() + "/drive_c/notes.txt") << "no version here";
  const std::string exe = vcl::Application->ExeName();
  std::string shown, types;
  // A cancelled dialog changes nothing.
  Choose(nullptr, &shown, &types);
  EXPECT_EQ(shown, exe);  // the dialog starts at the edit's name
  EXPECT_EQ(types, "Executable files (*.exe,*.dll,*.ocx)");
  EXPECT_EQ(Lines(), kOwn);

  const std::string notes = "C:\\notes.txt";
  Choose(&notes);
  EXPECT_EQ(form->edtFileName->Text(), notes);
  EXPECT_EQ(form->cmpFileVersion->FileName(), notes);
  EXPECT_EQ(Lines(), (Strings{"Original file name\t", "File description\t", "File version\t", "Products name\t",
                              "Products version\t", "Internal name\t", "Legal copyrights\t", "Legal trademarks\t",
                              "CompanyName\t", "Comments\t"}));
  form->Close();
  form->Show();
  driver::ProcessMessages();
  EXPECT_EQ(form->edtFileName->Text(), exe);
  EXPECT_EQ(Lines(), kOwn);
}

}  // namespace
