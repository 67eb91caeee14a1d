#include "components/Shutdown.h"

#include "vcl/TypInfo.h"
#include "win/message.h"
#include "win/power.h"
#include "win/shutdown.h"
#include "win/token.h"
#include "win/window.h"

namespace kb {

using namespace win;

namespace {

void DeclareWindowsShutdown(vcl::TMetaClass& meta) {
  vcl::Publish<TWindowsShutdown>(meta).Property("Force", &TWindowsShutdown::Force, &TWindowsShutdown::SetForce);
}

}  // namespace

KB_IMPLEMENT_CLASS(TCustomWindowsShutdown, nullptr)
KB_IMPLEMENT_CLASS(TWindowsShutdown, DeclareWindowsShutdown)

bool TCustomWindowsShutdown::SetPrivilege() {
  HANDLE token = 0;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES privileges{};
  if (!LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
    CloseHandle(token);
    return false;
  }
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  TOKEN_PRIVILEGES previous{};
  DWORD length = 0;
  const BOOL adjusted = AdjustTokenPrivileges(token, FALSE, &privileges, sizeof previous, &previous, &length);
  CloseHandle(token);
  return adjusted != FALSE;
}

void TCustomWindowsShutdown::Suspend(bool Hibernate) {
  if (SetPrivilege()) SetSystemPowerState(!Hibernate, FForce);
}

void TCustomWindowsShutdown::ExitProc(UINT Flags) {
  if (SetPrivilege()) ExitWindowsEx(Flags | (FForce ? EWX_FORCE : 0), 0);
}

void TCustomWindowsShutdown::TurnOffDialog() {
  SendMessageA(FindWindowA("Progman", "Program Manager"), WM_CLOSE, 0, 0);
}

void TCustomWindowsShutdown::LogOff() { ExitProc(EWX_LOGOFF); }
void TCustomWindowsShutdown::PowerOff() { ExitProc(EWX_POWEROFF); }
void TCustomWindowsShutdown::Reboot() { ExitProc(EWX_REBOOT); }
void TCustomWindowsShutdown::ShutDown() { ExitProc(EWX_SHUTDOWN); }

}  // namespace kb
