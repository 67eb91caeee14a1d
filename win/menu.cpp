/*
 * Keeps a table of live menu handles and hangs them on top-level windows through each window's
 * menu field. Attaching a bar and destroying a menu that serves as one both end in a forced frame
 * layout, so the client area follows the bar.
 */
#include "win/menu.h"

#include <unordered_map>
#include <vector>

#include "win/error.h"
#include "win/process.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

struct Menus : Service {
  std::unordered_map<HMENU, DWORD> menus;  // live menus, with the process that made each

  void ProcessEnded(DWORD pid) override {
    std::erase_if(menus, [pid](const auto& m) { return m.second == pid; });
  }
};

Menus& State() { return Get<Menus>(); }

// Relays a window's frame out after its bar changed.
void FrameChanged(HWND hwnd) {
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace
}  // namespace session

using namespace session;

HMENU CreateMenu() {
  if (Fails("CreateMenu")) return 0;
  const HMENU h = NewHandle();
  State().menus[h] = GetCurrentProcessId();
  return h;
}

BOOL DestroyMenu(HMENU menu) {
  if (Fails("DestroyMenu")) return FALSE;
  if (!State().menus.erase(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The frame change sends messages whose handlers may create or destroy windows, which would
  // upset a walk over the window table. So the handles are gathered first and each is looked up
  // again before use.
  std::vector<HWND> holders;
  for (const auto& [h, w] : Windows().windows)
    if (!(w->style & WS_CHILD) && !IsDesktop(w.get()) && w->menu == menu) holders.push_back(h);
  for (HWND h : holders)
    if (Window* w = Find(h)) {
      w->menu = 0;
      FrameChanged(h);
    }
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return State().menus.count(menu) ? TRUE : FALSE; }

BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (Fails("SetMenu")) return FALSE;
  Window* w = Need(hwnd);
  if (!w) return FALSE;
  if ((w->style & WS_CHILD) || IsDesktop(w)) {
    SetLastError(ERROR_CHILD_WINDOW_MENU);
    return FALSE;
  }
  // Zero skips this check, since it means taking the bar away.
  if (menu && !IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  w->menu = menu;
  FrameChanged(hwnd);
  return TRUE;
}

}  // namespace win
