#include "win/cursor.h"

#include <map>
#include <unordered_map>

#include "win/cursor_images.h"
#include "win/cursor_resource.h"
#include "win/driver_input.h"
#include "win/error.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/mouse.h"
#include "win/mouse_internal.h"
#include "win/process.h"
#include "win/screen.h"
#include "win/session.h"
#include "win/winevent.h"

namespace win {
namespace session {
namespace {

struct Cursors : Service {
  std::map<WORD, HCURSOR> system;                // the shared handle of each system cursor made so far
  std::unordered_map<DWORD, HCURSOR> current;    // per thread that called SetCursor: its current cursor
  bool known = false;                            // shown holds a value (until then: the arrow)
  HCURSOR shown = 0;                             // the shape last reported (EVENT_OBJECT_NAMECHANGE)

  void ThreadEnded(DWORD tid) override { current.erase(tid); }
};

Cursors& State() { return Get<Cursors>(); }

// The identifier a system cursor is kept under: IDC_SIZE is IDC_SIZEALL.
WORD Canonical(WORD id) { return id == 32640 ? 32646 : id; }

// The shared handle of a system cursor, made on first use; 0 for an id the
// session has no cursor of.
HCURSOR SystemCursor(WORD id) {
  Cursors& c = State();
  id = Canonical(id);
  if (auto it = c.system.find(id); it != c.system.end()) return it->second;
  IconImage image;
  if (!SystemCursorImage(id, &image)) return 0;
  const HCURSOR h = MakeIcon(std::move(image), true);
  c.system[id] = h;
  return h;
}

HCURSOR CurrentOf(DWORD tid) {
  const Cursors& c = State();
  const auto it = c.current.find(tid);
  return it != c.current.end() ? it->second : ArrowCursor();
}

// Raises EVENT_OBJECT_NAMECHANGE when the cursor's shape (the current cursor
// of the thread whose cursor shows, hidden or not) is another one now.
void ShownMayChange() {
  Cursors& c = State();
  if (!c.known) {
    // Nothing has changed what shows before: the arrow did.
    c.known = true;
    c.shown = ArrowCursor();
  }
  const HCURSOR now = CurrentOf(CursorThread());  // the shape, shown or hidden
  if (now == c.shown) return;
  c.shown = now;
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, 0, OBJID_CURSOR, CHILDID_SELF);
}

}  // namespace

HCURSOR ArrowCursor() { return SystemCursor(32512); }

HCURSOR ShownCursor() {
  if (CursorCounterOf(CursorThread()) < 0) return 0;
  const HCURSOR h = CurrentOf(CursorThread());
  IconView v;
  return h && ViewIcon(h, &v) ? h : 0;
}

RECT CursorArea() {
  IconView v;
  const HCURSOR cursor = ShownCursor();
  if (!cursor || !ViewIcon(cursor, &v)) return {};
  const POINT p = CursorPos();
  const LONG left = p.x - v.hotspot.x, top = p.y - v.hotspot.y;
  return {left, top, left + v.width, top + v.height};
}

void CursorMayChange() { ShownMayChange(); }

}  // namespace session

using namespace session;

HCURSOR LoadCursorA(HINSTANCE module, const char* name) {
  if (Fails("LoadCursorA")) return 0;
  if (module) return session::LoadModuleCursor(module, name);
  const HCURSOR h = !module && name && IS_INTRESOURCE(name)
                        ? SystemCursor(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)))
                        : 0;
  if (!h) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return h;
}

HICON CopyIcon(HICON icon) {
  if (Fails("CopyIcon")) return 0;
  IconImage image;
  if (!IconImageOf(icon, &image)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return 0;
  }
  return MakeIcon(std::move(image), false);
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (Fails("DestroyCursor")) return FALSE;
  const bool shown = cursor && cursor == State().shown;
  const BOOL ok = DestroyIcon(cursor);
  if (ok && shown) ShownMayChange();
  return ok;
}

BOOL SetSystemCursor(HCURSOR cursor, DWORD id) {
  if (Fails("SetSystemCursor")) return FALSE;
  IconImage probe;
  if (id > 0xFFFF || id == 32640 || !SystemCursorImage(static_cast<WORD>(id), &probe)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  IconImage image;
  if (IconShared(cursor) || !IconImageOf(cursor, &image)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  const HCURSOR target = SystemCursor(static_cast<WORD>(id));
  const bool shape = target == CurrentOf(CursorThread());
  const RECT before = CursorArea();
  ReplaceIconImage(target, std::move(image));
  DestroyIcon(cursor);
  if (shape) {
    // The same handle with another image: the screen shows it anew.
    InvalidateScreen(before);
    InvalidateScreen(CursorArea());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, 0, OBJID_CURSOR, CHILDID_SELF);
  }
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  IconView v;
  if (cursor && !ViewIcon(cursor, &v)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return 0;
  }
  const HCURSOR was = GetCursor();
  State().current[GetCurrentThreadId()] = cursor;
  ShownMayChange();
  return was;
}

HCURSOR GetCursor() { return CurrentOf(GetCurrentThreadId()); }

BOOL GetCursorInfo(CURSORINFO* info) {
  if (!info || info->cbSize != sizeof(CURSORINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->flags = ShownCursor() ? CURSOR_SHOWING : 0;
  info->hCursor = CurrentOf(CursorThread());
  info->ptScreenPos = CursorPos();
  return TRUE;
}

namespace driver {

std::size_t LiveIcons() { return LiveIconCount(); }

}  // namespace driver
}  // namespace win
