#include "win/driver_class.h"

#include <string>

#include "win/error.h"
#include "win/message.h"
#include "win/process.h"
#include "win/window_internal.h"

namespace win::driver {

ATOM RegisterForeignClass(DWORD tid, const WNDCLASSEXA& wc) {
  tid = tid ? tid : session::GuiThread();
  if (!session::ThreadAlive(tid)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return 0;
  }
  session::ThreadScope scope(tid);
  WNDCLASSEXA c = wc;
  if (!c.lpfnWndProc) c.lpfnWndProc = DefWindowProcA;
  const bool unnamed = !c.lpszClassName || !*c.lpszClassName;
  if (!unnamed) return RegisterClassExA(&c);
  const DWORD pid = GetCurrentProcessId();
  // A process can have one nameless class; an empty key marks it.
  for (const auto& k : session::Get<session::Classes>().classes)
    if (k->pid == pid && k->key.empty()) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  // Registered under a stand-in name first, which then goes.
  const std::string standIn = "#unnamed:" + std::to_string(pid);
  c.lpszClassName = standIn.c_str();
  const ATOM atom = RegisterClassExA(&c);
  if (!atom) return 0;
  session::WindowClass* k = session::FindClass(standIn.c_str(), pid);
  // Both fields are emptied: the check above finds the class by its empty key the next time, and
  // the temporary name is free again.
  k->name.clear();
  k->key.clear();
  return atom;
}

}  // namespace win::driver
