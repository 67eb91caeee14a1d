// The message queues' entry points for the other services (message.cpp).
// Not for use outside win/.
#pragma once

#include <functional>

#include "win/message.h"

namespace win::session {

// Queues input (keys, mouse) for a thread; FALSE when its queue is full.
bool PostInput(DWORD tid, const MSG& msg);
// Work that reaches thread tid as a message another thread
// sent it, run (as tid) the next time tid retrieves messages.
void SendLater(DWORD tid, std::function<void()> work);
// Runs what other threads left for thread tid; TRUE when there was any.
bool RunSentWork(DWORD tid);
// The other programs' threads handle what was queued for them.
void RunOtherThreads();

}  // namespace win::session
