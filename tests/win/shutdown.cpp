// Tokens and the shut-down privilege, the session's exit and power changes,
// and the shell's desktop window with its shut-down dialog.
#include "win/shutdown.h"

#include <string>
#include <vector>

#include "SessionTest.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/driver_power.h"
#include "win/error.h"
#include "win/message.h"
#include "win/power.h"
#include "win/token.h"
#include "win/window.h"

namespace {

using namespace win;

// Gives the tests a one-call way to switch the shut-down privilege and a look for the quit message
// that an ended session posts.
class ShutdownTest : public kbtest::SessionTest {
 protected:
  // Enables (or disables) the shut-down privilege of the running process; the call's result and last error.
  std::pair<BOOL, DWORD> Adjust(bool enable) {
    // The handle is opened and closed within this helper, so calling it does not disturb the
    // counts of open token handles.
    HANDLE token = 0;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    // The identifier is zero for the moment; the lookup on the next line fills it in from the
    // privilege's name.
    TOKEN_PRIVILEGES p{1, {{{0, 0}, enable ? SE_PRIVILEGE_ENABLED : 0u}}};
    EXPECT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &p.Privileges[0].Luid));
    // AdjustTokenPrivileges sets the last error on success too. The odd starting value shows
    // whether it did: ERROR_SUCCESS in the result must have been written by the call.
    SetLastError(12345);
    const BOOL ok = AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr);
    // Read before CloseHandle, which may set an error of its own.
    const DWORD error = GetLastError();
    EXPECT_TRUE(CloseHandle(token));
    return {ok, error};
  }
  bool QuitPosted() {
    MSG m;
    // Looks without removing, so the message stays in the queue and a later call finds it again.
    // Tests that expect no quit message must therefore run before one is posted, or start a new
    // session.
    return PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
  }
};

TEST_F(ShutdownTest, TheTokenOfTheProcessAndItsPrivilege) {
  HANDLE token = 0;
  // One bad argument per row: a handle that is no process, no place for the result, and an access
  // right that is not granted.
  struct Open {
    HANDLE process;
    DWORD access;
    HANDLE* out;
    DWORD error;
  } refused[] = {
      {0x1234, TOKEN_QUERY, &token, ERROR_INVALID_HANDLE},
      {GetCurrentProcess(), TOKEN_QUERY, nullptr, ERROR_INVALID_PARAMETER},
      {GetCurrentProcess(), 0x00100000, &token, ERROR_ACCESS_DENIED},
  };
  for (const Open& o : refused) {
    SetLastError(0);
    EXPECT_FALSE(OpenProcessToken(o.process, o.access, o.out));
    EXPECT_EQ(GetLastError(), o.error);
  }
  LUID luid{};
  // The name is matched without regard to case. The identifier it yields, 19, is written out as a
  // literal in the privilege lists below.
  EXPECT_TRUE(LookupPrivilegeValueA("", "seshutdownprivilege", &luid));
  EXPECT_EQ(luid.LowPart, 19u);
  EXPECT_EQ(luid.HighPart, 0);
  struct Lookup {
    const char* system;
    const char* name;
    DWORD error;
  } unknown[] = {
      {nullptr, "SeDanceFloorPrivilege", ERROR_NO_SUCH_PRIVILEGE},
      {"\\\\elsewhere", SE_SHUTDOWN_NAME, RPC_S_SERVER_UNAVAILABLE},
      {nullptr, nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Lookup& l : unknown) {
    SetLastError(0);
    EXPECT_FALSE(LookupPrivilegeValueA(l.system, l.name, &luid));
    EXPECT_EQ(GetLastError(), l.error);
  }

  // Enabling reports the old state once; a second time changes nothing.
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
  EXPECT_EQ(driver::OpenTokenHandles(), 1u);
  TOKEN_PRIVILEGES enable{1, {{{19, 0}, SE_PRIVILEGE_ENABLED}}}, previous{};
  DWORD length = 0;
  // A buffer of 4 bytes holds just the count. The old state needs 16: 4 for the count, 8 for the
  // identifier and 4 for the attributes. The call reports that length and fails before it changes
  // the token.
  EXPECT_FALSE(AdjustTokenPrivileges(token, FALSE, &enable, 4, &previous, &length));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(length, 16u);
  EXPECT_FALSE(driver::ShutdownPrivilegeEnabled()) << "a refused call changes nothing";
  EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &enable, sizeof previous, &previous, &length));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(previous.PrivilegeCount, 1u);
  // The old state holds what the privilege was before the call, so zero means it was disabled.
  // Passing this structure back would restore it.
  EXPECT_EQ(previous.Privileges[0].Attributes, 0u);
  EXPECT_TRUE(driver::ShutdownPrivilegeEnabled());
  EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &enable, sizeof previous, &previous, &length));
  // Privileges that did not change are left out of the old state. Nothing is listed now, so the
  // length is the 4 bytes of the count.
  EXPECT_EQ(previous.PrivilegeCount, 0u);
  EXPECT_EQ(length, 4u);
  // Another program's token is its own.
  const auto other = driver::StartProgram("other.exe");
  EXPECT_FALSE(driver::ShutdownPrivilegeEnabled(other.pid));
  // Runs the helper as a thread of the other program, so GetCurrentProcess inside it means that
  // program and its token gets the privilege.
  driver::RunAs(other.tid, [&] { EXPECT_TRUE(Adjust(true).first); });
  EXPECT_TRUE(driver::ShutdownPrivilegeEnabled(other.pid));
  // With TRUE as the second argument the call disables everything the token holds and needs no
  // list. The other program's token must stay as it was.
  EXPECT_TRUE(AdjustTokenPrivileges(token, TRUE, nullptr, 0, nullptr, nullptr));
  EXPECT_FALSE(driver::ShutdownPrivilegeEnabled());
  EXPECT_TRUE(driver::ShutdownPrivilegeEnabled(other.pid));
  EXPECT_TRUE(CloseHandle(token));
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(token));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(AdjustTokenPrivileges(token, FALSE, &enable, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // This value stands for the running process and is not an opened handle, so closing it succeeds
  // and it can still be used on the next lines.
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));

  // The access the token was opened with.
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  // Reading rights alone do not allow a change, even when no old state is asked for.
  EXPECT_FALSE(AdjustTokenPrivileges(token, FALSE, &enable, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(token));
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
  // Here the right to change is present, but the call also asks for the old state, which is a
  // read. The same handle kind works in the next test, where no old state is requested.
  EXPECT_FALSE(AdjustTokenPrivileges(token, FALSE, &enable, sizeof previous, &previous, &length));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "the previous state needs TOKEN_QUERY";
  EXPECT_TRUE(CloseHandle(token));
  EXPECT_EQ(driver::OpenTokenHandles(), 0u);
}

TEST_F(ShutdownTest, AnAccountWithoutThePrivilegeGetsNotAllAssigned) {
  driver::SetAccountHoldsShutdownPrivilege(false);
  // The call answers TRUE although nothing was enabled. A program has to look at the last error to
  // learn that, which is why Adjust returns both.
  EXPECT_EQ(Adjust(true), (std::pair<BOOL, DWORD>(TRUE, ERROR_NOT_ALL_ASSIGNED)));
  EXPECT_FALSE(driver::ShutdownPrivilegeEnabled());
  driver::SetAccountHoldsShutdownPrivilege(true);
  EXPECT_EQ(Adjust(true), (std::pair<BOOL, DWORD>(TRUE, ERROR_SUCCESS)));
  EXPECT_TRUE(driver::ShutdownPrivilegeEnabled());
  driver::SetAccountHoldsShutdownPrivilege(false);
  EXPECT_FALSE(driver::ShutdownPrivilegeEnabled()) << "taking it from the account takes it from every token";
  // An unknown identifier is also not assigned; the known one still is.
  driver::SetAccountHoldsShutdownPrivilege(true);
  HANDLE token = 0;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
  // TOKEN_PRIVILEGES is declared with a single entry, so a list of two needs a structure with the
  // same layout and a longer array. The unknown identifier 77 comes first, which shows that the
  // call goes on to the next entry instead of stopping.
  struct {
    DWORD count;
    LUID_AND_ATTRIBUTES entries[2];
  } two{2, {{{77, 0}, SE_PRIVILEGE_ENABLED}, {{19, 0}, SE_PRIVILEGE_ENABLED}}};
  EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(&two), 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
  EXPECT_TRUE(driver::ShutdownPrivilegeEnabled());
  EXPECT_TRUE(CloseHandle(token));
}

TEST_F(ShutdownTest, ExitsAndPowerChangesNeedTheEnabledPrivilege) {
  // The error is compared only when the call fails. The last row has the privilege enabled, so its
  // refusal can come from the bad flag alone.
  struct Case {
    UINT flags;
    bool enabled;
    BOOL result;
    DWORD error;
  } cases[] = {
      {EWX_LOGOFF, false, TRUE, 0},  // log off needs no privilege
      {EWX_SHUTDOWN, false, FALSE, ERROR_PRIVILEGE_NOT_HELD},
      {EWX_REBOOT, false, FALSE, ERROR_PRIVILEGE_NOT_HELD},
      {EWX_POWEROFF | EWX_FORCE, false, FALSE, ERROR_PRIVILEGE_NOT_HELD},
      {EWX_SHUTDOWN, true, TRUE, 0},
      {EWX_REBOOT | EWX_FORCE, true, TRUE, 0},
      {EWX_POWEROFF, true, TRUE, 0},
      {EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCEIFHUNG, true, TRUE, 0},
      {0x100, true, FALSE, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh session: the privilege is off again, the records are empty and no
    // quit message is left from the case before.
    driver::StartSession();
    if (c.enabled) Adjust(true);
    SetLastError(0);
    EXPECT_EQ(ExitWindowsEx(c.flags, 0x40000001), c.result) << c.flags;
    const std::vector<driver::ExitRecord> records = driver::ExitRecords();
    if (c.result) {
      ASSERT_EQ(records.size(), 1u) << c.flags;
      EXPECT_EQ(records[0].flags, c.flags);
      EXPECT_EQ(records[0].reason, 0x40000001u);
      EXPECT_EQ(records[0].pid, GetCurrentProcessId());
      EXPECT_TRUE(records[0].ended);
      EXPECT_TRUE(driver::SessionEnded());
      EXPECT_TRUE(QuitPosted());
    } else {
      EXPECT_EQ(GetLastError(), c.error) << c.flags;
      EXPECT_TRUE(records.empty());
      EXPECT_FALSE(driver::SessionEnded());
      EXPECT_FALSE(QuitPosted());
    }
  }
  for (bool enabled : {false, true}) {
    driver::StartSession();
    if (enabled) Adjust(true);
    SetLastError(0);
    // The first argument chooses suspend (TRUE) or hibernate (FALSE), the second forces it. The
    // two calls use opposite values, so swapped arguments would show in the records.
    EXPECT_EQ(SetSystemPowerState(TRUE, FALSE), enabled ? TRUE : FALSE);
    EXPECT_EQ(SetSystemPowerState(FALSE, TRUE), enabled ? TRUE : FALSE);
    if (!enabled) {
      EXPECT_EQ(GetLastError(), ERROR_PRIVILEGE_NOT_HELD);
    }
    const std::vector<driver::PowerRecord> records = driver::PowerRecords();
    ASSERT_EQ(records.size(), enabled ? 2u : 0u);
    if (enabled) {
      EXPECT_TRUE(records[0].suspend && !records[0].force);
      EXPECT_TRUE(!records[1].suspend && records[1].force);
    }
    EXPECT_FALSE(driver::SessionEnded()) << "the session wakes again";
    EXPECT_FALSE(QuitPosted());
  }
}

// Who saw which end-of-session message, in order.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Compares all four members, which lets the test check the messages as one ordered vector.
  bool operator==(const Seen&) const = default;
};

TEST_F(ShutdownTest, EveryTopLevelWindowIsAskedThenTold) {
  std::vector<Seen> seen;
  // The window procedure holds a reference to this variable, so each step picks the refusing
  // window just by assigning it; 0 matches no window.
  HWND refuser = 0;
  auto proc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_QUERYENDSESSION || m == WM_ENDSESSION) seen.push_back({h, m, w, l});
    if (m == WM_QUERYENDSESSION && h == refuser) return FALSE;
    return DefWindowProcA(h, m, w, l);
  };
  const auto other = driver::StartProgram("editor.exe");
  const HWND a = driver::CreateWindow({.className = "Own", .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .proc = proc});
  // Belongs to another program and is not visible, yet it has to be asked and told like the rest.
  const HWND b = driver::CreateWindow({.tid = other.tid, .className = "Editor", .style = WS_OVERLAPPEDWINDOW, .proc = proc});
  const HWND c = driver::CreateWindow({.className = "Own", .style = WS_POPUP, .proc = proc});
  // The steps name windows by their place in this list, so they do not depend on how the z-order
  // came about. The filter leaves out windows that are not the test's own.
  std::vector<HWND> order;  // z-order, as the session asks
  EnumWindows([&](HWND h, LPARAM) {
    if (h == a || h == b || h == c) order.push_back(h);
    return TRUE;
  }, 0);
  ASSERT_EQ(order.size(), 3u);
  Adjust(true);

  // The refused steps come before those that end the session. A quit message stays queued once
  // posted, so a refusal placed later would still find it.
  struct Step {
    const char* what;
    UINT flags;
    HWND refuser;
    bool ended;
  } steps[] = {
      {"the second window refuses a shut down", EWX_SHUTDOWN, order[1], false},
      {"the first refuses a log off", EWX_LOGOFF, order[0], false},
      {"forced: no one is asked", EWX_LOGOFF | EWX_FORCE, order[0], true},
      {"all agree to a restart", EWX_REBOOT, 0, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    seen.clear();
    refuser = s.refuser;
    // TRUE means that the exit was begun, not that it went through: it is also the answer when a
    // window refuses.
    ASSERT_TRUE(ExitWindowsEx(s.flags, 0));
    // EWX_LOGOFF is zero and cannot be tested as a bit, so a log off is recognised by the absence
    // of the other three.
    const LPARAM l = (s.flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) ? 0 : ENDSESSION_LOGOFF;
    std::vector<Seen> expected;
    if (!(s.flags & EWX_FORCE)) {
      for (HWND h : order) {
        expected.push_back({h, WM_QUERYENDSESSION, 0, l});
        // The asking stops at the first refusal, so windows further down get no message at all.
        if (h == s.refuser) break;
      }
    }
    if (s.ended) {
      for (HWND h : order) expected.push_back({h, WM_ENDSESSION, TRUE, l});
    } else {
      // Those that had agreed are told with FALSE that the session goes on. When order[1] refuses,
      // the sequence is: ask order[0], ask order[1], then tell order[0].
      for (HWND h : order) {
        if (h == s.refuser) break;
        expected.push_back({h, WM_ENDSESSION, FALSE, l});
      }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(driver::ExitRecords().back().ended, s.ended);
    EXPECT_EQ(driver::ExitRecords().back().refusedBy, s.ended ? 0u : s.refuser);
    EXPECT_EQ(QuitPosted(), s.ended);
  }
}

TEST_F(ShutdownTest, TheShellsWindowOpensItsShutDownDialogOnClose) {
  EXPECT_EQ(FindWindowA("Progman", "Program Manager"), 0u) << "no shell until it is started";
  const HWND progman = driver::StartShell();
  ASSERT_NE(progman, 0u);
  // Starting the shell twice gives the same window, so the call needs no check beforehand.
  EXPECT_EQ(driver::StartShell(), progman);
  EXPECT_EQ(FindWindowA("Progman", "Program Manager"), progman);
  DWORD shellPid = 0;
  GetWindowThreadProcessId(progman, &shellPid);
  EXPECT_NE(shellPid, GetCurrentProcessId());

  // exits and powers are the numbers of records expected; flags matters only when there is an
  // exit, and suspend only when there is a power change. Log off works without the privilege on
  // the account, while the shut down that lacks it leaves no record.
  struct Case {
    int button;
    bool accountHolds;
    size_t exits, powers;
    UINT flags;
    bool suspend;
  } cases[] = {
      {IDCANCEL, true, 0, 0, 0, false},
      {driver::kShutdownDialogStandBy, true, 0, 1, 0, true},
      {driver::kShutdownDialogHibernate, true, 0, 1, 0, false},
      {driver::kShutdownDialogShutDown, false, 0, 0, 0, false},  // refused: the account lacks the privilege
      {driver::kShutdownDialogRestart, true, 1, 0, EWX_REBOOT, false},
      {driver::kShutdownDialogLogOff, false, 1, 0, EWX_LOGOFF, false},
      {driver::kShutdownDialogShutDown, true, 1, 0, EWX_SHUTDOWN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    driver::StartSession();
    driver::SetAccountHoldsShutdownPrivilege(c.accountHolds);
    const HWND shell = driver::StartShell();
    EXPECT_EQ(SendMessageA(FindWindowA("Progman", "Program Manager"), WM_CLOSE, 0, 0), 0);
    const HWND dialog = driver::ShutdownDialog();
    ASSERT_NE(dialog, 0u);
    EXPECT_TRUE(IsWindow(shell)) << "the shell's window stays";
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Shut Down Windows");
    EXPECT_EQ(SendMessageA(progman, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(driver::ShutdownDialog(), dialog) << "one dialog at a time";
    // Asking through the shell's window costs the calling program nothing; the records below carry
    // the shell's process instead of the caller's.
    EXPECT_FALSE(driver::ShutdownPrivilegeEnabled()) << "opening the dialog needs no privilege of the program";
    driver::ProcessMessages();
    driver::ClickWindow(GetDlgItem(dialog, c.button));
    driver::ProcessMessages();
    // The dialog closes whichever button was clicked, even when the shut down behind it is
    // refused.
    EXPECT_FALSE(IsWindow(dialog));
    const auto exits = driver::ExitRecords();
    const auto powers = driver::PowerRecords();
    ASSERT_EQ(exits.size(), c.exits);
    ASSERT_EQ(powers.size(), c.powers);
    DWORD pid = 0;
    GetWindowThreadProcessId(shell, &pid);
    if (c.exits) {
      EXPECT_EQ(exits[0].flags, c.flags);
      EXPECT_EQ(exits[0].pid, pid) << "the shell exits the session";
      EXPECT_TRUE(driver::SessionEnded());
    }
    if (c.powers) {
      EXPECT_EQ(powers[0].suspend, c.suspend);
      EXPECT_EQ(powers[0].pid, pid);
    }
    // The shell opens a token for its own privilege and must have closed it by now, also in the
    // refused case.
    EXPECT_EQ(driver::OpenTokenHandles(), 0u);
  }
}

}  // namespace
