// The file search demo form: searching a folder of drive C:, aborting,
// the folder dialog, and what a hit's row tells.
#include "demo/FSMain.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/DateTime.h"
#include "win/activation.h"
#include "win/codepage.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/filesearch.h"
#include "win/keyboard.h"
#include "win/shell.h"
#include "win/window.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
namespace driver = win::driver;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A session three hours east of UTC whose drive C: holds
//   Data\a.txt (1234 bytes, read-only, written and read at fixed times)
//   Data\Sub\b.txt   Data\Sub\Deeper\c.txt
class FSearchDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "XXX-3", 1);
    tzset();
    AppTest::SetUp();
    root_ = win::session::ProfilePath() + "/drive_c/Data";
    File("a.txt", std::string(1234, 'a'));
    File("Sub/b.txt", "b");
    File("Sub/Deeper/c.txt", "c");
    // 2024-05-06 07:08:10 and 2024-05-07 11:12:14 UTC.
    const timespec times[2] = {{1714979290, 0}, {1715080334, 0}};
    utimensat(AT_FDCWD, (root_ + "/a.txt").c_str(), times, 0);
    chmod((root_ + "/a.txt").c_str(), 0444);
    RegisterKnackboxDemoForms();
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmFSearchMain);
    form = frmFSearchMain;
    frmKnackboxDemo->Show();
    form->Show();
    form->edtSearchPath->SetText("C:\\Data");
    driver::ProcessMessages();
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmFSearchMain = nullptr;
    if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  void File(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(root_ + "/" + rel).parent_path());
    std::ofstream(root_ + "/" + rel, std::ios::binary) << text;
  }
  // The rows' file names, folders marked "D " and files "F ".
  Strings Names() const {
    Strings names;
    for (vcl::Integer i = 0; i < form->lsvResults->Items()->Count(); ++i) {
      vcl::TListItem* row = form->lsvResults->Items()->Item(i);
      names.push_back((row->ImageIndex() == 0 ? "D " : "F ") + row->Caption());
    }
    return names;
  }
  void ClickSearch() {
    driver::ClickWindow(form->btnSearch->Handle());
    driver::ProcessMessages();
  }
  TfrmFSearchMain* form = nullptr;
  std::string root_;
  std::optional<std::string> savedTz_;
};

const Strings kAll = {"D C:\\Data\\Sub", "D C:\\Data\\Sub\\Deeper", "F C:\\Data\\Sub\\Deeper\\c.txt",
                      "F C:\\Data\\Sub\\b.txt", "F C:\\Data\\a.txt"};

TEST_F(FSearchDemo, ASearchListsFoldersAndFilesWithTheirTimesSizeAndAttributes) {
  EXPECT_EQ(form->grbResults->Caption(), "Results");
  EXPECT_EQ(form->lblFolders->Caption(), "0");
  ClickSearch();
  EXPECT_EQ(Names(), kAll);
  EXPECT_EQ(form->grbResults->Caption(), "Results (finished)");
  EXPECT_EQ(form->lblFolders->Caption(), "2");
  EXPECT_EQ(form->lblFiles->Caption(), "3");
  EXPECT_EQ(form->edtSearchPath->Text(), "C:\\Data");  // searched with a backslash, kept as typed
  EXPECT_FALSE(form->Searching());

  vcl::TListItem* a = form->lsvResults->Items()->Item(4);
  ASSERT_EQ(a->SubItems()->Count(), 5);
  // The creation time is the host file's birth time; the others are set above.
  win::WIN32_FIND_DATAW data{};
  const win::HANDLE find = win::FindFirstFileW(u"C:\\Data\\a.txt", &data);
  ASSERT_NE(find, win::INVALID_HANDLE_VALUE);
  win::FindClose(find);
  EXPECT_EQ(a->SubItems()->Strings(0), vcl::DateTimeToStr(kb::TFileSearch::FileTimeToDateTime(data.ftCreationTime)));
  EXPECT_EQ(a->SubItems()->Strings(1), "5/6/2024 10:08:10 AM");
  EXPECT_EQ(a->SubItems()->Strings(2), "5/7/2024 2:12:14 PM");
  EXPECT_EQ(a->SubItems()->Strings(3), "1234");
  EXPECT_EQ(a->SubItems()->Strings(4), "A R");
  EXPECT_EQ(form->lsvResults->Items()->Item(0)->SubItems()->Strings(3), "0");  // a folder

  // A second search starts afresh.
  ClickSearch();
  EXPECT_EQ(Names(), kAll);
}

TEST_F(FSearchDemo, TheBoxesAndMasksChooseWhatIsListed) {
  struct Case {
    const char* name;
    std::vector<vcl::TCheckBox* TfrmFSearchMain::*> toggle;  // clicked, in order
    const char* folderMask;
    const char* fileMask;
    Strings names;
  };
  using T = TfrmFSearchMain;
  const Case cases[] = {
      {"empty masks search with *", {}, "", "", kAll},
      {"no folders: only the path's own files", {&T::chbFolders}, "*", "*", {"F C:\\Data\\a.txt"}},
      {"no recursion: the first level is still entered", {&T::chbRecurseSubfolders}, "*", "*",
       {"D C:\\Data\\Sub", "D C:\\Data\\Sub\\Deeper", "F C:\\Data\\Sub\\b.txt", "F C:\\Data\\a.txt"}},
      {"file attributes without a box: no files", {&T::chbFileAttributes}, "*", "*",
       {"D C:\\Data\\Sub", "D C:\\Data\\Sub\\Deeper"}},
      {"only Volume ID: no files", {&T::chbFileAttributes, &T::chbFileVolumeID}, "*", "*",
       {"D C:\\Data\\Sub", "D C:\\Data\\Sub\\Deeper"}},
      {"read-only files", {&T::chbFileAttributes, &T::chbFileReadOnly}, "*", "*",
       {"D C:\\Data\\Sub", "D C:\\Data\\Sub\\Deeper", "F C:\\Data\\a.txt"}},
      {"masks", {}, "S*", "b*", {"D C:\\Data\\Sub", "F C:\\Data\\Sub\\b.txt"}},
      {"a file mask", {}, "*", "?.txt", kAll},
      {"no files", {&T::chbFiles}, "*", "*", {"D C:\\Data\\Sub", "D C:\\Data\\Sub\\Deeper"}},
  };
  for (const Case& c : cases) {
    for (auto box : c.toggle) driver::ClickWindow((form->*box)->Handle());
    driver::ProcessMessages();
    form->edtFolderMask->SetText(c.folderMask);
    form->edtFileMask->SetText(c.fileMask);
    ClickSearch();
    EXPECT_EQ(Names(), c.names) << c.name;
    EXPECT_EQ(form->edtFolderMask->Text(), c.folderMask) << c.name;
    for (auto box : c.toggle) driver::ClickWindow((form->*box)->Handle());
    driver::ProcessMessages();
  }
  // "Search for folders" cleared greys "Recurse subfolders" and leaves its tick.
  driver::ClickWindow(form->chbFolders->Handle());
  driver::ProcessMessages();
  EXPECT_FALSE(form->chbRecurseSubfolders->Enabled());
  EXPECT_TRUE(form->chbRecurseSubfolders->Checked());
  driver::ClickWindow(form->chbFolders->Handle());
  driver::ProcessMessages();
  EXPECT_TRUE(form->chbRecurseSubfolders->Enabled());
}

TEST_F(FSearchDemo, AbortStopsTheSearchAtOnceAndANestedSearchIsRefused) {
  // The clicks wait in the queue until the first hit's look at it.
  driver::ClickWindow(form->btnAbort->Handle());
  form->btnSearch->Click();
  EXPECT_EQ(Names(), (Strings{"D C:\\Data\\Sub"}));
  EXPECT_EQ(form->grbResults->Caption(), "Results (aborted)");
  EXPECT_EQ(form->lblFolders->Caption(), "1");
  EXPECT_EQ(form->lblFiles->Caption(), "0");
  // Search clicked while a search runs: the running one goes on alone.
  driver::ClickWindow(form->btnSearch->Handle());
  form->btnSearch->Click();
  EXPECT_EQ(Names(), kAll);
  EXPECT_EQ(form->grbResults->Caption(), "Results (finished)");
  EXPECT_EQ(form->lblFiles->Caption(), "3");
  // Enter clicks the default button.
  form->edtFileMask->SetText("c*");
  form->edtFileMask->SetFocus();
  driver::PressKey(win::VK_RETURN);
  driver::ProcessMessages();
  EXPECT_EQ(Names(), (Strings{"D C:\\Data\\Sub", "D C:\\Data\\Sub\\Deeper", "F C:\\Data\\Sub\\Deeper\\c.txt"}));
}

TEST_F(FSearchDemo, AMissingPathFindsNothingAndFinishes) {
  form->edtSearchPath->SetText("C:\\Nowhere");
  ClickSearch();
  EXPECT_EQ(Names(), Strings{});
  EXPECT_EQ(form->lblFolders->Caption(), "0");
  EXPECT_EQ(form->lblFiles->Caption(), "0");
  EXPECT_EQ(form->grbResults->Caption(), "Results (finished)");
}

TEST_F(FSearchDemo, TheFolderDialogOpensOnThePathAndPutsTheChosenFolderInTheEdit) {
  auto pathEdit = [] { return win::GetDlgItem(win::GetForegroundWindow(), win::kBrowsePathId); };
  std::string caption, shown;
  driver::Then([&] {
    caption = kbtest::WindowText(win::GetForegroundWindow());
    shown = kbtest::WindowText(pathEdit());
    // A folder that is not there: the dialog beeps and stays.
    win::SetWindowTextA(pathEdit(), "C:\\Data\\Missing");
  });
  driver::ThenClick(win::IDOK);
  driver::Then([&] {
    EXPECT_EQ(kbtest::WindowText(win::GetForegroundWindow()), "Browse for Folder");
    win::SetWindowTextA(pathEdit(), "C:\\Data\\Sub");
  });
  driver::ThenClick(win::IDOK);
  driver::ClickWindow(form->btnSearchPath->Handle());
  driver::ProcessMessages();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(caption, "Browse for Folder");
  EXPECT_EQ(shown, "C:\\Data");
  EXPECT_EQ(driver::Beeps().size(), 1u);
  EXPECT_EQ(form->edtSearchPath->Text(), "C:\\Data\\Sub");
  EXPECT_EQ(driver::ShellAllocations(), 0u);  // the item list went back to the shell

  // Cancel leaves the edit alone.
  driver::ThenClick(win::IDCANCEL);
  driver::ClickWindow(form->btnSearchPath->Handle());
  driver::ProcessMessages();
  EXPECT_EQ(form->edtSearchPath->Text(), "C:\\Data\\Sub");
  ClickSearch();
  EXPECT_EQ(Names(), (Strings{"D C:\\Data\\Sub\\Deeper", "F C:\\Data\\Sub\\Deeper\\c.txt", "F C:\\Data\\Sub\\b.txt"}));
}

}  // namespace
