#include "win/driver_window.h"

#include "win/message.h"
#include "win/process.h"
#include "win/window.h"
#include "win/window_state.h"

namespace win::driver {

HWND CreateWindow(const WindowSpec& spec) {
  const DWORD tid = spec.tid ? spec.tid : session::GuiThread();
  if (!session::ThreadAlive(tid)) return 0;
  session::ThreadScope scope(tid);
  const DWORD pid = session::ProcessOfThread(tid);
  if (!session::FindClass(spec.className.c_str(), pid)) {
    WNDCLASSA wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = spec.className.c_str();
    if (!RegisterClassA(&wc)) return 0;
  }
  session::Windows().nextProc = spec.proc;  // the window's own, from its first message on
  const RECT& r = spec.rect;
  return CreateWindowExA(spec.exStyle, spec.className.c_str(), spec.text.c_str(), spec.style, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, spec.parent, static_cast<HMENU>(spec.id), 0, nullptr);
}

bool DestroyWindow(HWND hwnd) {
  session::Window* w = session::Find(hwnd);
  if (!w) return false;
  session::ThreadScope scope(w->tid);
  return win::DestroyWindow(hwnd) != FALSE;
}

void SetScreenSize(int width, int height) {
  session::Window* d = session::Find(session::Windows().desktop);
  d->rect = {0, 0, width, height};
}

}  // namespace win::driver
