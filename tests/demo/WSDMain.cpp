// The shutdown demo form: every action as the session records it, with and
// without Force, the warning that ticking Force gives, the shell's dialog.
#include "demo/WSDMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/keyboard.h"
#include "win/driver.h"
#include "win/driver_power.h"
#include "win/msgbox.h"
#include "win/shutdown.h"
#include "win/window.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
namespace driver = win::driver;

class ShutdownDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmShutdownMain);
    form = frmShutdownMain;
    form->Show();
    driver::ProcessMessages();
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmShutdownMain = nullptr;
  }
  void Click(vcl::TWinControl* c) {
    driver::ClickWindow(c->Handle());
    driver::ProcessMessages();
  }
  // Takes the WM_QUIT that an ended session posts; true when there was one.
  static bool QuitAsked() {
    win::MSG m{};
    bool quit = false;
    while (win::PeekMessageA(&m, 0, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) quit = true;
    return quit;
  }
  TfrmShutdownMain* form = nullptr;
};

TEST_F(ShutdownDemo, EachButtonActsAtOnceForcedWhenForceIsTicked) {
  EXPECT_EQ(form->Caption(), "Windows Shutdown Demo");
  EXPECT_EQ(form->ClientWidth(), 249);
  EXPECT_EQ(form->ClientHeight(), 124);
  using T = TfrmShutdownMain;
  const struct {
    vcl::TButton* T::*button;
    bool power;       // a power record; else an exit record
    win::UINT flags;  // the exit's flags without EWX_FORCE; for power: suspend (1) or hibernate (0)
  } cases[] = {{&T::btnLogOff, false, win::EWX_LOGOFF},     {&T::btnShutdown, false, win::EWX_SHUTDOWN},
               {&T::btnReboot, false, win::EWX_REBOOT},     {&T::btnPowerOff, false, win::EWX_POWEROFF},
               {&T::btnSleep, true, 1},                     {&T::btnHibernate, true, 0}};
  for (bool force : {false, true}) {
    if (force) {
      std::string warned;
      driver::Then([&] {
        const kbtest::BoxContents box = kbtest::ReadBox(win::GetForegroundWindow());
        warned = box.caption + "|" + box.text;
        EXPECT_TRUE(box.icon);
        EXPECT_EQ(box.buttons, std::vector<int>{win::IDOK});
        // Force is set only once the box is closed.
        EXPECT_FALSE(form->cmpWindowsShutdown->Force());
      });
      driver::ThenClick(win::IDOK);
      Click(form->chbForce);
      EXPECT_EQ(driver::ScriptLeft(), 0u);
      EXPECT_EQ(warned, "Warning|Using the FORCE option can cause programs to lose data.");
      EXPECT_TRUE(form->cmpWindowsShutdown->Force());
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(force ? "forced" : "not forced");
      const size_t exits = driver::ExitRecords().size(), powers = driver::PowerRecords().size();
      Click(form->*c.button);
      if (c.power) {
        ASSERT_EQ(driver::PowerRecords().size(), powers + 1);
        EXPECT_EQ(driver::PowerRecords().back().suspend, c.flags == 1);
        EXPECT_EQ(driver::PowerRecords().back().force, force);
        EXPECT_EQ(driver::ExitRecords().size(), exits);
        EXPECT_FALSE(QuitAsked());
        // The screen stays dark until the user's next input wakes the session.
        driver::PressKey(win::VK_SHIFT);
        driver::ProcessMessages();
      } else {
        ASSERT_EQ(driver::ExitRecords().size(), exits + 1);
        EXPECT_EQ(driver::ExitRecords().back().flags, c.flags | (force ? win::EWX_FORCE : 0u));
        EXPECT_TRUE(driver::ExitRecords().back().ended);
        EXPECT_EQ(driver::PowerRecords().size(), powers);
        // The ended session tells the program to quit.
        EXPECT_TRUE(QuitAsked());
      }
    }
  }
  // Unticking says nothing.
  Click(form->chbForce);
  EXPECT_FALSE(form->cmpWindowsShutdown->Force());
  EXPECT_EQ(driver::ScriptLeft(), 0u);
}

TEST_F(ShutdownDemo, AClickOnTheFormsFreeAreaDoesNothing) {
  // The form's free area is not bound to Hibernate: a stray click there
  // must not end the user's work.
  EXPECT_FALSE(form->OnClick());
  const vcl::TPoint free = form->ClientToScreen({240, 118});
  driver::Click(free.X, free.Y);
  driver::ProcessMessages();
  EXPECT_TRUE(driver::PowerRecords().empty());
  EXPECT_TRUE(driver::ExitRecords().empty());
}

TEST_F(ShutdownDemo, TurnOffDialogOpensTheShellsDialog) {
  // Without a shell there is nothing to ask.
  Click(form->btnTurnOffDialog);
  EXPECT_EQ(driver::ShutdownDialog(), 0u);
  driver::StartShell();
  Click(form->btnTurnOffDialog);
  const win::HWND dialog = driver::ShutdownDialog();
  ASSERT_NE(dialog, 0u);
  EXPECT_EQ(kbtest::WindowText(dialog), "Shut Down Windows");
  EXPECT_EQ(win::GetForegroundWindow(), dialog);
  // Force plays no part, and nothing happened yet.
  EXPECT_TRUE(driver::ExitRecords().empty());
  EXPECT_TRUE(driver::PowerRecords().empty());
  win::SendMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
  EXPECT_EQ(driver::ShutdownDialog(), 0u);
}

}  // namespace
