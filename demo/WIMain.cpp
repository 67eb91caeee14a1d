#include "demo/WIMain.h"

#include <exception>
#include <utility>

#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"
#include "win/msgbox.h"
#include "win/scopeexit.h"

namespace kbdemo {

using namespace vcl;

TfrmWinInfoMain* frmWinInfoMain = nullptr;

namespace {

// Begins an update of a list's items or a tree's nodes; it ends with the
// result's scope, also by an exception.
template <class Items>
[[nodiscard]] auto Updating(Items* items) {
  items->BeginUpdate();
  return win::ScopeExit([items] { items->EndUpdate(); });
}

}  // namespace

String SingleLineText(const String& text) {
  String result;
  const size_t n = std::min<size_t>(text.size(), 1025);
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\r') result += ' ';
    else if (text[i] != '\n') result += text[i];
  }
  return result;
}

String ValueToHex(Cardinal value) { return IntToHex(value, 8); }

void TfrmWinInfoMain::ForgetWindows() {
  // Each filter write below refreshes the component, which frees the window
  // objects that the selection, the rows and the nodes point at.
  FSelected = nullptr;
  lsvWindows->Items()->Clear();
  trvWindows->Items()->Clear();
}

void TfrmWinInfoMain::eveRefresh(TObject*) {
  ForgetWindows();
  kb::TWindowInformation* c = cmpWindowInformation;
  c->SetSearchFilters({});
  // Each a write of its own, in this order.
  const std::pair<TCheckBox*, kb::TSearchFilter> filters[] = {
      {chbKind, kb::sfKind}, {chbExact, kb::sfExact}, {chbClass, kb::sfClass}, {chbText, kb::sfText}};
  for (const auto& [box, filter] : filters)
    if (box->Checked()) c->SetSearchFilters(c->SearchFilters() + kb::TSearchFilters{filter});
  cmpWindowInformation->SetSearchKind(rgrSearchKind->ItemIndex() == 1 ? kb::wkControl : kb::wkWindow);
  cmpWindowInformation->SetSearchClass(edtSearchClass->Text());
  cmpWindowInformation->SetSearchText(edtSearchText->Text());
  RefreshWindows();
}

void TfrmWinInfoMain::RefreshWindows() {
  memDetails->Lines()->Clear();
  ForgetWindows();
  cmpWindowInformation->Refresh();
  lblWindows->SetCaption(IntToStr(cmpWindowInformation->WindowCount()) + " window(s) found");
  {
    const auto update = Updating(lsvWindows->Items());
    lsvWindows->Items()->Clear();
    for (Integer i = 0; i < cmpWindowInformation->WindowCount(); ++i) {
      kb::TWindow* w = cmpWindowInformation->Windows(i);
      TListItem* item = lsvWindows->Items()->Add();
      item->SetImageIndex(static_cast<Integer>(w->WindowKind()));
      item->SetCaption(" " + w->WindowClassName());
      item->SubItems()->SetText(SingleLineText(w->Text()) + "\r" + IntToStr(w->Left()) + "\r" + IntToStr(w->Top()) +
                                "\r" + IntToStr(w->Width()) + "\r" + IntToStr(w->Height()));
      item->SetData(w);
    }
  }
  {
    const auto update = Updating(trvWindows->Items());
    trvWindows->Items()->Clear();
    TTreeNode* root = trvWindows->Items()->AddObject(nullptr, "Desktop", nullptr);
    AddChildWindows(root, 0);
    trvWindows->Items()->GetFirstNode()->Expand(false);
  }
  ClearWindowDetails();
  FSelected = nullptr;
}

void TfrmWinInfoMain::AddChildWindows(TTreeNode* node, win::HWND parentHandle) {
  for (Integer i = 0; i < cmpWindowInformation->WindowCount(); ++i) {
    kb::TWindow* w = cmpWindowInformation->Windows(i);
    if (w->ParentHandle() != parentHandle) continue;
    TTreeNode* child = trvWindows->Items()->AddChildObjectFirst(
        node, "\"" + w->Text() + "\" [" + w->WindowClassName() + "]", w);
    child->SetImageIndex(static_cast<Integer>(w->WindowKind()));
    child->SetSelectedIndex(static_cast<Integer>(w->WindowKind()));
    AddChildWindows(child, w->Handle());
  }
}

void TfrmWinInfoMain::ShowWindowDetails(kb::TWindow* window) {
  FSelected = window;
  if (!window) {
    ClearWindowDetails();
    return;
  }
  const std::pair<const char*, Cardinal> values[] = {
      {"Handle     ", window->Handle()},
      {"ResourceID ", static_cast<Cardinal>(window->ResourceID())},
      {"ProcessID ", window->ProcessID()},
      {"AppInstance ", window->AppInstance()},
      {"ParentHandle ", window->ParentHandle()},
      {"ControlID ", window->ControlID()},
      {"WindowFunction ", window->WindowFunction()},
      {"MenuHandle ", window->MenuHandle()},
      {"Style        ", window->Style()},
      {"ExStyle    ", window->ExStyle()},
      {"ClassFunction ", window->ClassFunction()},
      {"IconHandle ", window->IconHandle()},
      {"SmallIconHandle ", window->SmallIconHandle()},
      {"CursorHandle ", window->CursorHandle()},
      {"BrushHandle ", window->BrushHandle()},
      {"ClassStyle ", window->ClassStyle()},
  };
  String text;
  for (const auto& [label, value] : values) {
    if (!text.empty()) text += "\r\n";
    text += String(label) + "\t\t" + ValueToHex(value);
  }
  memDetails->SetText(text);
  edtLeft->SetText(IntToStr(window->Left()));
  edtTop->SetText(IntToStr(window->Top()));
  edtWidth->SetText(IntToStr(window->Width()));
  edtHeight->SetText(IntToStr(window->Height()));
  memText->SetText(window->Text());
  rgrState->SetItemIndex(static_cast<Integer>(window->WindowState()));
  rgrState->SetEnabled(chbEdit->Checked() && window->WindowKind() == kb::wkWindow);
  chbVisible->SetChecked(window->Visible());
  chbEnabled->SetChecked(window->Enabled());
  chbStayOnTop->SetChecked(window->StayOnTop());
}

void TfrmWinInfoMain::ClearWindowDetails() {
  memDetails->Lines()->Clear();
  rgrState->SetItemIndex(0);
  chbVisible->SetChecked(false);
  chbEnabled->SetChecked(false);
  chbStayOnTop->SetChecked(false);
  edtLeft->SetText("");
  edtTop->SetText("");
  edtWidth->SetText("");
  edtHeight->SetText("");
}

void TfrmWinInfoMain::lsvWindowsChange(TObject*, TListItem*, TItemChange) {
  if (TListItem* item = lsvWindows->Selected()) ShowWindowDetails(static_cast<kb::TWindow*>(item->Data()));
}

void TfrmWinInfoMain::trvWindowsChange(TObject*, TTreeNode* node) {
  if (node) ShowWindowDetails(static_cast<kb::TWindow*>(node->Data()));
}

void TfrmWinInfoMain::chbEditClick(TObject*) {
  if (!FEditConfirmed && chbEdit->Checked())
    FEditConfirmed = MessageDlg("Changing of some windows can be dangerous for your system.\rEnable edit anyway?",
                                mtWarning, {mbYes, mbNo}, 0) == mrYes;
  if (!FEditConfirmed) {
    chbEdit->SetChecked(false);
    return;
  }
  for (Integer i = 0; i < grbEdit->ControlCount(); ++i)
    if (TControl* c = grbEdit->Controls(i); c->Tag() == 0) c->SetEnabled(chbEdit->Checked());
  chbEdit->SetEnabled(false);
}

void TfrmWinInfoMain::btnApplyClick(TObject*) {
  if (!FSelected) return;
  FSelected->SetWindowState(static_cast<TWindowState>(rgrState->ItemIndex()));
  FSelected->SetVisible(chbVisible->Checked());
  FSelected->SetEnabled(chbEnabled->Checked());
  FSelected->SetStayOnTop(chbStayOnTop->Checked());
  FSelected->SetLeft(StrToInt(edtLeft->Text()));
  FSelected->SetTop(StrToInt(edtTop->Text()));
  FSelected->SetWidth(StrToInt(edtWidth->Text()));
  FSelected->SetHeight(StrToInt(edtHeight->Text()));
  FSelected->SetText(memText->Text());
}

void TfrmWinInfoMain::btnResetClick(TObject*) { ShowWindowDetails(FSelected); }

void TfrmWinInfoMain::edtKeyPress(TObject*, char& key) {
  if (key == '+' || key == '-' || (key >= '0' && key <= '9')) return;
  key = 0;
  win::MessageBeep(0);
}

namespace {

void DeclareWinInfoMain(TMetaClass& meta) {
  using T = TfrmWinInfoMain;
  Publish<T>(meta)
      .Field("pnlSearchOptions", &T::pnlSearchOptions)
      .Field("grbSearchFilters", &T::grbSearchFilters)
      .Field("chbKind", &T::chbKind)
      .Field("chbExact", &T::chbExact)
      .Field("chbClass", &T::chbClass)
      .Field("chbText", &T::chbText)
      .Field("rgrSearchKind", &T::rgrSearchKind)
      .Field("lblSearchClass", &T::lblSearchClass)
      .Field("edtSearchClass", &T::edtSearchClass)
      .Field("SearchText", &T::SearchText)
      .Field("edtSearchText", &T::edtSearchText)
      .Field("lblWindows", &T::lblWindows)
      .Field("btnRefresh", &T::btnRefresh)
      .Field("pgcWindows", &T::pgcWindows)
      .Field("tshList", &T::tshList)
      .Field("lsvWindows", &T::lsvWindows)
      .Field("tshTree", &T::tshTree)
      .Field("trvWindows", &T::trvWindows)
      .Field("pnlSplit", &T::pnlSplit)
      .Field("pnlBottom", &T::pnlBottom)
      .Field("memDetails", &T::memDetails)
      .Field("pnlButtons", &T::pnlButtons)
      .Field("chbEdit", &T::chbEdit)
      .Field("grbEdit", &T::grbEdit)
      .Field("rgrState", &T::rgrState)
      .Field("chbVisible", &T::chbVisible)
      .Field("chbEnabled", &T::chbEnabled)
      .Field("chbStayOnTop", &T::chbStayOnTop)
      .Field("lblLeft", &T::lblLeft)
      .Field("edtLeft", &T::edtLeft)
      .Field("lblTop", &T::lblTop)
      .Field("edtTop", &T::edtTop)
      .Field("lblWidth", &T::lblWidth)
      .Field("edtWidth", &T::edtWidth)
      .Field("lblHeight", &T::lblHeight)
      .Field("edtHeight", &T::edtHeight)
      .Field("lblText", &T::lblText)
      .Field("memText", &T::memText)
      .Field("btnReset", &T::btnReset)
      .Field("btnApply", &T::btnApply)
      .Field("cmpWindowInformation", &T::cmpWindowInformation)
      .Field("imlWindows", &T::imlWindows)
      .Method("eveRefresh", &T::eveRefresh)
      .Method("lsvWindowsChange", &T::lsvWindowsChange)
      .Method("trvWindowsChange", &T::trvWindowsChange)
      .Method("chbEditClick", &T::chbEditClick)
      .Method("btnApplyClick", &T::btnApplyClick)
      .Method("btnResetClick", &T::btnResetClick)
      .Method("edtKeyPress", &T::edtKeyPress);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmWinInfoMain, DeclareWinInfoMain)

}  // namespace kbdemo
