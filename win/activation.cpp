#include "win/activation.h"

#include "win/error.h"
#include "win/message.h"
#include "win/mouse.h"
#include "win/process.h"
#include "win/window.h"
#include "win/window_state.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

// WM_ACTIVATEAPP to every top-level window of process pid.
void TellApp(DWORD pid, bool active, DWORD otherTid) {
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

void Activate(HWND hwnd, WORD how, bool raise) {
  auto& m = Windows();
  const HWND old = m.foreground;
  Window* nw = Find(hwnd);
  if (hwnd == old) {
    if (nw && raise) RaiseToTop(nw);
    return;
  }
  m.foreground = hwnd;
  Window* ow = Find(old);
  const DWORD oldPid = ow ? ow->pid : 0, oldTid = ow ? ow->tid : 0;
  const DWORD newPid = nw ? nw->pid : 0, newTid = nw ? nw->tid : 0;
  ForegroundMoved(oldTid, newTid);
  if (ow) {
    Call(ow, WM_NCACTIVATE, FALSE, 0);
    if ((ow = Find(old)))
      Call(ow, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (ow->style & WS_MINIMIZE) ? 1 : 0), static_cast<LPARAM>(hwnd));
  }
  if (oldPid && oldPid != newPid) TellApp(oldPid, false, newTid);
  if (FocusWindow()) {
    nw = Find(hwnd);
    if (!nw || !Contains(nw, FocusWindow())) ChangeFocus(0);
  }
  if (!(nw = Find(hwnd)) || m.foreground != hwnd) return;
  if (raise) RaiseToTop(nw);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, hwnd, OBJID_WINDOW, CHILDID_SELF);
  if (newPid != oldPid) TellApp(newPid, true, oldTid);
  if ((nw = Find(hwnd))) Call(nw, WM_NCACTIVATE, TRUE, 0);
  if ((nw = Find(hwnd)))
    Call(nw, WM_ACTIVATE, MAKEWPARAM(how, (nw->style & WS_MINIMIZE) ? 1 : 0), static_cast<LPARAM>(old));
}

void ActivateOther(Window* leaving) {
  auto& m = Windows();
  if (m.foreground != leaving->hwnd) return;
  auto usable = [leaving](const Window* w) {
    return w && w != leaving && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
           !(w->style & WS_MINIMIZE) && IsTopLevel(w);
  };
  if (Window* o = Find(leaving->owner); usable(o)) {
    Activate(o->hwnd, WA_ACTIVE, true);
    return;
  }
  for (HWND k : Find(m.desktop)->children)
    if (Window* w = Find(k); usable(w)) {
      Activate(k, WA_ACTIVE, true);
      return;
    }
  Activate(0, WA_ACTIVE, false);
}

}  // namespace session

using namespace session;

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  if (Fails("EnableWindow")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Call(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    if (const HWND f = FocusWindow(); f == hwnd || IsChild(hwnd, f)) ChangeFocus(0);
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
    if (before) Activate(0, WA_ACTIVE, false);
    return before;
  }
  Window* w = Need(hwnd);
  if (!w) return 0;
  w = TopLevelOf(w);
  if (!w || IsDesktop(w) || w->tid != RunningThread()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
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
  if (!w || IsDesktop(w)) return FALSE;
  Activate(w->hwnd, WA_ACTIVE, true);
  return TRUE;
}

HWND GetForegroundWindow() { return Windows().foreground; }

}  // namespace win
