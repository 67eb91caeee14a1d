// The clipboard history demo form: texts copied in another program, a clip
// copied back, clearing, the history file at show and close (its failures
// included), and the load and save dialogs.
#include "demo/CHMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxDemo.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/Clipboard.h"
#include "win/activation.h"
#include "win/commdlg.h"
#include "win/dialog.h"
#include "win/keyboard.h"
#include "win/driver.h"
#include "win/message.h"
#include "win/msgbox.h"
#include "win/window.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
namespace driver = win::driver;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The history stream: a count, then per text (oldest first) its length and bytes.
std::string HistoryBytes(int count, const Strings& texts) {
  auto word = [](int v) {
    std::string w(4, '\0');
    for (int i = 0; i < 4; ++i) w[static_cast<size_t>(i)] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    return w;
  };
  std::string s = word(count);
  for (const std::string& t : texts) s += word(static_cast<int>(t.size())) + t;
  return s;
}

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The current folder is C:\work; another program copies.
class ClipHistDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    work_ = win::session::ProfilePath() + "/drive_c/work";
    fs::create_directories(work_);
    ASSERT_TRUE(driver::SetCurrentFolder(u"C:\\work"));
    other_ = driver::StartProgram("notepad.exe");
    RegisterKnackboxDemoForms();
    vcl::Application->SetTitle("Quillon Knackbox Demo");
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmClipHistMain);
    form = frmClipHistMain;
    frmKnackboxDemo->Show();
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmClipHistMain = nullptr;
  }
  void Copy(const std::string& text) {
    ASSERT_TRUE(driver::CopyText(other_.tid, text));
    driver::ProcessMessages();
  }
  void Show() {
    form->Show();
    driver::ProcessMessages();
  }
  void Click(vcl::TWinControl* c) {
    driver::ClickWindow(c->Handle());
    driver::ProcessMessages();
  }
  // Closes the form as its close box does.
  void Close() {
    win::PostMessageA(form->Handle(), win::WM_CLOSE, 0, 0);
    driver::ProcessMessages();
  }
  Strings Rows() const {
    Strings rows;
    for (vcl::Integer i = 0; i < form->lsbHistory->Items()->Count(); ++i)
      rows.push_back(form->lsbHistory->Items()->Strings(i));
    return rows;
  }
  // The message box in the foreground as "caption|text", answered with OK.
  void ExpectBox(std::string& seen) {
    driver::Then([&seen] {
      const kbtest::BoxContents box = kbtest::ReadBox(win::GetForegroundWindow());
      seen = box.caption + "|" + box.text;
    });
    driver::ThenClick(win::IDOK);
  }
  // The file dialog in the foreground gets a name typed and OK.
  static void TypeFileName(const std::string& name) {
    driver::Then([name] { win::SetWindowTextA(win::GetDlgItem(win::GetForegroundWindow(), win::kFileNameEditId), name.c_str()); });
    driver::ThenClick(win::IDOK);
  }
  std::string HistoryFile() const { return work_ + "/demo.his"; }

  TfrmClipHistMain* form = nullptr;
  driver::Program other_;
  std::string work_;
};

TEST_F(ClipHistDemo, CopiedTextsAreListedNewestFirstAndACopiedBackClipMovesToTheFront) {
  EXPECT_EQ(form->lblCount->Caption(), "0 clip(s)");
  EXPECT_FALSE(form->cmpClipboardHistory->Active());  // nothing recorded while hidden
  Copy("before");
  Show();
  // Joining the chain records what the clipboard holds.
  EXPECT_TRUE(form->cmpClipboardHistory->Active());
  EXPECT_EQ(Rows(), Strings{"before"});
  EXPECT_EQ(form->lblCount->Caption(), "1 clip(s)");
  Copy("two\r\nlines");
  EXPECT_EQ(Rows(), (Strings{"two  lines", "before"}));
  EXPECT_EQ(form->lsbHistory->ItemIndex(), 0);
  EXPECT_EQ(form->memClip->Text(), "two\r\nlines");
  EXPECT_EQ(form->lblCount->Caption(), "2 clip(s)");

  // The user picks the older clip, then "Copy selected".
  form->lsbHistory->SetItemIndex(1);
  form->lsbHistory->Click();
  EXPECT_EQ(form->memClip->Text(), "before");
  Click(form->btnCopy);
  EXPECT_EQ(vcl::Clipboard()->AsText(), "before");
  EXPECT_EQ(Rows(), (Strings{"before", "two  lines"}));
  EXPECT_EQ(form->lsbHistory->ItemIndex(), 0);
  EXPECT_EQ(form->lblCount->Caption(), "2 clip(s)");
  // Enter presses the default button: the newest clip again changes nothing.
  form->lsbHistory->SetFocus();
  driver::PressKey(win::VK_RETURN);
  driver::ProcessMessages();
  EXPECT_EQ(Rows(), (Strings{"before", "two  lines"}));

  Click(form->btnClear);
  EXPECT_EQ(Rows(), Strings{});
  EXPECT_EQ(form->memClip->Text(), "");
  EXPECT_EQ(form->lblCount->Caption(), "0 clip(s)");
  // With nothing selected "Copy selected" copies the empty text, which is recorded.
  Click(form->btnCopy);
  EXPECT_EQ(Rows(), Strings{""});
  EXPECT_EQ(form->lblCount->Caption(), "1 clip(s)");
}

TEST_F(ClipHistDemo, ClosingSavesTheHistoryAndShowingReloadsIt) {
  Show();
  Copy("alpha");
  Copy("beta");
  Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->cmpClipboardHistory->Active());
  // Oldest first: the empty text the clipboard held at the start, alpha, beta.
  EXPECT_EQ(ReadHost(HistoryFile()), HistoryBytes(3, {"", "alpha", "beta"}));
  Copy("unseen");  // not recorded while the form is hidden
  form->cmpClipboardHistory->Clear();
  Show();
  EXPECT_EQ(Rows(), (Strings{"unseen", "beta", "alpha", ""}));
}

TEST_F(ClipHistDemo, ADamagedHistoryFileLoadsWhatItHoldsSilently) {
  // Three texts announced, one there.
  std::ofstream(HistoryFile(), std::ios::binary) << HistoryBytes(3, {"kept"});
  Copy("kept");
  Show();
  EXPECT_TRUE(form->cmpClipboardHistory->Active());
  EXPECT_EQ(Rows(), Strings{"kept"});
  EXPECT_EQ(form->memClip->Text(), "kept");
  EXPECT_EQ(driver::ScriptLeft(), 0u);  // no message was shown
}

TEST_F(ClipHistDemo, AFailedSaveAtCloseShowsTheErrorAndTheHistoryGoesOnRecording) {
  Show();
  Copy("precious");
  // A folder where the file should go: it cannot be replaced.
  fs::create_directories(HistoryFile() + "/inside");
  std::string box;
  ExpectBox(box);
  Close();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(box.substr(0, box.find('|')), "Quillon Knackbox Demo");
  EXPECT_NE(box.find("demo.his"), std::string::npos) << box;
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(form->cmpClipboardHistory->Active());
  Copy("after");
  EXPECT_EQ(Rows(), (Strings{"after", "precious", ""}));
  // Once the file can be written, closing works.
  fs::remove_all(HistoryFile());
  Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(ReadHost(HistoryFile()), HistoryBytes(3, {"", "precious", "after"}));
}

TEST_F(ClipHistDemo, TheDialogsSaveAndLoadChosenFiles) {
  Show();
  Copy("saved");
  // A name without extension gets ".his"; it goes beside the current folder's files.
  TypeFileName("mine");
  Click(form->btnSave);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(form->svdHistory->FileName(), "mine.his");
  EXPECT_EQ(ReadHost(work_ + "/mine.his"), HistoryBytes(2, {"", "saved"}));
  // Saving over it asks first; No keeps the dialog open, Cancel ends it.
  std::string question;
  TypeFileName("mine.his");
  driver::Then([&question] { question = kbtest::ReadBox(win::GetForegroundWindow()).text; });
  driver::ThenClick(win::IDNO);
  driver::ThenClick(win::IDCANCEL);
  Copy("more");
  Click(form->btnSave);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(question, "mine.his already exists.\nDo you want to replace it?");
  EXPECT_EQ(ReadHost(work_ + "/mine.his"), HistoryBytes(2, {"", "saved"}));

  // Loading: a missing file is refused by the dialog, then the saved one loads.
  std::string missing;
  TypeFileName("absent");
  driver::Then([&missing] { missing = kbtest::ReadBox(win::GetForegroundWindow()).text; });
  driver::ThenClick(win::IDOK);
  TypeFileName("mine");
  Click(form->btnLoad);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(missing, "absent.his\nFile not found.\nCheck the file name and try again.");
  EXPECT_EQ(Rows(), (Strings{"saved", ""}));
  EXPECT_EQ(form->memClip->Text(), "saved");
}

TEST_F(ClipHistDemo, AFileThatFailsToLoadShowsTheErrorAndTheListShowsWhatWasRead) {
  std::ofstream(work_ + "/short.his", std::ios::binary) << HistoryBytes(2, {"first"}) + std::string("\x09\0\0\0ab", 6);
  Show();
  Copy("old");
  EXPECT_EQ(Rows(), (Strings{"old", ""}));
  std::string box;
  TypeFileName("short.his");
  ExpectBox(box);
  Click(form->btnLoad);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(box, "Quillon Knackbox Demo|Stream read error.");
  // The history holds what was read before the stream ended; so does the list.
  EXPECT_EQ(form->cmpClipboardHistory->HistoryCount(), 1);
  EXPECT_EQ(Rows(), Strings{"first"});
  EXPECT_EQ(form->lblCount->Caption(), "1 clip(s)");
}

// The program block twice: what the first run's form saved is there in the second.
class ClipHistProgram : public kbtest::SessionTest {
 protected:
  void TearDown() override {
    driver::ClearScript();
    SessionTest::TearDown();
  }
  static void ClickLauncher(vcl::TControl* c) {
    const vcl::TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    driver::Click(p.X, p.Y);
  }
};

TEST_F(ClipHistProgram, TheHistorySurvivesARestartOfTheProgram) {
  fs::create_directories(win::session::ProfilePath() + "/drive_c/work");
  ASSERT_TRUE(driver::SetCurrentFolder(u"C:\\work"));
  const driver::Program other = driver::StartProgram("notepad.exe");
  Strings first, second;
  driver::Then([&] {
    EXPECT_FALSE(frmClipHistMain->Visible());
    ClickLauncher(frmKnackboxDemo->sbtClipHist);
  });
  driver::Then([&] {
    EXPECT_TRUE(frmClipHistMain->Visible());
    EXPECT_TRUE(driver::CopyText(other.tid, "from another program"));
  });
  driver::Then([&] {
    for (int i = 0; i < frmClipHistMain->lsbHistory->Items()->Count(); ++i)
      first.push_back(frmClipHistMain->lsbHistory->Items()->Strings(i));
    win::PostMessageA(frmClipHistMain->Handle(), win::WM_CLOSE, 0, 0);
  });
  driver::Then([&] { win::PostMessageA(frmKnackboxDemo->Handle(), win::WM_CLOSE, 0, 0); });
  KnackboxDemo();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(first, (Strings{"from another program", ""}));

  driver::Then([&] { ClickLauncher(frmKnackboxDemo->sbtClipHist); });
  driver::Then([&] {
    for (int i = 0; i < frmClipHistMain->lsbHistory->Items()->Count(); ++i)
      second.push_back(frmClipHistMain->lsbHistory->Items()->Strings(i));
    win::PostMessageA(frmKnackboxDemo->Handle(), win::WM_CLOSE, 0, 0);
  });
  KnackboxDemo();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  // The clipboard still holds the newest clip's text: nothing is added twice.
  EXPECT_EQ(second, first);
}

}  // namespace
