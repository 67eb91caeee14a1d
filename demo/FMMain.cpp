#include "demo/FMMain.h"

#include "demo/BrowseFolder.h"
#include "vcl/DateTime.h"
#include "vcl/TypInfo.h"
#include "win/message.h"
#include "win/shell.h"

namespace kbdemo {

using namespace vcl;

TfrmFoldMonMain* frmFoldMonMain = nullptr;

void TfrmFoldMonMain::chbActiveClick(TObject*) {
  if (FSyncing) return;
  auto agree = [this] {
    // The box shows what the monitor is, never a start that failed.
    if (chbActive->Checked() != cmpFolderMonitor->Active()) {
      FSyncing = true;
      chbActive->SetChecked(cmpFolderMonitor->Active());
      FSyncing = false;
    }
    const bool idle = !cmpFolderMonitor->Active();
    lblFolder->SetEnabled(idle);
    edtFolder->SetEnabled(idle);
    btnFolder->SetEnabled(idle);
    chbRecurseSubfolders->SetEnabled(idle);
  };
  try {
    cmpFolderMonitor->SetFolder(edtFolder->Text());
    cmpFolderMonitor->SetRecurseSubfolders(chbRecurseSubfolders->Checked());
    cmpFolderMonitor->SetActive(chbActive->Checked());
  } catch (...) {
    agree();
    throw;
  }
  agree();
}

void TfrmFoldMonMain::cmpFolderMonitorChange(TObject* sender) {
  auto* monitor = As<kb::TFolderMonitor>(sender);
  memLog->Lines()->Add("Content of \"" + monitor->Folder() + "\" was changed at " + DateTimeToStr(Now()));
}

int TfrmFoldMonMain::BrowseCallback(win::HWND wnd, win::UINT msg, win::LPARAM, win::LPARAM data) {
  if (msg == win::BFFM_INITIALIZED) win::SendMessageA(wnd, win::BFFM_SETSELECTIONA, 1, data);
  return 0;
}

void TfrmFoldMonMain::btnFolderClick(TObject*) {
  String path = edtFolder->Text();
  if (BrowseForFolder(Handle(), "Specify folder for monitoring", BrowseCallback, path)) edtFolder->SetText(path);
}

namespace {

void DeclareFoldMonMain(TMetaClass& meta) {
  using T = TfrmFoldMonMain;
  Publish<T>(meta)
      .Field("pnlControls", &T::pnlControls)
      .Field("lblFolder", &T::lblFolder)
      .Field("edtFolder", &T::edtFolder)
      .Field("btnFolder", &T::btnFolder)
      .Field("chbRecurseSubfolders", &T::chbRecurseSubfolders)
      .Field("chbActive", &T::chbActive)
      .Field("memLog", &T::memLog)
      .Field("cmpFolderMonitor", &T::cmpFolderMonitor)
      .Method("chbActiveClick", &T::chbActiveClick)
      .Method("cmpFolderMonitorChange", &T::cmpFolderMonitorChange)
      .Method("btnFolderClick", &T::btnFolderClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmFoldMonMain, DeclareFoldMonMain)

}  // namespace kbdemo
