// The default window procedure.
#include <algorithm>
#include <cstring>

#include "win/activation.h"
#include "win/gdi.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/nonclient.h"
#include "win/screensaver.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace win {

using namespace session;

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName && reinterpret_cast<std::uintptr_t>(cs->lpszName) >= 0x10000) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      const size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: {
      // The class brush, when the class has one.
      const RECT r = ClientRect(w);
      return w->cls->background && FillRect(static_cast<HDC>(wParam), &r, w->cls->background) ? 1 : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCHITTEST: return NonClientHit(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
      NonClientButtonDown(hwnd, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SYSCOMMAND:
      if (w->style & WS_DISABLED) return 0;  // a disabled window takes no system command
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_SCREENSAVE: StartScreenSaver(); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1 << 29)))
        if (Window* top = TopLevelOf(w); top && !IsDesktop(top)) SendMessageA(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE && !HIWORD(static_cast<DWORD>(wParam))) SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOMOVE)) {
        const POINT o = ClientOriginInParent(w);
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(o.x), static_cast<WORD>(o.y)));
      }
      if ((w = Find(hwnd)) && (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED))) {
        const RECT c = ClientRect(w);
        const WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
      }
      return 0;
    }
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && !IsTopLevel(w))
        if (Window* p = Find(w->parent); p && !IsDesktop(p))
          if (const LRESULT r = SendMessageA(p->hwnd, message, wParam, lParam)) return r;
      return MA_ACTIVATE;
    case WM_CONTEXTMENU:
      if ((w->style & WS_CHILD) && !IsTopLevel(w))
        if (Window* p = Find(w->parent); p && !IsDesktop(p)) SendMessageA(p->hwnd, message, wParam, lParam);
      return 0;
    case WM_NCCALCSIZE: {
      // The client area within the frame the styles give.
      const RECT in = FrameInsets(w);
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (r) *r = {r->left + in.left, r->top + in.top, std::max(r->left + in.left, r->right - in.right),
                   std::max(r->top + in.top, r->bottom - in.bottom)};
      return 0;
    }
    case WM_NCACTIVATE:
    case WM_QUERYENDSESSION: return TRUE;
    default: return 0;
  }
}

}  // namespace win
