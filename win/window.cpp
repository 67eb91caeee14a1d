/*
 * Holds the tree of windows under one desktop window and carries out their creation, destruction,
 * lookup and enumeration. Records live in the WindowManager's map, and code refers to them by
 * handle through Find. Messages go out through Call, which runs the procedure as the window's own
 * thread; a procedure may destroy any window, so after a Call the record has to be looked up again
 * before use. Destroy sends the messages and then uses Free, which removes the record at once or
 * parks it while one of its procedures is still running.
 */
#include "win/window.h"

#include <algorithm>
#include <cstring>

#include "win/activation.h"
#include "win/activation_internal.h"
#include "win/ascii.h"
#include "win/clipboard_internal.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/process.h"
#include "win/scopeexit.h"
#include "win/window_internal.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

// Frees a window's record and its children's (children first), and tells
// every service that they are gone. No message reaches them.
void Free(Window* w) {
  auto& m = Windows();
  // A copy, because freeing a child takes it out of the list being walked.
  const std::vector<HWND> kids = w->children;
  for (HWND k : kids)
    if (Window* c = Find(k)) Free(c);
  Unlink(w);
  // Undoes the counting of CreateWindowExA; UnregisterClassA and the window limit depend on both
  // counts.
  w->cls->windows--;
  m.perProcess[w->pid]--;
  const HWND h = w->hwnd;
  // Find answers from this one-entry cache first and would otherwise hand out the removed record.
  if (m.lastHwnd == h) {
    m.lastHwnd = 0;
    m.lastWindow = nullptr;
  }
  auto it = m.windows.find(h);
  std::unique_ptr<Window> rec = std::move(it->second);
  m.windows.erase(it);
  rec->dead = true;
  // A procedure of this window is still on the stack, so the record must survive. Call drops it
  // from zombies when the last such call returns.
  if (rec->calls > 0) m.zombies.push_back(std::move(rec));
  if (m.foreground == h) m.foreground = 0;
  // Comes after the removal, so a service that looks the handle up finds nothing.
  NotifyWindowDestroyed(h);
}

// WM_DESTROY to the window, then to its children; EVENT_OBJECT_DESTROY first.
void SendDestroy(Window* w) {
  const HWND h = w->hwnd;
  ClipboardWindowDestroying(h);
  // The step before may have destroyed the window. From here on the handle is the only thing to
  // trust, and w is fetched again after each step that can run other code.
  if (!(w = Find(h))) return;
  NotifyWinEvent(EVENT_OBJECT_DESTROY, h, OBJID_WINDOW, CHILDID_SELF);
  Call(w, WM_DESTROY, 0, 0);
  if (!(w = Find(h))) return;
  // Taken after WM_DESTROY, so children that the procedure made or destroyed in it are accounted
  // for.
  const std::vector<HWND> kids = w->children;
  for (HWND k : kids)
    if (Window* c = Find(k)) SendDestroy(c);
}

// WM_NCDESTROY to the children, then to the window.
void SendNcDestroy(Window* w) {
  const HWND h = w->hwnd;
  const std::vector<HWND> kids = w->children;
  for (HWND k : kids)
    if (Window* c = Find(k)) SendNcDestroy(c);
  if ((w = Find(h))) Call(w, WM_NCDESTROY, 0, 0);
}

// The order matters: owned windows, hiding, activation and the parent's notice come while the
// window still works, then WM_DESTROY runs downwards, WM_NCDESTROY upwards, and the record goes
// last. If a handler removes the window in between, the rest is skipped.
void Destroy(Window* w) {
  const HWND h = w->hwnd;
  // Keeps DestroyWindow, called again from one of this window's handlers, from starting a second
  // round.
  w->destroying = true;
  // Owned windows go first.
  if (IsTopLevel(w)) {
    // Collected first, since each Destroy changes the desktop's list of children.
    std::vector<HWND> owned;
    for (HWND k : Find(Windows().desktop)->children)
      if (Window* o = Find(k); o && o->owner == h) owned.push_back(k);
    for (HWND o : owned)
      if (Window* ow = Find(o); ow && !ow->destroying) Destroy(ow);
  }
  if (!(w = Find(h))) return;
  if (w->style & WS_VISIBLE)
    SetWindowPos(h, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!(w = Find(h))) return;
  // Runs before the window is freed, so that another one can take over; Free merely clears the
  // foreground.
  if (Windows().foreground == h) ActivateOther(w);
  if (!(w = Find(h))) return;
  if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    if (Window* p = Find(w->parent); p && !IsDesktop(p))
      Call(p, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_DESTROY), static_cast<WORD>(w->menu)), h);
  if (!(w = Find(h))) return;
  SendDestroy(w);
  if (!(w = Find(h))) return;
  SendNcDestroy(w);
  if ((w = Find(h))) Free(w);
}

bool ClassMatches(const Window* w, const char* className) {
  // A null class name is no condition and matches each window.
  if (!className) return true;
  if (reinterpret_cast<std::uintptr_t>(className) < 0x10000)
    return w->cls->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className));
  const std::string& key = w->cls->key;
  return SameAscii(className, key);  // the key is in capitals
}

// Lists each window before its own children, depth first, in the order of the children lists.
void Descendants(const Window* w, std::vector<HWND>& out) {
  for (HWND k : w->children) {
    out.push_back(k);
    if (const Window* c = Find(k)) Descendants(c, out);
  }
}

}  // namespace

// Builds the desktop by hand, because CreateWindowExA needs a manager and a desktop to work with.
// Its parent is not set and no creation message is sent; FindClass with pid 0 finds the session's
// class, which must be there already.
WindowManager::WindowManager() {
  auto w = std::make_unique<Window>();
  w->hwnd = desktop = NewHandle();
  w->cls = FindClass("#32769", 0);
  w->cls->windows++;
  w->tid = GuiThread();
  w->pid = OwnProcess();
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  w->rect = {0, 0, 1024, 768};
  w->proc = w->cls->proc;
  w->procId = w->cls->procId;
  windows[desktop] = std::move(w);
}

void WindowManager::ThreadEnded(DWORD tid) {
  // The thread is gone: its windows go without a message.
  for (;;) {
    // Starts the search over after each Free, which may erase several entries and so invalidate
    // the loop's iterators. The desktop is left out even if its thread ends.
    Window* victim = nullptr;
    for (auto& [h, w] : windows)
      if (w->tid == tid && !IsDesktop(w.get())) {
        victim = w.get();
        break;
      }
    if (!victim) return;
    Free(victim);
  }
}

WindowManager& Windows() { return Get<WindowManager>(); }

// The record's address stays the same while the map grows, since the map holds unique_ptrs; this
// is what lets the last answer be cached.
Window* Find(HWND hwnd) {
  auto& wm = Windows();
  // A lastHwnd of 0 means the cache is empty, so handle 0 must not match it.
  if (hwnd == wm.lastHwnd && hwnd) return wm.lastWindow;
  auto it = wm.windows.find(hwnd);
  if (it == wm.windows.end()) return nullptr;
  wm.lastHwnd = hwnd;
  wm.lastWindow = it->second.get();
  return wm.lastWindow;
}

// For calls that report a bad handle; Find leaves the last error alone.
Window* Need(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// The count keeps the record alive while its procedure runs, even if that procedure destroys its
// own window. On return the caller's w may be gone, unless it knows otherwise.
LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  ++w->calls;
  const ScopeExit guard([w] {
    // Calls can nest: if a procedure destroys its window, WM_DESTROY raises calls to 2 and back to
    // 1, Free parks the record, and only the outer return, at 0, erases it.
    if (--w->calls == 0 && w->dead && Running())
      std::erase_if(Windows().zombies, [w](const auto& p) { return p.get() == w; });
  });
  if (w->tid == RunningThread()) return w->proc(w->hwnd, message, wParam, lParam);
  // Another thread's window: the procedure runs under that thread's identity until scope ends.
  ThreadScope scope(w->tid);
  return w->proc(w->hwnd, message, wParam, lParam);
}

// The desktop has parent 0, so it does not count as top-level itself.
bool IsTopLevel(const Window* w) { return w->parent != 0 && w->parent == Windows().desktop; }

// Answers the desktop for the desktop, and null when the chain of parents breaks off.
Window* TopLevelOf(Window* w) {
  while (w && !IsDesktop(w) && !IsTopLevel(w)) w = Find(w->parent);
  return w;
}

// Each window up to the desktop must have WS_VISIBLE; a chain that does not reach the desktop
// counts as hidden.
bool Visible(const Window* w) {
  for (; w; w = Find(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (IsDesktop(w)) return true;
  }
  return false;
}

// True when the four bytes at index lie inside extra; else ERROR_INVALID_INDEX.
static bool ExtraFits(const std::vector<BYTE>& extra, int index) {
  // The sign is tested before the cast, which would turn -1 into a huge number. With 8 extra
  // bytes, index 4 fits and 5 does not.
  if (index >= 0 && static_cast<size_t>(index) + 4 <= extra.size()) return true;
  SetLastError(ERROR_INVALID_INDEX);
  return false;
}

bool ReadExtra(const std::vector<BYTE>& extra, int index, DWORD* value) {
  if (!ExtraFits(extra, index)) return false;
  // Copied bytewise, because index need not be a multiple of four.
  std::memcpy(value, extra.data() + index, 4);
  return true;
}

bool WriteExtra(std::vector<BYTE>& extra, int index, DWORD value) {
  if (!ExtraFits(extra, index)) return false;
  std::memcpy(extra.data() + index, &value, 4);
  return true;
}

}  // namespace session

using namespace session;

// Checks the arguments, settles the defaults, links a hidden window into the tree and then sends
// the creation messages, showing it at the end. Handlers run while this is going on, so each stage
// ends with a lookup and answers 0 if the window is gone.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  if (Fails("CreateWindowExA")) return 0;
  const DWORD tid = RunningThread();
  const DWORD pid = ProcessOfThread(tid);
  WindowClass* cls = FindClass(className, pid);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return 0;
  }
  auto& m = Windows();
  // Serves a single creation: it is taken and cleared before any handler runs, so windows made by
  // those handlers do not inherit it.
  WNDPROC proc = std::move(m.nextProc);
  m.nextProc = nullptr;
  if (m.perProcess[pid] >= kWindowLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return 0;
  }
  Window* p = nullptr;
  HWND owner = 0;
  // For a child, parent is the real parent and is required. Otherwise it names the owner, and the
  // window itself goes under the desktop.
  if (style & WS_CHILD) {
    if (!parent) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return 0;
    }
    if (!(p = Need(parent))) return 0;
  } else {
    if (parent) {
      Window* o = Need(parent);
      if (!o) return 0;
      // Ownership is kept between top-level windows: given a button inside a dialog, the dialog
      // becomes the owner. The desktop gives no owner.
      o = TopLevelOf(o);
      if (o && !IsDesktop(o)) owner = o->hwnd;
    }
    p = Find(m.desktop);
  }
  const bool topLevel = IsDesktop(p);
  if (topLevel && !(style & (WS_POPUP | WS_CHILD))) style |= WS_CLIPSIBLINGS | WS_CAPTION;
  const RECT screen = p->rect;
  if (x == CW_USEDEFAULT) {
    if (topLevel && !(style & WS_POPUP)) {
      // Steps 26 pixels each time and starts over after eight windows: 0, 26, up to 182, then 0.
      // The y passed in is ignored.
      x = y = 26 * (m.cascade++ % 8);
    } else {
      x = y = 0;
    }
  }
  if (width == CW_USEDEFAULT) {
    if (topLevel && !(style & WS_POPUP)) {
      // Three quarters of the screen, so 768 by 576 on 1024 by 768. The height passed in is
      // ignored here too.
      width = (screen.right - screen.left) * 3 / 4;
      height = (screen.bottom - screen.top) * 3 / 4;
    } else {
      width = height = 0;
    }
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  auto rec = std::make_unique<Window>();
  Window* w = rec.get();
  w->hwnd = NewHandle();
  w->cls = cls;
  w->tid = tid;
  w->pid = pid;
  w->parent = p->hwnd;
  w->owner = owner;
  // These three bits are held back, so the window is hidden and in normal size while its handlers
  // run; ShowWindow applies them at the end.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = topLevel ? exStyle : (exStyle & ~WS_EX_TOPMOST);
  w->menu = menu;
  w->rect = {x, y, x + width, y + height};
  w->proc = proc ? std::move(proc) : cls->proc;
  w->procId = proc ? NewHandle() : cls->procId;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  cls->windows++;
  m.perProcess[pid]++;
  const HWND h = w->hwnd;
  // From here on Find knows the window. A later failure must free it, not just return.
  m.windows[h] = std::move(rec);
  // A top-level window starts on top of its band; a child below its
  // siblings, so that creation order is z-order and tab order.
  LinkAt(p, h, topLevel ? TopOfBand(p, w) : p->children.size());

  // Lives on this stack frame, so the pointer in lParam is good only during WM_NCCREATE and
  // WM_CREATE. Positions and sizes are the settled ones, and style still has the bits held back
  // above.
  CREATESTRUCTA cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  const auto csParam = reinterpret_cast<LPARAM>(&cs);
  // A window that can be sized or maximized is asked its limits first.
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mm;
    const RECT area = p->rect;
    mm.ptMaxSize = {area.right - area.left, area.bottom - area.top};
    mm.ptMaxTrackSize = mm.ptMaxSize;
    Call(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    if (!(w = Find(h))) return 0;
  }
  // Refusing at this stage gets WM_NCDESTROY only; WM_DESTROY is not sent, as WM_CREATE never
  // came.
  if (!Call(w, WM_NCCREATE, 0, csParam)) {
    if ((w = Find(h))) {
      Call(w, WM_NCDESTROY, 0, 0);
      if ((w = Find(h))) Free(w);
    }
    return 0;
  }
  if (!(w = Find(h))) return 0;
  {
    RECT nc = w->rect;  // made the client rectangle
    Call(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&nc));
    if (!(w = Find(h))) return 0;
  }
  // After WM_NCCREATE has succeeded, a refusal goes through the whole of Destroy, WM_DESTROY
  // included.
  if (Call(w, WM_CREATE, 0, csParam) == -1) {
    if ((w = Find(h))) Destroy(w);
    return 0;
  }
  if (!(w = Find(h))) return 0;
  NotifyWinEvent(EVENT_OBJECT_CREATE, h, OBJID_WINDOW, CHILDID_SELF);
  const RECT c = ClientRect(w);
  // Sent while the window is still hidden, so it learns its client size and position before it is
  // first shown.
  Call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
  if (!(w = Find(h))) return 0;
  {
    const POINT o = ClientOriginInParent(w);
    Call(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(o.x), static_cast<WORD>(o.y)));
  }
  if (!(w = Find(h))) return 0;
  if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && !IsDesktop(p))
    if (Window* pw = Find(w->parent))
      Call(pw, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(w->menu)), h);
  if (!Find(h)) return 0;
  // Tests the argument, since the record's style had this bit removed. With both bits given,
  // minimized wins over maximized.
  if (style & WS_VISIBLE) {
    ShowWindow(h, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  }
  // Showing runs handlers as well, which may have destroyed the window.
  return Find(h) ? h : 0;
}

BOOL DestroyWindow(HWND hwnd) {
  if (Fails("DestroyWindow")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  // Only the thread that owns a window may destroy it.
  if (IsDesktop(w) || w->tid != RunningThread()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // When destruction is already under way the call does nothing and still answers TRUE.
  if (!w->destroying) Destroy(w);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return hwnd && Find(hwnd) ? TRUE : FALSE; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  // Climbs through child windows only. A popup ends the climb, so being owned does not make a
  // window a child.
  while (w && (w->style & WS_CHILD) && !IsTopLevel(w)) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

HWND GetDesktopWindow() { return Windows().desktop; }

HWND GetParent(HWND hwnd) {
  Window* w = Need(hwnd);
  if (!w || IsDesktop(w)) return 0;
  if (w->style & WS_CHILD) return w->parent;
  // An overlapped window has neither style bit and answers 0, even when it has an owner.
  if (w->style & WS_POPUP) return w->owner;
  return 0;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  if (Fails("SetParent")) return 0;
  Window* w = Need(hwnd);
  if (!w) return 0;
  auto& m = Windows();
  Window* np = newParent ? Need(newParent) : Find(m.desktop);
  if (!np) return 0;
  if (IsDesktop(w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // Refuses the window itself and its descendants as the new parent, which would close the tree
  // into a ring.
  for (Window* a = np; a; a = Find(a->parent))
    if (a == w) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  const HWND old = w->parent;
  // Nothing to do, and the place among the siblings is kept.
  if (old == np->hwnd) return old;
  Unlink(w);
  w->parent = np->hwnd;
  // Under another window it can be neither owned nor topmost. The style bits, WS_CHILD among them,
  // are left to the caller.
  if (!IsDesktop(np)) {
    w->owner = 0;
    w->exStyle &= ~WS_EX_TOPMOST;
  }
  LinkAt(np, hwnd, TopOfBand(np, w));
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Need(hwnd);
  if (!w || IsDesktop(w)) return 0;
  switch (flags) {
    // Unlike GetParent, this answers the desktop for a top-level window, not its owner.
    case GA_PARENT: return w->parent;
    case GA_ROOT: return TopLevelOf(w)->hwnd;
    case GA_ROOTOWNER: {
      Window* r = TopLevelOf(w);
      while (Window* o = Find(r->owner)) r = o;
      return r->hwnd;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

HWND GetWindow(HWND hwnd, UINT command) {
  Window* w = Need(hwnd);
  if (!w) return 0;
  if (command == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (command == GW_OWNER) return w->owner;
  // The first visible, enabled window owned by hwnd in the desktop's order, or hwnd itself when
  // there is none.
  if (command == GW_ENABLEDPOPUP) {
    for (HWND k : Find(Windows().desktop)->children)
      if (Window* o = Find(k); o && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
        return k;
    return hwnd;
  }
  // The desktop has no parent and therefore no siblings.
  Window* p = Find(w->parent);
  if (!p) return 0;
  const auto& sib = p->children;
  const auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (command) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return it + 1 < sib.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it > sib.begin() ? *(it - 1) : 0;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  Window* w = hwnd ? Need(hwnd) : Find(Windows().desktop);
  if (!w) return 0;
  return w->children.empty() ? 0 : w->children.front();
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid) {
  Window* w = Need(hwnd);
  if (!w) return 0;
  if (pid) *pid = w->pid;
  return w->tid;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = Need(hwnd);
  // A child uses the menu field for its id, which must not be given out as a menu.
  if (!w || (w->style & WS_CHILD)) return 0;
  return static_cast<HMENU>(w->menu);
}

namespace {

// Handed to the procedure by pointer, so a WM_STYLECHANGING handler can alter styleNew before it
// is stored.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

}  // namespace

LONG GetWindowLongA(HWND hwnd, int index) {
  Window* w = Need(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return static_cast<LONG>(w->procId);
    case GWL_HINSTANCE: return static_cast<LONG>(w->instance);
    // The owner is answered for an overlapped window too, where GetParent gives 0.
    case GWL_HWNDPARENT: return static_cast<LONG>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_ID: return static_cast<LONG>(w->menu);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    default: break;
  }
  DWORD v = 0;
  return ReadExtra(w->extra, index, &v) ? static_cast<LONG>(v) : 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  if (Fails("SetWindowLongA")) return 0;
  Window* w = Need(hwnd);
  if (!w) return 0;
  const LONG old = GetWindowLongA(hwnd, index);
  const auto v = static_cast<DWORD>(value);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      const bool ex = index == GWL_EXSTYLE;
      STYLESTRUCT ss{ex ? w->exStyle : w->style, v};
      // The topmost bit keeps its present value, whatever the caller passes, as it goes with the
      // window's place in the z-order.
      if (ex) ss.styleNew = (v & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
      Call(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      if (!(w = Find(hwnd))) return 0;
      (ex ? w->exStyle : w->style) = ss.styleNew;
      Call(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      return old;
    }
    case GWL_ID: w->menu = v; return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_HINSTANCE: w->instance = v; return old;
    case GWL_HWNDPARENT:
      // A child's parent is not changed this way; the call leaves it alone and answers the old
      // value.
      if (!(w->style & WS_CHILD)) {
        Window* o = v ? Find(v) : nullptr;
        o = o ? TopLevelOf(o) : nullptr;
        // Zero, an unknown handle, the desktop or the window itself leaves it without an owner.
        w->owner = o && o != w && !IsDesktop(o) ? o->hwnd : 0;
      }
      return old;
    case GWL_WNDPROC: SetLastError(ERROR_ACCESS_DENIED); return 0;
    default: break;
  }
  return WriteExtra(w->extra, index, v) ? old : 0;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
  if (Fails("SetWindowTextA")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  // The text goes to the window's procedure, which decides what to do with it and whether the call
  // succeeds.
  return Call(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The caller gets an empty string even if the handle turns out to be bad.
  buffer[0] = 0;
  Window* w = Need(hwnd);
  if (!w) return 0;
  if (w->pid == GetCurrentProcessId()) {
    const LRESULT n = Call(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
    // The procedure is not relied on to end the text or to report a length that fits: with size 10
    // the answer is at most 9.
    buffer[size - 1] = 0;
    return static_cast<int>(std::clamp<LRESULT>(n, 0, size - 1));
  }
  // For a window of another process the stored text is copied and its procedure is not run.
  const size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, w->text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

int GetWindowTextLengthA(HWND hwnd) {
  Window* w = Need(hwnd);
  if (!w) return 0;
  if (w->pid == GetCurrentProcessId()) return static_cast<int>(Call(w, WM_GETTEXTLENGTH, 0, 0));
  return static_cast<int>(w->text.size());
}

HWND FindWindowA(const char* className, const char* windowName) {
  return FindWindowExA(0, 0, className, windowName);
}

HWND FindWindowExA(HWND parent, HWND childAfter, const char* className, const char* windowName) {
  Window* p = parent ? Need(parent) : Find(Windows().desktop);
  if (!p) return 0;
  const auto& kids = p->children;
  auto it = kids.begin();
  if (childAfter) {
    // The search goes on after this window, which must be a direct child of the parent; passing
    // the last match steps through them all.
    it = std::find(kids.begin(), kids.end(), childAfter);
    if (it == kids.end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    ++it;
  }
  for (; it != kids.end(); ++it) {
    const Window* w = Find(*it);
    if (!w || !ClassMatches(w, className)) continue;
    // The whole text must match, capitals included, whereas class names ignore case.
    if (windowName && w->text != windowName) continue;
    return *it;
  }
  // Tells "nothing matched" apart from a bad handle, which also answers 0.
  SetLastError(ERROR_SUCCESS);
  return 0;
}

namespace {

BOOL Walk(const std::vector<HWND>& snapshot, const WNDENUMPROC& proc, LPARAM lParam) {
  // Callbacks may destroy windows, so the walk uses a copied list and passes over handles that are
  // gone. Windows made meanwhile are not visited.
  for (HWND h : snapshot)
    if (Find(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

}  // namespace

BOOL EnumWindows(const WNDENUMPROC& proc, LPARAM lParam) {
  if (Fails("EnumWindows")) return FALSE;
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<HWND> snapshot = Find(Windows().desktop)->children;
  return Walk(snapshot, proc, lParam);
}

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM lParam) {
  if (Fails("EnumChildWindows")) return FALSE;
  Window* p = parent ? Need(parent) : Find(Windows().desktop);
  if (!p) return FALSE;
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> snapshot;
  // Takes in grandchildren and deeper, not just the direct children.
  Descendants(p, snapshot);
  return Walk(snapshot, proc, lParam);
}

BOOL EnumThreadWindows(DWORD tid, const WNDENUMPROC& proc, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> snapshot;
  // Top-level windows only; a thread without one gives an empty list, and the answer is TRUE.
  for (HWND k : Find(Windows().desktop)->children)
    if (const Window* w = Find(k); w && w->tid == tid) snapshot.push_back(k);
  return Walk(snapshot, proc, lParam);
}

}  // namespace win
