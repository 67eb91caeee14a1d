/*
 * Checks the clipboard calls, the global memory blocks they hand over and the chain of clipboard
 * viewers, with programs started through driver acting as the other side. The plain tests put a
 * block on the clipboard, close it and read it back as bytes, so size, terminator and ownership
 * all count. The chain tests are tables of steps: each step joins, leaves, dies or copies, every
 * viewer logs the chain messages it gets into one shared list, and that list must match the step's
 * expectation in order. Our own viewer keeps its next window itself and passes messages on, so a
 * wrong link shows up as a missing or extra entry.
 */
#include "win/clipboard.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SessionTest.h"
#include "win/error.h"
#include "win/globalmem.h"
#include "win/message.h"
#include "win/process.h"
#include "win/window.h"

namespace {

using kbtest::SessionTest;
using namespace win;

using Clipboard = SessionTest;

// A block of the calling process holding bytes.
HGLOBAL Block(const void* bytes, size_t size) {
  // The caller owns the block until SetClipboardData accepts it. An empty block is returned
  // without being locked, and a failed allocation comes back as 0.
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
  if (h && size) {
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
  }
  return h;
}

// The size comes from GlobalSize alone, so it must be exact: the 5 bytes of "ab\0cd" have to come
// back as 5, not rounded up. A block of size 0 gives an empty vector and is never locked.
std::vector<BYTE> BytesOf(HGLOBAL h) {
  std::vector<BYTE> b(GlobalSize(h));
  if (!b.empty()) {
    std::memcpy(b.data(), GlobalLock(h), b.size());
    GlobalUnlock(h);
  }
  return b;
}

// The clipboard's data of format as the program reads it; "<none>" when
// there is none, "<refused>" when the clipboard cannot be opened.
std::string Read(UINT format) {
  if (!OpenClipboard(0)) return "<refused>";
  const HANDLE h = GetClipboardData(format);
  CloseClipboard();
  if (!h) return "<none>";
  // The block still belongs to the clipboard after closing, so it can be copied here, as long as
  // nothing empties the clipboard in between.
  const std::vector<BYTE> b = BytesOf(h);
  return std::string(b.begin(), b.end());
}

// The bytes of a zero-terminated text in either format.
std::string Z(std::string s) { return s.append(1, '\0'); }
// Writes each unit low byte first and adds a two-byte terminator: the euro sign U+20AC becomes AC
// 20 00 00.
std::string Z(std::u16string s) {
  std::string b;
  for (char16_t c : s + u'\0') b += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return b;
}

TEST_F(Clipboard, OneThreadAtATimeHoldsItOpen) {
  const auto editor = driver::StartProgram("editor.exe");
  const auto viewer = driver::StartProgram("viewer.exe");
  ASSERT_TRUE(driver::HoldClipboard(editor.tid));

  EXPECT_FALSE(OpenClipboard(0));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(driver::CopyText(viewer.tid, "x")) << "another program is refused too";
  EXPECT_TRUE(driver::HoldClipboard(editor.tid)) << "the holder may open it again";

  // Without holding it, none of the calls that need it open work.
  const HGLOBAL data = Block("a", 2);
  // The braces run the four calls in order before the loop starts, so the error checked after it
  // is the one CloseClipboard left.
  struct Call {
    const char* name;
    bool ok;
  } const calls[] = {
      {"EmptyClipboard", EmptyClipboard() != FALSE},
      {"SetClipboardData", SetClipboardData(CF_TEXT, data) != 0},
      {"GetClipboardData", GetClipboardData(CF_TEXT) != 0},
      {"CloseClipboard", CloseClipboard() != FALSE},
  };
  for (const Call& c : calls) EXPECT_FALSE(c.ok) << c.name;
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_EQ(GlobalFree(data), 0u) << "the refused block is still the program's";

  ASSERT_TRUE(driver::ReleaseClipboard(editor.tid));
  EXPECT_TRUE(OpenClipboard(0));
  EXPECT_TRUE(CloseClipboard());

  // A thread that ends while holding it lets it go.
  ASSERT_TRUE(driver::HoldClipboard(viewer.tid));
  // No release comes first: the end of the process alone must free the clipboard for the next
  // OpenClipboard.
  driver::EndProcess(viewer.pid);
  EXPECT_TRUE(OpenClipboard(0));
  EXPECT_TRUE(CloseClipboard());

  // Tried while nobody holds the clipboard, so the refusal can only come from the window handle.
  EXPECT_FALSE(OpenClipboard(0x7777));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Clipboard, TextFormatsStandForEachOther) {
  // 1252: e-acute is 0xE9, the euro sign 0x80; omega has no 8-bit form.
  struct Case {
    const char* name;
    UINT format;           // what the program puts there
    // Cases with zeros inside pass a length, since a plain literal would end at the first one.
    // "h\0i\0" with length 4 is wide "hi" without a terminator, and the conversion has to add one:
    // 68 69 00.
    std::string bytes;     // its block
    UINT asked;            // what is read
    std::string expected;  // the block read
  } const cases[] = {
      {"8-bit as wide", CF_TEXT, Z("caf\xE9 \x80"), CF_UNICODETEXT, Z(u"caf\u00E9 \u20AC")},
      {"wide as 8-bit", CF_UNICODETEXT, Z(u"\u20AC \u03A9!"), CF_TEXT, Z("\x80 ?!")},
      {"same format unchanged", CF_TEXT, std::string("ab\0cd", 5), CF_TEXT, std::string("ab\0cd", 5)},
      {"converted up to the first zero", CF_TEXT, std::string("ab\0cd", 5), CF_UNICODETEXT, Z(u"ab")},
      {"unterminated block", CF_UNICODETEXT, std::string("h\0i\0", 4), CF_TEXT, Z("hi")},
      {"empty text", CF_TEXT, Z(""), CF_UNICODETEXT, Z(u"")},
      {"no text from a picture", CF_DIB, "BM..", CF_TEXT, "<none>"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // On success the clipboard takes the block over, so the loop frees nothing.
    EXPECT_TRUE(SetClipboardData(c.format, Block(c.bytes.data(), c.bytes.size()))) << c.name;
    CloseClipboard();
    EXPECT_EQ(Read(c.asked), c.expected) << c.name;
    // A format that could only be had by conversion must count as available too, in step with what
    // Read gets.
    EXPECT_EQ(IsClipboardFormatAvailable(c.asked) != FALSE, c.expected != "<none>") << c.name;
    EXPECT_TRUE(IsClipboardFormatAvailable(c.format)) << c.name;
  }
}

TEST_F(Clipboard, ConversionFollowsTheTextItCameFrom) {
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  const std::string first = Z(u"one");
  SetClipboardData(CF_UNICODETEXT, Block(first.data(), first.size()));
  const HANDLE converted = GetClipboardData(CF_TEXT);
  // A second request must give the same handle, not a second conversion, or a handle handed out
  // earlier would not stay the current one.
  EXPECT_EQ(GetClipboardData(CF_TEXT), converted) << "converted once";
  // New wide text without emptying: the old conversion must not survive.
  const std::string second = Z(u"two");
  SetClipboardData(CF_UNICODETEXT, Block(second.data(), second.size()));
  EXPECT_EQ(GlobalSize(converted), 0u) << "the stale conversion is freed";
  CloseClipboard();
  EXPECT_EQ(Read(CF_TEXT), Z("two"));

  // Both formats put there explicitly: each reads as it was put.
  ASSERT_TRUE(OpenClipboard(0));
  // The clipboard is not emptied here, so the wide "two" stays beside the new 8-bit text. The
  // explicit block must win over the conversion that Read has just caused.
  const std::string narrow = Z("narrow");
  SetClipboardData(CF_TEXT, Block(narrow.data(), narrow.size()));
  CloseClipboard();
  EXPECT_EQ(Read(CF_TEXT), Z("narrow"));
  EXPECT_EQ(Read(CF_UNICODETEXT), Z(u"two"));
}

TEST_F(Clipboard, TheClipboardOwnsItsDataAndItsOwner) {
  const auto other = driver::StartProgram("other.exe");
  const HWND mine = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(mine));
  // Emptying is what makes the window given to OpenClipboard the owner.
  EmptyClipboard();
  const HGLOBAL text = Block("hi", 3);
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  EXPECT_EQ(GlobalFree(text), text) << "the program may not free what the clipboard took";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HGLOBAL foreign = 0;
  // Allocating inside RunAs makes the block belong to the other process, which is why it is
  // refused below and is gone once that process ends.
  driver::RunAs(other.tid, [&] { foreign = Block("x", 2); });
  EXPECT_EQ(SetClipboardData(CF_DIB, foreign), 0u) << "another process's block";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetClipboardData(CF_DIB, 0), 0u) << "no data";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  CloseClipboard();
  EXPECT_EQ(GetClipboardOwner(), mine);

  // Data copied by a program outlive it; its own blocks do not.
  ASSERT_TRUE(driver::CopyText(other.tid, "from other"));
  EXPECT_EQ(GetClipboardOwner(), 0u) << "opened without a window";
  EXPECT_EQ(GlobalSize(text), 0u) << "emptying freed the old data";
  driver::EndProcess(other.pid);
  EXPECT_EQ(GlobalSize(foreign), 0u);
  EXPECT_EQ(Read(CF_TEXT), Z("from other"));

  ASSERT_TRUE(OpenClipboard(mine));
  EmptyClipboard();
  CloseClipboard();
  // The clipboard is already closed and empty, so only the destruction of the window can clear the
  // owner.
  DestroyWindow(mine);
  EXPECT_EQ(GetClipboardOwner(), 0u) << "the owner is gone";
}

TEST_F(Clipboard, GlobalBlocks) {
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kGlobalLimit + 1), 0u);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  const HGLOBAL h = GlobalAlloc(GHND, 16);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(p[15], 0) << "zero-filled";
  // Two locks are held. The first unlock leaves one and answers TRUE; the second leaves none and
  // answers FALSE with ERROR_SUCCESS; the third fails with ERROR_NOT_LOCKED. FALSE alone therefore
  // does not mean failure.
  EXPECT_TRUE(GlobalUnlock(h)) << "one lock left";
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);
  // GlobalFree answers 0 for success and gives the handle back on failure, as here for a block
  // already freed.
  EXPECT_EQ(GlobalFree(h), h);
}

// A chain message seen by a viewer.
struct Seen {
  char who;  // the viewer that saw it
  UINT message;
  char w, l;  // the windows in wParam and lParam, by name ('-' for 0)
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Step kinds: a viewer joins (forwarding or not), leaves, dies; a copy.
enum Kind { kJoin, kJoinSilent, kLeave, kDie, kCopy };
// One row of a chain test. Copies are made by copier.exe whoever is named, so their rows put 0 in
// who.
struct Step {
  Kind kind;
  char who;                    // 'A' first.exe's viewer, 'B' ours, 'C' last.exe's
  std::vector<Seen> expected;  // every chain message any viewer saw, in order
};

// Viewers of other programs around one of the program's own, as a program
// should write one.
class Viewers : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    WNDCLASSA wc;
    // Logs before passing on, so that seen lists viewers in chain order. When the leaving window
    // in w is our next, its successor in l takes its place and the message stops here; otherwise
    // it travels on. With C -> B -> A and A leaving, B gets (A, 0) and ourNext becomes 0.
    wc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DRAWCLIPBOARD || m == WM_CHANGECBCHAIN) Spy(h, m, w, l);
      if (m == WM_DRAWCLIPBOARD && ourNext) SendMessageA(ourNext, m, w, l);
      if (m == WM_CHANGECBCHAIN) {
        if (static_cast<HWND>(w) == ourNext)
          ourNext = static_cast<HWND>(l);
        else if (ourNext)
          SendMessageA(ourNext, m, w, l);
      }
      return DefWindowProcA(h, m, w, l);
    };
    wc.lpszClassName = "OurViewer";
    ASSERT_NE(RegisterClassA(&wc), 0);
    first = driver::StartProgram("first.exe");
    last = driver::StartProgram("last.exe");
    copier = driver::StartProgram("copier.exe");
  }

  void Spy(HWND h, UINT m, WPARAM w, LPARAM l) {
    seen.push_back({Name(h), m, Name(static_cast<HWND>(w)), Name(static_cast<HWND>(l))});
  }
  // Windows stay in the map after leaving or dying, so later messages can still name them. A '?'
  // in a log means a window no step has recorded; the test for h keeps an entry of 0 from
  // matching.
  char Name(HWND h) {
    for (const auto& [n, w] : windows)
      if (w == h && h) return n;
    return h ? '?' : '-';
  }

  // The log is cleared before each step, so a row expects only the messages its own step causes. A
  // mismatch does not stop the run.
  void Run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      seen.clear();
      Do(s);
      EXPECT_EQ(seen, s.expected) << "step " << i << ": " << Describe(seen);
    }
  }

  void Do(const Step& s) {
    const DWORD tid = s.who == 'A' ? first.tid : last.tid;
    switch (s.kind) {
      case kJoin:
      case kJoinSilent:
        if (s.who == 'B') {
          const HWND h = CreateWindowExA(0, "OurViewer", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
          // Recorded before joining, because SetClipboardViewer sends the first WM_DRAWCLIPBOARD
          // before it returns and Spy must be able to name the window. ourNext is not set yet at
          // that moment, so that message goes no further.
          windows['B'] = h;
          // An answer of 0 also means an empty chain, so the error tells success from failure. The
          // planted value proves that success resets it.
          SetLastError(0x1234);
          ourNext = SetClipboardViewer(h);
          EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        } else {
          // The spy names the window: it sees a message before JoinClipboardChain returns.
          windows[s.who] =
              driver::JoinClipboardChain(tid, s.kind == kJoin, [this, who = s.who](HWND h, UINT m, WPARAM w, LPARAM l) {
                windows[who] = h;
                Spy(h, m, w, l);
              });
        }
        break;
      case kLeave:
        if (s.who == 'B') {
          // The result is not checked: unless B is first, it is only the first viewer's answer to
          // the message.
          ChangeClipboardChain(windows['B'], ourNext);
          ourNext = 0;
        } else {
          EXPECT_TRUE(driver::LeaveClipboardChain(windows[s.who]));
        }
        break;
      case kDie:
        if (s.who == 'B') {
          // Only the window goes, without ChangeClipboardChain; for A and C the whole process
          // ends.
          DestroyWindow(windows['B']);
        } else {
          driver::EndProcess(s.who == 'A' ? first.pid : last.pid);
        }
        break;
      case kCopy: EXPECT_TRUE(driver::CopyText(copier.tid, "text")); break;
    }
  }

  // Gives lines such as "saw C:draw B:change(A,-)" for failure messages.
  static std::string Describe(const std::vector<Seen>& v) {
    std::string s = "saw";
    for (const Seen& e : v)
      s += std::string(" ") + e.who + (e.message == WM_DRAWCLIPBOARD ? ":draw" : ":change(") +
           (e.message == WM_CHANGECBCHAIN ? std::string{e.w, ',', e.l, ')'} : "");
    return s;
  }

  driver::Program first, last, copier;
  std::map<char, HWND> windows;
  HWND ourNext = 0;  // our viewer's next viewer
  std::vector<Seen> seen;
};

constexpr UINT D = WM_DRAWCLIPBOARD;
constexpr UINT X = WM_CHANGECBCHAIN;

// The chain C -> B -> A: a foreign viewer on each side of ours.
const std::vector<Step> kJoinAll = {
    {kJoin, 'A', {{'A', D, '-', '-'}}},
    {kJoin, 'B', {{'B', D, '-', '-'}}},  // not passed on: B does not know A yet
    {kJoin, 'C', {{'C', D, '-', '-'}}},
    {kCopy, 0, {{'C', D, '-', '-'}, {'B', D, '-', '-'}, {'A', D, '-', '-'}}},
};

// Appends to a copy of kJoinAll, which has four steps, so a failure at "step 4" means the first
// row the test wrote itself.
std::vector<Step> Then(std::vector<Step> steps) {
  std::vector<Step> all = kJoinAll;
  all.insert(all.end(), steps.begin(), steps.end());
  return all;
}

// A change message enters at the first viewer and stops at the one whose next is leaving: C passes
// it to B, and B relinks. B then leaves with no successor, hence the '-' in its row.
TEST_F(Viewers, TheLastInTheChainLeavesFirst) {
  Run(Then({
      {kLeave, 'A', {{'C', X, 'A', '-'}, {'B', X, 'A', '-'}}},
      {kCopy, 0, {{'C', D, '-', '-'}, {'B', D, '-', '-'}}},
      {kLeave, 'B', {{'C', X, 'B', '-'}}},
      {kCopy, 0, {{'C', D, '-', '-'}}},
      {kLeave, 'C', {}},  // the first viewer leaving tells nobody
      {kCopy, 0, {}},
  }));
  EXPECT_EQ(GetClipboardViewer(), 0u);
}

// C takes A as its next from the message and does not pass it on, so A sees nothing. The later
// leave of A reaches C directly, which shows the new link.
TEST_F(Viewers, OursInTheMiddleLeavesFirst) {
  Run(Then({
      {kLeave, 'B', {{'C', X, 'B', 'A'}}},
      {kCopy, 0, {{'C', D, '-', '-'}, {'A', D, '-', '-'}}},
      {kLeave, 'A', {{'C', X, 'A', '-'}}},
      {kCopy, 0, {{'C', D, '-', '-'}}},
  }));
}

// Nobody points at the first viewer, so no link needs mending: its successor just becomes the
// first.
TEST_F(Viewers, TheFirstInTheChainLeavesFirst) {
  Run(Then({
      {kLeave, 'C', {}},
      {kCopy, 0, {{'B', D, '-', '-'}, {'A', D, '-', '-'}}},
      {kLeave, 'B', {}},
      {kCopy, 0, {{'A', D, '-', '-'}}},
  }));
  EXPECT_EQ(GetClipboardViewer(), windows['A']);
}

// The survivors must get the same messages as after an orderly leave, so B's own link is cleared
// as well.
TEST_F(Viewers, AViewerThatDiesIsTakenOut) {
  Run(Then({
      {kDie, 'A', {{'C', X, 'A', '-'}, {'B', X, 'A', '-'}}},
      {kCopy, 0, {{'C', D, '-', '-'}, {'B', D, '-', '-'}}},
  }));
  EXPECT_EQ(ourNext, 0u);
}

TEST_F(Viewers, TheFirstViewerDyingPassesTheLeadOn) {
  Run(Then({
      {kDie, 'C', {}},
      {kCopy, 0, {{'B', D, '-', '-'}, {'A', D, '-', '-'}}},
  }));
  EXPECT_EQ(GetClipboardViewer(), windows['B']);
}

// B names no successor when its window is destroyed, so the A in C's message has to come from the
// clipboard's own record of the chain.
TEST_F(Viewers, OurWindowDestroyedInTheChainIsTakenOut) {
  Run(Then({
      {kDie, 'B', {{'C', X, 'B', 'A'}}},
      {kCopy, 0, {{'C', D, '-', '-'}, {'A', D, '-', '-'}}},
  }));
}

TEST_F(Viewers, AViewerThatPassesNothingOnCutsTheChain) {
  Run({
      {kJoin, 'A', {{'A', D, '-', '-'}}},
      {kJoin, 'B', {{'B', D, '-', '-'}}},
      {kJoinSilent, 'C', {{'C', D, '-', '-'}}},
      {kCopy, 0, {{'C', D, '-', '-'}}},
      {kLeave, 'A', {{'C', X, 'A', '-'}}},  // B never hears of it
  });
  // C kept the change message to itself, so B still points at the window that left.
  EXPECT_EQ(ourNext, windows['A']);
}

TEST_F(Viewers, DrawingIsSentOnlyAfterAChangeWithTheClipboardClosed) {
  std::vector<std::string> readInHandler;
  bool returned = false;
  bool sentBeforeReturn = false;
  WNDCLASSA wc;
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DRAWCLIPBOARD) {
      // The first message arrives inside SetClipboardViewer, when the window must already count as
      // the first viewer.
      if (!returned) sentBeforeReturn = GetClipboardViewer() == h;
      // The clipboard is closed again when the viewer hears of it.
      std::string text = "<refused>";
      if (OpenClipboard(h)) {
        const HANDLE d = GetClipboardData(CF_TEXT);
        // The text is copied into the string while the block is locked and the clipboard open.
        text = d ? static_cast<const char*>(GlobalLock(d)) : "<none>";
        if (d) GlobalUnlock(d);
        CloseClipboard();
      }
      readInHandler.push_back(text);
    }
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "Reader";
  RegisterClassA(&wc);
  const HWND h = CreateWindowExA(0, "Reader", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(SetClipboardViewer(h), 0u);
  returned = true;
  EXPECT_TRUE(sentBeforeReturn);

  ASSERT_TRUE(OpenClipboard(0));
  CloseClipboard();  // nothing changed
  ASSERT_TRUE(driver::CopyText(copier.tid, "copied"));
  ASSERT_TRUE(driver::ClearClipboard(copier.tid));
  const BYTE dib[] = {1, 2, 3};
  ASSERT_TRUE(driver::CopyData(copier.tid, CF_DIB, dib));
  ASSERT_TRUE(driver::CopyWideText(copier.tid, u"wide"));
  // One entry each for joining, the text, the clearing, the picture and the wide text, which is
  // read converted. Opening and closing without a change adds none.
  EXPECT_EQ(readInHandler, (std::vector<std::string>{"<none>", "copied", "<none>", "<none>", "wide"}));
}

TEST_F(Viewers, JoiningAndLeavingErrors) {
  EXPECT_EQ(SetClipboardViewer(0x7777), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(ChangeClipboardChain(0x7777, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  const HWND a = driver::JoinClipboardChain(first.tid);
  ASSERT_NE(a, 0u);
  const HWND b = CreateWindowExA(0, "OurViewer", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // This builds the chain b -> a by hand. Joining a again would make it a -> b -> a, and a
  // forwarded message would never end.
  ourNext = SetClipboardViewer(b);
  EXPECT_EQ(ourNext, a);
  EXPECT_EQ(SetClipboardViewer(a), 0u) << "a viewer in the chain already would close a circle";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetClipboardViewer(), b);

  driver::FailCall("SetClipboardViewer", ERROR_ACCESS_DENIED);
  EXPECT_EQ(driver::JoinClipboardChain(last.tid), 0u);
  EXPECT_EQ(GetClipboardViewer(), b);
  // The planted failure is used up by one call: ChangeClipboardChain works again below.
  driver::FailCall("ChangeClipboardChain", ERROR_ACCESS_DENIED);
  EXPECT_FALSE(driver::LeaveClipboardChain(a));
  EXPECT_EQ(ourNext, a) << "the refused leave told nobody";

  // Not the first: the answer is the first viewer's (ours answers 0).
  EXPECT_FALSE(ChangeClipboardChain(a, 0));
  // The FALSE above was only b's answer; the cleared link proves that a was taken out all the
  // same.
  EXPECT_EQ(ourNext, 0u);
  EXPECT_TRUE(ChangeClipboardChain(b, 0)) << "the first viewer leaving";
  EXPECT_EQ(GetClipboardViewer(), 0u);
}

}  // namespace
