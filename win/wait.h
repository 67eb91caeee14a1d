// Waiting for work: what GetMessage and WaitMessage do when a thread has
// nothing to retrieve.
//
// On the real clock (the program) the session waits in one poll() over its
// sources: the next timer's deadline and the descriptors registered here
// (an inotify descriptor, the X11 connection). No busy loop, no thread.
//
// On the virtual clock (tests) nothing may block: the session asks the idle
// hook, by default the driver's script (win/driver_script.h), which runs the
// next scripted action. A loop that waits with nothing left to run throws
// LoopStalled, after telling the stall reporter, instead of hanging.
#pragma once
#include <functional>
#include <string>

#include "win/types.h"

namespace win::session {

// Thrown when a loop waits in a test and no scripted action is left. It is
// no std::exception on purpose: a loop's error handler must not swallow it.
struct LoopStalled {
  std::string what;
};

// Registers a descriptor for the wait: when poll() reports one of events on
// it, ready runs with the events seen. Answers an id for RemoveWaitSource.
int AddWaitSource(int fd, short events, std::function<void(short)> ready);
void RemoveWaitSource(int id);
// Registers work to do before each wait on the real clock: prepare runs
// first, and when it answers true (it found work) the wait returns at once
// instead of blocking. RemoveWaitSource takes it away.
int AddWaitPrepare(std::function<bool()> prepare);

// Waits once for work for the calling thread (see above).
void WaitForWork();

}  // namespace win::session
