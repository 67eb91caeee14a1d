#include "demo/CHMain.h"

#include "vcl/Clipboard.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace kbdemo {

using namespace vcl;

TfrmClipHistMain* frmClipHistMain = nullptr;

void TfrmClipHistMain::UpdateHistoryList() {
  cmpClipboardHistory->HistoryShortToStrings(lsbHistory->Items());
  if (lsbHistory->Items()->Count() > 0) lsbHistory->SetItemIndex(0);
  ShowSelectedClip();
}

void TfrmClipHistMain::ShowSelectedClip() {
  const Integer row = lsbHistory->ItemIndex();
  memClip->SetText(row < 0 ? String() : cmpClipboardHistory->History(row));
  lblCount->SetCaption(IntToStr(cmpClipboardHistory->HistoryCount()) + " clip(s)");
}

void TfrmClipHistMain::FormShow(TObject*) {
  try {
    if (FileExists(kHistoryFile)) cmpClipboardHistory->LoadFromFile(kHistoryFile);
  } catch (...) {
    // A damaged or unreadable history file: what could be read stays.
  }
  cmpClipboardHistory->SetActive(true);
  UpdateHistoryList();
}

void TfrmClipHistMain::FormClose(TObject*, TCloseAction&) {
  // Written while still recording: a failed write leaves the form open with
  // the history recording as before, instead of open and deaf.
  cmpClipboardHistory->SaveToFile(kHistoryFile);
  cmpClipboardHistory->SetActive(false);
}

void TfrmClipHistMain::cmpClipboardHistoryChange(TObject*) { UpdateHistoryList(); }

void TfrmClipHistMain::lsbHistoryClick(TObject*) { ShowSelectedClip(); }

void TfrmClipHistMain::btnCopyClick(TObject*) {
  Clipboard()->SetAsText(cmpClipboardHistory->History(lsbHistory->ItemIndex()));
}

void TfrmClipHistMain::btnClearClick(TObject*) {
  cmpClipboardHistory->Clear();
  UpdateHistoryList();
}

void TfrmClipHistMain::btnLoadClick(TObject*) {
  if (!opdHistory->Execute()) return;
  try {
    cmpClipboardHistory->LoadFromFile(opdHistory->FileName());
  } catch (...) {
    // The history was cleared and may hold part of the file: show that.
    UpdateHistoryList();
    throw;
  }
  UpdateHistoryList();
}

void TfrmClipHistMain::btnSaveClick(TObject*) {
  if (svdHistory->Execute()) cmpClipboardHistory->SaveToFile(svdHistory->FileName());
}

namespace {

void DeclareClipHistMain(TMetaClass& meta) {
  using T = TfrmClipHistMain;
  Publish<T>(meta)
      .Field("lsbHistory", &T::lsbHistory)
      .Field("splMain", &T::splMain)
      .Field("memClip", &T::memClip)
      .Field("pnlControls", &T::pnlControls)
      .Field("lblCount", &T::lblCount)
      .Field("pnlButtons", &T::pnlButtons)
      .Field("btnCopy", &T::btnCopy)
      .Field("btnClear", &T::btnClear)
      .Field("btnLoad", &T::btnLoad)
      .Field("btnSave", &T::btnSave)
      .Field("cmpClipboardHistory", &T::cmpClipboardHistory)
      .Field("opdHistory", &T::opdHistory)
      .Field("svdHistory", &T::svdHistory)
      .Method("FormShow", &T::FormShow)
      .Method("FormClose", &T::FormClose)
      .Method("cmpClipboardHistoryChange", &T::cmpClipboardHistoryChange)
      .Method("lsbHistoryClick", &T::lsbHistoryClick)
      .Method("btnCopyClick", &T::btnCopyClick)
      .Method("btnClearClick", &T::btnClearClick)
      .Method("btnLoadClick", &T::btnLoadClick)
      .Method("btnSaveClick", &T::btnSaveClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmClipHistMain, DeclareClipHistMain)

}  // namespace kbdemo
