/*
 * Moves, sizes, restacks, shows and hides windows by changing their rectangle, their style bits
 * and their place in the parent's list of children. MoveWindow and BringWindowToTop are thin calls
 * to SetWindowPos, and ShowWindow reaches it directly when hiding and through ChangeState
 * otherwise. Messages sent on the way can end with the window destroyed, so the handle is looked
 * up again with Find before the pointer is used further. Restacking relies on the topmost windows
 * leading the desktop's list.
 */
#include "win/winpos.h"

#include <algorithm>

#include "win/activation.h"
#include "win/activation_internal.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/keyboard_internal.h"
#include "win/message.h"
#include "win/metrics.h"
#include "win/nonclient.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"

namespace win {
namespace session {

// Only the parent's list changes; w->parent stays, so LinkAt can put the window back under the
// same parent. Without a parent nothing happens.
void Unlink(Window* w) {
  if (Window* p = Find(w->parent)) std::erase(p->children, w->hwnd);
}

// A position past the end appends. The list is not searched for hwnd, so a window already in it
// must be unlinked first or it would be listed twice.
void LinkAt(Window* parent, HWND hwnd, size_t pos) {
  auto& kids = parent->children;
  kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(std::min(pos, kids.size())), hwnd);
}

namespace {

bool Topmost(const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

// Number of topmost windows among the children of parent (they lead the list).
size_t TopmostCount(const Window* parent) {
  size_t n = 0;
  for (HWND k : parent->children) {
    const Window* c = Find(k);
    if (!c || !Topmost(c)) break;
    ++n;
  }
  return n;
}

// Gives the list's size when h is absent, which LinkAt then takes as the end.
size_t IndexOf(const Window* parent, HWND h) {
  const auto& kids = parent->children;
  return static_cast<size_t>(std::find(kids.begin(), kids.end(), h) - kids.begin());
}

// Puts the windows that w owns right above it, keeping their order.
void OwnedAbove(Window* w) {
  Window* p = Find(w->parent);
  if (!p || !IsDesktop(p)) return;
  // Gathered before any relinking, because Unlink and LinkAt change the list being walked. Owned
  // windows in the other band are left out, so none is pulled across the boundary.
  std::vector<Window*> owned;
  for (HWND k : p->children)
    if (Window* o = Find(k); o && o->owner == w->hwnd && Topmost(o) == Topmost(w)) owned.push_back(o);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    Unlink(*it);
    // The index of w is looked up anew for each window, as every insertion above w shifts it.
    LinkAt(p, (*it)->hwnd, IndexOf(p, w->hwnd));
    // Windows owned by this one follow it, down the whole chain of owners.
    OwnedAbove(*it);
  }
}

// Changes the style bit of w and, through the recursion, of all it owns directly or indirectly.
// Nothing is moved in the list here; that is left to the caller.
void SetTopmost(Window* w, bool on) {
  if (on) w->exStyle |= WS_EX_TOPMOST;
  else w->exStyle &= ~WS_EX_TOPMOST;
  Window* p = Find(w->parent);
  for (HWND k : std::vector<HWND>(p->children))
    if (Window* o = Find(k); o && o->owner == w->hwnd) SetTopmost(o, on);
}

// Places w in the z-order by insertAfter (a SetWindowPos argument).
void Reorder(Window* w, HWND insertAfter) {
  Window* p = Find(w->parent);
  const bool top = IsDesktop(p);
  if (top && insertAfter == HWND_TOPMOST) {
    SetTopmost(w, true);
    RaiseToTop(w);
    return;
  }
  if (top && insertAfter == HWND_NOTOPMOST) {
    // A window that is not topmost keeps its place: HWND_NOTOPMOST raises only one that really
    // leaves the topmost band.
    if (Topmost(w)) {
      SetTopmost(w, false);
      RaiseToTop(w);
    }
    return;
  }
  // The two band values get here only for child windows, which have no bands, so they act like
  // HWND_TOP.
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    RaiseToTop(w);
    return;
  }
  if (insertAfter == HWND_BOTTOM) {
    if (top && Topmost(w)) SetTopmost(w, false);
    Unlink(w);
    LinkAt(p, w->hwnd, p->children.size());
    return;
  }
  Window* after = Find(insertAfter);
  // Checked before unlinking, so an unknown handle, a window of another parent or w itself leaves
  // the order untouched.
  if (!after || after->parent != w->parent || after == w) return;
  Unlink(w);
  // Looked up after Unlink, since removing w may shift the others. With children A, B, C, moving A
  // behind B leaves B, C and gives position 1, so B, A, C; the index taken earlier would have
  // given B, C, A.
  size_t pos = IndexOf(p, insertAfter) + 1;
  if (top) {  // stay within the band
    // w is unlinked, so n counts the other topmost windows. With n = 2, a normal window asked to
    // go to position 1 lands at 2, and a topmost one asked to go to 5 also lands at 2.
    const size_t n = TopmostCount(p);
    pos = Topmost(w) ? std::min(pos, n) : std::max(pos, n);
  }
  LinkAt(p, w->hwnd, pos);
}

}  // namespace

// Position 0 for a child window or a topmost one; other top-level windows start right below the
// last topmost window.
size_t TopOfBand(const Window* parent, const Window* w) {
  if (!IsDesktop(parent) || Topmost(w)) return 0;
  return TopmostCount(parent);
}

void RaiseToTop(Window* w) {
  Window* p = Find(w->parent);
  if (!p) return;
  Unlink(w);
  LinkAt(p, w->hwnd, TopOfBand(p, w));
  // Must come after w is linked, because the owned windows are placed relative to its new
  // position.
  OwnedAbove(w);
}

namespace {

RECT MinimizedRect(const Window* w) { return MinimizedPlace(w); }

RECT MaximizedRect(const Window* w) {
  const RECT in = FrameInsets(w);
  const RECT area = IsTopLevel(w) ? Find(Windows().desktop)->rect : ClientRect(Find(w->parent));
  // The edges go outside the area by the frame's insets. The top moves by the left inset, so
  // whatever the top inset has beyond that stays inside the area.
  return {area.left - in.left, area.top - in.left, area.right + in.right, area.bottom + in.bottom};
}

enum class State { Normal, Minimized, Maximized };

State StateOf(const Window* w) {
  // Minimized wins should both bits be set.
  if (w->style & WS_MINIMIZE) return State::Minimized;
  if (w->style & WS_MAXIMIZE) return State::Maximized;
  return State::Normal;
}

// The maximized place, as the window's WM_GETMINMAXINFO leaves it.
RECT AskMaximized(Window* w) {
  const HWND h = w->hwnd;
  const RECT r = MaximizedRect(w);
  MINMAXINFO mm;
  mm.ptMaxSize = {r.right - r.left, r.bottom - r.top};
  mm.ptMaxPosition = {r.left, r.top};
  mm.ptMaxTrackSize = mm.ptMaxSize;
  Call(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  // The handler may have destroyed the window; the caller checks for that again before it uses the
  // rectangle.
  if (!Find(h)) return r;
  return {mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxPosition.x + mm.ptMaxSize.x,
          mm.ptMaxPosition.y + mm.ptMaxSize.y};
}

// Changes the show state and places the window accordingly through
// SetWindowPos with flags (SWP_SHOWWINDOW, the activation's).
void ChangeState(Window* w, State to, bool restoreMax, UINT flags) {
  const State from = StateOf(w);
  const HWND h = w->hwnd;
  const HWND after = (flags & SWP_NOZORDER) ? 0 : HWND_TOP;
  // No state change: SetWindowPos only shows the window and, if flags allow, raises and activates
  // it.
  if (from == to) {
    SetWindowPos(h, after, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  if (to == State::Minimized)  // a minimized window keeps no focus
    if (const HWND f = FocusWindow(); f == h || IsChild(h, f)) ChangeFocus(0);
  if (!(w = Find(h))) return;
  // Saved only when leaving the normal state. Going from maximized to minimized therefore keeps
  // the original restore rectangle instead of overwriting it with the maximized one.
  if (from == State::Normal) w->normal = w->rect;
  // Remembered for SW_RESTORE: a window that went from maximized to minimized returns to
  // maximized, while SW_SHOWNORMAL passes restoreMax as false and returns it to w->normal.
  if (to == State::Minimized) w->restoreMaximized = from == State::Maximized;
  RECT r = w->normal;
  const bool maximize = to == State::Maximized || (restoreMax && from == State::Minimized && w->restoreMaximized);
  if (maximize) {
    r = AskMaximized(w);
    if (!(w = Find(h))) return;
  }
  // The bits change before SetWindowPos runs, so the messages it sends already find the new state.
  // SWP_FRAMECHANGED makes it send WM_NCCALCSIZE even if the size stays the same.
  w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (to == State::Minimized) {
    w->style |= WS_MINIMIZE;
    r = MinimizedRect(w);
  } else if (maximize) {
    w->style |= WS_MAXIMIZE;
  }
  SetWindowPos(h, after, r.left, r.top, r.right - r.left, r.bottom - r.top, flags | SWP_FRAMECHANGED);
  if (!(w = Find(h))) return;
  if (to == State::Minimized) NotifyWinEvent(EVENT_SYSTEM_MINIMIZESTART, h, OBJID_WINDOW, CHILDID_SELF);
  if (from == State::Minimized) NotifyWinEvent(EVENT_SYSTEM_MINIMIZEEND, h, OBJID_WINDOW, CHILDID_SELF);
}

}  // namespace
}  // namespace session

using namespace session;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (Fails("SetWindowPos")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  if (IsDesktop(w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  // The unused arguments are replaced by the current place, so the handler of WM_WINDOWPOSCHANGING
  // sees real values.
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    Call(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = Find(hwnd))) return FALSE;
  }
  // Taken back from wp, since the handler may have changed the flags as well as the numbers. From
  // here on the caller's original x, y, cx and cy no longer count.
  flags = wp.flags;
  const RECT old = w->rect;
  RECT r = old;
  // Shifts all four edges, so the size survives a pure move. Sizing below then works from the new
  // left and top.
  if (!(flags & SWP_NOMOVE)) OffsetRect(&r, wp.x - r.left, wp.y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    // A negative size becomes zero, which keeps right and bottom from falling below left and top.
    r.right = r.left + std::max(0, wp.cx);
    r.bottom = r.top + std::max(0, wp.cy);
  }
  const bool moved = r.left != old.left || r.top != old.top;
  const bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
  if (sized || (flags & SWP_FRAMECHANGED)) {
    // The client area of the new place; the answer is the default's, from the styles.
    NCCALCSIZE_PARAMS nc;
    nc.rgrc[0] = r;
    nc.rgrc[1] = old;
    const RECT in = FrameInsets(w);
    nc.rgrc[2] = {old.left + in.left, old.top + in.top, old.right - in.right, old.bottom - in.bottom};
    nc.lppos = &wp;
    Call(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&nc));
    if (!(w = Find(hwnd))) return FALSE;
  }
  w->rect = r;
  if (!(flags & SWP_NOZORDER)) Reorder(w, wp.hwndInsertAfter);
  // Set only on a real change of WS_VISIBLE, so showing a visible window raises no second event.
  bool shown = false, hidden = false;
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    w->style |= WS_VISIBLE;
    shown = true;
  } else if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    w->style &= ~WS_VISIBLE;
    hidden = true;
  }
  // wp now reports the outcome, not the request. A window moved from 10,10 to 20,10 at the same
  // size gets SWP_NOSIZE and SWP_NOCLIENTSIZE added, even if the caller passed its size.
  wp.x = r.left;
  wp.y = r.top;
  wp.cx = r.right - r.left;
  wp.cy = r.bottom - r.top;
  wp.flags = flags | (moved ? 0 : SWP_NOMOVE | SWP_NOCLIENTMOVE) | (sized ? 0 : SWP_NOSIZE | SWP_NOCLIENTSIZE);
  if (shown) NotifyWinEvent(EVENT_OBJECT_SHOW, hwnd, OBJID_WINDOW, CHILDID_SELF);
  if (hidden) NotifyWinEvent(EVENT_OBJECT_HIDE, hwnd, OBJID_WINDOW, CHILDID_SELF);
  // Activated before it hears where it went; a window must be enabled for it.
  if (!(flags & SWP_NOACTIVATE) && IsTopLevel(w) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) {
    Activate(hwnd, WA_ACTIVE, false);
    // The new place is already stored, so a window destroyed from here on still counts as success;
    // earlier it returned FALSE.
    if (!(w = Find(hwnd))) return TRUE;
  }
  Call(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = Find(hwnd))) return TRUE;
  if (moved || sized) NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// SWP_NOACTIVATE is not passed, so a visible, enabled top-level window is activated too.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hwnd, int command) {
  if (Fails("ShowWindow")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  if (command < SW_HIDE || command > SW_SHOWDEFAULT) {
    SetLastError(ERROR_INVALID_SHOWWIN_COMMAND);
    return FALSE;
  }
  if (IsDesktop(w)) return TRUE;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const bool wasMinimized = (w->style & WS_MINIMIZE) != 0;
  const bool top = IsTopLevel(w);
  auto& m = Windows();
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    Call(w, WM_SHOWWINDOW, FALSE, 0);
    if (!(w = Find(hwnd))) return TRUE;
    // The active window is hidden without SWP_NOZORDER, so it goes to the top of its band.
    // SetWindowPos does not activate it, as WS_VISIBLE is gone by then.
    const bool active = m.foreground == hwnd;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | (active ? 0 : SWP_NOZORDER | SWP_NOACTIVATE));
    // The foreground is read again, because handlers may have activated another window meanwhile.
    if ((w = Find(hwnd)) && m.foreground == hwnd) ActivateOther(w);
    if ((w = Find(hwnd)) && !top)  // the focus goes back to the parent
      if (const HWND f = FocusWindow(); f == hwnd || IsChild(hwnd, f))
        ChangeFocus(IsDesktop(Find(w->parent)) ? 0 : w->parent);
    return TRUE;
  }
  // SW_SHOW and SW_SHOWNA keep this value, so they show a hidden window in whatever state it has.
  State to = StateOf(w);
  bool activate = true, restoreMax = false;
  switch (command) {
    case SW_SHOWNORMAL: case SW_SHOWDEFAULT: to = State::Normal; break;
    case SW_RESTORE: to = State::Normal; restoreMax = true; break;
    case SW_SHOWNOACTIVATE: to = State::Normal; activate = false; break;
    case SW_SHOWMINIMIZED: to = State::Minimized; break;
    case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: to = State::Minimized; activate = false; break;
    case SW_SHOWMAXIMIZED: to = State::Maximized; break;
    case SW_SHOW: break;
    case SW_SHOWNA: activate = false; break;
  }
  if (command == SW_RESTORE && StateOf(w) == State::Maximized) to = State::Normal;
  // Shown already in the state asked for: nothing to do.
  if (wasVisible && to == StateOf(w)) return TRUE;
  if (!wasVisible) {
    Call(w, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Find(hwnd))) return FALSE;
  }
  const bool activates = top && activate;
  // Child windows always get SWP_NOZORDER here, so showing one does not restack its siblings.
  ChangeState(w, to, restoreMax, SWP_SHOWWINDOW | (activates ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
  if (!(w = Find(hwnd))) return wasVisible;
  // SW_SHOWMINIMIZED takes the focus away without activating another window, so a window can be
  // restored while still in the foreground but with no focus.
  if (wasMinimized && !(w->style & WS_MINIMIZE) && activates && m.foreground == hwnd && !FocusWindow())
    Call(w, WM_ACTIVATE, WA_ACTIVE, 0);  // restored: active again, with the focus
  else if (top && command == SW_MINIMIZE && m.foreground == hwnd)
    ActivateOther(w);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && Visible(w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Window* w = Need(hwnd);
  if (!w || !placement) return FALSE;
  const bool min = w->style & WS_MINIMIZE, max = w->style & WS_MAXIMIZE;
  placement->flags = min && w->restoreMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  placement->showCmd = min ? SW_SHOWMINIMIZED : max ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // w->normal is written only on leaving the normal state, so for a normal window the current
  // rectangle is the valid one.
  placement->rcNormalPosition = (min || max) ? w->normal : w->rect;
  placement->ptMinPosition = min ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
  placement->ptMaxPosition = {-1, -1};
  return TRUE;
}

}  // namespace win
