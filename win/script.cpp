/*
 * Feeds a message loop from a queue of actions, so that a test can act while the code under test
 * waits. The Then functions append actions, and each RunIdleAction call runs the idle hook if one
 * is set, otherwise the oldest action. With neither, Stall reports and throws LoopStalled instead
 * of letting the loop wait forever. The queue and both callbacks are session state, so they end
 * with the session.
 */
#include <cstdio>
#include <deque>
#include <string>

#include "win/activation.h"
#include "win/dialog_internal.h"
#include "win/driver_input.h"
#include "win/driver_script.h"
#include "win/message.h"
#include "win/script_internal.h"
#include "win/session.h"
#include "win/timer_internal.h"
#include "win/window.h"
#include "win/window_internal.h"

namespace win {
namespace session {
namespace {

struct Script : Service {
  std::deque<driver::Action> actions;                   // actions still to run, in order
  std::function<void()> idleHook;                       // replaces the script while set
  std::function<void(const std::string&)> onStall;      // told before LoopStalled is thrown
};

Script& State() { return Get<Script>(); }

[[noreturn]] void Stall(const std::string& what) {
  if (auto report = State().onStall) report(what);
  throw LoopStalled{what};
}

std::string Describe(HWND h) {
  char text[128] = {};
  char cls[64] = {};
  if (h) {
    GetClassNameA(h, cls, sizeof cls);
    if (Window* w = Find(h)) std::snprintf(text, sizeof text, "%s", w->text.c_str());
  }
  return h ? std::string("\"") + text + "\" (" + cls + ")" : std::string("none");
}

}  // namespace

void RunIdleAction() {
  auto& s = State();
  if (s.idleHook) {
    // Called through a copy, since the hook may replace or clear itself with SetIdleHook while it
    // runs.
    const auto hook = s.idleHook;
    hook();
    return;
  }
  if (s.actions.empty()) {
    std::string what = "a message loop waits for input and the script has no action left (foreground window: " +
                       Describe(GetForegroundWindow()) + ")";
    // A negative due time means no timer. With one due at 5000 and the clock at 4700, the message
    // says 300 ms.
    if (const std::int64_t due = NextTimerDue(); due >= 0)
      what += "; a timer falls due in " + std::to_string(due - ClockMs()) + " ms (ThenAdvanceClock)";
    Stall(what);
  }
  // Taken off the queue before it runs: an action may enter a nested loop, whose idle step must
  // find the next action, not this one again.
  driver::Action a = std::move(s.actions.front());
  s.actions.pop_front();
  a();
}

}  // namespace session

namespace driver {

using namespace session;

void Then(Action action) { State().actions.push_back(std::move(action)); }

void ThenClick(int controlId) {
  // The foreground window and the control are looked up when the action runs, so the dialog need
  // not exist yet when the click is queued.
  Then([controlId] {
    const HWND top = GetForegroundWindow();
    HWND target = 0;
    EnumChildWindows(top, [&](HWND h, LPARAM) {
      if (GetWindowLongA(h, GWL_ID) == controlId) {
        target = h;
        return FALSE;
      }
      return TRUE;
    }, 0);
    if (!target) Stall("the script clicks control " + std::to_string(controlId) + " of " + Describe(top) + ", which has none");
    ClickWindow(target);
  });
}

void ThenPress(UINT vk, UINT modifiers) {
  Then([vk, modifiers] { PressKey(vk, modifiers); });
}

void ThenAdvanceClock(DWORD ms) {
  Then([ms] { AdvanceClock(ms); });
}

size_t ScriptLeft() { return State().actions.size(); }
void ClearScript() { State().actions.clear(); }
void SetIdleHook(std::function<void()> hook) { State().idleHook = std::move(hook); }
void OnStall(std::function<void(const std::string&)> report) { State().onStall = std::move(report); }

void ProcessMessages() {
  MSG m;
  // Bounded: a window that posts to itself on every message must not hang a test.
  for (int n = 0;; ++n) {
    if (n == 100000) Stall("ProcessMessages: the queue never empties");
    if (!PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) break;
    if (m.message == WM_QUIT) {
      // Posted again because PeekMessageA removed it, so that an enclosing loop still sees the
      // quit and its exit code.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (DialogKey(m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

}  // namespace driver
}  // namespace win
