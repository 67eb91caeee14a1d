// The Windows shutdown demo: one button per action of the component, and a
// check box for its forced mode.
#pragma once
#include "components/Shutdown.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

class TfrmShutdownMain : public vcl::TForm {
  KB_CLASS(TfrmShutdownMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TCheckBox* chbForce = nullptr;
  vcl::TButton* btnTurnOffDialog = nullptr;
  vcl::TButton* btnSleep = nullptr;
  vcl::TButton* btnHibernate = nullptr;
  vcl::TButton* btnLogOff = nullptr;
  vcl::TButton* btnPowerOff = nullptr;
  vcl::TButton* btnReboot = nullptr;
  vcl::TButton* btnShutdown = nullptr;
  kb::TWindowsShutdown* cmpWindowsShutdown = nullptr;

  // Ticking warns first; then Force follows the box.
  void chbForceClick(vcl::TObject* sender);
  void btnTurnOffDialogClick(vcl::TObject* sender);
  void btnSleepClick(vcl::TObject* sender);
  void btnHibernateClick(vcl::TObject* sender);
  void btnLogOffClick(vcl::TObject* sender);
  void btnPowerOffClick(vcl::TObject* sender);
  void btnRebootClick(vcl::TObject* sender);
  void btnShutdownClick(vcl::TObject* sender);
  // Hibernates, as the Hibernate button. The form resource leaves it
  // unbound: a stray click on the form must not end the session.
  void FormClick(vcl::TObject* sender);
};

extern TfrmShutdownMain* frmShutdownMain;

}  // namespace kbdemo
