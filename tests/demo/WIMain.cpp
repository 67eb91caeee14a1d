// The window information demo form: listing, filtering, inspecting and
// editing the desktop's windows, driven through its controls.
#include "demo/WIMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/SysUtils.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/process.h"
#include "win/window.h"
#include "win/winpos.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
using win::HWND;
namespace driver = win::driver;
using Strings = std::vector<std::string>;

Strings RowOf(vcl::TListItem* item) {
  Strings row{item->Caption()};
  for (vcl::Integer i = 0; i < item->SubItems()->Count(); ++i) row.push_back(item->SubItems()->Strings(i));
  return row;
}

class WinInfoDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmWinInfoMain);
    form = frmWinInfoMain;
    other = driver::StartProgram("notepad.exe");
    driver::WindowAttributes a;
    a.tid = other.tid;
    a.className = "Notepad";
    a.text = "Untitled - Notepad";
    a.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
    a.rect = {10, 20, 310, 220};
    notepad = driver::CreateWindow(a);
    a.className = "Edit";
    a.text = "line1\r\nline2";
    a.style = win::WS_CHILD | win::WS_VISIBLE;
    a.rect = {0, 0, 200, 100};
    a.parent = notepad;
    a.id = 15;
    edit = driver::CreateWindow(a);
    frmKnackboxDemo->Show();
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmWinInfoMain = nullptr;
  }
  // The row whose window has this handle; nil when none.
  vcl::TListItem* RowFor(HWND h) const {
    for (vcl::Integer i = 0; i < form->lsvWindows->Items()->Count(); ++i)
      if (auto* w = static_cast<kb::TWindow*>(form->lsvWindows->Items()->Item(i)->Data()); w->Handle() == h)
        return form->lsvWindows->Items()->Item(i);
    return nullptr;
  }
  vcl::TTreeNode* NodeFor(vcl::TTreeNode* under, HWND h) const {
    for (vcl::Integer i = 0; i < under->Count(); ++i) {
      vcl::TTreeNode* n = under->Item(i);
      if (n->Data() && static_cast<kb::TWindow*>(n->Data())->Handle() == h) return n;
      if (vcl::TTreeNode* found = NodeFor(n, h)) return found;
    }
    return nullptr;
  }
  vcl::TTreeNode* Root() const { return form->trvWindows->Items()->GetFirstNode(); }
  // The user clicks a row of the list.
  void ClickRow(vcl::TListItem* item) {
    form->pgcWindows->SetActivePage(form->tshList);
    driver::ProcessMessages();
    form->lsvWindows->SetTopIndex(item->Index());
    const vcl::TRect r = form->lsvWindows->ItemRect(item->Index());
    const vcl::TPoint p = form->lsvWindows->ClientToScreen({r.Left + 20, (r.Top + r.Bottom) / 2});
    driver::Click(p.X, p.Y);
    driver::ProcessMessages();
  }
  void Click(vcl::TWinControl* c) {
    driver::ClickWindow(c->Handle());
    driver::ProcessMessages();
  }
  // Ticks "Enable edit" and answers the warning; the warning's text.
  std::string EnableEdit(int answer) {
    std::string text;
    driver::Then([&] { text = kbtest::ReadBox(win::GetForegroundWindow()).text; });
    driver::ThenClick(answer);
    Click(form->chbEdit);
    EXPECT_EQ(driver::ScriptLeft(), 0u);
    return text;
  }
  TfrmWinInfoMain* form = nullptr;
  driver::Program other;
  HWND notepad = 0, edit = 0;
};

TEST_F(WinInfoDemo, ShowingFindsEveryWindowForTheListAndTheTree) {
  form->Show();
  driver::ProcessMessages();
  kb::TWindowInformation* c = form->cmpWindowInformation;
  EXPECT_EQ(form->lblWindows->Caption(), vcl::IntToStr(c->WindowCount()) + " window(s) found");
  ASSERT_EQ(form->lsvWindows->Items()->Count(), c->WindowCount());
  for (vcl::Integer i = 0; i < c->WindowCount(); ++i)
    EXPECT_EQ(form->lsvWindows->Items()->Item(i)->Data(), c->Windows(i));
  ASSERT_NE(RowFor(notepad), nullptr);
  EXPECT_EQ(RowOf(RowFor(notepad)), (Strings{" Notepad", "Untitled - Notepad", "10", "20", "300", "200"}));
  EXPECT_EQ(RowFor(notepad)->ImageIndex(), 0);
  // A text's line breaks: the carriage return a blank, the line feed gone.
  EXPECT_EQ(RowOf(RowFor(edit)), (Strings{" Edit", "line1 line2", "0", "0", "200", "100"}));
  EXPECT_EQ(RowFor(edit)->ImageIndex(), 1);

  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Root()->Text(), "Desktop");
  EXPECT_EQ(Root()->Data(), nullptr);
  EXPECT_TRUE(Root()->Expanded());
  vcl::TTreeNode* n = NodeFor(Root(), notepad);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Parent(), Root());
  EXPECT_EQ(n->Text(), "\"Untitled - Notepad\" [Notepad]");
  ASSERT_EQ(n->Count(), 1);
  EXPECT_EQ(n->Item(0)->Text(), "\"line1\r\nline2\" [Edit]");
  EXPECT_EQ(n->Item(0)->ImageIndex(), 1);
  EXPECT_EQ(n->Item(0)->SelectedIndex(), 1);
  // The top-level windows under the root stand in the reverse of their list order.
  Strings listed, treed;
  for (vcl::Integer i = 0; i < c->WindowCount(); ++i)
    if (c->Windows(i)->ParentHandle() == 0) listed.insert(listed.begin(), vcl::IntToHex(c->Windows(i)->Handle(), 8));
  for (vcl::Integer i = 0; i < Root()->Count(); ++i)
    treed.push_back(vcl::IntToHex(static_cast<kb::TWindow*>(Root()->Item(i)->Data())->Handle(), 8));
  EXPECT_EQ(treed, listed);
  EXPECT_EQ(form->Selected(), nullptr);
  EXPECT_EQ(form->memDetails->Text(), "");
}

TEST_F(WinInfoDemo, TheFiltersDecideWhatTheListAndTheTreeHold) {
  form->Show();
  driver::ProcessMessages();
  // Kind "Control": child windows only, and so nothing under the root.
  form->chbKind->SetChecked(true);
  form->rgrSearchKind->SetItemIndex(1);
  Click(form->btnRefresh);
  ASSERT_GT(form->lsvWindows->Items()->Count(), 0);
  for (vcl::Integer i = 0; i < form->lsvWindows->Items()->Count(); ++i)
    EXPECT_EQ(form->lsvWindows->Items()->Item(i)->ImageIndex(), 1);
  EXPECT_NE(RowFor(edit), nullptr);
  EXPECT_EQ(RowFor(notepad), nullptr);
  EXPECT_EQ(Root()->Count(), 0);
  // The class "Edit", exactly: its parent is filtered out, so the tree does not show it.
  form->chbKind->SetChecked(false);
  form->chbClass->SetChecked(true);
  form->chbExact->SetChecked(true);
  form->edtSearchClass->SetText("Edit");
  Click(form->btnRefresh);
  ASSERT_EQ(form->lsvWindows->Items()->Count(), 1);
  EXPECT_NE(RowFor(edit), nullptr);
  EXPECT_EQ(form->lblWindows->Caption(), "1 window(s) found");
  EXPECT_EQ(Root()->Count(), 0);
  // A text part, case ignored.
  form->chbClass->SetChecked(false);
  form->chbExact->SetChecked(false);
  form->chbText->SetChecked(true);
  form->edtSearchText->SetText("untitled");
  Click(form->btnRefresh);
  // The search edit itself holds the text too.
  ASSERT_EQ(form->lsvWindows->Items()->Count(), 2);
  EXPECT_NE(RowFor(notepad), nullptr);
  EXPECT_NE(RowFor(form->edtSearchText->Handle()), nullptr);
  ASSERT_EQ(Root()->Count(), 1);
  EXPECT_EQ(Root()->Item(0)->Count(), 0);
}

TEST_F(WinInfoDemo, ChoosingARowOrANodeShowsTheWindowsValues) {
  form->Show();
  driver::ProcessMessages();
  ClickRow(RowFor(notepad));
  ASSERT_NE(form->Selected(), nullptr);
  EXPECT_EQ(form->Selected()->Handle(), notepad);
  const std::string details = form->memDetails->Text();
  EXPECT_EQ(details.substr(0, details.find("\r\n")), "Handle     \t\t" + vcl::IntToHex(notepad, 8));
  EXPECT_EQ(form->memDetails->Lines()->Count(), 16);
  EXPECT_EQ(form->memDetails->Lines()->Strings(8),
            "Style        \t\t" + ValueToHex(static_cast<vcl::Cardinal>(win::GetWindowLongA(notepad, win::GWL_STYLE))));
  EXPECT_EQ(form->memDetails->Lines()->Strings(15).substr(0, 11), "ClassStyle ");
  EXPECT_EQ(form->edtLeft->Text(), "10");
  EXPECT_EQ(form->edtTop->Text(), "20");
  EXPECT_EQ(form->edtWidth->Text(), "300");
  EXPECT_EQ(form->edtHeight->Text(), "200");
  EXPECT_EQ(form->memText->Text(), "Untitled - Notepad");
  EXPECT_TRUE(form->chbVisible->Checked());
  EXPECT_TRUE(form->chbEnabled->Checked());
  EXPECT_FALSE(form->chbStayOnTop->Checked());
  EXPECT_FALSE(form->rgrState->Enabled());  // editing is off

  // The tree: the child's node shows the child; the root clears the values.
  form->pgcWindows->SetActivePage(form->tshTree);
  form->trvWindows->SetSelected(NodeFor(Root(), edit));
  EXPECT_EQ(form->Selected()->Handle(), edit);
  EXPECT_EQ(form->memText->Text(), "line1\r\nline2");
  EXPECT_EQ(form->memText->Lines()->Count(), 2);
  form->trvWindows->SetSelected(Root());
  EXPECT_EQ(form->Selected(), nullptr);
  EXPECT_EQ(form->memDetails->Text(), "");
  EXPECT_EQ(form->edtLeft->Text(), "");
  EXPECT_EQ(form->memText->Text(), "line1\r\nline2");  // kept
}

TEST_F(WinInfoDemo, EditingNeedsOneYesAndThenWritesTheWindow) {
  form->Show();
  driver::ProcessMessages();
  // No: the box is cleared again and nothing can be edited; the next tick asks again.
  EXPECT_EQ(EnableEdit(win::IDNO), "Changing of some windows can be dangerous for your system.\rEnable edit anyway?");
  EXPECT_FALSE(form->chbEdit->Checked());
  EXPECT_TRUE(form->chbEdit->Enabled());
  EXPECT_FALSE(form->edtLeft->Enabled());
  EXPECT_FALSE(form->btnApply->Enabled());
  EXPECT_FALSE(form->EditConfirmed());
  // Yes: everything on the edit group is enabled, the box stays ticked and greyed.
  EXPECT_FALSE(EnableEdit(win::IDYES).empty());
  EXPECT_TRUE(form->EditConfirmed());
  EXPECT_TRUE(form->chbEdit->Checked());
  EXPECT_FALSE(form->chbEdit->Enabled());
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{form->rgrState, form->chbVisible, form->edtLeft,
                                                                form->lblLeft, form->memText, form->btnApply})
    EXPECT_TRUE(c->Enabled()) << c->Name();

  ClickRow(RowFor(notepad));
  EXPECT_TRUE(form->rgrState->Enabled());
  // The bounds edits take signs and digits; a letter or Backspace beeps and changes nothing.
  Click(form->edtLeft);
  driver::TypeText("4a");
  driver::PressKey(win::VK_BACK);
  driver::ProcessMessages();
  EXPECT_EQ(form->edtLeft->Text(), "104");
  EXPECT_EQ(driver::Beeps(), (std::vector<win::UINT>{0, 0}));
  form->edtLeft->SetText("-5");
  form->edtWidth->SetText("+250");
  form->memText->SetText("Renamed");
  form->chbStayOnTop->SetChecked(true);
  Click(form->btnApply);
  win::RECT r{};
  win::GetWindowRect(notepad, &r);
  EXPECT_EQ(r.left, -5);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(kbtest::WindowText(notepad), "Renamed");
  EXPECT_TRUE(win::GetWindowLongA(notepad, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST);
  // Reset shows the window's new values; the child's state group stays disabled.
  form->edtLeft->SetText("");
  Click(form->btnReset);
  EXPECT_EQ(form->edtLeft->Text(), "-5");
  form->trvWindows->SetSelected(NodeFor(Root(), edit));
  EXPECT_FALSE(form->rgrState->Enabled());

  // An empty width: the steps before it are done, the conversion error shows, the rest is left.
  form->trvWindows->SetSelected(NodeFor(Root(), notepad));
  form->chbVisible->SetChecked(false);
  form->edtTop->SetText("33");
  form->edtWidth->SetText("");
  form->memText->SetText("Not written");
  std::string box;
  driver::Then([&] { box = kbtest::ReadBox(win::GetForegroundWindow()).text; });
  driver::ThenClick(win::IDOK);
  Click(form->btnApply);
  EXPECT_EQ(box, "'' is not a valid integer value.");
  EXPECT_FALSE(win::IsWindowVisible(notepad));
  win::GetWindowRect(notepad, &r);
  EXPECT_EQ(r.top, 33);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(kbtest::WindowText(notepad), "Renamed");
}

TEST_F(WinInfoDemo, AFreshSearchLeavesNoWindowSelectedAndApplyDoesNothing) {
  form->Show();
  driver::ProcessMessages();
  EnableEdit(win::IDYES);
  ClickRow(RowFor(notepad));
  form->trvWindows->SetSelected(NodeFor(Root(), notepad));
  ASSERT_NE(form->Selected(), nullptr);
  // The filter writes free every window object the form showed: the form
  // lets go of them before, so neither the list, the tree nor Apply sees one.
  form->chbKind->SetChecked(true);
  Click(form->btnRefresh);
  EXPECT_EQ(form->Selected(), nullptr);
  EXPECT_EQ(form->lsvWindows->Selected(), nullptr);
  EXPECT_EQ(form->trvWindows->Selected(), nullptr);
  EXPECT_EQ(form->memDetails->Text(), "");
  EXPECT_EQ(form->memText->Text(), "Untitled - Notepad");  // the text of the window chosen before
  form->edtLeft->SetText("77");
  Click(form->btnApply);
  win::RECT r{};
  win::GetWindowRect(notepad, &r);
  EXPECT_EQ(r.left, 10);
  // Hidden and shown again: a fresh search as the controls stand.
  form->Close();
  driver::ProcessMessages();
  form->chbKind->SetChecked(false);
  frmKnackboxDemo->sbtWinInfoClick(nullptr);
  driver::ProcessMessages();
  EXPECT_NE(RowFor(notepad), nullptr);
}

TEST(WinInfoText, SingleLineTextLooksAtNoMoreThan1025Characters) {
  const std::string line(2000, 'x');
  EXPECT_EQ(SingleLineText(line), std::string(1025, 'x'));
  EXPECT_EQ(SingleLineText("a\r\nb\rc\nd"), "a b cd");
  EXPECT_EQ(SingleLineText(std::string(1024, 'x') + "\n" + "yz"), std::string(1024, 'x'));
  EXPECT_EQ(ValueToHex(255), "000000FF");
  EXPECT_EQ(ValueToHex(0xFFFFFFFFu), "FFFFFFFF");
}

}  // namespace
