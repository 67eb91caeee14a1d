// Processes and threads, kept as session records. This program is one
// process with one GUI thread; the driver makes the others ("other
// programs"), whose window procedures, hooks and scripted actions run in
// this process, as their thread, whenever a message or an event reaches them.
#pragma once
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

DWORD GetCurrentProcessId();  // the process whose code runs now
DWORD GetCurrentThreadId();   // the thread whose code runs now

namespace session {

// The program's own process and its GUI thread.
DWORD OwnProcess();
DWORD GuiThread();
// The thread whose code runs now: the GUI thread, or another thread while
// its window procedure, hook or action runs.
DWORD RunningThread();
// True for a thread or process that was made and has not ended.
bool ThreadAlive(DWORD tid);
bool ProcessAlive(DWORD pid);
// The process of a live thread; 0 for none.
DWORD ProcessOfThread(DWORD tid);
// The image name a process was started with ("notepad.exe").
std::string ProcessName(DWORD pid);
// Live threads and processes, oldest first.
std::vector<DWORD> LiveThreads();
std::vector<DWORD> LiveProcesses();

// Runs the code of its lifetime as thread tid (nests).
class ThreadScope {
 public:
  explicit ThreadScope(DWORD tid);
  ~ThreadScope();
  ThreadScope(const ThreadScope&) = delete;
  ThreadScope& operator=(const ThreadScope&) = delete;

 private:
  DWORD saved_;
};

}  // namespace session
}  // namespace win
