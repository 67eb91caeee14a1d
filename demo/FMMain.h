// The folder monitor demo: a folder to watch, with or without its
// subfolders, switched on and off by "Active", and a log line for each
// change the shell reports.
#pragma once
#include "components/FoldMon.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"
#include "win/types.h"

namespace kbdemo {

class TfrmFoldMonMain : public vcl::TForm {
  KB_CLASS(TfrmFoldMonMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TPanel* pnlControls = nullptr;
  vcl::TLabel* lblFolder = nullptr;
  vcl::TEdit* edtFolder = nullptr;
  vcl::TButton* btnFolder = nullptr;
  vcl::TCheckBox* chbRecurseSubfolders = nullptr;
  vcl::TCheckBox* chbActive = nullptr;
  vcl::TMemo* memLog = nullptr;
  kb::TFolderMonitor* cmpFolderMonitor = nullptr;

  // Hands the folder and the recursion to the monitor and switches it as
  // "Active" is ticked; the folder controls are usable only while it is off.
  // A monitor that could not start leaves the box unticked (and the error,
  // when there is one, shows).
  void chbActiveClick(vcl::TObject* sender);
  // One log line per notification.
  void cmpFolderMonitorChange(vcl::TObject* sender);
  // Picks the folder in the shell's folder browser.
  void btnFolderClick(vcl::TObject* sender);

  // The browser's callback: on BFFM_INITIALIZED it opens the browser on the
  // path passed as data; 0 for every message.
  static int BrowseCallback(win::HWND wnd, win::UINT msg, win::LPARAM lParam, win::LPARAM data);

 private:
  bool FSyncing = false;  // chbActiveClick is unticking the box itself
};

extern TfrmFoldMonMain* frmFoldMonMain;

}  // namespace kbdemo
