// The session's own control classes: "Button", "Static", "Edit".
#include "win/controls.h"

#include "win/dialog.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/mouse.h"
#include "win/paint.h"
#include "win/paint_controls.h"
#include "win/syscolor.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"

namespace win::session {
namespace {

// Tells the parent that a push button was clicked.
void Clicked(HWND hwnd) {
  // The message is handled before SendMessageA returns, and the parent may destroy the button
  // meanwhile. The callers therefore do nothing with the window after this.
  const HWND parent = GetParent(hwnd);
  if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                           static_cast<LPARAM>(hwnd));
}

// A push button; extra bytes 0..3 hold 1 while the mouse holds it down.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      SetWindowLongA(hwnd, 0, 1);
      InvalidateRect(hwnd, nullptr, TRUE);
      // With the capture the button gets the release even when the mouse has left it, so the
      // pressed state is always cleared there.
      SetCapture(hwnd);
      SetFocus(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      // Read before it is reset: a release without a press on this button is no click.
      const bool pressed = GetWindowLongA(hwnd, 0) != 0;
      SetWindowLongA(hwnd, 0, 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      if (GetCapture() == hwnd) ReleaseCapture();
      RECT r;
      GetClientRect(hwnd, &r);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Under capture the point may lie outside, even at negative coordinates; letting go there
      // cancels the click. The right and bottom edges are outside: a button 75 wide takes x from 0
      // to 74.
      if (pressed && PtInRect(&r, p)) Clicked(hwnd);
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_SPACE) Clicked(hwnd);
      return 0;
    case BM_CLICK: Clicked(hwnd); return 0;
    case WM_PAINT: PaintButton(hwnd, GetWindowLongA(hwnd, 0) != 0); return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | ((GetWindowLongA(hwnd, GWL_STYLE) & BS_DEFPUSHBUTTON) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Text or an icon; extra bytes 0..3 hold the icon of an SS_ICON static.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_STATIC;
  // The cast through DWORD keeps a handle with its top bit set from being sign-extended in a wider
  // LRESULT.
  if (message == STM_GETICON) return static_cast<LRESULT>(static_cast<DWORD>(GetWindowLongA(hwnd, 0)));
  if (message == STM_SETICON) {
    const LRESULT old = static_cast<LRESULT>(static_cast<DWORD>(GetWindowLongA(hwnd, 0)));
    SetWindowLongA(hwnd, 0, static_cast<LONG>(wParam));
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
  }
  if (message == WM_PAINT) {
    PaintStatic(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// One line of text: printable characters are added, Backspace takes the last.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      Window* w = Find(hwnd);
      // As an unsigned value, characters from 0x80 up pass the test for printable ones below
      // instead of turning negative.
      const auto c = static_cast<unsigned char>(wParam);
      if (c == '\b') {
        if (w->text.empty()) return 0;
        w->text.pop_back();
      } else if (c >= 0x20) {
        w->text.push_back(static_cast<char>(c));
      } else {
        // Other control characters, such as Tab and Enter, change nothing and so notify nobody;
        // the same goes for Backspace in an empty edit.
        return 0;
      }
      // Reached only when the text has changed. The parent is told last, as its handler may
      // destroy the edit.
      NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
      if (const HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), EN_CHANGE),
                     static_cast<LPARAM>(hwnd));
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTCHARS;
    case WM_PAINT: PaintEdit(hwnd); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterControlClasses(Classes& s) {
  // A class background given as a system colour is its index plus 1, so that colour 0 differs from
  // no brush.
  AddSessionClass(s, "#32770", CS_SAVEBITS | CS_DBLCLKS, DefDlgProcA, 0)->background =
      static_cast<HBRUSH>(COLOR_BTNFACE + 1);
  AddSessionClass(s, "#32771", CS_SAVEBITS, DefWindowProcA, 0);  // the task-switch window
  // The last argument is the number of extra window bytes: Button and Static keep a LONG at offset
  // 0, while Edit keeps its text in the window itself and needs none.
  AddSessionClass(s, "Button", CS_DBLCLKS | CS_PARENTDC, ButtonProc, 4);
  AddSessionClass(s, "Static", CS_DBLCLKS | CS_PARENTDC, StaticProc, 4);
  AddSessionClass(s, "Edit", CS_DBLCLKS | CS_PARENTDC, EditProc, 0);
}

}  // namespace win::session
