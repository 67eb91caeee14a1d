/*
 * Sends its messages to one snapshot of the top-level windows and writes the outcome to the Exits
 * service. The checks come before the first message, so a rejected call leaves no record, while a
 * refused exit leaves one with refusedBy set and ended false. The driver functions at the end read
 * that state back.
 */
#include "win/shutdown.h"

#include <vector>

#include "win/driver_power.h"
#include "win/error.h"
#include "win/message.h"
#include "win/process.h"
#include "win/session.h"
#include "win/token.h"
#include "win/window.h"

namespace win {
namespace session {
namespace {

constexpr UINT kKnownFlags = EWX_SHUTDOWN | EWX_REBOOT | EWX_FORCE | EWX_POWEROFF | EWX_FORCEIFHUNG;

struct Exits : Service {
  std::vector<driver::ExitRecord> records;  // the exits that went through, oldest first
  bool ended = false;                       // an exit ended the session
};

Exits& State() { return Get<Exits>(); }

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows([&windows](HWND h, LPARAM) {
    windows.push_back(h);
    return TRUE;
  }, 0);
  return windows;
}

}  // namespace
}  // namespace session

using namespace session;

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
  if (Fails("ExitWindowsEx")) return FALSE;
  if (flags & ~kKnownFlags) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD pid = GetCurrentProcessId();
  // EWX_LOGOFF is 0, so a log off shows only as the absence of these three bits: EWX_FORCE alone
  // (4) is a forced log off and skips the privilege check.
  const bool logOff = (flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) == 0;
  if (!logOff && !ShutdownPrivilegeEnabled(pid)) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
  }
  driver::ExitRecord record{flags, reason, pid, false, 0};
  const LPARAM lParam = logOff ? ENDSESSION_LOGOFF : 0;
  // Taken before any message goes out. A window procedure may destroy windows while it handles
  // one, hence the IsWindow test before each send.
  const std::vector<HWND> windows = TopLevelWindows();
  if (!(flags & EWX_FORCE)) {
    std::vector<HWND> agreed;
    for (HWND h : windows) {
      if (!IsWindow(h)) continue;
      if (SendMessageA(h, WM_QUERYENDSESSION, 0, lParam) == 0) {
        record.refusedBy = h;
        break;
      }
      agreed.push_back(h);
    }
    if (record.refusedBy) {
      for (HWND h : agreed)
        if (IsWindow(h)) SendMessageA(h, WM_ENDSESSION, FALSE, lParam);
      State().records.push_back(record);
      return TRUE;
    }
  }
  for (HWND h : windows)
    if (IsWindow(h)) SendMessageA(h, WM_ENDSESSION, TRUE, lParam);
  record.ended = true;
  State().records.push_back(record);
  State().ended = true;
  {
    // PostQuitMessage acts on the current thread, and the caller may be on another one than the
    // GUI thread.
    ThreadScope gui(GuiThread());
    PostQuitMessage(0);
  }
  return TRUE;
}

namespace driver {

std::vector<ExitRecord> ExitRecords() { return State().records; }
bool SessionEnded() { return State().ended; }

}  // namespace driver
}  // namespace win
