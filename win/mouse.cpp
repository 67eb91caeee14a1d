/*
 * Tracks the cursor, its clip rectangle, the held buttons and the mouse capture, and turns changes
 * into queued mouse messages. Program calls and the driver's simulated input meet in MoveTo, which
 * clamps the point, raises the events and posts the move. PostMouse picks the target window and
 * decides between client and non-client messages. Button presses first settle activation, which
 * calls window procedures directly, before the message is queued.
 */
#include "win/mouse.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "win/activation.h"
#include "win/activation_internal.h"
#include "win/clock.h"
#include "win/cursor.h"
#include "win/driver_input.h"
#include "win/driver_process.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/message_internal.h"
#include "win/mouse_internal.h"
#include "win/nonclient.h"
#include "win/screensaver.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

struct Mouse : Service {
  POINT pos{};            // the cursor position
  bool clipped = false;   // the cursor is confined
  RECT clip{};            // to this rectangle
  std::unordered_map<DWORD, int> counters;  // per thread that called ShowCursor: its display counter
  HWND capture = 0;       // the window that has the capture
  WPARAM buttons = 0;     // MK_ bits of the buttons down
  DWORD shellTid = 0;     // the shell's thread, which owns the task-switch window
  std::vector<POINT>* record = nullptr;  // while set, SetCursorPos's points as asked, before clamping

  Mouse() {
    // The cursor starts in the middle: 512, 384 on a 1024 by 768 screen.
    const RECT& s = Find(Windows().desktop)->rect;
    pos = {(s.right - s.left) / 2, (s.bottom - s.top) / 2};
  }
  void WindowDestroyed(HWND hwnd) override {
    if (capture == hwnd) capture = 0;
  }
  void ThreadEnded(DWORD tid) override { counters.erase(tid); }
};

Mouse& State() { return Get<Mouse>(); }

RECT Bounds() {
  auto& m = State();
  const RECT& s = Find(Windows().desktop)->rect;
  return m.clipped ? m.clip : s;
}

POINT Clamp(POINT p) {
  const RECT b = Bounds();
  // Right and bottom lie outside the rectangle, so on a screen 1024 wide x ends at 1023. The inner
  // max covers an empty rectangle, where the upper bound would fall below the lower one, which
  // std::clamp does not allow.
  p.x = std::clamp(p.x, b.left, std::max(b.left, b.right - 1));
  p.y = std::clamp(p.y, b.top, std::max(b.top, b.bottom - 1));
  return p;
}

WPARAM KeyFlags() {
  WPARAM f = State().buttons;
  // A negative result has the high bit set, which means that the key is down now.
  if (GetAsyncKeyState(VK_SHIFT) < 0) f |= MK_SHIFT;
  if (GetAsyncKeyState(VK_CONTROL) < 0) f |= MK_CONTROL;
  return f;
}

// Posts a mouse message to the capture window or the window under the cursor.
void PostMouse(UINT message) {
  auto& m = State();
  const HWND target = m.capture ? m.capture : WindowFromPoint(m.pos);
  Window* w = Find(target);
  if (!w) return;
  POINT c = m.pos;
  ScreenToClient(target, &c);
  // A captured mouse skips the frame test: the window gets client messages wherever the cursor is.
  // Its coordinates may then be negative, and -5 travels as the 16-bit value 0xFFFB.
  if (!m.capture) {
    const RECT cr = ClientRect(w);
    if (!PtInRect(&cr, c)) {
      // Over the frame: the window says what lies there, and gets the non-client message.
      const LPARAM at = MAKELPARAM(static_cast<WORD>(m.pos.x), static_cast<WORD>(m.pos.y));
      const LRESULT hit = Call(w, WM_NCHITTEST, 0, at);
      // The hit test ran the window's procedure, which may have destroyed it, so it is looked up
      // again. Non-client messages lie in the same order as client ones, so the offset carries
      // over: WM_LBUTTONDOWN is WM_MOUSEMOVE + 1 and becomes WM_NCMOUSEMOVE + 1.
      if ((w = Find(target)) && hit != HTNOWHERE)
        PostInput(w->tid, MSG{target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), at,
                              GetTickCount(), m.pos});
      return;
    }
  }
  PostInput(w->tid, MSG{target, message, KeyFlags(), MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)),
                        GetTickCount(), m.pos});
}

void MoveTo(POINT p) {
  auto& m = State();
  p = Clamp(p);
  // A move that clamping reduces to nothing raises no event and posts no message.
  if (p == m.pos) return;
  m.pos = p;
  NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, 0, OBJID_CURSOR, CHILDID_SELF);
  CursorMayChange();
  // While the frame is being tracked, moves feed the tracking and the window gets no WM_MOUSEMOVE.
  if (TrackingNonClient()) {
    TrackNonClientMove(p);
    return;
  }
  PostMouse(WM_MOUSEMOVE);
}

}  // namespace

POINT CursorPos() { return State().pos; }

DWORD CursorThread() {
  auto& m = State();
  const Window* w = Find(m.capture);
  if (!w) w = Find(WindowFromPoint(m.pos));
  // Over the bare desktop, or over no window, the running thread counts as the cursor's.
  return w && !IsDesktop(w) ? w->tid : RunningThread();
}

int CursorCounterOf(DWORD tid) {
  const auto& c = State().counters;
  const auto it = c.find(tid);
  return it != c.end() ? it->second : 0;
}

void ForegroundMoved(DWORD from, DWORD to) {
  // Clipping lasts while the foreground moves within one thread and ends when it passes from one
  // thread to another.
  if (from && to && from != to) State().clipped = false;
}
WPARAM HeldButtons() { return State().buttons; }

}  // namespace session

using namespace session;

BOOL GetCursorPos(POINT* p) {
  if (Fails("GetCursorPos")) return FALSE;
  if (!p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *p = State().pos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (Fails("SetCursorPos")) return FALSE;
  if (auto* r = State().record) r->push_back({x, y});
  MoveTo({x, y});
  return TRUE;
}

BOOL ClipCursor(const RECT* r) {
  if (Fails("ClipCursor")) return FALSE;
  auto& m = State();
  if (!r) {
    m.clipped = false;
    return TRUE;
  }
  // An empty rectangle is allowed; only a reversed one is refused.
  if (r->left > r->right || r->top > r->bottom) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT& s = Find(Windows().desktop)->rect;
  RECT c = *r;
  c.left = std::clamp(c.left, s.left, s.right);
  // Clamped against the left edge already fixed, so the sides cannot cross: on a screen 1024 wide,
  // 2000 to 2100 becomes the empty range 1024 to 1024.
  c.right = std::clamp(c.right, c.left, s.right);
  c.top = std::clamp(c.top, s.top, s.bottom);
  c.bottom = std::clamp(c.bottom, c.top, s.bottom);
  m.clipped = true;
  m.clip = c;
  // Pulls the cursor into the new rectangle, with the usual events and messages. Nothing happens
  // if it is already inside.
  MoveTo(m.pos);
  return TRUE;
}

BOOL GetClipCursor(RECT* r) {
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *r = Bounds();
  return TRUE;
}

int ShowCursor(BOOL show) {
  // A new thread's counter starts at 0, so a first call answers 1 or -1.
  return State().counters[GetCurrentThreadId()] += show ? 1 : -1;
}

HWND SetCapture(HWND hwnd) {
  auto& m = State();
  const HWND old = m.capture;
  if (hwnd && !Need(hwnd)) return 0;
  if (old == hwnd) return old;
  // Set before the old window is told, so its WM_CAPTURECHANGED handler already sees the new
  // state.
  m.capture = hwnd;
  if (Window* o = Find(old)) {
    Call(o, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd));
    NotifyWinEvent(EVENT_SYSTEM_CAPTUREEND, old, OBJID_WINDOW, CHILDID_SELF);
  }
  if (hwnd) NotifyWinEvent(EVENT_SYSTEM_CAPTURESTART, hwnd, OBJID_WINDOW, CHILDID_SELF);
  return old;
}

BOOL ReleaseCapture() {
  SetCapture(0);
  return TRUE;
}

HWND GetCapture() {
  const Window* w = Find(State().capture);
  // A capture held by another thread's window is reported as none.
  return w && w->tid == RunningThread() ? w->hwnd : 0;
}

namespace driver {

void MoveMouse(int x, int y) {
  if (ScreenSaverTakesInput()) return;
  MoveTo({x, y});
}

namespace {

constexpr WPARAM Bit(Button b) { return b == Button::Left ? MK_LBUTTON : b == Button::Right ? MK_RBUTTON : MK_MBUTTON; }
constexpr UINT DownMessage(Button b) {
  return b == Button::Left ? WM_LBUTTONDOWN : b == Button::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

}  // namespace

void ButtonDown(Button button) {
  if (ScreenSaverTakesInput()) return;
  auto& m = State();
  // With a capture in force the press goes straight to that window, and neither activation nor the
  // disabled test takes place.
  if (!m.capture) {
    const HWND target = WindowFromPoint(m.pos);
    Window* w = Find(target);
    if (!w) return;
    Window* top = TopLevelOf(w);
    if (top && !IsDesktop(top)) {
      // A disabled window, such as the owner of a modal dialog, swallows the click. Its enabled
      // popup comes to the front instead.
      if (top->style & WS_DISABLED) {
        const HWND popup = GetWindow(top->hwnd, GW_ENABLEDPOPUP);
        if (popup != top->hwnd) SetForegroundWindow(popup);
        return;
      }
      if (Windows().foreground != top->hwnd) {
        // Kept as a handle because the call below may destroy the window and leave the top pointer
        // dangling.
        const HWND topHwnd = top->hwnd;
        const LRESULT r = Call(w, WM_MOUSEACTIVATE, topHwnd, MAKELPARAM(1, static_cast<WORD>(DownMessage(button))));
        // MA_NOACTIVATE only prevents the activation; the press is still posted below.
        if (Window* t = Find(topHwnd); t && r != MA_NOACTIVATE) {
          ThreadScope scope(t->tid);
          Activate(topHwnd, WA_CLICKACTIVE, true);
        }
      }
    }
  }
  // Changed before posting, so a press carries its own button in wParam. ButtonUp clears the bit
  // first, so a release does not.
  m.buttons |= Bit(button);
  PostMouse(DownMessage(button));
}

void ButtonUp(Button button) {
  auto& m = State();
  m.buttons &= ~Bit(button);
  // The release that ends frame tracking is used up here, and the window gets no button-up
  // message.
  if (button == Button::Left && TrackingNonClient()) {
    EndNonClientTracking(m.pos);
    return;
  }
  // Each up message follows its down message: 0x0201 and 0x0202 for the left button.
  PostMouse(DownMessage(button) + 1);
}

// The messages are only queued on return; the windows handle them when their threads next
// retrieve.
void Click(int x, int y, Button button) {
  MoveMouse(x, y);
  ButtonDown(button);
  ButtonUp(button);
}

void ClickWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  const RECT c = ClientRect(w);
  // Client coordinates start at 0, 0, so a client area of 200 by 100 is clicked at 100, 50. The
  // click lands on whatever window is topmost there.
  POINT p{c.right / 2, c.bottom / 2};
  ClientToScreen(hwnd, &p);
  Click(p.x, p.y);
}

void MoveSizeWindow(HWND hwnd, const RECT& to) {
  Window* w = Find(hwnd);
  if (!w) return;
  ThreadScope scope(w->tid);
  NotifyWinEvent(EVENT_SYSTEM_MOVESIZESTART, hwnd, OBJID_WINDOW, CHILDID_SELF);
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetWindowPos(hwnd, 0, to.left, to.top, to.right - to.left, to.bottom - to.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Handlers of the move may have destroyed the window. The end event is raised regardless, so
  // listeners see each start matched.
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
  NotifyWinEvent(EVENT_SYSTEM_MOVESIZEEND, hwnd, OBJID_WINDOW, CHILDID_SELF);
}

void OpenMenu(HWND hwnd, LONG objectId) {
  Window* w = Find(hwnd);
  if (!w) return;
  ThreadScope scope(w->tid);
  SendMessageA(hwnd, WM_ENTERMENULOOP, objectId == OBJID_WINDOW, 0);
  NotifyWinEvent(EVENT_SYSTEM_MENUSTART, hwnd, objectId, CHILDID_SELF);
}

// Mirrors OpenMenu in reverse: there the message comes before the event, here after it.
void CloseMenu(HWND hwnd, LONG objectId) {
  Window* w = Find(hwnd);
  if (!w) return;
  ThreadScope scope(w->tid);
  NotifyWinEvent(EVENT_SYSTEM_MENUEND, hwnd, objectId, CHILDID_SELF);
  SendMessageA(hwnd, WM_EXITMENULOOP, objectId == OBJID_WINDOW, 0);
}

void SwitchTo(HWND hwnd) {
  auto& m = State();
  // The shell is started on first use and again if its thread has ended.
  if (!m.shellTid || !ThreadAlive(m.shellTid)) m.shellTid = StartProgram("explorer.exe").tid;
  HWND sw = 0;
  {
    // The switch window must belong to the shell's thread, so it is created and later destroyed in
    // that thread's scope. The foreground change between them runs as the caller's thread.
    ThreadScope scope(m.shellTid);
    const RECT& s = Find(Windows().desktop)->rect;
    const int cx = 400, cy = 120;
    sw = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32771", "", WS_POPUP | WS_BORDER,
                         (s.right - cx) / 2, (s.bottom - cy) / 2, cx, cy, 0, 0, 0, nullptr);
    // Shows the window without activating it, so the foreground changes only with the call below.
    ShowWindow(sw, SW_SHOWNA);
    NotifyWinEvent(EVENT_SYSTEM_SWITCHSTART, sw, OBJID_WINDOW, CHILDID_SELF);
  }
  SetForegroundWindow(hwnd);
  ThreadScope scope(m.shellTid);
  NotifyWinEvent(EVENT_SYSTEM_SWITCHEND, sw, OBJID_WINDOW, CHILDID_SELF);
  DestroyWindow(sw);
}

int CursorCounter() { return CursorCounterOf(CursorThread()); }

// The vector is borrowed and must outlive the recording, which null ends. Moves made through
// MoveMouse are not recorded.
void RecordCursorMoves(std::vector<POINT>* into) { State().record = into; }

}  // namespace driver
}  // namespace win
