// Shutdown: ends or suspends the Windows session (log off, shut down,
// reboot, power off, sleep, hibernate) or asks the shell to show its own
// shut-down dialog. Force makes the exit and power actions forced.
//
// Before each exit or power action the component enables the shut-down
// privilege in its own process's token; when that step fails the action is
// skipped. The actions report nothing and raise nothing.
#pragma once
#include "vcl/Component.h"
#include "win/types.h"

namespace kb {

class TCustomWindowsShutdown : public vcl::TComponent {
  KB_CLASS(TCustomWindowsShutdown, vcl::TComponent)

 public:
  explicit TCustomWindowsShutdown(vcl::TComponent* owner) : vcl::TComponent(owner) {}

  // The exit and power actions are forced: EWX_FORCE added to the exit
  // flags, the force flag of the power-state change.
  bool Force() const { return FForce; }
  void SetForce(bool value) { FForce = value; }

  // Enables the shut-down privilege in the process token. True when the
  // token call went through, which is also the case when the account does
  // not hold the privilege at all. No token handle stays open.
  bool SetPrivilege();
  // The privilege step, then sleep (Hibernate false) or hibernation.
  void Suspend(bool Hibernate);
  // The privilege step, then the session's exit with the flags (and
  // EWX_FORCE when Force).
  void ExitProc(win::UINT Flags);
  // Asks the shell to show its shut-down dialog: WM_CLOSE to its window of
  // class "Progman" and caption "Program Manager", when there is one. No
  // privilege step; Force plays no part.
  void TurnOffDialog();

  void Sleep() { Suspend(false); }
  void Hibernate() { Suspend(true); }
  void LogOff();
  void PowerOff();
  void Reboot();
  void ShutDown();

 protected:
  bool FForce = false;  // the exit and power actions are forced
};

// What the designer places: publishes Force, stored also when false.
class TWindowsShutdown : public TCustomWindowsShutdown {
  KB_CLASS(TWindowsShutdown, TCustomWindowsShutdown)

 public:
  explicit TWindowsShutdown(vcl::TComponent* owner) : TCustomWindowsShutdown(owner) {}
};

}  // namespace kb
