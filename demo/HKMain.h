// The hot keys demo: lists the keys of its component, registers a key typed
// in the new-hot-key dialog, unregisters the selected one, pauses and
// resumes the component, and tells every press of one of its keys.
#pragma once
#include "components/HotKeys.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

class TfrmHotKeysMain : public vcl::TForm {
  KB_CLASS(TfrmHotKeysMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TLabel* lblHotKeys = nullptr;
  vcl::TListBox* lsbHotKeys = nullptr;
  vcl::TButton* btnRegister = nullptr;
  vcl::TButton* btnUnregister = nullptr;
  vcl::TButton* btnPauseResume = nullptr;
  kb::THotKeys* cmpHotKeys = nullptr;

  // Makes the component active, unless the user paused it, and selects the first row.
  void FormShow(vcl::TObject* sender);
  // Registers the key typed in the dialog, with the component paused meanwhile.
  void btnRegisterClick(vcl::TObject* sender);
  // Unregisters the key of the selected row.
  void btnUnregisterClick(vcl::TObject* sender);
  // Pauses an active component, resumes a paused one.
  void btnPauseResumeClick(vcl::TObject* sender);
  // Fills the list with the component's keys.
  void cmpHotKeysChange(vcl::TObject* sender);
  // Brings the form to the front and tells which key was pressed.
  void cmpHotKeysHotKey(vcl::TObject* sender, vcl::Word key, vcl::TShiftState shift);
  // Enables Unregister exactly when a row is selected.
  void UpdateUnregisterButton();

 private:
  bool pausedByUser_ = false;  // the user paused the component: the form keeps it paused
};

extern TfrmHotKeysMain* frmHotKeysMain;

}  // namespace kbdemo
