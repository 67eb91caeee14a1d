// The common dialogs: what the file dialogs make of the typed name, the
// checks their flags ask for, and the colour dialog's parts.
#include "win/commdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SessionTest.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/error.h"
#include "win/gdi.h"
#include "win/window.h"

namespace {

using namespace win;
namespace driver = win::driver;

// The buffer starts zeroed, so a control without text gives an empty string; text over 511
// characters is cut.
std::string Text(HWND h) {
  char buffer[512] = {};
  GetWindowTextA(h, buffer, sizeof buffer);
  return buffer;
}

class CommonDialogs : public kbtest::SessionTest {
 protected:
  // The base set-up comes first because the profile path asked for next belongs to the session.
  // The dialogs see the folder made here as C:\Docs, with old.txt as the one file in it.
  void SetUp() override {
    SessionTest::SetUp();
    drive = session::ProfilePath() + "/drive_c/";
    std::filesystem::create_directories(drive + "Docs");
    std::ofstream(drive + "Docs/old.txt") << "x";
  }
  // Types name into the open dialog and presses OK; then each further step.
  void Type(const std::string& name) {
    // The step runs later, while the dialog is in front, so it holds its own copy of name; a
    // reference could outlive the caller's string.
    driver::Then([name] { SetWindowTextA(GetDlgItem(GetForegroundWindow(), kFileNameEditId), name.c_str()); });
    driver::ThenClick(IDOK);
  }
  std::string drive;
};

// Each row runs one dialog from a script queued beforehand. The dialog call does not return until
// it is closed, so nothing can be typed after it starts.
TEST_F(CommonDialogs, TheFileDialogsCompleteAndCheckTheTypedName) {
  const struct {
    const char* what;
    bool save;
    DWORD flags;
    const char* initialDir;
    std::string typed;
    int boxes;           // warning boxes shown (each closed with OK, or No for a replace question)
    const char* chosen;  // nullptr: the user cancels after the boxes
  } cases[] = {
      {"default extension added", false, 0, nullptr, "C:\\Docs\\new", 0, "C:\\Docs\\new.txt"},
      {"an extension kept", false, 0, nullptr, "C:\\Docs\\new.log", 0, "C:\\Docs\\new.log"},
      {"relative to the initial folder", false, 0, "C:\\Docs", "old.txt", 0, "C:\\Docs\\old.txt"},
      {"a missing file without FILEMUSTEXIST", false, OFN_PATHMUSTEXIST, nullptr, "C:\\Docs\\none.txt", 0,
       "C:\\Docs\\none.txt"},
      {"a missing file with FILEMUSTEXIST", false, OFN_FILEMUSTEXIST, nullptr, "C:\\Docs\\none.txt", 1, nullptr},
      {"a missing folder", false, OFN_PATHMUSTEXIST, nullptr, "C:\\Nowhere\\a.txt", 1, nullptr},
      {"a folder is no file", false, 0, nullptr, "C:\\Docs\\.", 1, nullptr},
      {"replace refused", true, OFN_OVERWRITEPROMPT, nullptr, "C:\\Docs\\old.txt", 1, nullptr},
      {"a new file needs no question", true, OFN_OVERWRITEPROMPT, nullptr, "C:\\Docs\\fresh.txt", 0,
       "C:\\Docs\\fresh.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char file[260] = "start.txt";
    OPENFILENAMEA ofn;
    // Descriptions and patterns alternate, each ended by a null, and the literal's own terminator
    // closes the list. The index counts pairs from 1, so 2 picks "Any (*.*)".
    ofn.lpstrFilter = "Text (*.txt)\0*.txt\0Any (*.*)\0*.*\0";
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = c.initialDir;
    ofn.Flags = c.flags;
    ofn.lpstrDefExt = "txt";
    std::string shown, type, caption;
    // Queued ahead of Type, so it reads the name the dialog started with and not the typed one.
    // The references stay good because the script runs inside the dialog call below.
    driver::Then([&] {
      const HWND dialog = GetForegroundWindow();
      caption = Text(dialog);
      shown = Text(GetDlgItem(dialog, kFileNameEditId));
      type = Text(GetDlgItem(dialog, kFileTypeStaticId));
    });
    Type(c.typed);
    // Each box must be closed before the next step reaches the dialog. Answering No to the replace
    // question returns to the dialog, which then still needs the Cancel queued below.
    for (int i = 0; i < c.boxes; ++i) driver::ThenClick(c.save ? IDNO : IDOK);
    if (!c.chosen) driver::ThenClick(IDCANCEL);
    const BOOL ok = c.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // A step left over means the dialog closed early or showed fewer boxes than the row expects.
    EXPECT_EQ(driver::ScriptLeft(), 0u);
    EXPECT_EQ(caption, c.save ? "Save As" : "Open");
    EXPECT_EQ(shown, "start.txt");
    EXPECT_EQ(type, "Any (*.*)");
    EXPECT_EQ(ok != FALSE, c.chosen != nullptr);
    // A cancelled dialog leaves the caller's buffer as it was.
    EXPECT_EQ(std::string(file), c.chosen ? c.chosen : "start.txt");
    if (c.chosen) {
      const std::string name = c.chosen;
      // Both offsets count from the start of the path. In C:\Docs\new.txt the last backslash is at
      // 7 and the dot at 11, giving 8 and 12.
      EXPECT_EQ(ofn.nFileOffset, name.find_last_of('\\') + 1);
      EXPECT_EQ(ofn.nFileExtension, name.find_last_of('.') + 1);
    }
  }
}

TEST_F(CommonDialogs, BadArgumentsAndAShortBufferFail) {
  EXPECT_FALSE(GetOpenFileNameA(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  OPENFILENAMEA none;
  EXPECT_FALSE(GetSaveFileNameA(&none));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(ChooseColorA(nullptr));
  // A name that does not fit the buffer is not written.
  char file[8] = "a";
  OPENFILENAMEA ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  // The path has 25 characters and the buffer holds 8 with the null. No Cancel is queued: OK
  // itself ends the dialog, and the call then fails.
  Type("C:\\Docs\\much-too-long.txt");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(file), "a");
}

TEST_F(CommonDialogs, TheColourDialogStartsAtTheColourAndTakesThreeParts) {
  CHOOSECOLORA cc;
  cc.rgbResult = RGB(1, 2, 3);
  cc.Flags = CC_RGBINIT;
  std::vector<std::string> shown;
  auto set = [](const char* r, const char* g, const char* b) {
    const HWND d = GetForegroundWindow();
    SetWindowTextA(GetDlgItem(d, kColorRedId), r);
    SetWindowTextA(GetDlgItem(d, kColorGreenId), g);
    SetWindowTextA(GetDlgItem(d, kColorBlueId), b);
  };
  driver::Then([&] {
    const HWND d = GetForegroundWindow();
    // Read before the first set, while the fields still show the parts of rgbResult.
    shown = {Text(d), Text(GetDlgItem(d, kColorRedId)), Text(GetDlgItem(d, kColorGreenId)),
             Text(GetDlgItem(d, kColorBlueId))};
    set("256", "0", "0");  // no part: a beep, the dialog stays
  });
  driver::ThenClick(IDOK);
  // Neither a letter nor an empty field counts as a part, so this OK is refused too. With the 256
  // before it, that makes the two beeps counted below.
  driver::Then([&] { set("x", "", "0"); });
  driver::ThenClick(IDOK);
  driver::Then([&] { set("255", "128", "0"); });
  driver::ThenClick(IDOK);
  EXPECT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(shown, (std::vector<std::string>{"Color", "1", "2", "3"}));
  EXPECT_EQ(driver::Beeps().size(), 2u);
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
  // Cancel keeps the colour; without CC_RGBINIT the dialog starts at black.
  cc.Flags = 0;
  // Green tells the two starts apart: rgbResult still holds 128 there, so "0" shows that it was
  // not used.
  driver::Then([&] { shown = {Text(GetDlgItem(GetForegroundWindow(), kColorGreenId))}; });
  driver::ThenClick(IDCANCEL);
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(shown, std::vector<std::string>{"0"});
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
}

}  // namespace
