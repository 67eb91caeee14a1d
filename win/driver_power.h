// The driver's shut-down, power and tokens: the account's privilege, the
// records of every session exit and power change that went through, and
// the shell with its desktop window and shut-down dialog.
#pragma once
#include <cstddef>
#include <vector>

#include "win/types.h"

namespace win::driver {

// Whether the account the session runs as holds the shut-down privilege
// (true until set otherwise). Taking it away disables it in every token.
void SetAccountHoldsShutdownPrivilege(bool held);
// Whether process pid's token (0: the program's) has it enabled now.
bool ShutdownPrivilegeEnabled(DWORD pid = 0);
// Token handles not closed yet, in every process.
size_t OpenTokenHandles();

// An ExitWindowsEx that went through, and what became of it.
struct ExitRecord {
  UINT flags = 0;        // as passed
  DWORD reason = 0;      // the reason code passed
  DWORD pid = 0;         // the calling process
  bool ended = false;    // the session ended; false: a window refused WM_QUERYENDSESSION
  HWND refusedBy = 0;    // the window that refused, when one did
};
std::vector<ExitRecord> ExitRecords();
// True once a log off, shut down, restart or power off ended the session.
bool SessionEnded();

// A SetSystemPowerState that went through: the session slept (suspend) or
// hibernated, and woke again at once.
struct PowerRecord {
  bool suspend = false;  // true: sleep; false: hibernate
  bool force = false;    // the force flag passed
  DWORD pid = 0;         // the calling process
};
std::vector<PowerRecord> PowerRecords();

// Starts the shell, "explorer.exe", with its desktop window of class
// "Progman" and caption "Program Manager" (hidden: the session's desktop
// stays what the screen shows). WM_CLOSE to it opens the shell's shut-down
// dialog. Answers the window; a second call answers the same one.
HWND StartShell();
// The shell's shut-down dialog while it is open; 0 otherwise.
HWND ShutdownDialog();

// The ids of the dialog's buttons, left to right, then Cancel (IDCANCEL).
inline constexpr int kShutdownDialogLogOff = 101;
inline constexpr int kShutdownDialogShutDown = 102;
inline constexpr int kShutdownDialogRestart = 103;
inline constexpr int kShutdownDialogStandBy = 104;
inline constexpr int kShutdownDialogHibernate = 105;

}  // namespace win::driver
