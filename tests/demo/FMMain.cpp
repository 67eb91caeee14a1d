// The folder monitor demo form: a change of the watched folder logged, the
// controls locked while active, the folder browser, and a folder the shell
// cannot parse.
#include "demo/FMMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/DateTime.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/shell.h"
#include "win/window.h"

// Runs the folder monitor form against a simulated shell: clicks go in through the driver, change
// events are injected, and the results are read from the component, the log memo and the list of
// shell registrations. The fixture builds the folders, the monitor unit and both forms before each
// test and takes them down in a fixed order. Answers to modal boxes are queued before the click
// that opens them, and an empty script afterwards proves that each queued step ran.
void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
namespace driver = win::driver;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class FoldMonDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The driver's C: drive is drive_c under the profile, so this makes C:\Watch and C:\Watch\Sub,
    // which the tests need as folders the shell can parse.
    fs::create_directories(win::session::ProfilePath() + "/drive_c/Watch/Sub");
    kb::InitializeFoldMon();
    RegisterKnackboxDemoForms();
    vcl::Application->SetTitle("Quillon Knackbox Demo");
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmFoldMonMain);
    form = frmFoldMonMain;
    frmKnackboxDemo->Show();
    form->Show();
    driver::ProcessMessages();
  }
  void TearDown() override {
    // The application ends before the monitor unit is finalized, and only then must no
    // registration remain. One test finishes with the monitor still active, so this also covers
    // release at shutdown.
    vcl::DoneApplication();
    kb::FinalizeFoldMon();
    EXPECT_TRUE(driver::ShellRegistrations().empty());
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmFoldMonMain = nullptr;
  }
  void Click(vcl::TWinControl* c) {
    driver::ClickWindow(c->Handle());
    driver::ProcessMessages();
  }
  // Pumps messages after the event, so that the log is up to date when the caller reads it.
  void Change(win::LONG event, const char* path) {
    driver::FileSystemChange(event, path);
    driver::ProcessMessages();
  }
  Strings Log() const {
    Strings lines;
    for (vcl::Integer i = 0; i < form->memLog->Lines()->Count(); ++i) lines.push_back(form->memLog->Lines()->Strings(i));
    return lines;
  }
  // Whether the four folder controls can be used.
  std::vector<bool> Usable() const {
    return {form->lblFolder->Enabled(), form->edtFolder->Enabled(), form->btnFolder->Enabled(),
            form->chbRecurseSubfolders->Enabled()};
  }

  TfrmFoldMonMain* form = nullptr;
};

// The values follow the order in Usable: label, edit, button, check box.
const std::vector<bool> kUsable{true, true, true, true};
const std::vector<bool> kLocked{false, false, false, false};

TEST_F(FoldMonDemo, ChangesOfTheActiveFolderAreLoggedAndTheControlsWaitMeanwhile) {
  EXPECT_EQ(Usable(), kUsable);
  EXPECT_FALSE(form->cmpFolderMonitor->Active());
  form->edtFolder->SetText("C:\\Watch\\");
  Click(form->chbActive);
  EXPECT_TRUE(form->cmpFolderMonitor->Active());
  EXPECT_EQ(Usable(), kLocked);
  ASSERT_EQ(driver::ShellRegistrations().size(), 1u);
  EXPECT_FALSE(driver::ShellRegistrations()[0].recursive);

  // The log names the watched folder as typed, with its trailing backslash, and not the file, so
  // creating and deleting new.txt give two equal lines.
  const std::string line = "Content of \"C:\\Watch\\\" was changed at " + vcl::DateTimeToStr(vcl::Now());
  Change(win::SHCNE_CREATE, "C:\\Watch\\new.txt");
  Change(win::SHCNE_DELETE, "C:\\Watch\\new.txt");
  Change(win::SHCNE_CREATE, "C:\\Watch\\Sub\\deep.txt");  // below: not watched
  EXPECT_EQ(Log(), (Strings{line, line}));
  // Hidden, the form goes on logging.
  form->Close();
  Change(win::SHCNE_CREATE, "C:\\Watch\\while-hidden.txt");
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(Log().size(), 3u);

  form->Show();
  Click(form->chbActive);
  EXPECT_FALSE(form->cmpFolderMonitor->Active());
  EXPECT_EQ(Usable(), kUsable);
  Change(win::SHCNE_CREATE, "C:\\Watch\\after.txt");
  EXPECT_EQ(Log().size(), 3u);

  // With "Recurse subfolders" the folders below count too.
  Click(form->chbRecurseSubfolders);
  Click(form->chbActive);
  // Unticking dropped the first registration, so there is again exactly one, now recursive.
  ASSERT_EQ(driver::ShellRegistrations().size(), 1u);
  EXPECT_TRUE(driver::ShellRegistrations()[0].recursive);
  // The same path added nothing earlier; now it takes the log from 3 lines to 4.
  Change(win::SHCNE_CREATE, "C:\\Watch\\Sub\\deep.txt");
  EXPECT_EQ(Log().size(), 4u);
}

TEST_F(FoldMonDemo, AFolderTheShellCannotParseShowsTheErrorAndLeavesTheBoxUnticked) {
  struct Case {
    const char* folder;
  };
  for (const Case c : {Case{"C:\\Nowhere"}, Case{""}}) {
    form->edtFolder->SetText(c.folder);
    std::string box;
    // Queued first, because the click does not return until the error box is closed.
    driver::Then([&box] { box = kbtest::ReadBox(win::GetForegroundWindow()).caption; });
    driver::ThenClick(win::IDOK);
    Click(form->chbActive);
    EXPECT_EQ(driver::ScriptLeft(), 0u) << c.folder;
    EXPECT_EQ(box, "Quillon Knackbox Demo") << c.folder;
    EXPECT_FALSE(form->cmpFolderMonitor->Active()) << c.folder;
    EXPECT_FALSE(form->chbActive->Checked()) << c.folder;
    EXPECT_EQ(Usable(), kUsable) << c.folder;
    // The component keeps the rejected folder even though activation failed.
    EXPECT_EQ(form->cmpFolderMonitor->Folder(), c.folder);
  }
  // Mended, the folder works at the next tick.
  form->edtFolder->SetText("C:\\Watch");
  Click(form->chbActive);
  EXPECT_TRUE(form->cmpFolderMonitor->Active());
  EXPECT_TRUE(form->chbActive->Checked());
}

TEST_F(FoldMonDemo, TheBrowserOpensOnTheEditsFolderAndPutsThePickedOneThere) {
  // Looked up at each call, since the edit exists only while the browser is open.
  auto pathEdit = [] { return win::GetDlgItem(win::GetForegroundWindow(), win::kBrowsePathId); };
  std::string shown, title;
  form->edtFolder->SetText("C:\\Watch");
  driver::Then([&] {
    // Read before the new path overwrites it, to show where the browser started.
    shown = kbtest::WindowText(pathEdit());
    title = kbtest::ReadBox(win::GetForegroundWindow()).text;
    win::SetWindowTextA(pathEdit(), "C:\\Watch\\Sub");
  });
  driver::ThenClick(win::IDOK);
  Click(form->btnFolder);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(shown, "C:\\Watch");
  EXPECT_EQ(title, "Specify folder for monitoring");
  EXPECT_EQ(form->edtFolder->Text(), "C:\\Watch\\Sub");
  // Nothing the shell allocated for the browsing is left unfreed.
  EXPECT_EQ(driver::ShellAllocations(), 0u);
  driver::ThenClick(win::IDCANCEL);
  Click(form->btnFolder);
  EXPECT_EQ(form->edtFolder->Text(), "C:\\Watch\\Sub");
}

}  // namespace
