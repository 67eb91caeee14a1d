/*
 * Queues window events for the threads that hooked them and runs the callbacks later. Raise tests
 * an event against the hooks in the order they were set and appends an entry to the owner thread's
 * queue for each match; DeliverWinEvents empties that queue and calls the procedures. Callbacks
 * may unhook, raise or deliver again, so a hook is first marked dead and its record is freed only
 * when no delivery is running.
 */
#include "win/winevent.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "win/driver_process.h"
#include "win/driver_winevent.h"
#include "win/error.h"
#include "win/process.h"
#include "win/ring.h"
#include "win/scopeexit.h"
#include "win/session.h"
#include "win/winevent_internal.h"

namespace win {
namespace session {
namespace {

// The most events waiting for one thread; later ones are dropped.
constexpr size_t kEventLimit = 1 << 16;

struct Hook {
  HWINEVENTHOOK handle = 0;  // its handle
  DWORD eventMin = 0;        // range of events
  DWORD eventMax = 0;
  DWORD pid = 0;             // process filter; 0: every process
  DWORD tid = 0;             // thread filter; 0: every thread
  DWORD flags = 0;           // WINEVENT_ flags
  DWORD ownerTid = 0;        // the hooking thread
  DWORD ownerPid = 0;        // its process
  WINEVENTPROC proc;         // the callback
  bool dead = false;         // unhooked while a delivery ran; freed after it
};

// Names its hook by handle, not by pointer, since the record may be freed while the event waits;
// delivery looks the handle up again.
struct Pending {
  HWINEVENTHOOK hook;  // the hook it is for
  DWORD event;
  HWND hwnd;
  LONG idObject;
  LONG idChild;
  DWORD tid;   // the raising thread
  DWORD time;  // ms, from GetTickCount
};

struct WinEvents : Service {
  std::vector<std::unique_ptr<Hook>> hooks;                  // hooks in the order set
  Ring<Pending> gui;                                   // events waiting for the GUI thread
  std::unordered_map<DWORD, Ring<Pending>> others;     // events waiting for other threads
  size_t otherCount = 0;                                     // events in others
  int delivering = 0;                                        // deliveries running (they nest)
  size_t dropped = 0;                                        // events lost to a full queue
  DWORD guiTid = GuiThread();                                // cached

  // Makes an empty queue on a thread's first use. The reference stays good when other threads'
  // queues are added, because unordered_map does not move its elements.
  Ring<Pending>& QueueOf(DWORD tid) { return tid == guiTid ? gui : others[tid]; }
  // Frees nothing while a delivery runs: the std::function being called lives inside the Hook
  // record.
  void Sweep() {
    if (!delivering) std::erase_if(hooks, [](const auto& h) { return h->dead; });
  }
  void ThreadEnded(DWORD tid) override {
    for (auto& h : hooks)
      if (h->ownerTid == tid) h->dead = true;
    if (auto it = others.find(tid); it != others.end()) {
      otherCount -= it->second.size();
      it->second.clear();  // kept: a delivery to the thread may still be walking it
    }
    Sweep();
  }
};

WinEvents& State() { return Get<WinEvents>(); }

Hook* LiveHook(WinEvents& s, HWINEVENTHOOK h) {
  for (auto& k : s.hooks)
    if (k->handle == h && !k->dead) return k.get();
  return nullptr;
}

void Raise(DWORD tid, DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  auto& s = State();
  if (s.hooks.empty()) return;
  const DWORD pid = ProcessOfThread(tid);
  const DWORD time = TickCount();
  for (auto& h : s.hooks) {
    const Hook& r = *h;
    // Both ends of the range count: with eventMin and eventMax both 0x8000, only
    // EVENT_OBJECT_CREATE passes.
    if (h->dead || event < r.eventMin || event > r.eventMax) continue;
    if ((r.pid && r.pid != pid) || (r.tid && r.tid != tid)) continue;
    if ((r.flags & WINEVENT_SKIPOWNPROCESS) && pid == r.ownerPid) continue;
    // Narrower than the process test above: if thread 7 set the hook, an event from thread 8 of
    // the same process passes here but not under WINEVENT_SKIPOWNPROCESS.
    if ((r.flags & WINEVENT_SKIPOWNTHREAD) && tid == r.ownerTid) continue;
    auto& q = s.QueueOf(r.ownerTid);
    // The limit counts entries, not events: one event matching three hooks of a thread takes three
    // places. A full queue loses the entry for this hook, and the loop goes on to the rest.
    if (q.size() >= kEventLimit) {
      ++s.dropped;
      continue;
    }
    q.push_back({r.handle, event, hwnd, idObject, idChild, tid, time});
    if (r.ownerTid != s.guiTid) ++s.otherCount;
  }
}

}  // namespace

void DeliverWinEvents(DWORD tid) {
  auto& s = State();
  ++s.delivering;
  const ScopeExit depth([&s] {
    if (!Running()) return;
    --s.delivering;
    s.Sweep();
  });
  auto& q = s.QueueOf(tid);
  while (!q.empty()) {
    // Copied and removed before the callback runs: a callback that retrieves messages delivers
    // from this same queue, and would otherwise meet this event again.
    const Pending e = q.front();
    q.pop_front();
    if (tid != s.guiTid) --s.otherCount;
    Hook* h = LiveHook(s, e.hook);
    if (!h) continue;
    h->proc(e.hook, e.event, e.hwnd, e.idObject, e.idChild, e.tid, e.time);
  }
}

bool WinEventsPending(DWORD tid) {
  auto& s = State();
  if (tid == s.guiTid) return !s.gui.empty();
  // Uses find rather than QueueOf, so that asking does not add a queue for the thread.
  auto it = s.others.find(tid);
  return it != s.others.end() && !it->second.empty();
}

// Reads the running count, which must therefore change with each push, pop and clear of a queue in
// others.
bool OtherThreadsHaveEvents() { return State().otherCount != 0; }

}  // namespace session

using namespace session;

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc, DWORD pid,
                              DWORD tid, DWORD flags) {
  if (Fails("SetWinEventHook")) return 0;
  if ((flags & WINEVENT_INCONTEXT) && !module) {
    SetLastError(ERROR_HOOK_NEEDS_HMOD);
    return 0;
  }
  if (eventMin > eventMax) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return 0;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return 0;
  }
  if (tid && !ThreadAlive(tid)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return 0;
  }
  auto& s = State();
  auto h = std::make_unique<Hook>();
  const DWORD owner = RunningThread();
  *h = {NewHandle(), eventMin, eventMax, pid, tid, flags, owner, ProcessOfThread(owner), std::move(proc)};
  const HWINEVENTHOOK handle = h->handle;
  s.hooks.push_back(std::move(h));
  return handle;
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
  if (Fails("UnhookWinEvent")) return FALSE;
  auto& s = State();
  Hook* h = LiveHook(s, hook);
  if (!h || h->ownerTid != RunningThread()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // From inside a callback this only marks the hook; the outermost delivery frees it on return.
  // Its queued events are skipped from now on, and a second unhook of the same handle fails.
  h->dead = true;
  s.Sweep();
  return TRUE;
}

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  Raise(RunningThread(), event, hwnd, idObject, idChild);
}

namespace driver {

std::vector<HookRecord> WinEventHooks() {
  std::vector<HookRecord> r;
  for (auto& h : State().hooks)
    if (!h->dead)
      r.push_back({h->handle, h->eventMin, h->eventMax, h->pid, h->tid, h->flags, h->ownerTid, h->ownerPid});
  return r;
}

void RaiseWinEvent(DWORD tid, DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  Raise(tid, event, hwnd, idObject, idChild);
}

size_t DroppedWinEvents() { return State().dropped; }

}  // namespace driver
}  // namespace win
