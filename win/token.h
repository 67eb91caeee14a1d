// Access tokens and privileges: the process token and the one privilege the
// session knows, the shut-down privilege.
//
// Every process's token holds the shut-down privilege when the account the
// session runs as holds it (the driver's setting; held by default), and
// holds it disabled until AdjustTokenPrivileges enables it. All token
// handles of one process name that process's one token. Token handles are
// closed with CloseHandle; those of a process that ends go with it.
#pragma once
#include <cstddef>

#include "win/types.h"

namespace win {

inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr DWORD TOKEN_ALL_ACCESS = 0x000F01FF;
inline constexpr DWORD MAXIMUM_ALLOWED = 0x02000000;
inline constexpr DWORD SE_PRIVILEGE_ENABLED_BY_DEFAULT = 0x00000001;
inline constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
inline constexpr DWORD SE_PRIVILEGE_REMOVED = 0x00000004;
inline constexpr const char* SE_SHUTDOWN_NAME = "SeShutdownPrivilege";

inline constexpr DWORD ERROR_NO_SUCH_PRIVILEGE = 1313;
inline constexpr DWORD RPC_S_SERVER_UNAVAILABLE = 1722;

// A locally unique identifier.
struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};
// A count, then that many entries (the record holds room for one; a caller
// with more passes a larger buffer).
struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};

// The pseudo-handle of the calling process (INVALID_HANDLE_VALUE), valid for it alone.
HANDLE GetCurrentProcess();
// Opens the process's token with the access asked. FALSE with
// ERROR_INVALID_HANDLE for a handle that is not GetCurrentProcess(),
// ERROR_INVALID_PARAMETER for no out value, ERROR_ACCESS_DENIED for access
// bits no token has.
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token);
// The identifier of a privilege by name (case does not matter) on the local
// system (systemName null or empty). FALSE with ERROR_NO_SUCH_PRIVILEGE for
// an unknown name, RPC_S_SERVER_UNAVAILABLE for another system,
// ERROR_INVALID_PARAMETER for a null name or out value.
BOOL LookupPrivilegeValueA(const char* systemName, const char* name, LUID* luid);
// Enables or disables the token's privileges listed in newState (each
// enabled when its attributes have SE_PRIVILEGE_ENABLED), or all of them
// with disableAll. previousState, when given, receives the entries whose
// state changed, as they were; it needs TOKEN_QUERY and bufferLength bytes
// of room (else FALSE with ERROR_INSUFFICIENT_BUFFER, *returnLength the
// room needed, and nothing changed). TRUE when the call went through: then
// the last error is ERROR_SUCCESS, or ERROR_NOT_ALL_ASSIGNED when the token
// lacks one of the privileges listed (the others are adjusted). FALSE with
// ERROR_INVALID_HANDLE for a handle that is no open token, ERROR_ACCESS_DENIED
// without TOKEN_ADJUST_PRIVILEGES, ERROR_INVALID_PARAMETER for no newState
// (unless disableAll) or a count above 64.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, const TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength);
// Closes a token handle (the process pseudo-handle closes as a no-op).
// FALSE with ERROR_INVALID_HANDLE for any other value.
BOOL CloseHandle(HANDLE handle);

namespace session {
// True when process pid's token has the shut-down privilege enabled.
bool ShutdownPrivilegeEnabled(DWORD pid);
}  // namespace session

}  // namespace win
