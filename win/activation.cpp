/*
 * Moves the session's single foreground window and tells the windows on both sides about it. The
 * public calls check their window, climb to its top-level ancestor and hand over to Activate, as
 * ActivateOther does with the successor it picks. Activate records the new foreground before it
 * sends anything, then serves the side left and after it the side reached. Message handlers may
 * destroy windows or move the activation again, so windows are looked up afresh by handle between
 * calls.
 */
#include "win/activation.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "win/activation_internal.h"
#include "win/error.h"
#include "win/keyboard_internal.h"
#include "win/message.h"
#include "win/message_internal.h"
#include "win/mouse.h"
#include "win/process.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

// WM_ACTIVATEAPP to every top-level window of process pid.
void TellApp(DWORD pid, bool active, DWORD otherTid) {
  // The handles are copied first, because a handler may create or destroy top-level windows and so
  // change the list being walked.
  std::vector<HWND> targets;
  for (HWND k : Find(Windows().desktop)->children)
    if (const Window* w = Find(k); w && w->pid == pid) targets.push_back(k);
  for (HWND k : targets)
    if (Window* w = Find(k)) Call(w, WM_ACTIVATEAPP, active ? TRUE : FALSE, static_cast<LPARAM>(otherTid));
}

bool Contains(const Window* top, HWND h) {
  for (const Window* w = Find(h); w; w = Find(w->parent))
    if (w == top) return true;
  return false;
}

}  // namespace

// Runs the messages of one side of an activation: now when the side is the
// calling thread's, else through that thread's queue, as the platform
// delivers a foreground change made by another thread.
void OnSide(DWORD tid, std::function<void()> messages) {
  // A tid of 0 means that side has no window, so there is no queue to use. Deferred messages may
  // run after Activate has returned, which is why its lambdas capture handles and ids by value.
  if (!tid || tid == RunningThread()) messages();
  else SendLater(tid, std::move(messages));
}

void Activate(HWND hwnd, WORD how, bool raise) {
  RunSentWork(RunningThread());  // what other threads left for the caller comes first
  auto& m = Windows();
  // Read after the sent work, which may itself have moved the foreground.
  const HWND old = m.foreground;
  Window* nw = Find(hwnd);
  if (hwnd == old) {
    if (nw && raise) RaiseToTop(nw);
    return;
  }
  // Set before any message goes out, so that handlers see the new foreground and the checks
  // against hwnd below notice a nested activation.
  m.foreground = hwnd;
  Window* ow = Find(old);
  // Copied now, since either window may be gone by the time these ids are used.
  const DWORD oldPid = ow ? ow->pid : 0, oldTid = ow ? ow->tid : 0;
  const DWORD newPid = nw ? nw->pid : 0, newTid = nw ? nw->tid : 0;
  ForegroundMoved(oldTid, newTid);
  OnSide(oldTid, [old, hwnd, oldPid, newPid, newTid] {
    if (Window* w = Find(old)) Call(w, WM_NCACTIVATE, FALSE, 0);
    if (Window* w = Find(old))
      Call(w, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (w->style & WS_MINIMIZE) ? 1 : 0), static_cast<LPARAM>(hwnd));
    if (oldPid && oldPid != newPid) TellApp(oldPid, false, newTid);
    // The focus leaves with it, unless the new window has taken it already.
    if (const HWND f = FocusWindow()) {
      const Window* now = Find(Windows().foreground);
      if (!now || !Contains(now, f)) ChangeFocus(0);
    }
  });
  // The messages to the old side may have destroyed the new window or activated another one; then
  // there is nothing left to announce.
  if (!(nw = Find(hwnd)) || m.foreground != hwnd) return;
  if (raise) RaiseToTop(nw);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, hwnd, OBJID_WINDOW, CHILDID_SELF);
  OnSide(newTid, [hwnd, how, old, oldPid, newPid, oldTid] {
    if (Windows().foreground != hwnd) return;  // activation moved on meanwhile
    // Moving between two windows of one process skips WM_ACTIVATEAPP and sends just WM_NCACTIVATE
    // and WM_ACTIVATE.
    if (newPid != oldPid) TellApp(newPid, true, oldTid);
    if (Window* w = Find(hwnd)) Call(w, WM_NCACTIVATE, TRUE, 0);
    if (Window* w = Find(hwnd))
      Call(w, WM_ACTIVATE, MAKEWPARAM(how, (w->style & WS_MINIMIZE) ? 1 : 0), static_cast<LPARAM>(old));
  });
}

bool CanActivate(const Window* w) {
  return w && !IsDesktop(w) && IsTopLevel(w) && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

void ActivateOther(Window* leaving) {
  auto& m = Windows();
  if (m.foreground != leaving->hwnd) return;
  // Its owner first, then the windows below it, then those from the top.
  Window* to = nullptr;
  if (Window* o = Find(leaving->owner); CanActivate(o) && o != leaving) to = o;
  const std::vector<HWND> order = Find(m.desktop)->children;
  // With the order A, B, C, D and C leaving, D is tried first, then A and B. If the leaving window
  // is not in the list, the first loop does nothing and the second covers the whole list.
  const auto at = std::find(order.begin(), order.end(), leaving->hwnd);
  for (auto it = at == order.end() ? at : at + 1; !to && it != order.end(); ++it)
    if (Window* w = Find(*it); CanActivate(w) && w != leaving) to = w;
  for (auto it = order.begin(); !to && it != at; ++it)
    if (Window* w = Find(*it); CanActivate(w) && w != leaving) to = w;
  if (to) Activate(to->hwnd, WA_ACTIVE, true);
  else Activate(0, WA_ACTIVE, false);
}

}  // namespace session

using namespace session;

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  if (Fails("EnableWindow")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  // The result tells the earlier state, not success: FALSE also comes back for a window that was
  // already enabled.
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Call(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    Call(w, WM_CANCELMODE, 0, 0);
    // The WM_CANCELMODE handler may have destroyed the window.
    if (!(w = Find(hwnd))) return FALSE;
    w->style |= WS_DISABLED;
    // A disabled window holds neither the focus nor the mouse.
    if (const HWND f = FocusWindow(); f == hwnd || IsChild(hwnd, f)) ChangeFocus(0);
    if (const HWND c = GetCapture(); c && (c == hwnd || IsChild(hwnd, c))) ReleaseCapture();
    if ((w = Find(hwnd))) Call(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetActiveWindow(HWND hwnd) {
  if (Fails("SetActiveWindow")) return 0;
  const HWND before = GetActiveWindow();
  if (!hwnd) {
    // Clears the activation only when the calling thread holds it; another thread's foreground
    // window stays.
    if (before) Activate(0, WA_ACTIVE, false);
    return before;
  }
  Window* w = Need(hwnd);
  if (!w) return 0;
  w = TopLevelOf(w);
  // Unlike SetForegroundWindow, this refuses a window of another thread.
  if (!w || IsDesktop(w) || w->tid != RunningThread()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (w->style & WS_DISABLED) return 0;  // a window must be enabled to be activated
  Activate(w->hwnd, WA_ACTIVE, true);
  return before;
}

HWND GetActiveWindow() {
  const Window* w = Find(Windows().foreground);
  return w && w->tid == RunningThread() ? w->hwnd : 0;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (Fails("SetForegroundWindow")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  w = TopLevelOf(w);
  if (!w || IsDesktop(w) || (w->style & WS_DISABLED)) return FALSE;
  // The window may belong to another thread; its messages then wait in that thread's queue, so
  // TRUE can come back before it has heard of the activation.
  Activate(w->hwnd, WA_ACTIVE, true);
  return TRUE;
}

HWND GetForegroundWindow() { return Windows().foreground; }

}  // namespace win
