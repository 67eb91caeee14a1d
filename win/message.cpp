/*
 * Holds one queue per thread and moves messages from senders to window procedures. Posting appends
 * to the queue of the window's thread, while sending calls the procedure at once. Retrieval first
 * pumps: it delivers WinEvents, lets the GUI thread drive all other threads, runs work left by
 * them, and only then takes a message. Procedures can run at almost any of these steps and may end
 * windows or threads, so handles are looked up again after calls.
 */
#include "win/message.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "win/dialog_internal.h"
#include "win/error.h"
#include "win/keyboard_internal.h"
#include "win/message_internal.h"
#include "win/mouse_internal.h"
#include "win/process.h"
#include "win/ring.h"
#include "win/scopeexit.h"
#include "win/shell_internal.h"
#include "win/sysparams.h"
#include "win/timer_internal.h"
#include "win/wait.h"
#include "win/window_internal.h"
#include "win/winevent_internal.h"

namespace win {
namespace session {
namespace {

struct Queue {
  std::vector<std::function<void()>> sent;  // what other threads left for this one, run when it retrieves
  Ring<MSG> posted;        // posted messages, oldest first
  Ring<MSG> input;         // keyboard and mouse input, oldest first
  // A flag and not a queued message, so repeated calls merge into one WM_QUIT that carries the
  // last exit code.
  bool quit = false;       // PostQuitMessage was called and WM_QUIT not yet retrieved
  int exitCode = 0;        // its exit code
};

struct Queues : Service {
  std::unordered_map<DWORD, Queue> queues;  // per thread
  // Stays valid while other threads' queues come and go, because an unordered_map does not move
  // its elements when it grows.
  Queue* gui = nullptr;                     // the GUI thread's queue
  bool otherWork = false;                   // something was queued for another thread
  bool pumping = false;                     // RunOtherThreads is running

  Queues() : gui(&queues[GuiThread()]) {}
  void ThreadEnded(DWORD tid) override { queues.erase(tid); }
  void WindowDestroyed(HWND hwnd) override {
    for (auto& [tid, q] : queues) {
      q.posted.erase_if([hwnd](const MSG& m) { return m.hwnd == hwnd; });
      q.input.erase_if([hwnd](const MSG& m) { return m.hwnd == hwnd; });
    }
  }
};

Queues& State() { return Get<Queues>(); }

// Creates the queue on first use. Asking for another thread's queue also marks otherWork, so this
// is for callers about to queue something, not for looking.
Queue& QueueOf(DWORD tid) {
  auto& s = State();
  if (tid == GuiThread()) return *s.gui;
  s.otherWork = true;
  return s.queues[tid];
}

// The window filter matches the exact handle, and -1 lets through only messages without a window.
// With the range 0x0100 to 0x0108, WM_CHAR (0x0102) passes and WM_TIMER (0x0113) does not.
bool Passes(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter == static_cast<HWND>(-1)) {
    if (m.hwnd != 0) return false;
  } else if (filter && m.hwnd != filter) {
    return false;
  }
  return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

bool TakeFrom(Ring<MSG>& q, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  if (q.empty()) return false;
  if (!filter && !first && !last) {
    *out = q.front();
    if (remove) q.pop_front();
    return true;
  }
  for (MSG* it = q.begin(); it != q.end(); ++it)
    if (Passes(*it, filter, first, last)) {
      *out = *it;
      // Erasing invalidates the iterator, so the message is copied out before and the loop is left
      // at once.
      if (remove) q.erase(it);
      return true;
    }
  return false;
}

// The next message of thread tid by the queue's order.
bool Take(Queues& s, DWORD tid, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  // Goes past QueueOf on purpose: merely looking must not mark otherWork.
  Queue& q = tid == GuiThread() ? *s.gui : s.queues[tid];
  if (TakeFrom(q.posted, out, filter, first, last, remove)) {
    if (remove) PostedMessageTaken(*out);
    return true;
  }
  if (TakeFrom(q.input, out, filter, first, last, remove)) {
    if (remove && out->message >= WM_KEYFIRST && out->message <= WM_KEYLAST) SyncKey(*out);
    return true;
  }
  // A filter of 0x0100 to 0x0108 does not see WM_QUIT (0x0012). The flag then stays set until a
  // retrieval that admits it and removes it.
  if (q.quit && ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last))) {
    *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0, TickCount(), CursorPos()};
    if (remove) q.quit = false;
    return true;
  }
  // Timers are asked last, so one that is due waits while any matching message is queued.
  return TakeTimer(tid, filter, first, last, remove, out);
}

bool Post(DWORD tid, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue& q = QueueOf(tid);
  // Posted messages and input share one limit: with 9,990 posted and 10 input messages waiting,
  // the next one is refused.
  if (q.posted.size() + q.input.size() >= kQueueLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  q.posted.push_back(MSG{hwnd, message, wParam, lParam, TickCount(), CursorPos()});
  return true;
}

// Delivers queued events and lets other threads run, for thread tid; then
// runs what they left for it.
void Pump(Queues& s, DWORD tid) {
  if (WinEventsPending(tid)) DeliverWinEvents(tid);
  // Only the GUI thread drives the others, so a retrieval inside another thread's procedure does
  // not start a further round. WinEvents and timers are asked for separately because they do not
  // mark otherWork.
  if (tid == GuiThread() && (s.otherWork || OtherThreadsHaveEvents() || OtherThreadsHaveTimers())) RunOtherThreads();
  RunSentWork(tid);
}

// Returns a copy, so handlers that create, destroy or reorder windows do not disturb a caller's
// loop. A handle in it may be dead by the time its turn comes.
std::vector<HWND> TopLevelWindows() { return Find(Windows().desktop)->children; }

// A program's private messages (WM_USER up to the registered ones) mean
// nothing to other windows: the platform broadcasts none of them.
bool Broadcasts(UINT message) { return message < WM_USER || message >= 0xC000; }

}  // namespace

void SendLater(DWORD tid, std::function<void()> work) {
  // Without this test QueueOf would make a queue for a thread that is gone.
  if (!ThreadAlive(tid)) return;
  QueueOf(tid).sent.push_back(std::move(work));
}

bool RunSentWork(DWORD tid) {
  bool any = false;
  // Each piece may leave more: taken one at a time, in order, bounded.
  for (size_t n = 0; n < kQueueLimit; ++n) {
    // Looked up anew on each pass, since the work just run may have ended the thread or added
    // queues.
    auto& s = State();
    auto it = s.queues.find(tid);
    Queue* q = tid == GuiThread() ? s.gui : (it == s.queues.end() ? nullptr : &it->second);
    if (!q || q->sent.empty()) break;
    // Taken off the list before it runs: the work may itself retrieve messages and come back here,
    // and must not find itself again.
    std::function<void()> work = std::move(q->sent.front());
    q->sent.erase(q->sent.begin());
    ThreadScope scope(tid);
    work();
    any = true;
    if (!Running()) break;
  }
  return any;
}

bool PostInput(DWORD tid, const MSG& msg) {
  Queue& q = QueueOf(tid);
  // Shares the limit with Post, but reports a full queue only by its result and sets no error
  // code.
  if (q.posted.size() + q.input.size() >= kQueueLimit) return false;
  q.input.push_back(msg);
  return true;
}

void RunOtherThreads() {
  auto& s = State();
  // The pumping flag stops re-entry, for example when another thread's message makes a GUI window
  // run a nested message loop.
  if (s.pumping || (!s.otherWork && !OtherThreadsHaveEvents() && !OtherThreadsHaveTimers())) return;
  s.pumping = true;
  const ScopeExit done([] {
    // State is left alone once the session has stopped running.
    if (Running()) State().pumping = false;
  });
  const DWORD gui = GuiThread();
  // A few rounds, each bounded, so that two threads posting to each other cannot spin forever.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    // Cleared before the round, not after: work queued during it marks the flag again, so what is
    // left after the last round is picked up by the next pump.
    State().otherWork = false;
    for (DWORD tid : LiveThreads()) {
      if (tid == gui || !ThreadAlive(tid)) continue;
      ThreadScope scope(tid);
      if (RunSentWork(tid)) any = true;
      // Work, event hooks and procedures may each end the thread, so this is asked again before
      // its queue is touched. Take would otherwise create a new one for it.
      if (!ThreadAlive(tid)) continue;
      if (WinEventsPending(tid)) {
        DeliverWinEvents(tid);
        any = true;
      }
      MSG m;
      for (size_t n = 0; n < kQueueLimit && ThreadAlive(tid) && Take(State(), tid, &m, 0, 0, 0, true); ++n) {
        any = true;
        // Taking it has cleared the quit flag. The loop goes on, so timers that are due still get
        // their turn.
        if (m.message == WM_QUIT) continue;
        // A key the dialog code has used must not go on to TranslateMessage, which would queue a
        // character for it as well.
        if (DialogKey(m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
    if (!any) break;
  }
}

}  // namespace session

using namespace session;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Fails("SendMessageA")) return 0;
  if (hwnd == HWND_BROADCAST) {
    if (Broadcasts(message))
      for (HWND h : TopLevelWindows())
        if (Window* w = Find(h)) Call(w, message, wParam, lParam);
    return 0;
  }
  Window* w = Need(hwnd);
  if (!w) return 0;
  return Call(w, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Fails("PostMessageA")) return FALSE;
  if (hwnd == 0) return Post(RunningThread(), 0, message, wParam, lParam) ? TRUE : FALSE;
  if (hwnd == HWND_BROADCAST) {
    // Single posts may fail on a full queue, yet the broadcast still answers TRUE.
    if (Broadcasts(message))
      for (HWND h : TopLevelWindows())
        if (Window* w = Find(h)) Post(w->tid, h, message, wParam, lParam);
    return TRUE;
  }
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  return Post(w->tid, hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessageA(DWORD tid, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Fails("PostThreadMessageA")) return FALSE;
  if (!ThreadAlive(tid)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return Post(tid, 0, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hwnd && hwnd != static_cast<HWND>(-1) && !Need(hwnd)) return FALSE;
  const DWORD tid = RunningThread();
  Queues& s = State();
  // Runs hooks and procedures even when the caller only peeks, so windows may change during the
  // call.
  Pump(s, tid);
  return Take(s, tid, msg, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    // Checked on every turn, because the window may die during the wait. PeekMessageA answers a
    // dead window with FALSE, which would look like an empty queue and lead to another wait.
    if (hwnd && hwnd != static_cast<HWND>(-1) && !Need(hwnd)) return -1;
    if (PeekMessageA(msg, hwnd, first, last, PM_REMOVE)) return msg->message != WM_QUIT ? TRUE : FALSE;
    WaitForWork();
  }
}

BOOL WaitMessage() {
  MSG m;
  if (PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) return TRUE;
  WaitForWork();
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const char c = CharOfKey(static_cast<UINT>(msg->wParam));
      if (c) {
        const UINT m = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
        // The character joins the posted messages, which are taken before input, so it arrives
        // ahead of the next key even if that key is already queued. The cast to BYTE keeps a
        // negative char from being sign-extended: 0xE9 arrives as 233.
        Post(RunningThread(), msg->hwnd, m, static_cast<BYTE>(c), msg->lParam);
      }
      return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: return TRUE;
    default: return FALSE;
  }
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // Comes before the window test because a timer with a procedure need not have a window.
  if (msg->message == WM_TIMER && msg->lParam && RunTimerProc(*msg)) return 0;
  if (!msg->hwnd) return 0;
  Window* w = Need(msg->hwnd);
  if (!w) return 0;
  return Call(w, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  Queue& q = QueueOf(RunningThread());
  q.quit = true;
  q.exitCode = exitCode;
}

long BroadcastSystemMessageA(DWORD flags, DWORD* recipients, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Fails("BroadcastSystemMessageA")) return -1;
  NoteSetting("BroadcastSystemMessage " + std::to_string(flags) + ", " + (recipients ? "list" : "null") + ", " +
              std::to_string(message) + ", " + std::to_string(wParam) + ", " + std::to_string(lParam));
  if (recipients && *recipients == 0) *recipients = BSM_APPLICATIONS;
  const DWORD own = GetCurrentProcessId();
  for (HWND h : TopLevelWindows()) {
    Window* w = Find(h);
    if (!w || ((flags & BSF_IGNORECURRENTTASK) && w->pid == own)) continue;
    if (flags & BSF_POSTMESSAGE) {
      Post(w->tid, h, message, wParam, lParam);
    } else if (!Call(w, message, wParam, lParam) && (flags & BSF_QUERY)) {
      return 0;
    }
  }
  return 1;
}

LRESULT CallWindowProcA(const WNDPROC& proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, message, wParam, lParam);
}

}  // namespace win
