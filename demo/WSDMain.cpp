#include "demo/WSDMain.h"

#include "vcl/TypInfo.h"
#include "win/msgbox.h"

namespace kbdemo {

using namespace vcl;

TfrmShutdownMain* frmShutdownMain = nullptr;

void TfrmShutdownMain::chbForceClick(TObject*) {
  if (chbForce->Checked())
    win::MessageBoxA(chbForce->Handle(), "Using the FORCE option can cause programs to lose data.", "Warning",
                     win::MB_ICONWARNING | win::MB_OK);
  cmpWindowsShutdown->SetForce(chbForce->Checked());
}

void TfrmShutdownMain::btnTurnOffDialogClick(TObject*) { cmpWindowsShutdown->TurnOffDialog(); }
void TfrmShutdownMain::btnSleepClick(TObject*) { cmpWindowsShutdown->Sleep(); }
void TfrmShutdownMain::btnHibernateClick(TObject*) { cmpWindowsShutdown->Hibernate(); }
void TfrmShutdownMain::btnLogOffClick(TObject*) { cmpWindowsShutdown->LogOff(); }
void TfrmShutdownMain::btnPowerOffClick(TObject*) { cmpWindowsShutdown->PowerOff(); }
void TfrmShutdownMain::btnRebootClick(TObject*) { cmpWindowsShutdown->Reboot(); }
void TfrmShutdownMain::btnShutdownClick(TObject*) { cmpWindowsShutdown->ShutDown(); }
void TfrmShutdownMain::FormClick(TObject*) { cmpWindowsShutdown->Hibernate(); }

namespace {

void DeclareShutdownMain(TMetaClass& meta) {
  using T = TfrmShutdownMain;
  Publish<T>(meta)
      .Field("chbForce", &T::chbForce)
      .Field("btnTurnOffDialog", &T::btnTurnOffDialog)
      .Field("btnSleep", &T::btnSleep)
      .Field("btnHibernate", &T::btnHibernate)
      .Field("btnLogOff", &T::btnLogOff)
      .Field("btnPowerOff", &T::btnPowerOff)
      .Field("btnReboot", &T::btnReboot)
      .Field("btnShutdown", &T::btnShutdown)
      .Field("cmpWindowsShutdown", &T::cmpWindowsShutdown)
      .Method("chbForceClick", &T::chbForceClick)
      .Method("btnTurnOffDialogClick", &T::btnTurnOffDialogClick)
      .Method("btnSleepClick", &T::btnSleepClick)
      .Method("btnHibernateClick", &T::btnHibernateClick)
      .Method("btnLogOffClick", &T::btnLogOffClick)
      .Method("btnPowerOffClick", &T::btnPowerOffClick)
      .Method("btnRebootClick", &T::btnRebootClick)
      .Method("btnShutdownClick", &T::btnShutdownClick)
      .Method("FormClick", &T::FormClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmShutdownMain, DeclareShutdownMain)

}  // namespace kbdemo
