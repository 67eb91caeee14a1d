#include "win/dialog.h"

#include <unordered_map>

#include "win/activation.h"
#include "win/controls.h"
#include "win/dialog_internal.h"
#include "win/error.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/scopeexit.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

struct Dialog {
  DLGPROC proc;        // its own procedure, asked first
  bool ended = false;  // EndDialog was called
  LRESULT result = 0;  // what it was called with
  int defId = IDOK;    // the default button's id
  HWND focus = 0;      // the control that had the focus when it was last deactivated
};

struct Dialogs : Service {
  std::unordered_map<HWND, Dialog> dialogs;  // live dialogs by window

  // From here on Of returns null for the window, which is also how a modal loop notices that its
  // dialog has gone.
  void WindowDestroyed(HWND hwnd) override { dialogs.erase(hwnd); }
};

Dialogs& State() { return Get<Dialogs>(); }

// The pointer stays good when other dialogs are added, but not once this one is destroyed; look it
// up again after any call that may run window procedures.
Dialog* Of(HWND hwnd) {
  auto& d = State().dialogs;
  auto it = d.find(hwnd);
  return it == d.end() ? nullptr : &it->second;
}

bool IsPushButton(HWND h) {
  // Seven characters and the zero are enough: a longer name is cut but still differs, as
  // "ButtonBar" becomes "ButtonB".
  char cls[8] = {};
  GetClassNameA(h, cls, sizeof cls);
  return std::string_view(cls) == "Button";
}

// The next control after from with WS_TABSTOP, visible and enabled, wrapping.
HWND NextTabStop(HWND dialog, HWND from) {
  Window* d = Find(dialog);
  if (!d || d->children.empty()) return 0;
  const auto& kids = d->children;
  // With children A, B, C and the focus in B, start is 2 and the search tries C, A, B. Focus
  // deeper inside B counts as B; if from is in none of them, the search begins at A.
  size_t start = 0;
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i] == from || IsChild(kids[i], from)) start = i + 1;
  for (size_t n = 0; n < kids.size(); ++n) {
    const HWND k = kids[(start + n) % kids.size()];
    const Window* w = Find(k);
    if (w && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return k;
  }
  return 0;
}

}  // namespace

// On true the message has already been dispatched or used up, so the caller must not dispatch it
// again.
bool DialogKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return false;
  Window* w = Find(msg.hwnd);
  Window* top = w ? TopLevelOf(w) : nullptr;
  if (!top || IsDesktop(top) || !Of(top->hwnd)) return false;
  return IsDialogMessageA(top->hwnd, &msg) != FALSE;
}

}  // namespace session

using namespace session;

HWND CreateDialogWindow(DWORD exStyle, const char* caption, DWORD style, const RECT& r, HWND owner, DLGPROC proc) {
  // Created hidden so that the procedure is in place before the window is shown; messages sent
  // during creation find no record and get the default handling.
  const HWND h = CreateWindowExA(exStyle, "#32770", caption, style & ~WS_VISIBLE, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, owner, 0, 0, nullptr);
  if (!h) return 0;
  State().dialogs[h].proc = std::move(proc);
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOWNORMAL);
  return h;
}

BOOL EndDialog(HWND dialog, LRESULT result) {
  Dialog* d = Of(dialog);
  if (!d) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  d->ended = true;
  d->result = result;
  PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the loop it ends
  return TRUE;
}

LRESULT RunModalDialog(HWND dialog, HWND owner) {
  if (!Of(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  const bool disableOwner = owner && IsWindowEnabled(owner);
  const ScopeExit cleanup([dialog, owner, disableOwner] {
    if (!Running()) return;
    if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);  // first, so that activation returns to it
    if (IsWindow(dialog)) DestroyWindow(dialog);
  });
  if (disableOwner) EnableWindow(owner, FALSE);
  if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  bool quit = false;
  int exitCode = 0;
  for (Dialog* d = Of(dialog); d && !d->ended; d = Of(dialog)) {
    MSG m;
    const BOOL r = GetMessageA(&m, 0, 0, 0);
    if (r == 0) {
      quit = true;
      exitCode = static_cast<int>(m.wParam);
      break;
    }
    if (!IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  Dialog* d = Of(dialog);
  const LRESULT result = d ? d->result : 0;
  if (quit) PostQuitMessage(exitCode);
  return result;
}

LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Dialog* d = Of(hwnd); d && d->proc) {
    const DLGPROC proc = d->proc;  // it may end the dialog
    if (const LRESULT r = proc(hwnd, message, wParam, lParam)) return r;
  }
  // The procedure may have destroyed the dialog, so the earlier pointer cannot be used.
  Dialog* d = Of(hwnd);
  switch (message) {
    // The high word marks a real answer: the default id 1 is returned as 0x534B0001.
    case DM_GETDEFID: return d ? MAKELRESULT(static_cast<WORD>(d->defId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (d) d->defId = static_cast<int>(wParam);
      return TRUE;
    case WM_ACTIVATE:
      if (!d) break;
      if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) {
        if (const HWND f = GetFocus(); f && IsChild(hwnd, f)) d->focus = f;
      } else {
        // The focus goes to the remembered control, else the default button, else the first tab
        // stop, else the dialog itself.
        HWND f = IsWindow(d->focus) ? d->focus : GetDlgItem(hwnd, d->defId);
        if (!f) f = NextTabStop(hwnd, 0);
        SetFocus(f ? f : hwnd);
      }
      return 0;
    case WM_CLOSE:
      // Closing counts as Cancel, even in a dialog without such a button, where lParam is 0. The
      // window is not destroyed here.
      SendMessageA(hwnd, WM_COMMAND, IDCANCEL, static_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL IsDialogMessageA(HWND dialog, const MSG* msg) {
  if (!msg || !Find(dialog)) return FALSE;
  // Messages for windows outside the dialog are refused, which leaves them to the caller to
  // dispatch.
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_RETURN: {
        const HWND f = GetFocus();
        int id = 0;
        if (f && IsChild(dialog, f) && IsPushButton(f)) {
          id = GetDlgCtrlID(f);
        } else {
          const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
          // A dialog that answers without DC_HASDEFID is treated as having IDOK as its default.
          id = HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK;
        }
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     static_cast<LPARAM>(GetDlgItem(dialog, id)));
        return TRUE;
      }
      case VK_ESCAPE:
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, static_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
      case VK_TAB:
        if (const HWND next = NextTabStop(dialog, GetFocus())) SetFocus(next);
        return TRUE;
      default: break;
    }
  }
  // The dialog keys' characters are swallowed, so that they do not reach a control as typed text.
  if (msg->message == WM_CHAR && (msg->wParam == '\r' || msg->wParam == 0x1B || msg->wParam == '\t')) return TRUE;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* d = Need(dialog);
  if (!d) return 0;
  // Only direct children are searched; a child window keeps its id in the menu field.
  for (HWND k : d->children)
    if (const Window* w = Find(k); w && static_cast<int>(w->menu) == id) return k;
  SetLastError(ERROR_SUCCESS);
  return 0;
}

int GetDlgCtrlID(HWND hwnd) { return GetWindowLongA(hwnd, GWL_ID); }

}  // namespace win
