/*
 * Keeps the timers of all threads in one list and turns those that are due into WM_TIMER messages
 * on request. SetTimer and KillTimer change the list; nothing is queued when a period ends, since
 * TakeTimer builds the message only when it is asked for one. A timer with a procedure puts a key
 * in lParam, by which RunTimerProc later finds the procedure again. Each change to the list is
 * followed by Recount, on which OtherThreadsHaveTimers relies.
 */
#include "win/timer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "win/error.h"
#include "win/message.h"
#include "win/mouse_internal.h"
#include "win/process.h"
#include "win/timer_internal.h"
#include "win/window_internal.h"

namespace win {
namespace session {
namespace {

// Counts the live timers of all threads together; restarting one needs no free place.
constexpr size_t kTimerLimit = 10000;

struct Timer {
  HWND hwnd = 0;          // its window; 0 for a thread timer
  DWORD tid = 0;          // the thread that gets WM_TIMER
  UINT_PTR id = 0;        // its id
  UINT elapse = 0;        // period, ms
  std::int64_t due = 0;   // clock time of the next WM_TIMER
  TIMERPROC proc;         // run by DispatchMessage, when set
  LPARAM key = 0;         // what WM_TIMER carries in lParam when proc is set
};

struct Timers : Service {
  std::vector<Timer> timers;    // live timers
  UINT_PTR nextThreadId = 1;    // next id of a thread timer
  LPARAM nextKey = 1;           // next key of a timer with a procedure
  int others = 0;               // timers of threads other than the GUI thread

  // Must run after each change to timers: OtherThreadsHaveTimers takes a zero in others as its
  // answer and skips the scan.
  void Recount() {
    const DWORD gui = GuiThread();
    others = static_cast<int>(std::count_if(timers.begin(), timers.end(), [gui](const Timer& t) { return t.tid != gui; }));
  }
  void WindowDestroyed(HWND hwnd) override {
    std::erase_if(timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
    Recount();
  }
  void ThreadEnded(DWORD tid) override {
    std::erase_if(timers, [tid](const Timer& t) { return t.tid == tid; });
    Recount();
  }
};

Timers& State() { return Get<Timers>(); }

}  // namespace

bool TakeTimer(DWORD tid, HWND filter, UINT first, UINT last, bool remove, MSG* out) {
  auto& s = State();
  if (s.timers.empty()) return false;
  if (!(first == 0 && last == 0) && (WM_TIMER < first || WM_TIMER > last)) return false;
  const std::int64_t now = ClockMs();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (t.tid != tid || t.due > now) continue;
    // A filter of -1 passes thread timers alone, 0 passes every timer of the thread, and another
    // value only that window's timers.
    if (filter == static_cast<HWND>(-1) ? t.hwnd != 0 : (filter && t.hwnd != filter)) continue;
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, WM_TIMER, best->id, best->proc ? best->key : 0, TickCount(), CursorPos()};
  // The next period counts from now, not from the missed due time, so late periods merge into one
  // message: with elapse 100, a timer due at 1000 and taken at 1350 is next due at 1450.
  if (remove) best->due = now + best->elapse;
  return true;
}

std::int64_t NextTimerDue() {
  std::int64_t next = -1;
  for (const Timer& t : State().timers)
    if (next < 0 || t.due < next) next = t.due;
  return next;
}

bool OtherThreadsHaveTimers() {
  auto& s = State();
  if (!s.others) return false;
  const std::int64_t now = ClockMs();
  const DWORD gui = GuiThread();
  return std::any_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.tid != gui && t.due <= now; });
}

bool RunTimerProc(const MSG& msg) {
  // SetTimer gives a new key on each call with a procedure, so a message taken before a restart
  // matches nothing here.
  for (const Timer& t : State().timers)
    if (t.key == msg.lParam && t.proc && t.hwnd == msg.hwnd && t.id == msg.wParam) {
      const TIMERPROC proc = t.proc;  // the procedure may kill its timer
      proc(msg.hwnd, WM_TIMER, msg.wParam, TickCount());
      return true;
    }
  return false;
}

}  // namespace session

using namespace session;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (Fails("SetTimer")) return 0;
  const DWORD tid = RunningThread();
  if (hwnd) {
    Window* w = Need(hwnd);
    if (!w) return 0;
    if (w->tid != tid) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  auto& s = State();
  Timer* t = nullptr;
  // A window's timer is matched by window and id, a thread timer by thread and a nonzero id.
  // Without a window, id 0 therefore starts a new timer each time.
  for (Timer& x : s.timers)
    if (x.hwnd == hwnd && x.id == id && (hwnd || x.tid == tid) && (hwnd || id)) t = &x;
  if (!t) {
    if (s.timers.size() >= kTimerLimit) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return 0;
    }
    s.timers.push_back({});
    t = &s.timers.back();
    t->hwnd = hwnd;
    t->tid = tid;
    // The id passed for a new thread timer is dropped in favour of the counter, so callers must
    // keep the returned one.
    t->id = hwnd ? id : s.nextThreadId++;
  }
  t->elapse = elapse;
  t->due = ClockMs() + elapse;
  t->proc = std::move(proc);
  t->key = t->proc ? s.nextKey++ : 0;
  // A window's timer may have id 0, but a result of 0 means failure, so 1 is returned. KillTimer
  // still finds that timer by 0.
  const UINT_PTR result = t->id ? t->id : 1;
  s.Recount();
  return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (Fails("KillTimer")) return FALSE;
  auto& s = State();
  const DWORD tid = RunningThread();
  auto it = std::find_if(s.timers.begin(), s.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && (hwnd || t.tid == tid); });
  if (it == s.timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  s.timers.erase(it);
  s.Recount();
  return TRUE;
}

}  // namespace win
