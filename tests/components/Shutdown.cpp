#include "components/Shutdown.h"

#include <functional>
#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/FormConvert.h"
#include "vcl/Stream.h"
#include "vcl/TypInfo.h"
#include "vcl/Writer.h"
#include "win/driver.h"
#include "win/driver_power.h"
#include "win/error.h"
#include "win/message.h"
#include "win/dialog.h"
#include "win/shutdown.h"
#include "win/token.h"
#include "win/window.h"

namespace {

using namespace win;
using kb::TWindowsShutdown;

class ShutdownTest : public kbtest::SessionTest {};

enum class Privilege {
  kHeld,         // the account holds it: the step enables it
  kMissing,      // the account lacks it: the step goes through, nothing is enabled
  kOpenFails,    // the token cannot be opened
  kLookupFails,  // the name cannot be looked up
  kAdjustFails,  // the token call fails
};

const char* Name(Privilege p) {
  switch (p) {
    case Privilege::kHeld: return "held";
    case Privilege::kMissing: return "missing";
    case Privilege::kOpenFails: return "open refused";
    case Privilege::kLookupFails: return "lookup refused";
    case Privilege::kAdjustFails: return "adjust refused";
  }
  return "?";
}

void Arrange(Privilege p) {
  driver::SetAccountHoldsShutdownPrivilege(p != Privilege::kMissing);
  if (p == Privilege::kOpenFails) driver::FailCall("OpenProcessToken", ERROR_ACCESS_DENIED);
  if (p == Privilege::kLookupFails) driver::FailCall("LookupPrivilegeValueA", ERROR_NO_SUCH_PRIVILEGE);
  if (p == Privilege::kAdjustFails) driver::FailCall("AdjustTokenPrivileges", ERROR_ACCESS_DENIED);
}

// The session's records after one action: "exit N" for ExitWindowsEx with
// flags N, "sleep"/"hibernate" (with " forced") for a power change, "" for none.
std::string Records() {
  std::string s;
  for (const auto& e : driver::ExitRecords()) s += "exit " + std::to_string(e.flags);
  for (const auto& p : driver::PowerRecords()) s += std::string(p.suspend ? "sleep" : "hibernate") + (p.force ? " forced" : "");
  return s;
}

TEST_F(ShutdownTest, EachActionAgainstTheSessionsRecords) {
  using Action = std::function<void(TWindowsShutdown*)>;
  const Action logOff = [](TWindowsShutdown* s) { s->LogOff(); };
  const Action shutDown = [](TWindowsShutdown* s) { s->ShutDown(); };
  const Action reboot = [](TWindowsShutdown* s) { s->Reboot(); };
  const Action powerOff = [](TWindowsShutdown* s) { s->PowerOff(); };
  const Action sleep = [](TWindowsShutdown* s) { s->Sleep(); };
  const Action hibernate = [](TWindowsShutdown* s) { s->Hibernate(); };
  const Action exitWith9 = [](TWindowsShutdown* s) { s->ExitProc(EWX_SHUTDOWN | EWX_POWEROFF); };
  struct Case {
    const char* action;
    const Action* run;
    bool force;
    Privilege privilege;
    std::string records;
    bool ended;
  } cases[] = {
      {"ShutDown", &shutDown, false, Privilege::kHeld, "exit 1", true},
      {"ShutDown", &shutDown, true, Privilege::kHeld, "exit 5", true},
      {"Reboot", &reboot, false, Privilege::kHeld, "exit 2", true},
      {"Reboot", &reboot, true, Privilege::kHeld, "exit 6", true},
      {"PowerOff", &powerOff, false, Privilege::kHeld, "exit 8", true},
      {"PowerOff", &powerOff, true, Privilege::kHeld, "exit 12", true},
      {"LogOff", &logOff, false, Privilege::kHeld, "exit 0", true},
      {"LogOff", &logOff, true, Privilege::kHeld, "exit 4", true},
      {"ExitProc(9)", &exitWith9, true, Privilege::kHeld, "exit 13", true},
      {"Sleep", &sleep, false, Privilege::kHeld, "sleep", false},
      {"Sleep", &sleep, true, Privilege::kHeld, "sleep forced", false},
      {"Hibernate", &hibernate, false, Privilege::kHeld, "hibernate", false},
      {"Hibernate", &hibernate, true, Privilege::kHeld, "hibernate forced", false},
      // The account lacks the privilege: the step goes through, the session refuses all but a log off.
      {"ShutDown", &shutDown, true, Privilege::kMissing, "", false},
      {"Reboot", &reboot, false, Privilege::kMissing, "", false},
      {"PowerOff", &powerOff, false, Privilege::kMissing, "", false},
      {"Sleep", &sleep, false, Privilege::kMissing, "", false},
      {"Hibernate", &hibernate, true, Privilege::kMissing, "", false},
      {"LogOff", &logOff, false, Privilege::kMissing, "exit 0", true},
      // The step fails: no action at all, not even a log off.
      {"ShutDown", &shutDown, false, Privilege::kOpenFails, "", false},
      {"LogOff", &logOff, false, Privilege::kOpenFails, "", false},
      {"LogOff", &logOff, true, Privilege::kLookupFails, "", false},
      {"Sleep", &sleep, false, Privilege::kLookupFails, "", false},
      {"LogOff", &logOff, false, Privilege::kAdjustFails, "", false},
      {"Hibernate", &hibernate, false, Privilege::kAdjustFails, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.force ? " forced, " : ", ") + Name(c.privilege));
    driver::StartSession();
    auto* s = new TWindowsShutdown(nullptr);
    s->SetForce(c.force);
    Arrange(c.privilege);
    (*c.run)(s);
    EXPECT_EQ(Records(), c.records);
    EXPECT_EQ(driver::SessionEnded(), c.ended);
    EXPECT_EQ(driver::OpenTokenHandles(), 0u) << "no token handle stays open";
    s->Free();
  }
}

TEST_F(ShutdownTest, SetPrivilegeReportsWhetherTheTokenCallWentThrough) {
  struct Case {
    Privilege privilege;
    bool result;
    bool enabled;
  } cases[] = {
      {Privilege::kHeld, true, true},
      {Privilege::kMissing, true, false},  // the platform's success without the privilege
      {Privilege::kOpenFails, false, false},
      {Privilege::kLookupFails, false, false},
      {Privilege::kAdjustFails, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.privilege));
    driver::StartSession();
    auto* s = new TWindowsShutdown(nullptr);
    Arrange(c.privilege);
    EXPECT_EQ(s->SetPrivilege(), c.result);
    EXPECT_EQ(driver::ShutdownPrivilegeEnabled(), c.enabled);
    EXPECT_EQ(driver::OpenTokenHandles(), 0u);
    s->Free();
  }
}

TEST_F(ShutdownTest, TurnOffDialogAsksTheShellWithoutThePrivilege) {
  auto* s = new TWindowsShutdown(nullptr);
  s->SetForce(true);
  s->TurnOffDialog();  // no shell: the message goes nowhere
  EXPECT_EQ(driver::ShutdownDialog(), 0u);
  driver::StartShell();
  driver::FailCall("OpenProcessToken", ERROR_ACCESS_DENIED, -1);
  s->TurnOffDialog();
  const HWND dialog = driver::ShutdownDialog();
  ASSERT_NE(dialog, 0u);
  driver::ClearFailures();
  EXPECT_FALSE(driver::ShutdownPrivilegeEnabled());
  EXPECT_EQ(Records(), "");
  // What the user picks there is the shell's doing, unforced.
  driver::ClickWindow(GetDlgItem(dialog, driver::kShutdownDialogStandBy));
  driver::ProcessMessages();
  EXPECT_EQ(Records(), "sleep");
  s->Free();
}

TEST_F(ShutdownTest, AnExitEndsTheProgramsLoopAfterItsWindowsWereAsked) {
  std::vector<UINT> seen;
  const HWND w = driver::CreateWindow({.className = "Own", .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       .proc = [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                         if (m == WM_QUERYENDSESSION || m == WM_ENDSESSION) seen.push_back(m);
                                         return DefWindowProcA(h, m, wp, lp);
                                       }});
  ASSERT_NE(w, 0u);
  auto* s = new TWindowsShutdown(nullptr);
  s->ShutDown();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION}));
  MSG m;
  EXPECT_EQ(GetMessageA(&m, 0, 0, 0), FALSE) << "WM_QUIT ends the loop";
  s->Free();
}

TEST_F(ShutdownTest, AFormAlwaysStoresForce) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : vcl::GetPropList(TWindowsShutdown::StaticClass())) names.push_back(p->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Force"}));
  for (bool force : {false, true}) {
    auto* s = new TWindowsShutdown(nullptr);
    s->SetName("cmpWindowsShutdown");
    s->SetForce(force);
    EXPECT_EQ(kbtest::TextForm(s), std::string("object cmpWindowsShutdown: TWindowsShutdown\n  Force = ") + (force ? "True" : "False") +
                     "\nend\n");
    s->Free();
  }
}

}  // namespace
