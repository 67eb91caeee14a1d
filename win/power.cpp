/*
 * Lets a caller suspend or hibernate the session only while its process has the shut-down
 * privilege enabled, then notes the request and covers the screen. The records live in session
 * state, and PowerRecords hands out a copy of them.
 */
#include "win/power.h"

#include <vector>

#include "win/driver_power.h"
#include "win/error.h"
#include "win/process.h"
#include "win/screensaver.h"
#include "win/session.h"
#include "win/token.h"

namespace win {
namespace session {
namespace {

struct Power : Service {
  std::vector<driver::PowerRecord> records;  // the changes that went through, oldest first
};

Power& State() { return Get<Power>(); }

}  // namespace
}  // namespace session

BOOL SetSystemPowerState(BOOL suspend, BOOL force) {
  if (session::Fails("SetSystemPowerState")) return FALSE;
  const DWORD pid = GetCurrentProcessId();
  if (!session::ShutdownPrivilegeEnabled(pid)) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
  }
  // A BOOL is an integer, so suspend == 2 is stored as true.
  session::State().records.push_back({suspend != FALSE, force != FALSE, pid});
  session::CoverScreenUntilInput(suspend ? "Standing by" : "Hibernating");
  return TRUE;
}

namespace driver {

std::vector<PowerRecord> PowerRecords() { return session::State().records; }

}  // namespace driver
}  // namespace win
