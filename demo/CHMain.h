// The clipboard history demo: the texts copied anywhere while the form is
// shown, newest first, the full text of the chosen one, copying a clip back,
// clearing, and loading and saving history files. The history lives in
// "demo.his" in the current folder: loaded when the form shows, saved when
// it closes.
#pragma once
#include "components/ClipHist.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

// The history file, in the current folder.
inline constexpr const char* kHistoryFile = "demo.his";

class TfrmClipHistMain : public vcl::TForm {
  KB_CLASS(TfrmClipHistMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TListBox* lsbHistory = nullptr;
  vcl::TSplitter* splMain = nullptr;
  vcl::TMemo* memClip = nullptr;
  vcl::TPanel* pnlControls = nullptr;
  vcl::TLabel* lblCount = nullptr;
  vcl::TPanel* pnlButtons = nullptr;
  vcl::TButton* btnCopy = nullptr;
  vcl::TButton* btnClear = nullptr;
  vcl::TButton* btnLoad = nullptr;
  vcl::TButton* btnSave = nullptr;
  kb::TClipboardHistory* cmpClipboardHistory = nullptr;
  vcl::TOpenDialog* opdHistory = nullptr;
  vcl::TSaveDialog* svdHistory = nullptr;

  // Loads "demo.his" when it is there (a damaged one silently gives what
  // could be read), starts recording and shows the history.
  void FormShow(vcl::TObject* sender);
  // Writes "demo.his" and stops recording; when the file cannot be written
  // the error shows, the form stays and the history goes on recording.
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void cmpClipboardHistoryChange(vcl::TObject* sender);
  void lsbHistoryClick(vcl::TObject* sender);
  // Puts the selected clip on the clipboard.
  void btnCopyClick(vcl::TObject* sender);
  void btnClearClick(vcl::TObject* sender);
  // Loads a chosen history file; the list shows what the history then
  // holds, also when loading failed part way.
  void btnLoadClick(vcl::TObject* sender);
  void btnSaveClick(vcl::TObject* sender);

  // The history into the list, the newest row selected; then ShowSelectedClip.
  void UpdateHistoryList();
  // The selected clip's full text in the memo, and the count in the label.
  void ShowSelectedClip();
};

extern TfrmClipHistMain* frmClipHistMain;

}  // namespace kbdemo
