/*
 * Turns the driver's key presses and releases into key messages, and keeps the focus and the key
 * states. SendKey updates the live table, offers a press to the hot keys and posts what is left to
 * the focus window's thread. A second table, moved on by SyncKey from key messages, answers
 * GetKeyState and CharOfKey, so a program sees the keys as they were at the message it is
 * handling, not as they are now. Translation between keys, scan codes, names and characters is
 * done by searching constant tables.
 */
#include "win/keyboard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "win/activation.h"
#include "win/activation_internal.h"
#include "win/clock.h"
#include "win/driver_input.h"
#include "win/error.h"
#include "win/hotkey.h"
#include "win/hotkey_internal.h"
#include "win/keyboard_internal.h"
#include "win/message.h"
#include "win/message_internal.h"
#include "win/mouse_internal.h"
#include "win/process.h"
#include "win/screensaver.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"

namespace win {
namespace session {
namespace {

struct Keyboard : Service {
  BYTE keys[256] = {};       // the keys as they are now: 0x80 down, 0x01 toggled
  BYTE sync[256] = {};       // the keys as of the last key message retrieved (GetKeyState)
  bool consumed[256] = {};   // the key's press was taken by a hot key: no window saw it down
  bool altAlone = false;     // Alt was pressed and no other key since
  HWND focus = 0;            // the focus window, inside the foreground window, or 0

  // The focus is only cleared here; no other window receives it and no focus message is sent.
  void WindowDestroyed(HWND hwnd) override {
    if (focus == hwnd) focus = 0;
  }
};

Keyboard& State() { return Get<Keyboard>(); }

// The extended flag tells apart keys that share a scan code: 0x47 is numpad 7 without it and Home
// with it.
struct ScanCode {
  UINT vk;
  WORD scan;
  bool extended;
};

// The US layout's scan codes.
constexpr ScanCode kScanCodes[] = {
    {VK_ESCAPE, 0x01, false}, {'1', 0x02, false}, {'2', 0x03, false}, {'3', 0x04, false},
    {'4', 0x05, false}, {'5', 0x06, false}, {'6', 0x07, false}, {'7', 0x08, false},
    {'8', 0x09, false}, {'9', 0x0A, false}, {'0', 0x0B, false}, {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false}, {VK_TAB, 0x0F, false}, {'Q', 0x10, false},
    {'W', 0x11, false}, {'E', 0x12, false}, {'R', 0x13, false}, {'T', 0x14, false},
    {'Y', 0x15, false}, {'U', 0x16, false}, {'I', 0x17, false}, {'O', 0x18, false},
    {'P', 0x19, false}, {VK_OEM_4, 0x1A, false}, {VK_OEM_6, 0x1B, false}, {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false}, {VK_LCONTROL, 0x1D, false}, {'A', 0x1E, false}, {'S', 0x1F, false},
    {'D', 0x20, false}, {'F', 0x21, false}, {'G', 0x22, false}, {'H', 0x23, false},
    {'J', 0x24, false}, {'K', 0x25, false}, {'L', 0x26, false}, {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false}, {VK_OEM_3, 0x29, false}, {VK_SHIFT, 0x2A, false}, {VK_LSHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false}, {'Z', 0x2C, false}, {'X', 0x2D, false}, {'C', 0x2E, false},
    {'V', 0x2F, false}, {'B', 0x30, false}, {'N', 0x31, false}, {'M', 0x32, false},
    {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},
    {VK_RSHIFT, 0x36, false}, {VK_MULTIPLY, 0x37, false}, {VK_MENU, 0x38, false}, {VK_LMENU, 0x38, false},
    {VK_SPACE, 0x39, false}, {VK_CAPITAL, 0x3A, false}, {VK_F1, 0x3B, false}, {VK_F1 + 1, 0x3C, false},
    {VK_F1 + 2, 0x3D, false}, {VK_F1 + 3, 0x3E, false}, {VK_F1 + 4, 0x3F, false}, {VK_F1 + 5, 0x40, false},
    {VK_F1 + 6, 0x41, false}, {VK_F1 + 7, 0x42, false}, {VK_F1 + 8, 0x43, false}, {VK_F1 + 9, 0x44, false},
    {VK_PAUSE, 0x45, false}, {VK_SCROLL, 0x46, false}, {VK_NUMPAD0 + 7, 0x47, false},
    {VK_NUMPAD0 + 8, 0x48, false}, {VK_NUMPAD0 + 9, 0x49, false}, {VK_SUBTRACT, 0x4A, false},
    {VK_NUMPAD0 + 4, 0x4B, false}, {VK_NUMPAD0 + 5, 0x4C, false}, {VK_NUMPAD0 + 6, 0x4D, false},
    {VK_ADD, 0x4E, false}, {VK_NUMPAD0 + 1, 0x4F, false}, {VK_NUMPAD0 + 2, 0x50, false},
    {VK_NUMPAD0 + 3, 0x51, false}, {VK_NUMPAD0, 0x52, false}, {VK_DECIMAL, 0x53, false},
    {VK_F1 + 10, 0x57, false}, {VK_F1 + 11, 0x58, false},
    {VK_RCONTROL, 0x1D, true}, {VK_RMENU, 0x38, true}, {VK_DIVIDE, 0x35, true}, {VK_SNAPSHOT, 0x37, true},
    {VK_NUMLOCK, 0x45, true}, {VK_HOME, 0x47, true}, {VK_UP, 0x48, true}, {VK_PRIOR, 0x49, true},
    {VK_LEFT, 0x4B, true}, {VK_RIGHT, 0x4D, true}, {VK_END, 0x4F, true}, {VK_DOWN, 0x50, true},
    {VK_NEXT, 0x51, true}, {VK_INSERT, 0x52, true}, {VK_DELETE, 0x53, true}, {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true}, {VK_APPS, 0x5D, true},
};

const ScanCode* ByVk(UINT vk) {
  for (const auto& s : kScanCodes)
    if (s.vk == vk) return &s;
  return nullptr;
}

// The first match wins, so the table's order counts: VK_CONTROL stands before VK_LCONTROL for scan
// code 0x1D, and MapVirtualKeyA expects the generic key from such a pair.
const ScanCode* ByScan(WORD scan, bool extended) {
  for (const auto& s : kScanCodes)
    if (s.scan == scan && s.extended == extended) return &s;
  return nullptr;
}

struct KeyName {
  WORD scan;
  bool extended;
  const char* name;
};

// Letters, punctuation and F1 to F12 have no entry; GetKeyNameTextA works their names out.
constexpr KeyName kNames[] = {
    {0x01, false, "Esc"}, {0x0E, false, "Backspace"}, {0x0F, false, "Tab"}, {0x1C, false, "Enter"},
    {0x1D, false, "Ctrl"}, {0x2A, false, "Shift"}, {0x36, false, "Right Shift"}, {0x37, false, "Num *"},
    {0x38, false, "Alt"}, {0x39, false, "Space"}, {0x3A, false, "Caps Lock"}, {0x45, false, "Pause"},
    {0x46, false, "Scroll Lock"}, {0x47, false, "Num 7"}, {0x48, false, "Num 8"}, {0x49, false, "Num 9"},
    {0x4A, false, "Num -"}, {0x4B, false, "Num 4"}, {0x4C, false, "Num 5"}, {0x4D, false, "Num 6"},
    {0x4E, false, "Num +"}, {0x4F, false, "Num 1"}, {0x50, false, "Num 2"}, {0x51, false, "Num 3"},
    {0x52, false, "Num 0"}, {0x53, false, "Num Del"},
    {0x1C, true, "Num Enter"}, {0x1D, true, "Right Ctrl"}, {0x35, true, "Num /"}, {0x37, true, "Prnt Scrn"},
    {0x38, true, "Right Alt"}, {0x45, true, "Num Lock"}, {0x47, true, "Home"}, {0x48, true, "Up"},
    {0x49, true, "Page Up"}, {0x4B, true, "Left"}, {0x4D, true, "Right"}, {0x4F, true, "End"},
    {0x50, true, "Down"}, {0x51, true, "Page Down"}, {0x52, true, "Insert"}, {0x53, true, "Delete"},
    {0x5B, true, "Left Windows"}, {0x5C, true, "Right Windows"}, {0x5D, true, "Application"},
};

// The character a key gives on the US layout, unshifted and shifted; 0 for none.
struct KeyChar {
  UINT vk;
  char plain;
  char shifted;
};

// Letters and numpad digits are handled by CharOfKey without this table. TypeText searches it from
// the top, so '*' is typed as Shift+8 and not as VK_MULTIPLY.
constexpr KeyChar kChars[] = {
    {'0', '0', ')'}, {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'},
    {'5', '5', '%'}, {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('},
    {VK_OEM_1, ';', ':'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_3, '`', '~'}, {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'}, {VK_OEM_6, ']', '}'}, {VK_OEM_7, '\'', '"'}, {VK_SPACE, ' ', ' '},
    {VK_RETURN, '\r', '\r'}, {VK_BACK, '\b', '\b'}, {VK_TAB, '\t', '\t'}, {VK_ESCAPE, '\x1B', '\x1B'},
    {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'}, {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

bool Down(UINT vk) { return (State().keys[vk & 0xFF] & 0x80) != 0; }

// These keys never set off a hot key themselves; they only qualify the key pressed with them.
bool IsModifierKey(UINT vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL:
    case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN: return true;
    default: return false;
  }
}

// The generic key of a left or right modifier.
UINT Generic(UINT vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

// The toggle bit flips only when the key goes from up to down, so a repeated press does not switch
// Caps Lock back. From 0x00 a press gives 0x81, a repeat leaves 0x81, the release gives 0x01 and
// the next press 0x80.
void SetDown(UINT vk, bool down) {
  BYTE& k = State().keys[vk & 0xFF];
  if (down) {
    if (!(k & 0x80)) k ^= 0x01;
    k |= 0x80;
  } else {
    k &= static_cast<BYTE>(~0x80);
  }
}

// Bits 0-15 the repeat count (1), 16-23 the scan code, 24 extended, 29 Alt
// held, 30 the key was down before, 31 the key goes up.
LPARAM KeyLParam(UINT vk, bool up, bool wasDown, bool alt) {
  const ScanCode* s = ByVk(vk);
  DWORD l = 1;
  // A key without a table entry is sent with scan code 0. The release of A (scan code 0x1E) after
  // a normal press, without Alt, gives 0xC01E0001.
  if (s) l |= static_cast<DWORD>(s->scan) << 16 | (s->extended ? 1u << 24 : 0u);
  if (alt) l |= 1u << 29;
  if (wasDown) l |= 1u << 30;
  if (up) l |= 1u << 31;
  // Goes through the signed 32-bit type, so a release (bit 31) comes out negative whatever the
  // width of LPARAM.
  return static_cast<LPARAM>(static_cast<LONG>(l));
}

// The order of steps matters: the old state is read before SetDown overwrites it, and hot keys are
// tried before a target is looked for, so they work without any focus or foreground window.
void SendKey(UINT vk, bool up) {
  auto& k = State();
  const UINT i = vk & 0xFF;
  // A press that a hot key took was never seen: its release comes as that of
  // a key that was not down.
  const bool wasDown = Down(vk) && !k.consumed[i];
  k.consumed[i] = false;
  SetDown(vk, !up);
  // A left or right key carries its generic key along, because HeldModifiers and the tests below
  // ask only for the generic Alt, Ctrl and Shift.
  if (Generic(vk) != vk) SetDown(Generic(vk), !up);
  const bool isAlt = Generic(vk) == VK_MENU;
  if (!up) {
    // Alt released alone is a system key; any key pressed between makes it an ordinary one.
    k.altAlone = isAlt;
    // A press that a hot key takes is not posted at all. The live table still shows the key as
    // down, and consumed remembers that no window saw it until the release comes.
    if (!IsModifierKey(vk) && FireHotKey(HeldModifiers(), vk)) {
      k.consumed[i] = true;
      return;
    }
  }
  auto& m = Windows();
  HWND target = k.focus;
  const bool noFocus = !target;
  // Without a focus window the key goes to the foreground window as a system key. With neither it
  // is dropped, though the key state has already changed.
  if (noFocus) target = m.foreground;
  Window* w = Find(target);
  if (!w) return;
  const bool alt = Down(VK_MENU), ctrl = Down(VK_CONTROL);
  // Ctrl and Alt held together give ordinary messages, not system ones.
  bool sys = noFocus || (alt && !ctrl) || vk == VK_F10;
  // By the time Alt's own release gets here Alt no longer counts as down, so altAlone decides. Alt
  // pressed and released gives WM_SYSKEYUP; Alt, F, then Alt released gives WM_KEYUP.
  if (isAlt && !ctrl) sys = sys || !up || k.altAlone;
  const UINT msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
  PostInput(w->tid, MSG{target, msg, vk, KeyLParam(vk, up, wasDown, alt), GetTickCount(), CursorPos()});
}

}  // namespace

HWND FocusWindow() { return State().focus; }

HWND ChangeFocus(HWND hwnd) {
  auto& k = State();
  const HWND old = k.focus;
  if (old == hwnd) return old;
  // Set before any message goes out, so a handler that asks for the focus, or moves it again,
  // works with the new state.
  k.focus = hwnd;
  if (Window* o = Find(old)) {
    // Another thread's window hears of it through its queue.
    if (o->tid == RunningThread()) {
      Call(o, WM_KILLFOCUS, hwnd, 0);
    } else {
      // Captures handles instead of the Window pointer, since the window may be gone when the
      // other thread gets to it.
      SendLater(o->tid, [old, hwnd] {
        if (Window* w = Find(old)) Call(w, WM_KILLFOCUS, hwnd, 0);
      });
    }
  }
  // A WM_KILLFOCUS handler may have destroyed the new window or moved the focus elsewhere; then
  // the window is not told that it has the focus.
  if (Window* n = Find(hwnd); n && State().focus == hwnd) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, CHILDID_SELF);
    // Looked up again in case the window went while the event was reported.
    if ((n = Find(hwnd))) Call(n, WM_SETFOCUS, old, 0);
  }
  return old;
}

// Reads the live table, not the synchronised one, because hot keys are decided at the moment of
// the press.
UINT HeldModifiers() {
  UINT m = 0;
  if (Down(VK_MENU)) m |= MOD_ALT;
  if (Down(VK_CONTROL)) m |= MOD_CONTROL;
  if (Down(VK_SHIFT)) m |= MOD_SHIFT;
  if (Down(VK_LWIN) || Down(VK_RWIN)) m |= MOD_WIN;
  return m;
}

void SyncKey(const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!down && msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) return;
  auto& k = State();
  // For a key without a generic form both values are equal and the loop handles it twice. That is
  // harmless: the second pass finds 0x80 set and does not flip the toggle bit again.
  for (UINT vk : {static_cast<UINT>(msg.wParam & 0xFF), Generic(static_cast<UINT>(msg.wParam & 0xFF))}) {
    BYTE& b = k.sync[vk];
    if (down) {
      if (!(b & 0x80)) b ^= 0x01;
      b |= 0x80;
    } else {
      b &= static_cast<BYTE>(~0x80);
    }
  }
}

char CharOfKey(UINT vk) {
  auto held = [](UINT k) { return (State().sync[k] & 0x80) != 0; };
  const bool shift = held(VK_SHIFT), ctrl = held(VK_CONTROL), alt = held(VK_MENU);
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives its control character: A gives 1, Z gives 26. With Alt held too,
    // the letter itself is returned.
    if (ctrl && !alt) return static_cast<char>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other out: both active give a lower-case letter.
    const bool upper = shift != ((State().sync[VK_CAPITAL] & 1) != 0);
    return static_cast<char>(upper ? vk : vk - 'A' + 'a');
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  if (ctrl && !alt) {
    if (vk == VK_OEM_4) return '\x1B';
    if (vk == VK_OEM_5) return '\x1C';
    if (vk == VK_OEM_6) return '\x1D';
    if (vk == VK_BACK) return '\x7F';
    if (vk == VK_RETURN) return '\n';
  }
  for (const auto& c : kChars)
    if (c.vk == vk) return shift ? c.shifted : c.plain;
  return 0;
}

}  // namespace session

using namespace session;

HWND SetFocus(HWND hwnd) {
  if (Fails("SetFocus")) return 0;
  if (!hwnd) {
    // GetFocus answers only for the calling thread, so SetFocus(0) leaves the focus alone when
    // another thread's window has it.
    const HWND old = GetFocus();
    if (old) ChangeFocus(0);
    return old;
  }
  Window* w = Need(hwnd);
  if (!w) return 0;
  if (w->tid != RunningThread()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // No focus inside a disabled or minimized window.
  for (const Window* a = w; a && !IsDesktop(a); a = (a->style & WS_CHILD) ? Find(a->parent) : nullptr)
    if (a->style & (WS_DISABLED | WS_MINIMIZE)) return 0;
  // Taken before Activate, which may move the focus itself; read later, it could name the wrong
  // previous window.
  const HWND before = GetFocus();
  Window* top = TopLevelOf(w);
  if (top && !IsDesktop(top) && Windows().foreground != top->hwnd) Activate(top->hwnd, WA_ACTIVE, true);
  // Activation can run window procedures, so the window may no longer exist.
  if (!Find(hwnd)) return 0;
  // Does nothing when activation has already put the focus on hwnd.
  ChangeFocus(hwnd);
  return before;
}

HWND GetFocus() {
  const Window* w = Find(State().focus);
  return w && w->tid == RunningThread() ? w->hwnd : 0;
}

// A held key makes the result negative through bit 15. Caps Lock switched on and released gives 1.
std::int16_t GetKeyState(int vk) {
  const BYTE k = State().sync[vk & 0xFF];
  return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Reads the live table, so it may already differ from GetKeyState while key messages wait in the
// queue. The toggle bit is not reported.
std::int16_t GetAsyncKeyState(int vk) {
  return static_cast<std::int16_t>((State().keys[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

// The caller's buffer must hold 256 bytes.
BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::memcpy(state, State().sync, 256);
  return TRUE;
}

UINT MapVirtualKeyA(UINT code, UINT kind) {
  switch (kind) {
    case MAPVK_VK_TO_VSC: {
      const ScanCode* s = ByVk(code);
      return s ? s->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      // A prefix of 0xE0 in the high byte asks for the extended key: 0xE04B gives VK_LEFT, plain
      // 0x4B gives numpad 4.
      const ScanCode* s = ByScan(static_cast<WORD>(code & 0xFF), (code & 0xE000) == 0xE000);
      if (!s) return 0;
      if (kind == MAPVK_VSC_TO_VK) return Generic(s->vk);
      // The search finds the generic entry first for the left-hand keys, so the _EX form turns it
      // into the left one. Right-hand keys have their own entries and pass through.
      if (s->vk == VK_SHIFT) return VK_LSHIFT;
      if (s->vk == VK_CONTROL) return VK_LCONTROL;
      if (s->vk == VK_MENU) return VK_LMENU;
      return s->vk;
    }
    case MAPVK_VK_TO_CHAR:
      if (code >= 'A' && code <= 'Z') return code;
      for (const auto& c : kChars)
        if (c.vk == code) return static_cast<BYTE>(c.plain);
      return 0;
    default: return 0;
  }
}

int GetKeyNameTextA(LONG lParam, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const auto l = static_cast<DWORD>(lParam);
  WORD scan = static_cast<WORD>((l >> 16) & 0xFF);
  bool ext = (l >> 24) & 1;
  // Bit 25 asks for names without a side: right Shift (0x36) becomes 0x2A, and right Ctrl and
  // right Alt lose their extended flag. Other keys are unaffected.
  if ((l >> 25) & 1) {  // no left or right
    if (scan == 0x36) scan = 0x2A;
    if (ext && (scan == 0x1D || scan == 0x38)) ext = false;
  }
  std::string name;
  for (const auto& n : kNames)
    if (n.scan == scan && n.extended == ext) name = n.name;
  if (name.empty()) {
    // F1 to F10 have consecutive scan codes, so 0x44 gives "F10"; F11 and F12 lie apart and are
    // tested singly.
    if (scan >= 0x3B && scan <= 0x44 && !ext) name = "F" + std::to_string(scan - 0x3B + 1);
    else if (scan == 0x57 && !ext) name = "F11";
    else if (scan == 0x58 && !ext) name = "F12";
    else if (const ScanCode* s = ByScan(scan, false); s && !ext) {
      const UINT c = MapVirtualKeyA(s->vk, MAPVK_VK_TO_CHAR);
      // Leaves out control characters and the space, which would make no readable name.
      if (c > ' ') name = std::string(1, static_cast<char>(c));
    }
  }
  // A name that does not fit is cut to size - 1 characters, so there is room for the final zero.
  // The result does not count that zero.
  const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

namespace driver {

// A press that the screen saver takes leaves no trace in the key state.
void KeyDown(UINT vk) {
  if (session::ScreenSaverTakesInput()) return;
  session::SendKey(vk, false);
}
// Releases are passed on without asking the screen saver. If its press was taken and the key was
// not held before, the release arrives as that of a key that was not down.
void KeyUp(UINT vk) { session::SendKey(vk, true); }

void PressKey(UINT vk, UINT modifiers) {
  const UINT mods[][2] = {{MOD_CONTROL, VK_CONTROL}, {MOD_SHIFT, VK_SHIFT}, {MOD_ALT, VK_MENU}, {MOD_WIN, VK_LWIN}};
  for (auto& m : mods)
    if (modifiers & m[0]) KeyDown(m[1]);
  KeyDown(vk);
  KeyUp(vk);
  // Modifiers are released in the reverse order of pressing. The start index 3 is the last row of
  // mods and must follow any change to that list.
  for (int i = 3; i >= 0; --i)
    if (modifiers & mods[i][0]) KeyUp(mods[i][1]);
}

// Each line-end character presses Enter, so "\r\n" presses it twice. Case comes from Shift alone,
// so text typed while Caps Lock is on arrives with its letters' case swapped.
void TypeText(std::string_view text) {
  for (char ch : text) {
    if (ch == '\n' || ch == '\r') {
      PressKey(VK_RETURN);
      continue;
    }
    if (ch >= 'a' && ch <= 'z') {
      PressKey(static_cast<UINT>(ch - 'a' + 'A'));
      continue;
    }
    if (ch >= 'A' && ch <= 'Z') {
      PressKey(static_cast<UINT>(ch), MOD_SHIFT);
      continue;
    }
    // A character that no key of the table gives is skipped silently.
    for (const auto& c : session::kChars)
      if (c.plain == ch || c.shifted == ch) {
        PressKey(c.vk, c.plain == ch ? 0 : MOD_SHIFT);
        break;
      }
  }
}

}  // namespace driver
}  // namespace win
