// The session services' calls into each other. Not for use outside win/.
#pragma once
#include <cstdint>
#include <functional>

#include "win/message.h"
#include "win/types.h"

namespace win::session {

// message.cpp: queues input (keys, mouse) for a thread; FALSE when its queue is full.
bool PostInput(DWORD tid, const MSG& msg);
// message.cpp: work that reaches thread tid as a message another thread
// sent it, run (as tid) the next time tid retrieves messages.
void SendLater(DWORD tid, std::function<void()> work);
// message.cpp: runs what other threads left for thread tid; TRUE when there was any.
bool RunSentWork(DWORD tid);
// message.cpp: the other programs' threads handle what was queued for them.
void RunOtherThreads();
// shellnotify.cpp: a posted message left its queue (what it carries may go
// once the window takes its next one).
void PostedMessageTaken(const MSG& msg);

}  // namespace win::session
