/*
 * Keeps the list of window classes and answers the class calls from it. Each class carries the pid
 * of its owner, 0 for the session's own, and FindClass picks from the caller's classes and the
 * shared ones. Registration copies the caller's structure into a new record with a fresh atom.
 * Windows point at that record and are counted in it, so it has to outlive them.
 */
#include "win/winclass.h"

#include <algorithm>
#include <cstring>

#include "win/ascii.h"
#include "win/error.h"
#include "win/message.h"
#include "win/process.h"
#include "win/session.h"
#include "win/window_internal.h"

namespace win {
namespace session {
namespace {

// Small numbers passed as a name are atoms, not pointers, so this test must come before the name
// is read.
bool IsAtom(const char* name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

}  // namespace

// Hands itself to the helper, since the service is still being constructed and cannot be looked up
// yet.
Classes::Classes() {
  AddSessionClass(*this, "#32769", 0, DefWindowProcA, 0);  // the desktop
  RegisterControlClasses(*this);
}

void Classes::ProcessEnded(DWORD pid) {
  // The process's windows are gone by now; its classes go with it.
  std::erase_if(classes, [pid](const auto& c) { return c->pid == pid; });
}

// The answer points into a record held by unique_ptr, so it stays valid when the list grows, until
// that class is removed.
WindowClass* FindClass(const char* name, DWORD pid) {
  if (!name) return nullptr;
  auto& cs = Get<Classes>().classes;
  if (IsAtom(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& c : cs)
      if (c->atom == atom && (c->pid == pid || c->pid == 0)) return c.get();
    return nullptr;
  }
  const std::string key = UpperAscii(name);
  // Only a fallback: the scan goes on, because the process's own class of the same name wins
  // wherever it stands in the list.
  WindowClass* shared = nullptr;
  for (auto& c : cs) {
    if (c->key != key) continue;
    if (c->pid == pid) return c.get();
    if (c->pid == 0) shared = c.get();
  }
  return shared;
}

WindowClass* AddSessionClass(Classes& s, const char* name, UINT style, WNDPROC proc, int wndExtra) {
  auto c = std::make_unique<WindowClass>();
  c->name = name;
  c->key = UpperAscii(name);
  c->atom = s.nextAtom++;
  c->style = style | CS_GLOBALCLASS;
  c->proc = std::move(proc);
  c->procId = NewHandle();
  c->wndExtra = wndExtra;
  s.classes.push_back(std::move(c));
  // The local pointer is empty after the move, so the record is reached through the list.
  return s.classes.back().get();
}

}  // namespace session

using namespace session;

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  // RegisterClassA ends up here too, so a failure asked for under either name stops both calls.
  if (Fails("RegisterClassExA") || Fails("RegisterClassA")) return 0;
  // The atom test comes before the first character is read. Extra sizes up to 40960 bytes pass.
  if (!wc || !wc->lpszClassName || IsAtom(wc->lpszClassName) || !*wc->lpszClassName || !wc->lpfnWndProc ||
      wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40 * 1024 || wc->cbWndExtra > 40 * 1024) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD pid = GetCurrentProcessId();
  auto& s = Get<Classes>();
  const std::string key = UpperAscii(wc->lpszClassName);
  // Only the caller's own classes clash. A process may register "Button" for itself, and FindClass
  // then prefers that one to the session's.
  for (auto& c : s.classes)
    if (c->key == key && c->pid == pid) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->key = key;
  c->pid = pid;
  c->atom = s.nextAtom++;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->procId = NewHandle();
  c->wndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->iconSm = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  // A menu given as a number is not kept; menuName stays empty and GetClassInfoA answers null for
  // it.
  if (wc->lpszMenuName && !IsAtom(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  // Read now, because c is empty once it has moved into the list.
  const ATOM atom = c->atom;
  s.classes.push_back(std::move(c));
  return atom;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  // Checked here because the fields are copied before RegisterClassExA can look at the pointer.
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
  if (Fails("UnregisterClassA")) return FALSE;
  const DWORD pid = GetCurrentProcessId();
  WindowClass* c = FindClass(className, pid);
  // A session class is found too, but belongs to pid 0, so a process cannot remove it.
  if (!c || c->pid != pid) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // CreateWindowExA raises this count and Free lowers it; erasing the record earlier would leave
  // windows with a dangling class pointer.
  if (c->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  std::erase_if(Get<Classes>().classes, [c](const auto& p) { return p.get() == c; });
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, const char* className, WNDCLASSA* wc) {
  WindowClass* c = FindClass(className, GetCurrentProcessId());
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // A null wc only asks whether the class exists.
  if (wc) {
    *wc = WNDCLASSA{};
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = static_cast<int>(c->extra.size());
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // The name pointers lead into the class record and end with it; the caller must not keep them
    // past UnregisterClassA.
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    wc->lpszClassName = c->name.c_str();
  }
  return TRUE;
}

int GetClassNameA(HWND hwnd, char* buffer, int size) {
  if (Fails("GetClassNameA")) return 0;
  Window* w = Need(hwnd);
  if (!w || !buffer || size <= 0) {
    // Without a window Need has already set the error, which must not be overwritten.
    if (w) SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::string& name = w->cls->name;
  // Leaves room for the zero: "Button" with size 4 gives "But" and the answer 3.
  const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

DWORD GetClassLongA(HWND hwnd, int index) {
  Window* w = Need(hwnd);
  if (!w) return 0;
  const WindowClass* c = w->cls;
  switch (index) {
    case GCL_MENUNAME: return 0;
    case GCL_HBRBACKGROUND: return c->background;
    case GCL_HCURSOR: return c->cursor;
    case GCL_HICON: return c->icon;
    case GCL_HICONSM: return c->iconSm;
    case GCL_HMODULE: return c->instance;
    case GCL_CBWNDEXTRA: return static_cast<DWORD>(c->wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<DWORD>(c->extra.size());
    case GCL_WNDPROC: return c->procId;
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
    default: break;
  }
  DWORD v = 0;
  // Negative indexes not listed above end here too and fail with ERROR_INVALID_INDEX.
  return ReadExtra(c->extra, index, &v) ? v : 0;
}

DWORD SetClassLongA(HWND hwnd, int index, LONG value) {
  Window* w = Need(hwnd);
  if (!w) return 0;
  WindowClass* c = w->cls;
  // A window of a session class is refused here as well, since changing the shared record would
  // reach other processes.
  if (c->pid != GetCurrentProcessId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // Read before the switch, as the old value is the answer.
  const DWORD old = GetClassLongA(hwnd, index);
  const auto v = static_cast<DWORD>(value);
  switch (index) {
    case GCL_HBRBACKGROUND: c->background = v; break;
    case GCL_HCURSOR: c->cursor = v; break;
    case GCL_HICON: c->icon = v; break;
    case GCL_HICONSM: c->iconSm = v; break;
    case GCL_STYLE: c->style = v; break;
    case GCL_HMODULE: c->instance = v; break;
    default:
      if (!WriteExtra(c->extra, index, v)) return 0;
  }
  return old;
}

}  // namespace win
