/*
 * Checks that programs and threads live as session records which the driver can start, act as and
 * end, and that the last error is kept per thread. A test runs a lambda as another thread through
 * RunAs and compares what the current-thread calls and GetLastError give inside it and after it.
 */
#include "win/process.h"

#include <algorithm>

#include "SessionTest.h"
#include "win/error.h"

namespace {

using namespace win;
using kbtest::SessionTest;

bool Has(const std::vector<DWORD>& v, DWORD x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST_F(SessionTest, ProgramsAndThreadsAreRecords) {
  EXPECT_EQ(GetCurrentThreadId(), session::GuiThread());
  EXPECT_EQ(GetCurrentProcessId(), session::OwnProcess());
  const auto other = driver::StartProgram("notepad.exe");
  const DWORD second = driver::StartThread(other.pid);
  EXPECT_EQ(session::ProcessOfThread(second), other.pid);
  EXPECT_EQ(session::ProcessName(other.pid), "notepad.exe");
  EXPECT_TRUE(Has(session::LiveProcesses(), other.pid));
  DWORD tid = 0, pid = 0;
  // The lambda has finished when RunAs returns, so the locals it captures by reference can be
  // checked at once.
  driver::RunAs(second, [&] {
    tid = GetCurrentThreadId();
    pid = GetCurrentProcessId();
  });
  EXPECT_EQ(tid, second);
  EXPECT_EQ(pid, other.pid);
  EXPECT_EQ(GetCurrentThreadId(), session::GuiThread());

  EXPECT_TRUE(driver::EndThread(second));
  EXPECT_FALSE(session::ThreadAlive(second));
  EXPECT_TRUE(session::ProcessAlive(other.pid));
  EXPECT_THROW(driver::RunAs(second, [] {}), std::invalid_argument);
  // Ending the process ends its first thread too, and after that no thread can be started in it:
  // StartThread gives 0.
  EXPECT_TRUE(driver::EndProcess(other.pid));
  EXPECT_FALSE(session::ThreadAlive(other.tid));
  EXPECT_FALSE(session::ProcessAlive(other.pid));
  EXPECT_EQ(driver::StartThread(other.pid), 0u);
  EXPECT_FALSE(driver::EndThread(session::GuiThread()));
}

TEST_F(SessionTest, EachThreadHasItsOwnLastError) {
  const auto other = driver::StartProgram("other.exe");
  SetLastError(ERROR_ACCESS_DENIED);
  driver::RunAs(other.tid, [] {
    // A new thread starts at 0 and does not inherit the error the caller has just set.
    EXPECT_EQ(GetLastError(), 0u);
    SetLastError(ERROR_FILE_NOT_FOUND);
  });
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  driver::RunAs(other.tid, [] { EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND); });
}

}  // namespace
