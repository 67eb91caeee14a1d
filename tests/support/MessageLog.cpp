/*
 * Keeps window messages and WinEvents in one log, in the order they arrive, and compares that log
 * with an expected sequence. The procedure from Proc and the callback from Hook both append to
 * seen_, while Pump uses dispatching_ to tell Proc which message came from the queue. Check
 * filters the log, walks it beside the expected entries, reports the differences as text and
 * empties it for the next step. Both callbacks hold the log's address, so the log must outlive the
 * windows and hooks that use them.
 */
#include "MessageLog.h"

#include <algorithm>
#include <sstream>

#include "win/winpos.h"

namespace kbtest {

using namespace win;

WNDPROC MessageLog::Proc(WNDPROC next) {
  return [this, next](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    const MSG* d = dispatching_;
    // All four fields must agree, since a window may be sent other messages before the dispatched
    // one reaches it.
    const bool posted = d && d->hwnd == h && d->message == m && d->wParam == w && d->lParam == l;
    // Without this reset, an identical message sent from inside next would be logged as posted
    // too.
    if (posted) dispatching_ = nullptr;  // what it sends in turn is sent
    // As the platform's tests log them: a move carries its flags in wParam.
    WPARAM logged = w;
    // Only the flags can be compared later; lParam is logged as the bare pointer, whose WINDOWPOS
    // may be gone by then.
    if ((m == WM_WINDOWPOSCHANGING || m == WM_WINDOWPOSCHANGED) && l)
      logged = reinterpret_cast<const WINDOWPOS*>(l)->flags;
    // Logged before next runs, so whatever the handler sends in turn stands after its cause.
    seen_.push_back({false, h, m, logged, l, posted});
    return next(h, m, w, l);
  };
}

void MessageLog::Pump() {
  MSG m;
  // The bound ends the loop even when a window keeps posting to itself.
  for (int n = 0; n < 100000 && PeekMessageA(&m, 0, 0, 0, PM_REMOVE); ++n) {
    if (m.message == WM_QUIT) {
      // Taking WM_QUIT off the queue uses it up, so it is posted again with its exit code for an
      // outer loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    TranslateMessage(&m);
    dispatching_ = &m;
    DispatchMessageA(&m);
    // The message may never have reached a logging window; the pointer must not outlast m, which
    // is local.
    dispatching_ = nullptr;
  }
}

WINEVENTPROC MessageLog::Hook() {
  return [this](HWINEVENTHOOK, DWORD e, HWND h, LONG obj, LONG child, DWORD, DWORD) {
    // The object and child ids take the places of wParam and lParam, so Matches compares events
    // and messages alike.
    seen_.push_back({true, h, e, static_cast<WPARAM>(obj), static_cast<LPARAM>(child)});
  };
}

int MessageLog::Count(HWND hwnd, UINT code) const {
  return static_cast<int>(
      std::count_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return !s.event && s.hwnd == hwnd && s.code == code; }));
}

// The kind is needed beside the number because the two ranges overlap: 3 is both WM_MOVE and
// EVENT_SYSTEM_FOREGROUND.
std::string CodeName(bool event, UINT code) {
  struct Name {
    UINT code;
    const char* name;
  };
  static const Name messages[] = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"}, {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_COMMAND, "WM_COMMAND"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_HOTKEY, "WM_HOTKEY"}, {WM_INITDIALOG, "WM_INITDIALOG"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
      {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"}, {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {0x0305, "WM_RENDERFORMAT"}, {0x0306, "WM_RENDERALLFORMATS"}, {0x0307, "WM_DESTROYCLIPBOARD"},
      {WM_DRAWCLIPBOARD, "WM_DRAWCLIPBOARD"}, {WM_CHANGECBCHAIN, "WM_CHANGECBCHAIN"},
      {0x0024, "WM_GETMINMAXINFO"}, {0x0083, "WM_NCCALCSIZE"}, {WM_CANCELMODE, "WM_CANCELMODE"},
  };
  static const Name events[] = {
      {EVENT_SYSTEM_ALERT, "EVENT_SYSTEM_ALERT"}, {EVENT_SYSTEM_FOREGROUND, "EVENT_SYSTEM_FOREGROUND"},
      {EVENT_SYSTEM_MENUSTART, "EVENT_SYSTEM_MENUSTART"}, {EVENT_SYSTEM_MENUEND, "EVENT_SYSTEM_MENUEND"},
      {EVENT_SYSTEM_CAPTURESTART, "EVENT_SYSTEM_CAPTURESTART"}, {EVENT_SYSTEM_CAPTUREEND, "EVENT_SYSTEM_CAPTUREEND"},
      {EVENT_SYSTEM_MOVESIZESTART, "EVENT_SYSTEM_MOVESIZESTART"}, {EVENT_SYSTEM_MOVESIZEEND, "EVENT_SYSTEM_MOVESIZEEND"},
      {EVENT_SYSTEM_SWITCHSTART, "EVENT_SYSTEM_SWITCHSTART"}, {EVENT_SYSTEM_SWITCHEND, "EVENT_SYSTEM_SWITCHEND"},
      {EVENT_SYSTEM_MINIMIZESTART, "EVENT_SYSTEM_MINIMIZESTART"}, {EVENT_SYSTEM_MINIMIZEEND, "EVENT_SYSTEM_MINIMIZEEND"},
      {EVENT_OBJECT_CREATE, "EVENT_OBJECT_CREATE"}, {EVENT_OBJECT_DESTROY, "EVENT_OBJECT_DESTROY"},
      {EVENT_OBJECT_SHOW, "EVENT_OBJECT_SHOW"}, {EVENT_OBJECT_HIDE, "EVENT_OBJECT_HIDE"},
      {EVENT_OBJECT_FOCUS, "EVENT_OBJECT_FOCUS"}, {EVENT_OBJECT_LOCATIONCHANGE, "EVENT_OBJECT_LOCATIONCHANGE"},
      {EVENT_OBJECT_NAMECHANGE, "EVENT_OBJECT_NAMECHANGE"},
  };
  for (const auto& n : event ? std::span<const Name>(events) : std::span<const Name>(messages))
    if (n.code == code) return n.name;
  // A number without a name is shown in hex, so message 1024 gives "msg 0x400".
  std::ostringstream s;
  s << (event ? "event 0x" : "msg 0x") << std::hex << code;
  return s.str();
}

namespace {

std::string Describe(const Seen& s) {
  std::ostringstream o;
  o << CodeName(s.event, s.code) << " hwnd=" << std::hex << s.hwnd << " w=" << s.wParam << " l=" << s.lParam;
  if (!s.event) o << (s.posted ? " posted" : " sent");
  return o.str();
}

// Shows only what the entry demands; a missing w= or l= means that any value is accepted.
std::string Describe(const Expected& e) {
  std::ostringstream o;
  o << CodeName(e.flags & kEvent, e.code);
  if (e.flags & kWParam) o << " w=" << std::hex << e.wParam;
  if (e.flags & kLParam) o << " l=" << std::hex << e.lParam;
  if (e.flags & kPosted) o << " posted";
  if (e.flags & kSent) o << " sent";
  if (e.flags & kOptional) o << " (optional)";
  return o.str();
}

// With neither kPosted nor kSent, either origin matches; with both, nothing can. Events are never
// marked posted, so kPosted rules them out.
bool Matches(const Seen& s, const Expected& e, HWND hwnd) {
  if (s.event != ((e.flags & kEvent) != 0) || s.code != e.code) return false;
  if (!(e.flags & kAnyWindow) && s.hwnd != hwnd) return false;
  if ((e.flags & kWParam) && s.wParam != e.wParam) return false;
  if ((e.flags & kLParam) && s.lParam != e.lParam) return false;
  if ((e.flags & kPosted) && !s.posted) return false;
  if ((e.flags & kSent) && s.posted) return false;
  return true;
}

}  // namespace

void MessageLog::Check(HWND hwnd, std::span<const Expected> expected, const char* step, bool onlyListed) {
  // The entries that count: those of the window, those an any-window entry
  // names, and with onlyListed only the codes that expected names.
  std::vector<Seen> actual;
  for (const Seen& s : seen_) {
    // Kind and code alone decide here, so an entry with a wrong wParam stays in and shows up as a
    // mismatch.
    const bool named = std::any_of(expected.begin(), expected.end(), [&](const Expected& e) {
      return s.event == ((e.flags & kEvent) != 0) && s.code == e.code;
    });
    if (onlyListed && !named) continue;
    const bool any = std::any_of(expected.begin(), expected.end(),
                                 [&](const Expected& e) { return (e.flags & kAnyWindow) && Matches(s, e, hwnd); });
    if (s.hwnd == hwnd || any) actual.push_back(s);
  }
  size_t i = 0;
  std::ostringstream diff;
  bool ok = true;
  // One pass without backtracking: an optional entry takes a matching message even if a later
  // required entry needs it. Optional A then required A against a single A fails.
  for (const Expected& e : expected) {
    if (i < actual.size() && Matches(actual[i], e, hwnd)) {
      diff << "  ok   " << Describe(e) << "\n";
      ++i;
    } else if (e.flags & kOptional) {
      diff << "  skip " << Describe(e) << "\n";
    } else {
      ok = false;
      diff << "  want " << Describe(e) << "  got " << (i < actual.size() ? Describe(actual[i]) : "nothing") << "\n";
      // A mismatch uses up both sides, so one wrong message does not spoil the rest: A, B, C
      // against A, X, C reports only B.
      if (i < actual.size()) ++i;
    }
  }
  for (; i < actual.size(); ++i) {
    ok = false;
    diff << "  extra " << Describe(actual[i]) << "\n";
  }
  EXPECT_TRUE(ok) << step << ":\n" << diff.str();
  // Emptied after a failure too, so the next step is judged on its own entries.
  seen_.clear();
}

}  // namespace kbtest
