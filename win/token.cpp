/*
 * Models process tokens that know a single privilege, the one to shut the system down. A handle
 * maps to a process and the access it was opened with, while the enabled state is kept by process,
 * so that handles share it and it outlasts them. The usual path is OpenProcessToken,
 * LookupPrivilegeValueA for the LUID, then AdjustTokenPrivileges, after which
 * ShutdownPrivilegeEnabled reports the outcome. Whether the account holds the privilege is one
 * setting for the whole session, and no change goes through without it.
 */
#include "win/token.h"

#include <cstddef>
#include <cstring>
#include <map>

#include <strings.h>

#include "win/driver_power.h"
#include "win/error.h"
#include "win/process.h"
#include "win/session.h"

namespace win {
namespace session {
namespace {

constexpr LUID kShutdownLuid{19, 0};
constexpr DWORD kMaxEntries = 64;
constexpr DWORD kValidAccess = 0x000F01FF | MAXIMUM_ALLOWED;

struct Token {
  DWORD pid;     // the process whose token it names
  DWORD access;  // the access it was opened with
};

struct Tokens : Service {
  std::map<HANDLE, Token> handles;      // open token handles
  std::map<DWORD, bool> shutdownEnabled;  // by process: its token has the privilege enabled
  bool accountHolds = true;             // the account holds the shut-down privilege

  // Drops the enabled state along with the handles, so that a later process with the same id would
  // start with the privilege disabled.
  void ProcessEnded(DWORD pid) override {
    std::erase_if(handles, [pid](const auto& h) { return h.second.pid == pid; });
    shutdownEnabled.erase(pid);
  }
};

Tokens& State() { return Get<Tokens>(); }

bool SameLuid(const LUID& a, const LUID& b) { return a.LowPart == b.LowPart && a.HighPart == b.HighPart; }

}  // namespace

bool ShutdownPrivilegeEnabled(DWORD pid) {
  const auto& e = State().shutdownEnabled;
  // A process without an entry counts as disabled; find, unlike operator[], does not add one.
  auto it = e.find(pid);
  return it != e.end() && it->second;
}

}  // namespace session

using namespace session;

HANDLE GetCurrentProcess() { return INVALID_HANDLE_VALUE; }

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token) {
  if (Fails("OpenProcessToken")) return FALSE;
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!token) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (desiredAccess & ~kValidAccess) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // MAXIMUM_ALLOWED gives full access whatever other bits come with it. Otherwise the exact bits
  // are kept, because AdjustTokenPrivileges checks them on each call.
  const DWORD access = (desiredAccess & MAXIMUM_ALLOWED) ? TOKEN_ALL_ACCESS : desiredAccess;
  const HANDLE h = NewHandle();
  State().handles[h] = Token{GetCurrentProcessId(), access};
  *token = h;
  return TRUE;
}

BOOL LookupPrivilegeValueA(const char* systemName, const char* name, LUID* luid) {
  if (Fails("LookupPrivilegeValueA")) return FALSE;
  if (!name || !luid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (systemName && *systemName) {
    SetLastError(RPC_S_SERVER_UNAVAILABLE);
    return FALSE;
  }
  if (strcasecmp(name, SE_SHUTDOWN_NAME) != 0) {
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
  }
  *luid = kShutdownLuid;
  // Succeeds even when the account lacks the privilege; that shows only later, as
  // ERROR_NOT_ALL_ASSIGNED from AdjustTokenPrivileges.
  return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, const TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength) {
  if (Fails("AdjustTokenPrivileges")) return FALSE;
  Tokens& s = State();
  auto it = s.handles.find(token);
  if (it == s.handles.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const Token t = it->second;
  if (!(t.access & TOKEN_ADJUST_PRIVILEGES) || (previousState && !(t.access & TOKEN_QUERY))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!disableAll && (!newState || newState->PrivilegeCount > kMaxEntries)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // What the call asks of the one privilege there is, and whether it names one the token lacks.
  const bool held = s.accountHolds;
  const bool was = ShutdownPrivilegeEnabled(t.pid);
  // Starting from the present state means that a list which does not name the privilege changes
  // nothing.
  bool want = was, missing = false;
  if (disableAll) {
    want = false;
  } else {
    const auto* entries = reinterpret_cast<const LUID_AND_ATTRIBUTES*>(
        reinterpret_cast<const char*>(newState) + offsetof(TOKEN_PRIVILEGES, Privileges));
    for (DWORD i = 0; i < newState->PrivilegeCount; ++i) {
      LUID_AND_ATTRIBUTES e;
      // The list may run past the one entry its type declares, so entries are reached by address
      // and copied out one at a time.
      std::memcpy(&e, entries + i, sizeof e);
      if (!held || !SameLuid(e.Luid, kShutdownLuid)) {
        missing = true;
        continue;
      }
      // When the list names the privilege twice, the last entry wins. SE_PRIVILEGE_REMOVED beats
      // SE_PRIVILEGE_ENABLED: attributes of 6 (2 and 4 together) leave it disabled.
      want = (e.Attributes & SE_PRIVILEGE_ENABLED) && !(e.Attributes & SE_PRIVILEGE_REMOVED);
    }
  }
  const bool changes = held && want != was;
  if (previousState) {
    // The count takes 4 bytes and an entry 12, so this is 16 with a change and 4 without. It must
    // be checked before the new state is stored, or a call that fails for lack of room would still
    // have changed the privilege.
    const DWORD needed = static_cast<DWORD>(offsetof(TOKEN_PRIVILEGES, Privileges) +
                                            (changes ? sizeof(LUID_AND_ATTRIBUTES) : 0));
    if (returnLength) *returnLength = needed;
    if (bufferLength < needed) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    // newState has been read to its end by now, so the caller may pass the same buffer for both.
    previousState->PrivilegeCount = changes ? 1 : 0;
    if (changes) previousState->Privileges[0] = {kShutdownLuid, was ? SE_PRIVILEGE_ENABLED : 0u};
  }
  if (changes) s.shutdownEnabled[t.pid] = want;
  SetLastError(missing ? ERROR_NOT_ALL_ASSIGNED : ERROR_SUCCESS);
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (Fails("CloseHandle")) return FALSE;
  if (handle == GetCurrentProcess()) return TRUE;
  // Only the handle goes; a privilege enabled through it stays enabled for the process.
  if (State().handles.erase(handle) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace driver {

void SetAccountHoldsShutdownPrivilege(bool held) {
  State().accountHolds = held;
  // Clearing the entries disables the privilege everywhere at once, and also keeps old enabled
  // states from coming back when the account is given the privilege again.
  if (!held) State().shutdownEnabled.clear();
}

// A pid of 0 means OwnProcess(). The session:: qualifier is needed, as without it this function
// would call itself.
bool ShutdownPrivilegeEnabled(DWORD pid) { return session::ShutdownPrivilegeEnabled(pid ? pid : OwnProcess()); }

size_t OpenTokenHandles() { return State().handles.size(); }

}  // namespace driver
}  // namespace win
