#include "win/x11_chords.h"

#include "win/activation.h"
#include "win/driver_clipboard.h"
#include "win/driver_dialog.h"
#include "win/driver_input.h"
#include "win/driver_process.h"
#include "win/msgbox.h"
#include "win/session.h"
#include "win/window.h"
#include "win/winpos.h"

namespace win::session {
namespace {

// The other program the chords act as, started on first use.
struct Other : Service {
  driver::Program program;
};

DWORD OtherThread() {
  Other& o = Get<Other>();
  if (!o.program.tid) o.program = driver::StartProgram("another.exe");
  return o.program.tid;
}

// A window Alt+Tab goes to: a visible top-level one that is not a tool window.
bool Switchable(HWND h) {
  return IsWindowVisible(h) && !(static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW);
}

// The switchable window below the foreground one in z-order, else the
// topmost switchable one.
HWND NextTask() {
  const HWND fg = GetForegroundWindow();
  HWND first = 0;
  bool past = fg == 0;
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == fg) {
      past = true;
      continue;
    }
    if (!Switchable(h)) continue;
    if (past) return h;
    if (!first) first = h;
  }
  return first;
}

}  // namespace

bool RunChord(UINT vk) {
  switch (vk) {
    case '1':
      driver::OpenMessageBox(OtherThread(), 0, "A message from another program.", "Another program",
                             MB_OK | MB_ICONEXCLAMATION);
      return true;
    case '2':
      driver::CopyText(OtherThread(), kChordText);
      return true;
    case '3':
      if (const HWND next = NextTask()) driver::SwitchTo(next);
      return true;
    default: return false;
  }
}

}  // namespace win::session
