// The demonstration program from start-up to a hot key's press: the
// program block runs headless, and the script plays the user and another
// program while its loops wait.
#include "demo/KnackboxDemo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionTest.h"
#include "demo/CHMain.h"
#include "demo/FMMain.h"
#include "demo/DSMain.h"
#include "demo/FRMSMain.h"
#include "demo/FSMain.h"
#include "demo/FVMain.h"
#include "demo/HKMain.h"
#include "demo/WEMain.h"
#include "demo/WIMain.h"
#include "demo/WSDMain.h"
#include "demo/KnackboxMain.h"
#include "demo/SMMain.h"
#include "vcl/Application.h"
#include "vcl/Screen.h"
#include "vcl/ShortCut.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/msgbox.h"
#include "win/process.h"
#include "win/shellexec.h"
#include "win/window.h"
#include "win/winpos.h"
#include "win/winclass.h"

namespace {

using namespace kbdemo;
using win::HWND;
namespace driver = win::driver;

std::string TextOf(HWND hwnd) {
  char buf[512] = {};
  win::GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

std::string ClassOf(HWND hwnd) {
  char buf[256] = {};
  win::GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

// What a message box in the foreground says: "caption|text"; "" when the
// foreground window is no message box.
std::string ForegroundBox() {
  const HWND box = win::GetForegroundWindow();
  if (ClassOf(box) != "#32770") return "";
  std::string text;
  win::EnumChildWindows(
      box,
      [&](HWND child, win::LPARAM) {
        if (ClassOf(child) == "Static" && text.empty()) text = TextOf(child);
        return win::TRUE;
      },
      0);
  return TextOf(box) + "|" + text;
}

// The combinations the program's own windows hold, oldest first, as short cuts' texts.
std::vector<std::string> OwnHotKeys() {
  std::vector<std::string> keys;
  for (const auto& k : driver::HotKeys()) {
    if (k.pid != win::GetCurrentProcessId()) continue;
    vcl::TShiftState shift = kb::TCustomHotKeys::ModifierToShiftState(k.modifiers);
    keys.push_back(vcl::ShortCutToText(vcl::ShortCut(static_cast<vcl::Word>(k.vk), shift)));
  }
  return keys;
}

std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  vcl::TStrings* items = frmHotKeysMain->lsbHotKeys->Items();
  for (vcl::Integer i = 0; i < items->Count(); ++i) rows.push_back(items->Strings(i));
  return rows;
}

// True when a lies above b among the top-level windows.
bool Above(HWND a, HWND b) {
  for (HWND w = win::GetTopWindow(0); w; w = win::GetWindow(w, win::GW_HWNDNEXT)) {
    if (w == a) return true;
    if (w == b) return false;
  }
  return false;
}

// The user clicks a graphic control of the launcher at its middle.
void ClickControl(vcl::TControl* c) {
  const vcl::TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
  driver::Click(p.X, p.Y);
}

class DemoProgram : public kbtest::SessionTest {
 protected:
  void TearDown() override {
    driver::ClearScript();
    SessionTest::TearDown();
  }
};

TEST_F(DemoProgram, HotKeysFromStartUpToKeyPress) {
  const driver::Program other = driver::StartProgram("notepad.exe");
  driver::WindowAttributes attrs;
  attrs.tid = other.tid;
  attrs.className = "Notepad";
  attrs.text = "Untitled - Notepad";
  attrs.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
  attrs.rect = {0, 0, 400, 300};
  const HWND notepad = driver::CreateWindow(attrs);
  HWND hostWindow = 0;
  std::vector<std::string> done;  // the steps the script reached

  driver::Then([&] {
    done.push_back("start-up");
    ASSERT_NE(frmKnackboxDemo, nullptr);
    ASSERT_NE(frmHotKeysMain, nullptr);
    EXPECT_EQ(vcl::Application->MainForm(), frmKnackboxDemo);
    EXPECT_EQ(vcl::Application->Title(), "Quillon Knackbox Demo");
    EXPECT_TRUE(frmKnackboxDemo->Visible());
    EXPECT_EQ(frmKnackboxDemo->Caption(), "Knackbox Demo");
    EXPECT_EQ(frmKnackboxDemo->ClientHeight(), 309);
    EXPECT_EQ(frmKnackboxDemo->ClientWidth(), 198);
    EXPECT_FALSE(frmHotKeysMain->Visible());
    // The component's Loaded filled the list; nothing reached the session yet.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Ctrl+A", "Shift+F9"}));
    EXPECT_TRUE(frmHotKeysMain->btnUnregister->Enabled());
    EXPECT_EQ(frmHotKeysMain->cmpHotKeys->Host()->Parent(), frmKnackboxDemo);
    EXPECT_TRUE(OwnHotKeys().empty());
    ClickControl(frmKnackboxDemo->sbtHotKeys);
  });
  driver::Then([&] {
    done.push_back("shown");
    EXPECT_TRUE(frmHotKeysMain->Visible());
    EXPECT_EQ(frmHotKeysMain->lsbHotKeys->ItemIndex(), 0);
    EXPECT_EQ(OwnHotKeys(), (std::vector<std::string>{"Ctrl+A", "Shift+F9"}));
    hostWindow = frmHotKeysMain->cmpHotKeys->Host()->Handle();
    // The user works in another program and presses Shift+F9 there.
    win::SetForegroundWindow(notepad);
    EXPECT_TRUE(Above(notepad, frmHotKeysMain->Handle()));
    driver::PressKey(win::VK_F9, win::MOD_SHIFT);
  });
  driver::Then([&] {
    done.push_back("pressed");
    EXPECT_EQ(ForegroundBox(), "Hot Key|The \"Shift+F9\" hot key is pressed.");
    EXPECT_TRUE(Above(frmHotKeysMain->Handle(), notepad));
  });
  driver::ThenClick(win::IDOK);
  driver::Then([&] {
    done.push_back("register");
    driver::ClickWindow(frmHotKeysMain->btnRegister->Handle());
  });
  driver::Then([&] {
    // The dialog is open with the edit focused; the listed keys are off the session.
    EXPECT_EQ(TextOf(win::GetForegroundWindow()), "New Hot Key");
    EXPECT_TRUE(OwnHotKeys().empty());
    driver::PressKey('Q', win::MOD_CONTROL);
  });
  driver::ThenPress(win::VK_RETURN);
  driver::Then([&] {
    done.push_back("registered");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Ctrl+A", "Shift+F9", "Ctrl+Q"}));
    EXPECT_EQ(frmHotKeysMain->lsbHotKeys->ItemIndex(), 2);
    EXPECT_EQ(OwnHotKeys(), (std::vector<std::string>{"Ctrl+A", "Shift+F9", "Ctrl+Q"}));
    driver::ClickWindow(frmHotKeysMain->btnRegister->Handle());
  });
  driver::Then([&] { driver::PressKey('K', win::MOD_CONTROL | win::MOD_ALT); });
  driver::Then([&] {
    // Another program takes the combination before the user presses OK.
    EXPECT_TRUE(driver::HoldHotKey(other.tid, win::MOD_CONTROL | win::MOD_ALT, 'K'));
    driver::PressKey(win::VK_RETURN);
  });
  driver::Then([&] {
    done.push_back("refused");
    EXPECT_EQ(ForegroundBox(), "Hot Keys Error|The \"Ctrl+Alt+K\" key cannot be registered.");
  });
  driver::ThenClick(win::IDOK);
  driver::Then([&] {
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Ctrl+A", "Shift+F9", "Ctrl+Q"}));
    EXPECT_EQ(frmHotKeysMain->lsbHotKeys->ItemIndex(), 2);
    EXPECT_EQ(OwnHotKeys(), (std::vector<std::string>{"Ctrl+A", "Shift+F9", "Ctrl+Q"}));
    driver::ClickWindow(frmHotKeysMain->btnPauseResume->Handle());
  });
  driver::Then([&] {
    done.push_back("paused");
    EXPECT_EQ(frmHotKeysMain->btnPauseResume->Caption(), "Resume");
    EXPECT_TRUE(OwnHotKeys().empty());
    EXPECT_EQ(Rows().size(), 3u);
    driver::ClickWindow(frmHotKeysMain->btnPauseResume->Handle());
  });
  driver::Then([&] {
    done.push_back("resumed");
    EXPECT_EQ(frmHotKeysMain->btnPauseResume->Caption(), "Pause");
    EXPECT_EQ(OwnHotKeys(), (std::vector<std::string>{"Ctrl+A", "Shift+F9", "Ctrl+Q"}));
    // Closing the launcher ends the program, demo form open or not.
    win::PostMessageA(frmKnackboxDemo->Handle(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  });

  KnackboxDemo();

  EXPECT_EQ(done, (std::vector<std::string>{"start-up", "shown", "pressed", "register", "registered", "refused",
                                            "paused", "resumed"}));
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_TRUE(OwnHotKeys().empty());
  EXPECT_FALSE(win::IsWindow(hostWindow));
  EXPECT_EQ(vcl::Application, nullptr);
  // The other program keeps what it holds.
  ASSERT_EQ(driver::HotKeys().size(), 1u);
  EXPECT_EQ(driver::HotKeys()[0].tid, other.tid);
}

TEST_F(DemoProgram, TheFormsAreMadeInOrderHiddenAndEachButtonShowsItsOwn) {
  std::vector<std::string> done;
  driver::Then([&] {
    done.push_back("start-up");
    // The launcher first, then the demo forms in the order of its buttons.
    const std::vector<vcl::TCustomForm*> order = {frmKnackboxDemo, frmHotKeysMain,  frmSysMouseMain, frmFSearchMain,
                                                  frmFileVerMain,  frmWinInfoMain,  frmFoldMonMain,  frmClipHistMain,
                                                  frmFormSaveMain, frmDeskSetsMain, frmShutdownMain, frmWinEventMain};
    const int forms = static_cast<int>(order.size());
    // The desktop settings component's hidden host form is a form of the program too.
    std::vector<vcl::TCustomForm*> made;
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
      if (vcl::Screen->Forms(i)->Owner() == vcl::Application) made.push_back(vcl::Screen->Forms(i));
    EXPECT_EQ(made, order);
    for (int i = 1; i < forms; ++i) EXPECT_FALSE(order[static_cast<size_t>(i)]->Visible()) << i;
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
      EXPECT_EQ(vcl::Screen->Forms(i)->Visible(), vcl::Screen->Forms(i) == frmKnackboxDemo) << vcl::Screen->Forms(i)->Name();
    // The WinEvent demo's hook is live although its form never showed.
    EXPECT_TRUE(frmWinEventMain->cmpWinEvent->Active());
    EXPECT_EQ(driver::WinEventHooks().size(), 1u);
    ClickControl(frmKnackboxDemo->sbtFSearch);
  });
  driver::Then([&] {
    EXPECT_TRUE(frmFSearchMain->Visible());
    EXPECT_EQ(win::GetForegroundWindow(), frmFSearchMain->Handle());
    // The launcher is covered now; the next button is clicked where the user would see it.
    win::SetForegroundWindow(frmKnackboxDemo->Handle());
    ClickControl(frmKnackboxDemo->sbtWinInfo);
  });
  driver::Then([&] {
    EXPECT_TRUE(frmWinInfoMain->Visible());
    EXPECT_EQ(win::GetForegroundWindow(), frmWinInfoMain->Handle());
    EXPECT_NE(frmWinInfoMain->lsvWindows->Items()->Count(), 0);  // its show found the windows
    win::SetForegroundWindow(frmKnackboxDemo->Handle());
    ClickControl(frmKnackboxDemo->sbtWinEvent);
  });
  driver::Then([&] {
    EXPECT_TRUE(frmWinEventMain->Visible());
    EXPECT_EQ(win::GetForegroundWindow(), frmWinEventMain->Handle());
    // A second click on a shown form's button brings the same form to the front.
    win::SetForegroundWindow(frmKnackboxDemo->Handle());
    ClickControl(frmKnackboxDemo->sbtFSearch);
  });
  driver::Then([&] {
    done.push_back("again");
    EXPECT_EQ(win::GetForegroundWindow(), frmFSearchMain->Handle());
    EXPECT_TRUE(Above(frmFSearchMain->Handle(), frmWinEventMain->Handle()));
    // Closing a demo form only hides it.
    win::PostMessageA(frmWinEventMain->Handle(), win::WM_CLOSE, 0, 0);
  });
  driver::Then([&] {
    done.push_back("closed");
    EXPECT_FALSE(frmWinEventMain->Visible());
    EXPECT_TRUE(frmWinEventMain->cmpWinEvent->Active());
    win::PostMessageA(frmKnackboxDemo->Handle(), win::WM_CLOSE, 0, 0);
  });
  KnackboxDemo();
  EXPECT_EQ(done, (std::vector<std::string>{"start-up", "again", "closed"}));
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_TRUE(driver::WinEventHooks().empty());
  EXPECT_EQ(frmWinEventMain, nullptr);
  EXPECT_EQ(frmFSearchMain, nullptr);
}

TEST_F(DemoProgram, TheLastButtonOpensTheHomePage) {
  HWND launcher = 0;
  driver::Then([&] {
    launcher = frmKnackboxDemo->Handle();
    ClickControl(frmKnackboxDemo->sbtKnackbox);
    win::PostMessageA(launcher, win::WM_CLOSE, 0, 0);
  });
  KnackboxDemo();
  const auto calls = driver::ShellExecutes();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, launcher);
  EXPECT_EQ(calls[0].verb, "open");
  EXPECT_EQ(calls[0].file, KnackboxHomePage);
  EXPECT_EQ(calls[0].parameters, "");
  EXPECT_EQ(calls[0].directory, "");
  EXPECT_EQ(calls[0].showCmd, win::SW_SHOWDEFAULT);
  EXPECT_FALSE(calls[0].toHost);  // a test's session never reaches the host
}

TEST_F(DemoProgram, TheFileVersionFormSaverDesktopAndShutdownButtonsShowTheirForms) {
  std::vector<std::string> done;
  struct Step {
    vcl::TSpeedButton* TfrmKnackboxDemo::*button;
    vcl::TCustomForm* (*form)();  // the form, once made
  };
  const Step steps[] = {{&TfrmKnackboxDemo::sbtFileVer, []() -> vcl::TCustomForm* { return frmFileVerMain; }},
                        {&TfrmKnackboxDemo::sbtFormSave, []() -> vcl::TCustomForm* { return frmFormSaveMain; }},
                        {&TfrmKnackboxDemo::sbtDeskSets, []() -> vcl::TCustomForm* { return frmDeskSetsMain; }},
                        {&TfrmKnackboxDemo::sbtShutdown, []() -> vcl::TCustomForm* { return frmShutdownMain; }}};
  for (const Step& step : steps) {
    driver::Then([&done, step] {
      win::SetForegroundWindow(frmKnackboxDemo->Handle());
      EXPECT_FALSE(step.form()->Visible());
      ClickControl(frmKnackboxDemo->*step.button);
    });
    driver::Then([&done, step] {
      done.push_back(step.form()->Caption());
      EXPECT_TRUE(step.form()->Visible());
      EXPECT_EQ(win::GetForegroundWindow(), step.form()->Handle());
      win::PostMessageA(step.form()->Handle(), win::WM_CLOSE, 0, 0);
    });
  }
  driver::Then([] { win::PostMessageA(frmKnackboxDemo->Handle(), win::WM_CLOSE, 0, 0); });
  KnackboxDemo();
  EXPECT_EQ(done, (std::vector<std::string>{"Quillon File Version Demo", "Quillon Form Saver Demo",
                                            "Quillon Desktop Settings Demo", "Windows Shutdown Demo"}));
  EXPECT_EQ(driver::ScriptLeft(), 0u);
}

}  // namespace

namespace {

TEST_F(DemoProgram, TheSystemMouseFolderMonitorAndClipboardHistoryButtonsShowTheirForms) {
  struct Step {
    vcl::TSpeedButton* TfrmKnackboxDemo::*button;
    vcl::TCustomForm** form;
  };
  const Step steps[] = {{&TfrmKnackboxDemo::sbtSysMouse, reinterpret_cast<vcl::TCustomForm**>(&frmSysMouseMain)},
                        {&TfrmKnackboxDemo::sbtFoldMon, reinterpret_cast<vcl::TCustomForm**>(&frmFoldMonMain)},
                        {&TfrmKnackboxDemo::sbtClipHist, reinterpret_cast<vcl::TCustomForm**>(&frmClipHistMain)}};
  std::vector<std::string> shown;
  for (const Step& s : steps) {
    driver::Then([&shown, s] {
      EXPECT_FALSE((*s.form)->Visible());
      win::SetForegroundWindow(frmKnackboxDemo->Handle());
      ClickControl(frmKnackboxDemo->*s.button);
    });
    driver::Then([&shown, s] {
      EXPECT_TRUE((*s.form)->Visible());
      EXPECT_EQ(win::GetForegroundWindow(), (*s.form)->Handle());
      shown.push_back((*s.form)->Caption());
    });
  }
  // A second click on the first one's button brings that form to the front again.
  driver::Then([&] {
    win::SetForegroundWindow(frmKnackboxDemo->Handle());
    ClickControl(frmKnackboxDemo->sbtSysMouse);
  });
  driver::Then([&] {
    EXPECT_EQ(win::GetForegroundWindow(), frmSysMouseMain->Handle());
    EXPECT_TRUE(Above(frmSysMouseMain->Handle(), frmClipHistMain->Handle()));
    win::PostMessageA(frmKnackboxDemo->Handle(), win::WM_CLOSE, 0, 0);
  });
  KnackboxDemo();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(shown, (std::vector<std::string>{"Quillon System Mouse Demo", "Quillon Folder Monitor Demo",
                                             "Quillon Clip History Demo"}));
}

}  // namespace
