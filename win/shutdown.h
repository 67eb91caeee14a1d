// Ending the session: log off, shut down, restart, power off. Nothing
// reaches the host: the session records the exit and ends itself.
//
// ExitWindowsEx asks every top-level window, in z-order, with
// WM_QUERYENDSESSION (lParam ENDSESSION_LOGOFF for a log off, else 0) and
// stops at the first that answers 0: then the windows asked so far that
// agreed get WM_ENDSESSION with FALSE and the session goes on. When all
// agree, or with EWX_FORCE (which asks no one), every top-level window gets
// WM_ENDSESSION with TRUE, the session is marked ended and the program is
// told to quit (WM_QUIT to its GUI thread). It all happens inside the call.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr UINT EWX_LOGOFF = 0x00000000;
inline constexpr UINT EWX_SHUTDOWN = 0x00000001;
inline constexpr UINT EWX_REBOOT = 0x00000002;
inline constexpr UINT EWX_FORCE = 0x00000004;
inline constexpr UINT EWX_POWEROFF = 0x00000008;
inline constexpr UINT EWX_FORCEIFHUNG = 0x00000010;
inline constexpr LPARAM ENDSESSION_LOGOFF = static_cast<LPARAM>(0x80000000u);

// Ends the session as flags say (reason is recorded). TRUE when the exit
// went through, also when a window then refused it. FALSE with
// ERROR_INVALID_PARAMETER for unknown flags, ERROR_PRIVILEGE_NOT_HELD for a
// shut down, restart or power off without the shut-down privilege enabled
// in the calling process's token (a log off needs none).
BOOL ExitWindowsEx(UINT flags, DWORD reason);

}  // namespace win
