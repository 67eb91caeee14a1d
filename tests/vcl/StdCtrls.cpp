// The standard controls as the user drives them: the hot-key edit's rules,
// the list box's selection and integral height, and the button's keys.
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <cstdint>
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

using StdCtrls = kbtest::FormTest;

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

TEST_F(StdCtrls, AnEditTakesTypedCharactersAfterItsKeyPressHandler) {
  auto* edt = Place<TEdit>(8, 8, 120, 21);
  std::string pressed;
  int changes = 0;
  edt->SetOnKeyPress([&](TObject*, char& key) {
    pressed += key;
    if (key == 'x') key = 0;  // swallowed
    if (key == 'u') key = 'U';  // changed
  });
  edt->SetOnChange([&](TObject*) { ++changes; });
  form->Show();
  edt->SetFocus();
  driver::TypeText("axu b");
  driver::PressKey(win::VK_BACK);
  driver::ProcessMessages();
  EXPECT_EQ(pressed, "axu b\b");
  EXPECT_EQ(edt->Text(), "aU ");
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(kbtest::WindowText(edt->Handle()), "aU ");
  // Read-only: the handler still hears the keys, the text stays.
  edt->SetReadOnly(true);
  driver::TypeText("z");
  driver::ProcessMessages();
  EXPECT_EQ(pressed.back(), 'z');
  EXPECT_EQ(edt->Text(), "aU ");
}

TEST_F(StdCtrls, AMemosLinesAreItsTextLineByLine) {
  auto* mem = Place<TMemo>(8, 8, 200, 60);
  EXPECT_EQ(mem->Lines()->Count(), 0);
  mem->Lines()->Add("one");
  mem->Lines()->Add("");
  mem->Lines()->Add("three");
  EXPECT_EQ(mem->Text(), "one\r\n\r\nthree");
  EXPECT_EQ(mem->Lines()->Count(), 3);
  mem->SetText("a\rb\nc\r\nd");
  EXPECT_EQ(mem->Lines()->Count(), 4);
  EXPECT_EQ(mem->Lines()->Strings(2), "c");
  mem->Lines()->Delete(0);
  EXPECT_EQ(mem->Text(), "b\r\nc\r\nd");
  mem->Lines()->SetText("x\r\ny\r\n");
  EXPECT_EQ(mem->Text(), "x\r\ny");
  EXPECT_THROW(mem->Lines()->Strings(2), EListError);
  // Enter types a line break; a long line wraps into rows that fit.
  form->Show();
  mem->SetFocus();
  driver::TypeText("\nz");
  driver::ProcessMessages();
  EXPECT_EQ(mem->Text(), "x\r\ny\r\nz");
  mem->SetText(std::string(40, 'w') + " " + std::string(40, 'w'));
  EXPECT_EQ(mem->Rows().size(), 2u);
  mem->SetWordWrap(false);
  EXPECT_EQ(mem->Rows().size(), 1u);
}

TEST_F(StdCtrls, CheckBoxesToggleAndRadioButtonsChooseOneEachChangeTold) {
  auto* chb = Place<TCheckBox>(8, 8, 100, 17);
  std::vector<std::string> told;
  chb->SetOnClick([&](TObject*) { told.push_back(chb->Checked() ? "ticked" : "cleared"); });
  form->Show();
  driver::ProcessMessages();
  EXPECT_EQ(kbtest::WindowText(chb->Handle()), "");
  driver::ClickWindow(chb->Handle());
  driver::ProcessMessages();
  chb->SetFocus();
  driver::PressKey(win::VK_SPACE);
  driver::ProcessMessages();
  chb->SetChecked(true);
  chb->SetChecked(true);  // no change, no word
  EXPECT_EQ(told, (std::vector<std::string>{"ticked", "cleared", "ticked"}));
  chb->SetAllowGrayed(true);
  chb->Click();
  EXPECT_EQ(chb->State(), cbGrayed);
  EXPECT_FALSE(chb->Checked());

  auto* group = Place<TGroupBox>(8, 40, 200, 100);
  TRadioButton* rbt[3];
  told.clear();
  for (int i = 0; i < 3; ++i) {
    rbt[i] = new TRadioButton(form);
    rbt[i]->SetParent(group);
    rbt[i]->SetBounds(8, 16 + 20 * i, 100, 17);
    rbt[i]->SetOnClick([&told, i](TObject*) { told.push_back("radio " + std::to_string(i)); });
  }
  auto* outside = Place<TRadioButton>(220, 40, 100, 17);
  outside->SetChecked(true);
  driver::ProcessMessages();
  driver::ClickWindow(rbt[1]->Handle());
  driver::ProcessMessages();
  rbt[2]->SetChecked(true);
  driver::ClickWindow(rbt[2]->Handle());  // already checked: nothing
  driver::ProcessMessages();
  EXPECT_EQ(told, (std::vector<std::string>{"radio 1", "radio 2"}));
  EXPECT_FALSE(rbt[0]->Checked());
  EXPECT_FALSE(rbt[1]->Checked());
  EXPECT_TRUE(rbt[2]->Checked());
  EXPECT_TRUE(outside->Checked());  // another parent, another group
}

}  // namespace

namespace {

TEST_F(StdCtrls, AComboBoxFiresOnlyForTheUsersChoiceAndKeepsAnObjectPerRow) {
  form->Show();
  auto* combo = Place<TComboBox>(10, 10, 120, 21);
  combo->SetStyle(csDropDownList);
  combo->SetDropDownCount(3);
  std::string fired;
  combo->SetOnChange([&fired](TObject*) { fired += "change "; });
  combo->SetOnClick([&fired](TObject*) { fired += "click "; });
  for (int i = 0; i < 5; ++i)
    combo->Items()->AddObject("row" + std::to_string(i), reinterpret_cast<TObject*>(static_cast<std::intptr_t>(-i - 2)));
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Items()->IndexOfObject(reinterpret_cast<TObject*>(std::intptr_t{-4})), 2);
  // Set in code: nothing fires.
  combo->SetItemIndex(1);
  combo->SetItemIndex(7);
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(1);
  EXPECT_EQ(fired, "");

  // The user drops the list and clicks its third row.
  driver::ClickWindow(combo->Handle());
  driver::ProcessMessages();
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(combo->Height(), 21 + 3 * 13 + 2);
  const TPoint row = combo->ClientToScreen({20, 21 + 1 + 2 * 13 + 6});
  driver::Click(row.X, row.Y);
  driver::ProcessMessages();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Height(), 21);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(fired, "change click ");
  // The closed box's arrow keys choose too, up to the last row, which the dropped list then shows.
  fired.clear();
  combo->SetFocus();
  for (int i = 0; i < 4; ++i) driver::PressKey(win::VK_DOWN);
  driver::ProcessMessages();
  EXPECT_EQ(combo->ItemIndex(), 4);
  EXPECT_EQ(fired, "change click change click ");
  EXPECT_EQ(combo->TopIndex(), 2);
  // Escape closes a dropped list without a choice; leaving the box closes it too.
  driver::PressKey(win::VK_F4);
  driver::ProcessMessages();
  EXPECT_TRUE(combo->DroppedDown());
  driver::PressKey(win::VK_ESCAPE);
  driver::ProcessMessages();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 4);
  // Any change of the rows drops the choice.
  combo->Items()->Delete(0);
  EXPECT_EQ(combo->ItemIndex(), -1);
}

}  // namespace
