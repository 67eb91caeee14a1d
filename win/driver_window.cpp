#include "win/driver_window.h"

#include "win/message.h"
#include "win/process.h"
#include "win/window.h"
#include "win/window_internal.h"

namespace win::driver {

HWND CreateWindow(const WindowAttributes& attrs) {
  const DWORD tid = attrs.tid ? attrs.tid : session::GuiThread();
  if (!session::ThreadAlive(tid)) return 0;
  session::ThreadScope scope(tid);
  const DWORD pid = session::ProcessOfThread(tid);
  // The lookup is by process, so the same class name is registered separately for each process
  // that uses it.
  if (!session::FindClass(attrs.className.c_str(), pid)) {
    WNDCLASSA wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = attrs.className.c_str();
    if (!RegisterClassA(&wc)) return 0;
  }
  session::Windows().nextProc = attrs.proc;  // the window's own, from its first message on
  const RECT& r = attrs.rect;
  return CreateWindowExA(attrs.exStyle, attrs.className.c_str(), attrs.text.c_str(), attrs.style, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, attrs.parent, static_cast<HMENU>(attrs.id), 0, nullptr);
}

bool DestroyWindow(HWND hwnd) {
  session::Window* w = session::Find(hwnd);
  if (!w) return false;
  session::ThreadScope scope(w->tid);
  // The win:: qualifier picks the API function; unqualified, the call would recurse into this one.
  return win::DestroyWindow(hwnd) != FALSE;
}

void SetScreenSize(int width, int height) {
  session::Window* d = session::Find(session::Windows().desktop);
  d->rect = {0, 0, width, height};
}

}  // namespace win::driver
