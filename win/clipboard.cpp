#include "win/clipboard.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/clipboard_internal.h"
#include "win/codepage.h"
#include "win/driver_clipboard.h"
#include "win/driver_process.h"
#include "win/driver_window.h"
#include "win/error.h"
#include "win/globalmem.h"
#include "win/message.h"
#include "win/process.h"
#include "win/scopeexit.h"
#include "win/window.h"
#include "win/window_internal.h"

namespace win {
namespace session {
namespace {

struct Item {
  UINT format = 0;           // the clipboard format
  HGLOBAL data = 0;          // its block, owned by the session; 0 until rendered
  bool synthesized = false;  // made by the session from the text format from
  UINT from = 0;             // the format a synthesized one is made of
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
  DWORD sequence = 0;           // changes of the content so far
  int rendering = 0;            // WM_RENDERFORMAT or WM_RENDERALLFORMATS being handled
  bool drawing = false;         // a WM_DRAWCLIPBOARD is being handled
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

bool IsText(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT; }

// The OEM code page that goes with the session's ANSI one.
UINT OemCodePage() {
  switch (GetACP()) {
    case 1250: return 852;
    case 1251: return 866;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    case 1252: return 437;
    default: return GetACP();
  }
}

UINT CodePageOf(UINT format) { return format == CF_OEMTEXT ? OemCodePage() : CP_ACP; }

std::u16string WideOf(const std::vector<BYTE>& b) {
  std::u16string s;
  for (size_t i = 0; i + 1 < b.size(); i += 2) s.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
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

// A text put on the clipboard ends with a zero character: the last one of
// the block (a half one too) is made zero, nothing is added.
void Terminate(UINT format, HGLOBAL data) {
  auto* b = const_cast<std::vector<BYTE>*>(GlobalBytes(data));
  if (!b || b->empty()) return;
  const size_t n = b->size();
  const size_t from = format == CF_UNICODETEXT ? 2 * ((n + 1) / 2 - 1) : n - 1;
  std::fill(b->begin() + static_cast<std::ptrdiff_t>(from), b->end(), BYTE{0});
}

// The whole block of text format from made into format to; empty when the
// block holds no whole character.
std::vector<BYTE> Convert(UINT from, UINT to, const std::vector<BYTE>& b) {
  if (to == CF_UNICODETEXT) {
    const std::u16string w = AnsiToWide(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                                        CodePageOf(from));
    std::vector<BYTE> out = BytesOf(w);
    out.resize(out.size() - 2);
    return out;
  }
  std::string narrow;
  if (from == CF_UNICODETEXT) {
    narrow = WideToAnsi(WideOf(b), CodePageOf(to));
    if (!narrow.empty()) narrow.back() = 0;
  } else {
    narrow = WideToAnsi(AnsiToWide(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                                   CodePageOf(from)),
                        CodePageOf(to));
  }
  return std::vector<BYTE>(narrow.begin(), narrow.end());
}

void DropItems(std::vector<Item>& items, bool synthesizedOnly) {
  std::erase_if(items, [synthesizedOnly](const Item& i) {
    if (synthesizedOnly && !i.synthesized) return false;
    if (i.data) DropGlobal(i.data);
    return true;
  });
}

// Adds what can be made of the text on the clipboard; the number added.
int Synthesize() {
  auto& s = State();
  UINT source = 0;
  for (UINT f : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    if (const Item* i = FindItem(f); !source && i && !i->synthesized) source = f;
  if (!source) return 0;
  int added = 0;
  if (!FindItem(CF_LOCALE)) {
    const DWORD lcid = kClipboardLocale;
    const std::vector<BYTE> b{static_cast<BYTE>(lcid), static_cast<BYTE>(lcid >> 8), 0, 0};
    s.items.push_back({CF_LOCALE, NewSessionGlobal(b), true, 0});
    ++added;
  }
  for (UINT f : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT})
    if (!FindItem(f)) {
      s.items.push_back({f, 0, true, source});
      ++added;
    }
  return added;
}

// Sends the owner WM_RENDERFORMAT for a promised format once at a time.
void Render(UINT format) {
  auto& s = State();
  Window* o = Find(s.owner);
  if (!o || o->destroying) return;
  ++s.rendering;
  const ScopeExit done([] {
    if (Running()) --State().rendering;
  });
  Call(o, WM_RENDERFORMAT, format, 0);
}

// Tells the first viewer that the content changed, unless it is being told already.
void TellViewers(bool always = false) {
  auto& s = State();
  Window* v = Find(s.head);  // one being destroyed hears of it too
  if (!v || (s.drawing && !always)) return;
  const bool was = s.drawing;
  s.drawing = true;
  const ScopeExit done([was] {
    if (Running()) State().drawing = was;
  });
  Call(v, WM_DRAWCLIPBOARD, static_cast<WPARAM>(s.owner), 0);
}

// Closes the clipboard as CloseClipboard does.
void Close() {
  auto& s = State();
  const bool changed = s.changed;
  if (changed) s.sequence += static_cast<DWORD>(Synthesize());
  s.Release();
  // Closed first, so that a viewer can read what changed.
  if (changed) TellViewers();
}

// The formats in the order the clipboard gives them.
std::vector<UINT> Formats() {
  std::vector<UINT> out;
  for (bool synthesized : {false, true})
    for (const Item& i : State().items)
      if (i.synthesized == synthesized) out.push_back(i.format);
  return out;
}

// Drops the formats the owner never rendered, and what was to be made of them.
void DropUnrendered() {
  auto& items = State().items;
  std::erase_if(items, [](const Item& i) { return !i.synthesized && !i.data; });
  std::vector<UINT> left;
  for (const Item& i : items)
    if (!i.synthesized) left.push_back(i.format);
  std::erase_if(items, [&left](const Item& i) {
    if (!i.synthesized || !i.from || std::find(left.begin(), left.end(), i.from) != left.end()) return false;
    if (i.data) DropGlobal(i.data);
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
  if (owner == hwnd) {
    owner = 0;
    DropUnrendered();
  }
  if (const Viewer* v = FindViewer(hwnd)) {
    // It died in the chain: take it out as it should have done itself.
    const HWND next = v->next == hwnd ? 0 : v->next;
    Unchain(hwnd, next);
    if (head == hwnd) {
      head = next;
    } else if (Window* first = Find(head); first && !first->destroying) {
      Call(first, WM_CHANGECBCHAIN, static_cast<WPARAM>(hwnd), static_cast<LPARAM>(next));
    }
  }
  if (openTid && openWindow == hwnd) Close();
}

}  // namespace

void ClipboardWindowDestroying(HWND hwnd) {
  auto& s = State();
  if (!hwnd || s.owner != hwnd) return;
  const bool promised =
      std::any_of(s.items.begin(), s.items.end(), [](const Item& i) { return !i.synthesized && !i.data; });
  s.owner = 0;
  if (!promised) return;
  ++s.sequence;
  if (Window* w = Find(hwnd)) {
    ++s.rendering;
    const ScopeExit done([] {
      if (Running()) --State().rendering;
    });
    Call(w, WM_RENDERALLFORMATS, 0, 0);
  }
  if (!Running()) return;
  DropUnrendered();
  TellViewers();
}

}  // namespace session

using namespace session;

BOOL OpenClipboard(HWND hwnd) {
  if (Fails("OpenClipboard")) return FALSE;
  if (hwnd && !Need(hwnd)) return FALSE;
  auto& s = State();
  const DWORD tid = RunningThread();
  const bool held = s.openTid != 0;
  // Open with another window, or with none by another thread: refused. The
  // same window may open it again from any thread.
  if (held && (s.openWindow != hwnd || (!hwnd && s.openTid != tid))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!held) s.changed = false;
  s.openTid = tid;
  s.openWindow = hwnd;
  return TRUE;
}

BOOL CloseClipboard() {
  if (Fails("CloseClipboard")) return FALSE;
  if (!HeldByCaller()) return FALSE;
  Close();
  return TRUE;
}

BOOL EmptyClipboard() {
  if (Fails("EmptyClipboard")) return FALSE;
  if (!HeldByCaller()) return FALSE;
  auto& s = State();
  // The owner hears of it while it still owns the data.
  if (Window* o = Find(s.owner); o && !o->destroying) Call(o, WM_DESTROYCLIPBOARD, 0, 0);
  if (!Running() || !HeldByCaller()) return FALSE;
  DropItems(s.items, false);
  s.owner = s.openWindow;
  s.changed = true;
  ++s.sequence;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (Fails("SetClipboardData")) return 0;
  auto& s = State();
  if (!s.openTid || format == 0) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  if (data && !AdoptGlobal(data)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (data && IsText(format)) Terminate(format, data);
  // What the owner renders on request fills its promise and is no change.
  const bool rendering = s.rendering > 0;
  if (!rendering && (IsText(format) || format == CF_LOCALE)) DropItems(s.items, true);
  if (Item* old = FindItem(format)) {
    if (old->data && old->data != data) DropGlobal(old->data);
    old->data = data;
    old->synthesized = false;
    old->from = 0;
  } else {
    s.items.push_back({format, data, false, 0});
  }
  if (!rendering) {
    s.changed = true;
    ++s.sequence;
  }
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (Fails("GetClipboardData")) return 0;
  if (!HeldByCaller()) return 0;
  Item* i = FindItem(format);
  if (!i) return 0;
  if (i->data) return i->data;
  if (!i->synthesized) {
    Render(format);
    i = FindItem(format);
    return i ? i->data : 0;
  }
  // Made of the text it names, which the owner may have to render first.
  const UINT from = i->from;
  const Item* source = FindItem(from);
  if (source && !source->data) {
    Render(from);
    source = FindItem(from);
  }
  i = FindItem(format);
  if (!i || !source || !source->data) return 0;
  const std::vector<BYTE>* b = GlobalBytes(source->data);
  if (!b) return 0;
  const std::vector<BYTE> converted = Convert(from, format, *b);
  if (converted.empty()) return 0;
  i->data = NewSessionGlobal(converted);
  return i->data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (Fails("IsClipboardFormatAvailable")) return FALSE;
  return format && FindItem(format) ? TRUE : FALSE;
}

int CountClipboardFormats() { return static_cast<int>(State().items.size()); }

UINT EnumClipboardFormats(UINT format) {
  if (!HeldByCaller()) return 0;
  const std::vector<UINT> all = Formats();
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return all.empty() ? 0 : all.front();
  auto it = std::find(all.begin(), all.end(), format);
  return it == all.end() || it + 1 == all.end() ? 0 : *(it + 1);
}

BOOL GetUpdatedClipboardFormats(UINT* formats, UINT count, UINT* out) {
  if (!out) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const std::vector<UINT> all = Formats();
  *out = static_cast<UINT>(all.size());
  if (all.empty()) return TRUE;
  if (!formats) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (count < all.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::copy(all.begin(), all.end(), formats);
  return TRUE;
}

DWORD GetClipboardSequenceNumber() { return State().sequence; }

HWND GetClipboardOwner() {
  const HWND owner = State().owner;
  return Find(owner) ? owner : 0;
}

HWND GetOpenClipboardWindow() {
  const auto& s = State();
  return s.openTid && Find(s.openWindow) ? s.openWindow : 0;
}

HWND SetClipboardViewer(HWND hwnd) {
  if (Fails("SetClipboardViewer")) return 0;
  if (!Need(hwnd)) return 0;
  auto& s = State();
  const HWND old = s.head;
  std::erase_if(s.viewers, [hwnd](const Viewer& x) { return x.hwnd == hwnd; });
  s.head = hwnd;
  s.viewers.push_back({hwnd, old});
  TellViewers(true);
  return old;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  if (Fails("ChangeClipboardChain")) return FALSE;
  if (!Need(remove) || (next && !Need(next))) return FALSE;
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
    SetLastError(ERROR_SUCCESS);  // left alone unless it is refused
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
