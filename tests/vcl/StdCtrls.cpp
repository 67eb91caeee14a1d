// The standard controls as the user drives them: the hot-key edit's rules,
// the list box's selection and integral height, and the button's keys.
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

#include "AppTest.h"
#include "vcl/ComCtrls.h"
#include "vcl/Form.h"
#include "win/driver.h"
#include "win/hotkey.h"
#include "win/keyboard.h"

namespace {

using namespace vcl;
namespace driver = win::driver;

class StdCtrls : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form = New<TForm>(Application, CreateNew);
    form->SetBounds(100, 100, 300, 300);
  }
  template <class T>
  T* Place(Integer left, Integer top, Integer width, Integer height) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
  }
  TForm* form = nullptr;
};

TEST_F(StdCtrls, TheHotKeyEditPutsItsModifiersInPlaceOfAnInvalidCombination) {
  auto* htk = Place<THotKey>(8, 8, 150, 19);
  struct Case {
    const char* what;
    THKInvalidKeys invalid;
    THKModifiers modifiers;
    win::UINT vk, mods;
    const char* result;
  };
  const Case cases[] = {
      {"a letter alone takes Alt", {hcNone}, {hkAlt}, 'A', 0, "Alt+A"},
      {"Shift alone is accepted", {hcNone}, {hkAlt}, 'A', win::MOD_SHIFT, "Shift+A"},
      {"the default set refuses Shift alone", {hcNone, hcShift}, {hkAlt}, 'A', win::MOD_SHIFT, "Alt+A"},
      {"a valid combination stays", {hcNone}, {hkAlt}, win::VK_F9, win::MOD_CONTROL | win::MOD_ALT, "Ctrl+Alt+F9"},
      {"other modifiers in place", {hcNone, hcCtrl}, {hkShift, hkCtrl}, 'B', win::MOD_CONTROL, "Shift+Ctrl+B"},
      {"nothing invalid", {}, {hkAlt}, 'C', 0, "C"},
  };
  form->Show();
  for (const Case& c : cases) {
    htk->SetInvalidKeys(c.invalid);
    htk->SetModifiers(c.modifiers);
    htk->SetFocus();
    driver::PressKey(c.vk, c.mods);
    driver::ProcessMessages();
    EXPECT_EQ(ShortCutToText(htk->HotKey()), c.result) << c.what;
    EXPECT_EQ(htk->Text(), c.result) << c.what;
  }
  // The modifier keys alone change nothing; Backspace alone clears.
  driver::KeyDown(win::VK_CONTROL);
  driver::KeyUp(win::VK_CONTROL);
  driver::ProcessMessages();
  EXPECT_EQ(ShortCutToText(htk->HotKey()), "C");
  driver::PressKey(win::VK_BACK);
  driver::ProcessMessages();
  EXPECT_EQ(htk->HotKey(), 0);
  EXPECT_EQ(htk->Text(), "None");
}

TEST_F(StdCtrls, TheListBoxSelectsByClickAndKeysAndDropsTheSelectionWhenTheRowsChange) {
  auto* lsb = Place<TListBox>(8, 8, 120, 100);
  for (const char* row : {"one", "two", "three"}) lsb->Items()->Add(row);
  form->Show();
  driver::ProcessMessages();
  // Rows are 13 pixels high below a 2-pixel frame: y 20 is the second row.
  const TPoint p = lsb->ClientToScreen({10, 20});
  driver::Click(p.X, p.Y);
  driver::ProcessMessages();
  EXPECT_EQ(lsb->ItemIndex(), 1);
  driver::PressKey(win::VK_DOWN);
  driver::PressKey(win::VK_DOWN);
  driver::ProcessMessages();
  EXPECT_EQ(lsb->ItemIndex(), 2);  // stops at the last row
  const TPoint below = lsb->ClientToScreen({10, 80});
  driver::Click(below.X, below.Y);  // below the rows: the selection stays
  driver::ProcessMessages();
  EXPECT_EQ(lsb->ItemIndex(), 2);
  lsb->SetItemIndex(7);
  EXPECT_EQ(lsb->ItemIndex(), -1);
  lsb->SetItemIndex(0);
  lsb->Items()->Delete(2);
  EXPECT_EQ(lsb->ItemIndex(), -1);

  lsb->SetIntegralHeight(true);
  lsb->SetHeight(163);
  EXPECT_EQ(lsb->Height(), 160);  // 12 whole rows and the frame
}

TEST_F(StdCtrls, EnterAndEscapeClickTheDefaultAndCancelButtonsOfAModalForm) {
  Place<THotKey>(8, 8, 100, 19);  // first in tab order: it has the focus
  auto* ok = Place<TButton>(8, 40, 75, 25);
  auto* cancel = Place<TButton>(90, 40, 75, 25);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  int clicks = 0;
  ok->SetOnClick([&](TObject*) { ++clicks; });
  driver::ThenPress(win::VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  driver::ThenPress(win::VK_ESCAPE);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(clicks, 1);
  // Space clicks the focused button.
  driver::Then([&] { ok->SetFocus(); });
  driver::ThenPress(win::VK_SPACE);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
