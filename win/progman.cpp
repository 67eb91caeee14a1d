// The shell's desktop window, "Progman" / "Program Manager", and the shell's
// shut-down dialog, which WM_CLOSE to that window opens. The shell is
// another program ("explorer.exe"); its dialog acts as the shell: it
// enables the shell's own shut-down privilege, then exits or suspends the
// session through the same calls as any program.
#include <iterator>
#include <string>

#include "win/activation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/driver_power.h"
#include "win/driver_process.h"
#include "win/driver_window.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/metrics.h"
#include "win/power.h"
#include "win/session.h"
#include "win/shutdown.h"
#include "win/token.h"
#include "win/window.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

struct Shell : Service {
  DWORD tid = 0;      // the shell's thread; 0 before it starts
  HWND progman = 0;   // its desktop window
  HWND dialog = 0;    // the shut-down dialog while it is open

  void WindowDestroyed(HWND hwnd) override {
    if (hwnd == progman) progman = 0;
    if (hwnd == dialog) dialog = 0;
  }
  void ThreadEnded(DWORD t) override {
    if (t == tid) tid = 0, progman = 0, dialog = 0;
  }
};

Shell& State() { return Get<Shell>(); }

struct Choice {
  int id;
  const char* text;
};
constexpr Choice kChoices[] = {
    {driver::kShutdownDialogLogOff, "&Log Off"},       {driver::kShutdownDialogShutDown, "&Shut Down"},
    {driver::kShutdownDialogRestart, "&Restart"},      {driver::kShutdownDialogStandBy, "Stand &By"},
    {driver::kShutdownDialogHibernate, "&Hibernate"},  {IDCANCEL, "Cancel"},
};

// The shell enables its own shut-down privilege, as a program does.
void EnablePrivilege() {
  HANDLE token = 0;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
  TOKEN_PRIVILEGES p{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
  if (LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &p.Privileges[0].Luid))
    AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr);
  CloseHandle(token);
}

// What a choice does, as the shell.
void Act(int id) {
  EnablePrivilege();
  switch (id) {
    case driver::kShutdownDialogLogOff: ExitWindowsEx(EWX_LOGOFF, 0); break;
    case driver::kShutdownDialogShutDown: ExitWindowsEx(EWX_SHUTDOWN, 0); break;
    case driver::kShutdownDialogRestart: ExitWindowsEx(EWX_REBOOT, 0); break;
    case driver::kShutdownDialogStandBy: SetSystemPowerState(TRUE, FALSE); break;
    case driver::kShutdownDialogHibernate: SetSystemPowerState(FALSE, FALSE); break;
    default: break;
  }
}

constexpr int kMargin = 10, kButtonWidth = 75, kButtonHeight = 23, kGap = 6, kTextHeight = 13;

// Opens the dialog as the shell's thread, or brings the open one forward.
void OpenDialog() {
  Shell& s = State();
  if (s.dialog && IsWindow(s.dialog)) {
    SetForegroundWindow(s.dialog);
    return;
  }
  const int n = static_cast<int>(std::size(kChoices));
  const int clientW = 2 * kMargin + n * kButtonWidth + (n - 1) * kGap;
  const int buttonsY = kMargin + kTextHeight + 12;
  const int clientH = buttonsY + kButtonHeight + kMargin;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPSIBLINGS;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOPMOST;
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  OffsetRect(&r, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2 - r.left,
             (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2 - r.top);
  const HWND dialog = CreateDialogWindow(exStyle, "Shut Down Windows", style, r, 0,
                                         [](HWND self, UINT m, WPARAM wParam, LPARAM) -> LRESULT {
    if (m != WM_COMMAND) return 0;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    if (id != IDCANCEL && !GetDlgItem(self, id)) return TRUE;
    DestroyWindow(self);
    Act(id);
    return TRUE;
  });
  if (!dialog) return;
  CreateWindowExA(0, "Static", "What do you want the computer to do?", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, kMargin,
                  kMargin, clientW - 2 * kMargin, kTextHeight, dialog, static_cast<HMENU>(0xFFFF), 0, nullptr);
  int x = kMargin;
  for (const Choice& c : kChoices) {
    const DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                     (c.id == driver::kShutdownDialogShutDown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    CreateWindowExA(0, "Button", c.text, bs, x, buttonsY, kButtonWidth, kButtonHeight, dialog,
                    static_cast<HMENU>(c.id), 0, nullptr);
    x += kButtonWidth + kGap;
  }
  SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(driver::kShutdownDialogShutDown), 0);
  s.dialog = dialog;
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetForegroundWindow(dialog);
}

}  // namespace
}  // namespace session

namespace driver {

HWND StartShell() {
  session::Shell& s = session::State();
  if (s.progman && IsWindow(s.progman)) return s.progman;
  if (!s.tid) s.tid = StartProgram("explorer.exe").tid;
  WindowAttributes a;
  a.tid = s.tid;
  a.className = "Progman";
  a.text = "Program Manager";
  a.style = WS_POPUP | WS_CLIPCHILDREN;
  a.rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  a.proc = [](HWND hwnd, UINT m, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (m == WM_CLOSE) {
      session::OpenDialog();
      return 0;
    }
    return DefWindowProcA(hwnd, m, wParam, lParam);
  };
  s.progman = CreateWindow(a);
  return s.progman;
}

HWND ShutdownDialog() {
  const session::Shell& s = session::State();
  return s.dialog && IsWindow(s.dialog) ? s.dialog : 0;
}

}  // namespace driver
}  // namespace win
