// The driver's processes and threads: other programs and their threads.
#pragma once
#include <functional>
#include <string>

#include "win/process.h"

namespace win::driver {

// Another program: a process with its first thread.
struct Program {
  DWORD pid = 0;
  DWORD tid = 0;
};

// Starts another program (image name such as "notepad.exe").
Program StartProgram(const std::string& name);
// A further thread of a live process; 0 when the process is gone.
DWORD StartThread(DWORD pid);
// Ends a thread or a whole process: its windows, queues, hooks and hot keys
// go without any message reaching them. The program's own cannot be ended.
bool EndThread(DWORD tid);
bool EndProcess(DWORD pid);

// Runs action as thread tid: what it creates (windows, hooks, hot keys,
// message boxes) belongs to that thread.
void RunAs(DWORD tid, const std::function<void()>& action);

}  // namespace win::driver
