// The hot keys demo form and its dialog, driven through their buttons with
// the launcher as the main form.
#include "demo/HKMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/process.h"
#include "win/window.h"
#include "win/winclass.h"

// Runs the hot keys form inside the test process and compares the list's rows, its selected index
// and the hot keys the session holds for this process. A modal dialog or message box keeps the
// button's Click from returning, so the tests queue the user's answers with the driver first and
// click afterwards; the queue then plays while the box waits. ScriptLeft tells how many queued
// steps have not run.
void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
using win::HWND;
namespace driver = win::driver;
using Rows = std::vector<std::string>;

std::string TextOf(HWND hwnd) {
  char buf[512] = {};
  win::GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

// "caption|text" of the message box in the foreground.
std::string ForegroundBox() {
  const HWND box = win::GetForegroundWindow();
  std::string text;
  win::EnumChildWindows(
      box,
      [&](HWND child, win::LPARAM) {
        char cls[64] = {};
        win::GetClassNameA(child, cls, sizeof cls);
        // An icon is a Static without text, so text stays empty there and the next Static is
        // tried; the first one with text wins.
        if (std::string(cls) == "Static" && text.empty()) text = TextOf(child);
        return win::TRUE;
      },
      0);
  return TextOf(box) + "|" + text;
}

size_t OwnHotKeys() {
  size_t n = 0;
  for (const auto& k : driver::HotKeys()) n += k.pid == win::GetCurrentProcessId();
  return n;
}

// Both forms are shown before a test body starts, so it finds two rows, row 0 selected and both
// keys registered.
class HotKeysDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    // The first form created becomes the main form, so the launcher has to come before the hot
    // keys form.
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmHotKeysMain);
    frmKnackboxDemo->Show();
    frmHotKeysMain->Show();
    form = frmHotKeysMain;
  }
  void TearDown() override {
    AppTest::TearDown();
    // The application's end takes the forms with it, so the globals are cleared to keep them from
    // pointing at freed forms.
    frmKnackboxDemo = nullptr;
    frmHotKeysMain = nullptr;
  }
  Rows ListRows() const {
    Rows rows;
    for (vcl::Integer i = 0; i < form->lsbHotKeys->Items()->Count(); ++i)
      rows.push_back(form->lsbHotKeys->Items()->Strings(i));
    return rows;
  }
  // Clicks a button of the form and answers the box it opens with OK; the
  // box's "caption|text", "" when none opened.
  std::string ClickAnsweringBox(vcl::TButton* button) {
    std::string box;
    // Queued before the click, as Click returns only once the box is closed. Reading must come
    // before the OK that closes it.
    driver::Then([&] { box = ForegroundBox(); });
    driver::ThenClick(win::IDOK);
    button->Click();
    if (driver::ScriptLeft() == 2) box.clear();  // no box ran the script
    // Steps that no box has used would otherwise run in the next dialog.
    driver::ClearScript();
    return box;
  }
  // Opens the dialog through Register, types the keys and presses Enter.
  void RegisterTyping(const std::vector<std::pair<win::UINT, win::UINT>>& keys) {
    for (const auto& [vk, mods] : keys) driver::ThenPress(vk, mods);
    driver::ThenPress(win::VK_RETURN);
    form->btnRegister->Click();
  }
  TfrmHotKeysMain* form = nullptr;
};

TEST_F(HotKeysDemo, TheFirstShowSelectsTheFirstRowAndRegistersBothKeys) {
  EXPECT_EQ(ListRows(), (Rows{"Ctrl+A", "Shift+F9"}));
  EXPECT_EQ(form->lsbHotKeys->ItemIndex(), 0);
  EXPECT_EQ(OwnHotKeys(), 2u);
  EXPECT_TRUE(form->btnUnregister->Enabled());
}

TEST_F(HotKeysDemo, UnregisterSelectsTheRowThatTakesThePlace) {
  // With row 1 of two gone, index 1 no longer exists and the selection moves to 0. Removing that
  // row too leaves index -1 and a disabled button.
  form->lsbHotKeys->SetItemIndex(1);
  EXPECT_EQ(ClickAnsweringBox(form->btnUnregister), "");
  EXPECT_EQ(ListRows(), (Rows{"Ctrl+A"}));
  EXPECT_EQ(form->lsbHotKeys->ItemIndex(), 0);  // the new last row
  EXPECT_TRUE(form->btnUnregister->Enabled());
  EXPECT_EQ(ClickAnsweringBox(form->btnUnregister), "");
  EXPECT_EQ(ListRows(), Rows{});
  EXPECT_EQ(form->lsbHotKeys->ItemIndex(), -1);
  EXPECT_FALSE(form->btnUnregister->Enabled());
  EXPECT_EQ(OwnHotKeys(), 0u);
}

TEST_F(HotKeysDemo, UnregisterWhilePausedRemovesTheKeyAndSaysTheSessionHeldNone) {
  form->btnPauseResume->Click();
  EXPECT_EQ(form->btnPauseResume->Caption(), "Resume");
  // A paused component holds no key in the session, so giving it up fails and a box opens, yet the
  // row goes. No row is selected after this failure, hence index -1 with one row left.
  EXPECT_EQ(ClickAnsweringBox(form->btnUnregister), "Hot Keys Error|The hot key cannot be unregistered.");
  EXPECT_EQ(ListRows(), (Rows{"Shift+F9"}));
  EXPECT_EQ(form->lsbHotKeys->ItemIndex(), -1);
  EXPECT_FALSE(form->btnUnregister->Enabled());
}

TEST_F(HotKeysDemo, TheDialogAddsTheTypedKeyLastAndSelectsIt) {
  // A letter alone takes Alt: a key without modifier is invalid in the edit.
  RegisterTyping({{'M', 0}});
  EXPECT_EQ(ListRows(), (Rows{"Ctrl+A", "Shift+F9", "Alt+M"}));
  EXPECT_EQ(form->lsbHotKeys->ItemIndex(), 2);
  EXPECT_EQ(OwnHotKeys(), 3u);
  // Shift alone is accepted as it is.
  RegisterTyping({{'N', win::MOD_SHIFT}});
  EXPECT_EQ(ListRows().back(), "Shift+N");
  EXPECT_EQ(driver::ScriptLeft(), 0u);
}

TEST_F(HotKeysDemo, AListedKeyIsRefusedAndTheListStaysAsItWas) {
  // Row 1 rather than the default 0, so that an unchanged selection can be told from a reset one.
  form->lsbHotKeys->SetItemIndex(1);
  std::string box;
  // The listed keys are off the session while the dialog is open, so the edit hears Ctrl+A.
  driver::ThenPress('A', win::MOD_CONTROL);
  driver::ThenPress(win::VK_RETURN);
  driver::Then([&] { box = ForegroundBox(); });
  driver::ThenClick(win::IDOK);
  form->btnRegister->Click();
  EXPECT_EQ(box, "Hot Keys Error|The \"Ctrl+A\" key cannot be registered.");
  EXPECT_EQ(ListRows(), (Rows{"Ctrl+A", "Shift+F9"}));
  EXPECT_EQ(form->lsbHotKeys->ItemIndex(), 1);
  EXPECT_EQ(OwnHotKeys(), 2u);
}

TEST_F(HotKeysDemo, CancellingTheDialogRegistersNothingAndResumes) {
  const driver::Action closers[] = {
      [] { driver::PressKey(win::VK_ESCAPE); },
      [] { win::SendMessageA(win::GetForegroundWindow(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0); },
  };
  for (const driver::Action& close : closers) {
    driver::ThenPress('Q', win::MOD_CONTROL);
    driver::Then(close);
    form->btnRegister->Click();
    EXPECT_EQ(ListRows(), (Rows{"Ctrl+A", "Shift+F9"}));
    EXPECT_EQ(OwnHotKeys(), 2u);
    EXPECT_TRUE(form->cmpHotKeys->Active());
    EXPECT_EQ(driver::ScriptLeft(), 0u);
  }
}

TEST_F(HotKeysDemo, APausedComponentStaysPausedThroughTheDialogAndAnotherShow) {
  form->btnPauseResume->Click();
  // The key joins the list while paused, but reaches the session only on the resume below: 2
  // listed keys plus Ctrl+Q make the final 3.
  RegisterTyping({{'Q', win::MOD_CONTROL}});
  EXPECT_EQ(ListRows().back(), "Ctrl+Q");
  EXPECT_FALSE(form->cmpHotKeys->Active());
  // Close only hides the form, as the same pointer is used once the launcher's button has shown it
  // again.
  form->Close();
  frmKnackboxDemo->sbtHotKeys->Click();
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->cmpHotKeys->Active());
  EXPECT_EQ(OwnHotKeys(), 0u);
  EXPECT_EQ(form->btnPauseResume->Caption(), "Resume");
  form->btnPauseResume->Click();
  EXPECT_EQ(form->btnPauseResume->Caption(), "Pause");
  EXPECT_EQ(OwnHotKeys(), 3u);
}

// A hot key pressed while its "Hot Key" box is open opens a second box on
// top; closing that one gives the first box back, active and above the
// disabled form, and closing the first gives the form back.
TEST_F(HotKeysDemo, ClosingTheSecondOfTwoStackedBoxesGivesTheFirstBack) {
  driver::HotKeyRecord key{};
  for (const auto& k : driver::HotKeys())
    if (k.pid == win::GetCurrentProcessId()) key = k;
  ASSERT_NE(key.vk, 0u);
  const HWND main = form->Handle();
  auto above = [](HWND upper, HWND lower) {
    for (HWND h = win::GetTopWindow(0); h; h = win::GetWindow(h, win::GW_HWNDNEXT)) {
      if (h == upper) return true;
      if (h == lower) return false;
    }
    return false;
  };
  HWND first = 0, second = 0;
  bool firstBack = false, firstAbove = false, formDisabled = false;
  driver::Then([&] {
    first = win::GetForegroundWindow();
    driver::PressKey(static_cast<win::UINT>(key.vk), key.modifiers);
  });
  driver::Then([&] { second = win::GetForegroundWindow(); });
  driver::ThenClick(win::IDOK);
  driver::Then([&] {
    firstBack = win::GetForegroundWindow() == first && win::IsWindowEnabled(first);
    firstAbove = above(first, main);
    formDisabled = !win::IsWindowEnabled(main);
  });
  driver::ThenClick(win::IDOK);
  driver::PressKey(static_cast<win::UINT>(key.vk), key.modifiers);
  driver::ProcessMessages();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  EXPECT_TRUE(firstBack) << "the first box is active again";
  EXPECT_TRUE(firstAbove) << "above the form it keeps disabled";
  EXPECT_TRUE(formDisabled);
  EXPECT_EQ(win::GetForegroundWindow(), main) << "both closed: the form is back";
  EXPECT_TRUE(win::IsWindowEnabled(main));
}

}  // namespace
