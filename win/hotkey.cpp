/*
 * Keeps one table of hot keys for the session, in which a combination of modifiers and key stands
 * at most once. RegisterHotKey guards that rule before it adds or rewrites an entry, and
 * FireHotKey relies on it by stopping at the first match. Entries leave through UnregisterHotKey
 * or when their window or thread ends.
 */
#include "win/hotkey.h"

#include <algorithm>
#include <vector>

#include "win/charcase.h"  // ERROR_INVALID_FLAGS
#include "win/driver_hotkey.h"
#include "win/error.h"
#include "win/hotkey_internal.h"
#include "win/message.h"
#include "win/process.h"
#include "win/window_internal.h"

namespace win {
namespace session {
namespace {

constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// A window's registration is identified by hwnd and id, a thread's by tid and id. The modifiers
// are stored without MOD_NOREPEAT, so they compare directly with the held ones.
struct HotKey {
  HWND hwnd = 0;       // the window it posts to; 0: the thread
  DWORD tid = 0;       // the registering thread
  DWORD pid = 0;       // its process
  int id = 0;          // the registration's id
  UINT modifiers = 0;  // MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN
  UINT vk = 0;         // the key
};

// An entry left behind by a dead window or thread would keep its combination refused to others and
// go on swallowing the key.
struct HotKeys : Service {
  std::vector<HotKey> table;  // registrations, oldest first

  void WindowDestroyed(HWND hwnd) override {
    std::erase_if(table, [hwnd](const auto& k) { return k.hwnd == hwnd; });
  }
  void ThreadEnded(DWORD tid) override {
    std::erase_if(table, [tid](const auto& k) { return k.tid == tid; });
  }
};

HotKeys& State() { return Get<HotKeys>(); }

}  // namespace

// The modifiers must match exactly: Ctrl+Alt+A does not fire a registration for Ctrl+A.
bool FireHotKey(UINT modifiers, UINT vk) {
  for (const auto& k : State().table)
    if (k.modifiers == (modifiers & kModifierMask) && k.vk == vk) {
      // Ctrl+Shift+A gives 0x00410006: key 0x41 in the high word, MOD_CONTROL | MOD_SHIFT in the
      // low one.
      const LPARAM l = MAKELPARAM(static_cast<WORD>(modifiers & kModifierMask), static_cast<WORD>(vk));
      if (k.hwnd) PostMessageA(k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), l);
      else PostThreadMessageA(k.tid, WM_HOTKEY, static_cast<WPARAM>(k.id), l);
      return true;
    }
  return false;
}

}  // namespace session

using namespace session;

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  if (Fails("RegisterHotKey")) return FALSE;
  const DWORD tid = RunningThread();
  if (hwnd) {
    Window* w = Need(hwnd);
    if (!w) return FALSE;
    if (w->tid != tid) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return FALSE;
    }
  }
  if (modifiers & ~(kModifierMask | MOD_NOREPEAT)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  if (vk == 0 || vk > 0xFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // MOD_NOREPEAT is accepted but dropped here, so two requests that differ only in it ask for the
  // same combination.
  const UINT mods = modifiers & kModifierMask;
  auto& t = State().table;
  // Thread registrations all have hwnd 0, so they need the thread compared as well; otherwise
  // equal ids of two threads would be taken for one.
  auto same = [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id && (hwnd || k.tid == tid); };
  // Checked before anything is changed, so a refused replacement leaves the old combination in
  // force. An entry's own combination is no conflict, and registering it again succeeds.
  for (const auto& k : t)
    if (k.modifiers == mods && k.vk == vk && !same(k)) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  // The same window and id again: the new combination takes the old one's place.
  if (auto it = std::find_if(t.begin(), t.end(), same); it != t.end()) {
    it->modifiers = mods;
    it->vk = vk;
    return TRUE;
  }
  t.push_back({hwnd, tid, ProcessOfThread(tid), id, mods, vk});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  if (Fails("UnregisterHotKey")) return FALSE;
  const DWORD tid = RunningThread();
  if (hwnd) {
    Window* w = Need(hwnd);
    if (!w) return FALSE;
    if (w->tid != tid) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return FALSE;
    }
  }
  auto& t = State().table;
  auto it = std::find_if(t.begin(), t.end(),
                         [&](const auto& k) { return k.hwnd == hwnd && k.id == id && (hwnd || k.tid == tid); });
  if (it == t.end()) {
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
  }
  t.erase(it);
  return TRUE;
}

namespace driver {

std::vector<HotKeyRecord> HotKeys() {
  std::vector<HotKeyRecord> r;
  for (const auto& k : State().table) r.push_back({k.hwnd, k.tid, k.pid, k.id, k.modifiers, k.vk});
  return r;
}

// Registers in the name of thread tid, so the usual checks and refusals apply. The result is
// written by reference and relies on RunAs having run the call when it returns.
bool HoldHotKey(DWORD tid, UINT modifiers, UINT vk, int id) {
  bool ok = false;
  RunAs(tid, [&] { ok = RegisterHotKey(0, id, modifiers, vk) != FALSE; });
  return ok;
}

}  // namespace driver
}  // namespace win
