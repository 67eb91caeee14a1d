#include "win/clipboard.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/codepage.h"
#include "win/driver_clipboard.h"
#include "win/driver_process.h"
#include "win/driver_window.h"
#include "win/error.h"
#include "win/globalmem.h"
#include "win/message.h"
#include "win/process.h"
#include "win/window.h"
#include "win/window_state.h"

namespace win {
namespace session {
namespace {

struct Item {
  UINT format = 0;           // the clipboard format
  HGLOBAL data = 0;          // its block, owned by the session
  bool synthesized = false;  // converted from the other text format on request
};

struct Viewer {
  HWND hwnd = 0;  // a window in the chain
  HWND next = 0;  // the window it was given to pass messages on to
};

struct Clipboard : Service {
  DWORD openTid = 0;            // the thread that holds it open; 0: closed
  HWND openWindow = 0;          // the window it was opened with
  bool changed = false;         // emptied or written since it was opened
  HWND owner = 0;               // the window that last emptied it
  std::vector<Item> items;      // the data, in the order they were put there
  HWND head = 0;                // the first window of the viewer chain
  std::vector<Viewer> viewers;  // every window in the chain with the next one it holds

  void WindowDestroyed(HWND hwnd) override;
  void ThreadEnded(DWORD tid) override {
    if (openTid == tid) Release();
  }
  // Closes the clipboard without telling the viewers.
  void Release() {
    openTid = 0;
    openWindow = 0;
    changed = false;
  }
};

Clipboard& State() { return Get<Clipboard>(); }

// True when the calling thread holds the clipboard open; sets
// ERROR_CLIPBOARD_NOT_OPEN when it does not.
bool HeldByCaller() {
  auto& s = State();
  if (s.openTid != 0 && s.openTid == RunningThread()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

Item* FindItem(UINT format) {
  auto& items = State().items;
  auto it = std::find_if(items.begin(), items.end(), [format](const Item& i) { return i.format == format; });
  return it == items.end() ? nullptr : &*it;
}

bool IsText(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }
UINT OtherText(UINT format) { return format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT; }

// The text of a block of format, up to its first zero character.
std::string AnsiOf(const std::vector<BYTE>& b) {
  const auto end = std::find(b.begin(), b.end(), BYTE{0});
  return std::string(b.begin(), end);
}
std::u16string WideOf(const std::vector<BYTE>& b) {
  std::u16string s;
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(b[i] | (b[i + 1] << 8));
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}

std::vector<BYTE> BytesOf(const std::string& s) {
  std::vector<BYTE> b(s.begin(), s.end());
  b.push_back(0);
  return b;
}
std::vector<BYTE> BytesOf(const std::u16string& s) {
  std::vector<BYTE> b;
  b.reserve(s.size() * 2 + 2);
  for (char16_t c : s) {
    b.push_back(static_cast<BYTE>(c & 0xFF));
    b.push_back(static_cast<BYTE>(c >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

// Makes format out of the other text format; null when there is none.
Item* Synthesize(UINT format) {
  const Item* source = FindItem(OtherText(format));
  if (!source) return nullptr;
  const std::vector<BYTE>* b = GlobalBytes(source->data);
  if (!b) return nullptr;
  const std::vector<BYTE> converted =
      format == CF_TEXT ? BytesOf(WideToAnsi(WideOf(*b))) : BytesOf(AnsiToWide(AnsiOf(*b)));
  State().items.push_back({format, NewSessionGlobal(converted), true});
  return &State().items.back();
}

void DropItems(std::vector<Item>& items, bool synthesizedOnly) {
  std::erase_if(items, [synthesizedOnly](const Item& i) {
    if (synthesizedOnly && !i.synthesized) return false;
    DropGlobal(i.data);
    return true;
  });
}

Viewer* FindViewer(HWND hwnd) {
  auto& v = State().viewers;
  auto it = std::find_if(v.begin(), v.end(), [hwnd](const Viewer& x) { return x.hwnd == hwnd; });
  return it == v.end() ? nullptr : &*it;
}

// What the chain's windows do when remove leaves it and next takes its place.
void Unchain(HWND remove, HWND next) {
  auto& v = State().viewers;
  std::erase_if(v, [remove](const Viewer& x) { return x.hwnd == remove; });
  for (Viewer& x : v)
    if (x.next == remove) x.next = next;
}

void Clipboard::WindowDestroyed(HWND hwnd) {
  if (openWindow == hwnd) openWindow = 0;
  if (owner == hwnd) owner = 0;
  const Viewer* v = FindViewer(hwnd);
  if (!v) return;
  // It died in the chain: take it out as it should have done itself.
  const HWND next = v->next;
  Unchain(hwnd, next);
  if (head == hwnd) {
    head = next;
  } else if (Window* first = Find(head); first && !first->destroying) {
    Call(first, WM_CHANGECBCHAIN, static_cast<WPARAM>(hwnd), static_cast<LPARAM>(next));
  }
}

}  // namespace
}  // namespace session

using namespace session;

BOOL OpenClipboard(HWND hwnd) {
  if (Fails("OpenClipboard")) return FALSE;
  if (hwnd && !Need(hwnd)) return FALSE;
  auto& s = State();
  const DWORD tid = RunningThread();
  if (s.openTid != 0 && s.openTid != tid) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (s.openTid != tid) s.changed = false;
  s.openTid = tid;
  s.openWindow = hwnd;
  return TRUE;
}

BOOL CloseClipboard() {
  if (Fails("CloseClipboard")) return FALSE;
  if (!HeldByCaller()) return FALSE;
  auto& s = State();
  const bool changed = s.changed;
  s.Release();
  // Closed first, so that a viewer can read what changed.
  if (changed && s.head) SendMessageA(s.head, WM_DRAWCLIPBOARD, 0, 0);
  return TRUE;
}

BOOL EmptyClipboard() {
  if (Fails("EmptyClipboard")) return FALSE;
  if (!HeldByCaller()) return FALSE;
  auto& s = State();
  DropItems(s.items, false);
  s.owner = s.openWindow;
  s.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (Fails("SetClipboardData")) return 0;
  if (!HeldByCaller()) return 0;
  if (format == 0 || data == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!AdoptGlobal(data)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto& s = State();
  DropItems(s.items, true);  // conversions of the text that was there
  if (Item* old = FindItem(format)) {
    DropGlobal(old->data);
    old->data = data;
  } else {
    s.items.push_back({format, data, false});
  }
  s.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (Fails("GetClipboardData")) return 0;
  if (!HeldByCaller()) return 0;
  if (const Item* i = FindItem(format)) return i->data;
  if (IsText(format))
    if (const Item* i = Synthesize(format)) return i->data;
  return 0;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (Fails("IsClipboardFormatAvailable")) return FALSE;
  if (format == 0) return FALSE;
  return FindItem(format) || (IsText(format) && FindItem(OtherText(format))) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  const HWND owner = State().owner;
  return Find(owner) ? owner : 0;
}

HWND SetClipboardViewer(HWND hwnd) {
  if (Fails("SetClipboardViewer")) return 0;
  if (!Need(hwnd)) return 0;
  auto& s = State();
  if (FindViewer(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const HWND old = s.head;
  s.head = hwnd;
  s.viewers.push_back({hwnd, old});
  SendMessageA(hwnd, WM_DRAWCLIPBOARD, 0, 0);
  SetLastError(ERROR_SUCCESS);
  return old;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  if (Fails("ChangeClipboardChain")) return FALSE;
  if (!Need(remove)) return FALSE;
  auto& s = State();
  Unchain(remove, next);
  if (s.head == remove) {
    s.head = next;
    return TRUE;
  }
  if (!s.head) return FALSE;
  return SendMessageA(s.head, WM_CHANGECBCHAIN, static_cast<WPARAM>(remove), static_cast<LPARAM>(next)) ? TRUE : FALSE;
}

HWND GetClipboardViewer() {
  const HWND head = State().head;
  return Find(head) ? head : 0;
}

namespace driver {
namespace {

struct ViewerState {
  HWND next = 0;        // the next viewer, as this one holds it
  bool forward = true;  // passes the chain's messages on
  bool joined = false;  // in the chain
  ViewerSpy spy;        // sees the chain's messages first
};

struct Viewers : session::Service {
  std::unordered_map<HWND, std::shared_ptr<ViewerState>> viewers;  // the driver's viewers by window

  void WindowDestroyed(HWND hwnd) override { viewers.erase(hwnd); }
};

Viewers& ViewerTable() { return session::Get<Viewers>(); }

LRESULT ViewerProc(const std::shared_ptr<ViewerState>& st, HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_DRAWCLIPBOARD && m != WM_CHANGECBCHAIN) return DefWindowProcA(h, m, w, l);
  if (st->spy) st->spy(h, m, w, l);
  if (m == WM_CHANGECBCHAIN && static_cast<HWND>(w) == st->next) {
    st->next = static_cast<HWND>(l);
    return 0;
  }
  if (st->forward && st->next) SendMessageA(st->next, m, w, l);
  return 0;
}

// Runs one clipboard session as thread tid: open, what fills it, close.
bool AsThread(DWORD tid, const std::function<bool()>& fill) {
  bool ok = false;
  RunAs(tid, [&] {
    if (!OpenClipboard(0)) return;
    ok = fill();
    ok = CloseClipboard() && ok;
  });
  return ok;
}

bool Put(UINT format, const std::vector<BYTE>& bytes) {
  if (!EmptyClipboard()) return false;
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes.size()));
  if (!h) return false;
  if (!bytes.empty()) {
    std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(GlobalLock(h)));
    GlobalUnlock(h);
  }
  if (SetClipboardData(format, h)) return true;
  GlobalFree(h);
  return false;
}

}  // namespace

bool CopyText(DWORD tid, std::string_view text) {
  return AsThread(tid, [&] { return Put(CF_TEXT, session::BytesOf(std::string(text))); });
}

bool CopyWideText(DWORD tid, std::u16string_view text) {
  return AsThread(tid, [&] { return Put(CF_UNICODETEXT, session::BytesOf(std::u16string(text))); });
}

bool CopyData(DWORD tid, UINT format, std::span<const BYTE> bytes) {
  return AsThread(tid, [&] { return Put(format, std::vector<BYTE>(bytes.begin(), bytes.end())); });
}

bool ClearClipboard(DWORD tid) {
  return AsThread(tid, [] { return EmptyClipboard() != FALSE; });
}

bool HoldClipboard(DWORD tid) {
  bool ok = false;
  RunAs(tid, [&] { ok = OpenClipboard(0) != FALSE; });
  return ok;
}

bool ReleaseClipboard(DWORD tid) {
  bool ok = false;
  RunAs(tid, [&] { ok = CloseClipboard() != FALSE; });
  return ok;
}

HWND JoinClipboardChain(DWORD tid, bool forward, ViewerSpy spy) {
  auto st = std::make_shared<ViewerState>();
  st->forward = forward;
  st->spy = std::move(spy);
  const HWND h =
      CreateWindow({.tid = tid,
                    .className = "ClipboardViewer",
                    .style = WS_POPUP,
                    .proc = [st](HWND hw, UINT m, WPARAM w, LPARAM l) { return ViewerProc(st, hw, m, w, l); }});
  if (!h) return 0;
  ViewerTable().viewers[h] = st;
  RunAs(tid, [&] {
    st->next = SetClipboardViewer(h);
    st->joined = GetLastError() == ERROR_SUCCESS;
  });
  if (st->joined) return h;
  DestroyWindow(h);
  return 0;
}

bool LeaveClipboardChain(HWND viewer) {
  auto& t = ViewerTable().viewers;
  auto it = t.find(viewer);
  if (it == t.end() || !it->second->joined) return false;
  const std::shared_ptr<ViewerState> st = it->second;
  bool ok = false;
  RunAs(session::Find(viewer)->tid, [&] {
    // The chain's answer is usually FALSE; only a refused call sets an error.
    SetLastError(ERROR_SUCCESS);
    ok = ChangeClipboardChain(viewer, st->next) || GetLastError() == ERROR_SUCCESS;
  });
  if (!ok) return false;
  st->joined = false;
  st->next = 0;
  return true;
}

HWND NextClipboardViewer(HWND viewer) {
  auto& t = ViewerTable().viewers;
  auto it = t.find(viewer);
  return it == t.end() ? 0 : it->second->next;
}

}  // namespace driver
}  // namespace win
