/*
 * Drives the win clipboard calls from the test's own thread and from other programs started
 * through driver, and checks results, last errors, messages and their order. The usual path is
 * open, empty, set, close; closing lists the text formats that can be made of what was put there
 * and tells the viewer chain of a change. The plain cases cover holding, ownership, text
 * conversion and memory blocks. Viewers plays scripted steps on a chain of viewer windows and
 * compares the messages seen after each step. ClipboardMessages logs what one window hears as
 * owner and viewer, and follows the sequence number.
 */
#include "win/clipboard.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MessageLog.h"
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
  // A movable block is reached through GlobalLock, not through its handle. A failed allocation
  // returns 0 and a size of 0 skips the copy. The block belongs to the calling process until
  // SetClipboardData accepts it.
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
  if (h && size) {
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
  }
  return h;
}

// Copies as many bytes as GlobalSize reports, so terminators and a trailing odd byte are included.
// A freed handle has size 0 and gives an empty vector.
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
  // The block is read after closing, which works because the clipboard keeps its data until a
  // later change. Opening and closing without a change sends viewers nothing, so this helper does
  // not disturb a message log.
  if (!OpenClipboard(0)) return "<refused>";
  const HANDLE h = GetClipboardData(format);
  CloseClipboard();
  if (!h) return "<none>";
  const std::vector<BYTE> b = BytesOf(h);
  return std::string(b.begin(), b.end());
}

// The bytes of a zero-terminated text in either format.
std::string Z(std::string s) { return s.append(1, '\0'); }
// Each 16-bit unit becomes two bytes, low byte first: e-acute, 0x00E9, gives E9 00, and the
// terminator gives 00 00.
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

  // Without holding it, a thread may put data on it but not read or empty it.
  struct Call {
    const char* name;
    bool ok;
  } const calls[] = {
      {"EmptyClipboard", EmptyClipboard() != FALSE},
      {"GetClipboardData", GetClipboardData(CF_TEXT) != 0},
      {"EnumClipboardFormats", EnumClipboardFormats(0) != 0},
      {"CloseClipboard", CloseClipboard() != FALSE},
  };
  for (const Call& c : calls) {
    EXPECT_FALSE(c.ok) << c.name;
  }
  // The calls ran in the listed order while the table was being built, so this is the error left
  // by the last of them, CloseClipboard.
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  const HGLOBAL data = Block("a", 2);
  EXPECT_EQ(SetClipboardData(CF_DIB, data), data) << "open by another: data may be put there";
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));

  // The editor opened the clipboard twice, yet one release is enough to leave it closed.
  ASSERT_TRUE(driver::ReleaseClipboard(editor.tid));
  const HGLOBAL late = Block("b", 2);
  EXPECT_EQ(SetClipboardData(CF_DIB, late), 0u) << "nobody holds it open";
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  // GlobalFree answers 0 on success and gives the handle back on failure, here and in the cases
  // below.
  EXPECT_EQ(GlobalFree(late), 0u) << "the refused block is still the program's";
  EXPECT_TRUE(OpenClipboard(0));
  EXPECT_TRUE(CloseClipboard());

  // A thread that ends while holding it lets it go.
  ASSERT_TRUE(driver::HoldClipboard(viewer.tid));
  driver::EndProcess(viewer.pid);
  EXPECT_TRUE(OpenClipboard(0));
  EXPECT_TRUE(CloseClipboard());

  // Nobody holds the clipboard now, so the refusal is due to the handle, which names no window.
  EXPECT_FALSE(OpenClipboard(0x7777));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// Three things are kept apart here: the thread that holds the clipboard, the window it was opened
// with, and the owner. EmptyClipboard makes the opening window the owner, or leaves no owner if
// there was no window; closing does not touch the owner.
TEST_F(Clipboard, OpeningMakesNobodyTheOwnerEmptyingDoes) {
  const HWND one = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  const HWND two = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  const auto other = driver::StartProgram("other.exe");

  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(GetClipboardOwner(), 0u);
  EXPECT_FALSE(OpenClipboard(one)) << "held with no window: not again with one";
  EXPECT_TRUE(OpenClipboard(0));
  // Opened twice and closed once: opens are not counted. Were it still held with no window, the
  // next open, which names one, would be refused.
  ASSERT_TRUE(CloseClipboard());

  ASSERT_TRUE(OpenClipboard(one));
  EXPECT_EQ(GetOpenClipboardWindow(), one);
  // A marker value, so that the error checked below must come from this call and not from an
  // earlier refusal.
  SetLastError(0xDEAD);
  EXPECT_FALSE(OpenClipboard(two)) << "a thread that holds it cannot re-open it for another window";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetClipboardOwner(), 0u);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), one);
  bool otherEmptied = true;
  // RunAs runs the call as the other program's thread. It is refused although the clipboard is
  // open, because another thread is the holder.
  driver::RunAs(other.tid, [&] { otherEmptied = EmptyClipboard() != FALSE; });
  EXPECT_FALSE(otherEmptied);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), one) << "closing keeps the owner";

  // Any window will do, another program's too.
  const HWND desktop = GetDesktopWindow();
  ASSERT_TRUE(OpenClipboard(desktop));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), desktop);
  ASSERT_TRUE(CloseClipboard());

  // Another thread opening with the window it is open with takes it over.
  ASSERT_TRUE(OpenClipboard(one));
  bool taken = false;
  // The same window handle is what lets the second thread in. The hold moves over to it, which is
  // why this thread's own CloseClipboard then fails and the other thread has to release it.
  driver::RunAs(other.tid, [&] { taken = OpenClipboard(one) != FALSE; });
  EXPECT_TRUE(taken);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  ASSERT_TRUE(driver::ReleaseClipboard(other.tid));

  // The window it was opened with dies: the clipboard is closed.
  ASSERT_TRUE(OpenClipboard(two));
  DestroyWindow(two);
  EXPECT_EQ(GetOpenClipboardWindow(), 0u);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(0));
  EXPECT_TRUE(CloseClipboard());
}

// What text reads as in each text format once the clipboard was closed.
TEST_F(Clipboard, TextIsTerminatedInPlaceAndConvertedWhole) {
  // 1252: e-acute is 0xE9, the euro sign 0x80; omega has no 8-bit form.
  // In the OEM code page 437 e-acute is 0x82, omega 0xEA, and the euro sign has none.
  struct Case {
    const char* name;
    UINT format;         // what the program puts there
    std::string bytes;   // its block
    std::string stored;  // the block as the clipboard keeps it
    std::string text;    // read as CF_TEXT
    std::string oem;     // read as CF_OEMTEXT
    std::string wide;    // read as CF_UNICODETEXT
  } const cases[] = {
      {"terminated", CF_TEXT, Z("caf\xE9"), Z("caf\xE9"), Z("caf\xE9"), Z("caf\x82"), Z(u"caf\u00E9")},
      {"last byte made the zero", CF_TEXT, "foo", Z("fo"), Z("fo"), Z("fo"), Z(u"fo")},
      {"zero inside kept", CF_TEXT, std::string("foo\0bar", 7), std::string("foo\0ba\0", 7),
       std::string("foo\0ba\0", 7), std::string("foo\0ba\0", 7), Z(u"foo") + Z(u"ba")},
      {"wide terminated", CF_UNICODETEXT, Z(u"\u20AC \u03A9!"), Z(u"\u20AC \u03A9!"), Z("\x80 ?!"), Z("? \xEA!"),
       Z(u"\u20AC \u03A9!")},
      {"wide, last character made the zero", CF_UNICODETEXT, std::string("f\0o\0o\0", 6), Z(u"fo"), Z("fo"), Z("fo"),
       Z(u"fo")},
      {"wide, odd size", CF_UNICODETEXT, std::string("f\0o\0o", 5), std::string("f\0o\0\0", 5), Z("f"), Z("f"),
       std::string("f\0o\0\0", 5)},
      {"empty text", CF_TEXT, Z(""), Z(""), Z(""), Z(""), std::string("\0\0", 2)},
  };
  // Two rows traced. "foo" is 3 bytes with no zero at the end, so its last byte is overwritten and
  // "fo" with a zero remains. The odd wide block has 5 bytes; its last two become zero, which
  // leaves f, o and one spare zero byte. Five bytes hold two whole characters, and the second
  // gives way to the terminator in the 8-bit texts, so they read "f" although the block still has
  // its o.
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenClipboard(0));
    // Emptying drops the previous row's text and all that was made of it.
    EmptyClipboard();
    const HGLOBAL h = Block(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(SetClipboardData(c.format, h), h) << c.name;
    // The program's own handle is read again, not one from GetClipboardData, which shows that the
    // clipboard changed this very block.
    const std::vector<BYTE> kept = BytesOf(h);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), c.stored) << c.name << ": made a zero in place";
    EXPECT_EQ(CountClipboardFormats(), 1) << c.name << ": nothing made while it is open";
    CloseClipboard();
    EXPECT_EQ(Read(CF_TEXT), c.text) << c.name;
    EXPECT_EQ(Read(CF_OEMTEXT), c.oem) << c.name;
    EXPECT_EQ(Read(CF_UNICODETEXT), c.wide) << c.name;
    // Closing adds a locale beside the text: four bytes, low byte first, for 0x0409.
    EXPECT_EQ(Read(CF_LOCALE), std::string("\x09\x04\0\0", 4)) << c.name;
  }

  // A wide text of less than one character gives no 8-bit text, though listed.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  // One byte is half a 16-bit character, so there is nothing to convert.
  SetClipboardData(CF_UNICODETEXT, Block("f", 1));
  CloseClipboard();
  // Being listed and being readable are separate: closing lists the formats that could be made,
  // while the conversion happens on request and may come to nothing.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(Read(CF_TEXT), "<none>");

  // Nothing is made of a picture.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_DIB, Block("BM..", 4));
  CloseClipboard();
  // One format: a picture gets no locale either.
  EXPECT_EQ(CountClipboardFormats(), 1);
  EXPECT_EQ(Read(CF_TEXT), "<none>");
}

TEST_F(Clipboard, TextMadeOfTheWideTextFirst) {
  // Both 8-bit and wide text put there: the OEM text is made of the wide one.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  // Different words show which text the OEM form came from, and the e-acute, 0x82 in code page
  // 437, shows that it was really converted.
  const std::string narrow = Z("narrow"), wide = Z(u"wid\u00E9");
  SetClipboardData(CF_TEXT, Block(narrow.data(), narrow.size()));
  SetClipboardData(CF_UNICODETEXT, Block(wide.data(), wide.size()));
  CloseClipboard();
  EXPECT_EQ(Read(CF_TEXT), Z("narrow"));
  EXPECT_EQ(Read(CF_OEMTEXT), Z("wid\x82"));

  // New text without emptying: what was made of the old one does not survive.
  ASSERT_TRUE(OpenClipboard(0));
  const std::string again = Z(u"two");
  SetClipboardData(CF_UNICODETEXT, Block(again.data(), again.size()));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_OEMTEXT)) << "made again only when it closes";
  CloseClipboard();
  EXPECT_EQ(Read(CF_OEMTEXT), Z("two"));
  // This one was put there by the program, so replacing the wide text leaves it alone, unlike the
  // OEM text that had been made of the old one.
  EXPECT_EQ(Read(CF_TEXT), Z("narrow"));
}

// The order EnumClipboardFormats and GetUpdatedClipboardFormats give: what
// was put there, in order, then what was made of it.
TEST_F(Clipboard, FormatsInThePlatformsOrder) {
  struct Case {
    const char* name;
    std::vector<UINT> put;
    std::vector<UINT> expected;
  } const cases[] = {
      {"8-bit text", {CF_TEXT}, {CF_TEXT, CF_LOCALE, CF_OEMTEXT, CF_UNICODETEXT}},
      {"OEM text", {CF_OEMTEXT}, {CF_OEMTEXT, CF_LOCALE, CF_TEXT, CF_UNICODETEXT}},
      {"wide text", {CF_UNICODETEXT}, {CF_UNICODETEXT, CF_LOCALE, CF_TEXT, CF_OEMTEXT}},
      {"text and a picture", {CF_TEXT, CF_DIB}, {CF_TEXT, CF_DIB, CF_LOCALE, CF_OEMTEXT, CF_UNICODETEXT}},
      {"every text", {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}, {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT, CF_LOCALE}},
      {"a picture", {CF_DIB}, {CF_DIB}},
      {"nothing", {}, {}},
  };
  // Text and a picture, traced: CF_TEXT and CF_DIB come first as put, then CF_LOCALE, then the two
  // missing text formats, five in all. With all three texts put there, the locale alone is added.
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // These four bytes are a terminated "t" in either width, so one block serves each text format.
    for (UINT f : c.put) SetClipboardData(f, Block("t\0\0\0", 4));
    CloseClipboard();
    EXPECT_EQ(CountClipboardFormats(), static_cast<int>(c.expected.size())) << c.name;
    UINT got[16] = {};
    // Starts at a wrong count, so the row with nothing on the clipboard proves that 0 is really
    // written.
    UINT n = 99;
    EXPECT_TRUE(GetUpdatedClipboardFormats(got, 16, &n)) << c.name;
    EXPECT_EQ(std::vector<UINT>(got, got + n), c.expected) << c.name;
    // Enumeration needs the clipboard open, while the count and the list above were taken with it
    // closed.
    ASSERT_TRUE(OpenClipboard(0));
    std::vector<UINT> listed;
    SetLastError(0xDEAD);
    // Each call takes the previous format and gives the next, and 0 ends the walk. A failure gives
    // 0 too; the last error tells them apart, and it must be ERROR_SUCCESS at a proper end.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) listed.push_back(f);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(listed, c.expected) << c.name;
    // A format that is not on the clipboard counts as the end of the list, not as an error.
    EXPECT_EQ(EnumClipboardFormats(0xDEAD), 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseClipboard();
  }

  // The buffer's errors.
  UINT got[4], n = 99;
  EXPECT_FALSE(GetUpdatedClipboardFormats(got, 4, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOACCESS);
  ASSERT_TRUE(driver::CopyText(driver::StartProgram("copier.exe").tid, "x"));
  // The copied text stands there with its locale and the two other text formats. Two places are
  // too few, but the count still reports the 4 needed.
  EXPECT_FALSE(GetUpdatedClipboardFormats(got, 2, &n));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(n, 4u);
  // The size would be enough here, so the error is about the null buffer and not about its length.
  EXPECT_FALSE(GetUpdatedClipboardFormats(nullptr, 4, &n));
  EXPECT_EQ(GetLastError(), ERROR_NOACCESS);
}

TEST_F(Clipboard, TheClipboardOwnsItsDataAndItsOwner) {
  const auto other = driver::StartProgram("other.exe");
  const HWND mine = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(mine));
  EmptyClipboard();
  // The 3 bytes include the literal's own zero, so the clipboard has nothing to cut off.
  const HGLOBAL text = Block("hi", 3);
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  EXPECT_EQ(GlobalFree(text), text) << "the program may not free what the clipboard took";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HGLOBAL foreign = 0;
  // Allocated while running as the other program, so the block belongs to that process and this
  // one cannot hand it over.
  driver::RunAs(other.tid, [&] { foreign = Block("x", 2); });
  EXPECT_EQ(SetClipboardData(CF_DIB, foreign), 0u) << "another process's block";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Refused with the error of a clipboard that is not open, although this thread holds it open.
  EXPECT_EQ(SetClipboardData(0, Block("x", 2)), 0u) << "format 0";
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  SetLastError(0xDEAD);
  EXPECT_EQ(GetClipboardData(CF_WAVE), 0u);
  EXPECT_EQ(GetLastError(), 0xDEADu) << "a format it does not hold is no error";
  CloseClipboard();
  EXPECT_EQ(GetClipboardOwner(), mine);

  // Data copied by a program outlive it; its own blocks do not.
  ASSERT_TRUE(driver::CopyText(other.tid, "from other"));
  EXPECT_EQ(GetClipboardOwner(), 0u) << "opened without a window";
  EXPECT_EQ(GlobalSize(text), 0u) << "emptying freed the old data";
  driver::EndProcess(other.pid);
  EXPECT_EQ(GlobalSize(foreign), 0u);
  EXPECT_EQ(Read(CF_TEXT), Z("from other"));

  // CopyText left the clipboard without an owner. Emptying it again makes this window the owner,
  // so that the last check has an owner to lose.
  ASSERT_TRUE(OpenClipboard(mine));
  EmptyClipboard();
  CloseClipboard();
  DestroyWindow(mine);
  EXPECT_EQ(GetClipboardOwner(), 0u) << "the owner is gone";
}

TEST_F(Clipboard, GlobalBlocks) {
  // One byte over the limit is refused before a handle exists.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kGlobalLimit + 1), 0u);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  const HGLOBAL h = GlobalAlloc(GHND, 16);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  // Locks are counted, and a second one gives the same address.
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(p[15], 0) << "zero-filled";
  EXPECT_TRUE(GlobalUnlock(h)) << "one lock left";
  // FALSE has two meanings: the last lock was released, with ERROR_SUCCESS, or there was no lock
  // to release, with ERROR_NOT_LOCKED. A caller has to look at the last error.
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalFree(h), 0u);
  // The handle is dead after the free: it no longer locks, and freeing it again fails by giving
  // the handle back.
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);
}

// A chain message seen by a viewer.
struct Seen {
  char who;  // the viewer that saw it
  UINT message;
  char w, l;  // the windows in wParam and lParam, by name ('-' for 0)
  // Run compares whole sequences with this, so a field added to the struct takes part in each
  // comparison.
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Step kinds: a viewer joins (forwarding or not), leaves, dies; a copy.
enum Kind { kJoin, kJoinSilent, kLeave, kDie, kCopy };
// A copy leaves who at 0, since the copying program has no viewer in the chain.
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
    wc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // Recorded before it is passed on. SendMessageA returns after the next viewer has handled
      // the message, so recording later would turn the order round.
      if (m == WM_DRAWCLIPBOARD || m == WM_CHANGECBCHAIN) Spy(h, m, w, l);
      if (m == WM_DRAWCLIPBOARD && ourNext) SendMessageA(ourNext, m, w, l);
      if (m == WM_CHANGECBCHAIN) {
        // wParam is the viewer that leaves and lParam the one after it. If our next viewer is
        // leaving, we link past it and the message stops here; otherwise it goes on. When A leaves
        // the chain C, B, A, B gets A and 0, and its next viewer becomes 0.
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

  // Windows are turned into letters at the moment of the message, so a window has to be in the map
  // before its first message arrives.
  void Spy(HWND h, UINT m, WPARAM w, LPARAM l) {
    seen.push_back({Name(h), m, Name(static_cast<HWND>(w)), Name(static_cast<HWND>(l))});
  }
  // Gives '-' for 0 and '?' for a window not in the map. Testing h as well keeps a map entry that
  // holds 0 from lending its letter to 0.
  char Name(HWND h) {
    for (const auto& [n, w] : windows)
      if (w == h && h) return n;
    return h ? '?' : '-';
  }

  void Run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      // Cleared for each step, so a step's list holds its own messages alone; the chain itself and
      // ourNext carry over from step to step.
      seen.clear();
      Do(s);
      EXPECT_EQ(seen, s.expected) << "step " << i << ": " << Describe(seen);
    }
  }

  void Do(const Step& s) {
    // Has a meaning for A and C alone; steps of B and copies do not use it.
    const DWORD tid = s.who == 'A' ? first.tid : last.tid;
    switch (s.kind) {
      case kJoin:
      case kJoinSilent:
        if (s.who == 'B') {
          const HWND h = CreateWindowExA(0, "OurViewer", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
          // Named before joining, because the viewer's first WM_DRAWCLIPBOARD arrives while
          // SetClipboardViewer is still running.
          windows['B'] = h;
          SetLastError(0x1234);
          ourNext = SetClipboardViewer(h);
          // 0 is also the proper answer of the first viewer to join, so a caller needs an
          // untouched last error to tell it from a failure.
          EXPECT_EQ(GetLastError(), 0x1234u) << "the last error is left alone";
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
          // The next viewer is passed so that the one before B can link to it, and is forgotten
          // after the call. The result is not checked: unless B is first in the chain, it is the
          // first viewer's answer to the message and not a sign of success.
          ChangeClipboardChain(windows['B'], ourNext);
          ourNext = 0;
        } else {
          EXPECT_TRUE(driver::LeaveClipboardChain(windows[s.who]));
        }
        break;
      case kDie:
        if (s.who == 'B') {
          // Destroyed without leaving the chain first, so closing the gap is up to DestroyWindow.
          DestroyWindow(windows['B']);
        } else {
          driver::EndProcess(s.who == 'A' ? first.pid : last.pid);
        }
        break;
      case kCopy: EXPECT_TRUE(driver::CopyText(copier.tid, "text")); break;
    }
  }

  // Gives a text such as "saw C:draw B:change(A,-)". One test compares this text itself, so its
  // form matters beyond failure messages.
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

// The joining script takes steps 0 to 3, so a failure reported at step 4 is about the first step
// given here.
std::vector<Step> Then(std::vector<Step> steps) {
  std::vector<Step> all = kJoinAll;
  all.insert(all.end(), steps.begin(), steps.end());
  return all;
}

// A's leaving starts at C, the first viewer. C's next is B, so C passes it on; B's next is A, so B
// unlinks it and stops. When B leaves, C unlinks it itself and nobody else hears.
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

// C is told that B goes and A follows, so the next copy travels from C straight to A.
TEST_F(Viewers, OursInTheMiddleLeavesFirst) {
  Run(Then({
      {kLeave, 'B', {{'C', X, 'B', 'A'}}},
      {kCopy, 0, {{'C', D, '-', '-'}, {'A', D, '-', '-'}}},
      {kLeave, 'A', {{'C', X, 'A', '-'}}},
      {kCopy, 0, {{'C', D, '-', '-'}}},
  }));
}

// No viewer points at the first one, so there is no link to mend and no message; the next viewer
// simply becomes the first.
TEST_F(Viewers, TheFirstInTheChainLeavesFirst) {
  Run(Then({
      {kLeave, 'C', {}},
      {kCopy, 0, {{'B', D, '-', '-'}, {'A', D, '-', '-'}}},
      {kLeave, 'B', {}},
      {kCopy, 0, {{'A', D, '-', '-'}}},
  }));
  EXPECT_EQ(GetClipboardViewer(), windows['A']);
}

// The end of A's program gives the same messages as an orderly leave, so the other viewers need no
// special handling.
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

// B never said which viewer follows it, yet C is told of A.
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
  // The silent C took the message and kept it, so B still points at a viewer that has left.
  EXPECT_EQ(ourNext, windows['A']);
}

TEST_F(Viewers, DrawingIsSentOnlyAfterAChangeWithTheClipboardClosed) {
  std::vector<std::string> readInHandler;
  bool returned = false;
  bool sentBeforeReturn = false;
  WNDCLASSA wc;
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DRAWCLIPBOARD) {
      // The message arrives inside SetClipboardViewer, when the window already counts as the first
      // viewer.
      if (!returned) sentBeforeReturn = GetClipboardViewer() == h;
      // The clipboard is closed again when the viewer hears of it.
      std::string text = "<refused>";
      if (OpenClipboard(h)) {
        // Asks for 8-bit text, so a wide copy is read here through its conversion.
        const HANDLE d = GetClipboardData(CF_TEXT);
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
  // Five entries: one for joining an empty clipboard, then one for each of the copy, the clearing,
  // the picture and the wide text. The open and close with no change adds none.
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
  windows['B'] = b;
  ourNext = SetClipboardViewer(b);
  EXPECT_EQ(ourNext, a);
  seen.clear();
  // The answer is not stored in ourNext: the window would then be its own next viewer and would
  // send each message to itself without end.
  EXPECT_EQ(SetClipboardViewer(b), b) << "set again: the first viewer before was itself";
  EXPECT_EQ(Describe(seen), "saw B:draw") << "and it hears of the clipboard again";
  EXPECT_EQ(GetClipboardViewer(), b);
  // The chain stays as it was when the next viewer is refused, as the check after this shows.
  EXPECT_FALSE(ChangeClipboardChain(b, 0x7777)) << "the next viewer is no window";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(GetClipboardViewer(), b);

  driver::FailCall("SetClipboardViewer", ERROR_ACCESS_DENIED);
  EXPECT_EQ(driver::JoinClipboardChain(last.tid), 0u);
  EXPECT_EQ(GetClipboardViewer(), b);
  driver::FailCall("ChangeClipboardChain", ERROR_ACCESS_DENIED);
  EXPECT_FALSE(driver::LeaveClipboardChain(a));
  EXPECT_EQ(ourNext, a) << "the refused leave told nobody";

  // Not the first: the answer is the first viewer's (ours answers 0).
  EXPECT_FALSE(ChangeClipboardChain(a, 0));
  // The call answered FALSE, yet the leave took place: our viewer was sent the message and
  // unlinked a.
  EXPECT_EQ(ourNext, 0u);
  EXPECT_TRUE(ChangeClipboardChain(b, 0)) << "the first viewer leaving";
  EXPECT_EQ(GetClipboardViewer(), 0u);
}

// The clipboard's messages to an owner and a viewer of the program, as
// sequences, with the sequence number's steps.
class ClipboardMessages : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    WNDCLASSA wc;
    wc.lpfnWndProc = log.Proc([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // Counted while the message is being handled, which shows whether the data are still there
      // when the owner is told.
      if (m == WM_DESTROYCLIPBOARD) formatsOnDestroy = CountClipboardFormats();
      if (m == WM_RENDERFORMAT && render) render(static_cast<UINT>(w));
      if (m == WM_DRAWCLIPBOARD && onDraw) onDraw();
      return DefWindowProcA(h, m, w, l);
    });
    wc.lpszClassName = "ClipboardWatcher";
    ASSERT_NE(RegisterClassA(&wc), 0);
    win = CreateWindowExA(0, "ClipboardWatcher", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    other = driver::StartProgram("other.exe");
    // The baseline is taken last and the log emptied, so that creating the window leaves no trace
    // in a test's expectations.
    seq = GetClipboardSequenceNumber();
    log.Clear();
  }
  // The step of the sequence number since the last call.
  DWORD Steps() {
    const DWORD now = GetClipboardSequenceNumber();
    const DWORD d = now - seq;
    // The baseline moves on, so each call counts from the one before. A test that wants to leave
    // out some steps calls this and drops the result.
    seq = now;
    return d;
  }

  kbtest::MessageLog log;
  HWND win = 0;
  driver::Program other;
  DWORD seq = 0;
  // No count can be -1, so this value means that the message never came.
  int formatsOnDestroy = -1;
  std::function<void(UINT)> render;
  std::function<void()> onDraw;
};

using kbtest::Expected;
using kbtest::kLParam;
using kbtest::kSent;
using kbtest::kWParam;

TEST_F(ClipboardMessages, OwnerAndViewerHearOfEachChange) {
  SetLastError(0xDEAD);
  EXPECT_EQ(SetClipboardViewer(win), 0u);
  EXPECT_EQ(GetLastError(), 0xDEADu);
  const Expected joined[] = {{WM_DRAWCLIPBOARD, kSent | kWParam, 0}};
  log.Check(win, joined, "joining the chain");

  ASSERT_TRUE(OpenClipboard(win));
  log.Check(win, {}, "opening");
  EXPECT_EQ(Steps(), 0u);
  ASSERT_TRUE(EmptyClipboard());
  log.Check(win, {}, "emptying with no owner before");
  EXPECT_EQ(Steps(), 1u);
  ASSERT_TRUE(EmptyClipboard());
  const Expected again[] = {{WM_DESTROYCLIPBOARD, kSent}};
  log.Check(win, again, "the owner emptying it again");
  EXPECT_EQ(Steps(), 1u) << "emptied again: a change all the same";
  SetClipboardData(CF_TEXT, Block("text", 5));
  // A handle of 0 promises the format instead of giving data. Promising it twice still counts as
  // two changes.
  SetClipboardData(CF_UNICODETEXT, 0);
  SetClipboardData(CF_UNICODETEXT, 0);
  EXPECT_EQ(Steps(), 3u) << "each SetClipboardData";
  log.Check(win, {}, "writing");
  ASSERT_TRUE(CloseClipboard());
  // wParam carries the owner: this window now, and 0 in the message at joining, when there was
  // none.
  const Expected closed[] = {{WM_DRAWCLIPBOARD, kSent | kWParam, win}};
  log.Check(win, closed, "closing after a change");
  EXPECT_EQ(Steps(), 2u) << "the locale and the OEM text were added";

  ASSERT_TRUE(OpenClipboard(win));
  ASSERT_TRUE(CloseClipboard());
  log.Check(win, {}, "nothing changed");
  EXPECT_EQ(Steps(), 0u);

  // Another program empties it: the owner hears before it loses the data.
  const int formats = CountClipboardFormats();
  ASSERT_TRUE(driver::ClearClipboard(other.tid));
  const Expected lost[] = {{WM_DESTROYCLIPBOARD, kSent}, {WM_DRAWCLIPBOARD, kSent | kWParam, 0}};
  log.Check(win, lost, "another program empties it");
  EXPECT_EQ(formatsOnDestroy, formats) << "told while the data were still there";
  EXPECT_EQ(GetClipboardOwner(), 0u);
  EXPECT_EQ(Steps(), 1u);

  // There is no owner left to be told, but emptying an already empty clipboard is still a change
  // for the viewers.
  ASSERT_TRUE(driver::ClearClipboard(other.tid));
  const Expected ownerless[] = {{WM_DRAWCLIPBOARD, kSent | kWParam, 0}};
  log.Check(win, ownerless, "emptied with no owner");
}

TEST_F(ClipboardMessages, AViewerThatChangesTheClipboardHearsOnce) {
  int depth = 0, most = 0;
  onDraw = [&] {
    most = std::max(most, ++depth);
    // The depth test makes the handler change the clipboard in the outer call alone, so a nested
    // message would be counted in most and not recurse without end.
    if (depth == 1 && OpenClipboard(win)) {
      EmptyClipboard();
      SetClipboardData(CF_TEXT, Block("mine", 5));
      CloseClipboard();
    }
    --depth;
  };
  SetClipboardViewer(win);
  // Joining already ran the handler once, so the log starts afresh for the copy by the other
  // program.
  log.Clear();
  ASSERT_TRUE(driver::CopyText(other.tid, "copied"));
  const Expected once[] = {{WM_DRAWCLIPBOARD, kSent | kWParam, 0}};
  log.Check(win, once, "a change inside WM_DRAWCLIPBOARD", true);
  EXPECT_EQ(most, 1);
  EXPECT_EQ(Read(CF_TEXT), Z("mine"));
  // Without this the handler would replace the second copy as well.
  onDraw = nullptr;
  ASSERT_TRUE(driver::CopyText(other.tid, "later"));
  log.Check(win, once, "the next change is told again", true);
}

TEST_F(ClipboardMessages, PromisedFormatsAreRenderedOnRequest) {
  render = [](UINT format) {
    // Set without opening: the program that asks holds the clipboard, and data may be put there
    // meanwhile. The 6 bytes are h, i and a zero, two bytes each. A picture is never rendered.
    if (format == CF_UNICODETEXT) SetClipboardData(CF_UNICODETEXT, Block("h\0i\0\0\0", 6));
  };
  ASSERT_TRUE(OpenClipboard(win));
  EmptyClipboard();
  // A promise returns 0 like a failure does, so the format's being listed is what confirms it.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, 0), 0u) << "a promise";
  EXPECT_EQ(SetClipboardData(CF_DIB, 0), 0u);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CloseClipboard();
  // Five: the two promises, then the locale and the two 8-bit texts that could be made of the wide
  // one.
  EXPECT_EQ(CountClipboardFormats(), 5);
  log.Clear();
  Steps();

  // Another program asks for the 8-bit text: the owner renders the wide one.
  std::string got;
  driver::RunAs(other.tid, [&] {
    ASSERT_TRUE(OpenClipboard(0));
    const HANDLE h = GetClipboardData(CF_TEXT);
    got = h ? std::string(static_cast<const char*>(GlobalLock(h))) : "<none>";
    GlobalUnlock(h);
    EXPECT_EQ(GetClipboardData(CF_DIB), 0u) << "not rendered";
    EXPECT_EQ(GetClipboardData(CF_DIB), 0u) << "asked again";
    CloseClipboard();
  });
  EXPECT_EQ(got, "hi");
  // The request for CF_TEXT reaches the owner as one for CF_UNICODETEXT, the format it promised.
  // An unrendered picture stays a promise, so each request asks the owner again.
  const Expected rendered[] = {{WM_RENDERFORMAT, kSent | kWParam, CF_UNICODETEXT},
                               {WM_RENDERFORMAT, kSent | kWParam, CF_DIB},
                               {WM_RENDERFORMAT, kSent | kWParam, CF_DIB}};
  log.Check(win, rendered, "rendering on request");
  EXPECT_EQ(Steps(), 0u) << "rendering is no change";

  // The owner dies: what it never rendered goes with it.
  SetClipboardViewer(win);
  log.Clear();
  DestroyWindow(win);
  // The owner first gets a chance to render everything. The hook does not answer that message, so
  // the picture is dropped, which is the one step counted below, and the viewer is told with owner
  // 0 before the window itself goes.
  const Expected dying[] = {{WM_RENDERALLFORMATS, kSent}, {WM_DRAWCLIPBOARD, kSent | kWParam, 0},
                            {WM_DESTROY, kSent}, {WM_NCDESTROY, kSent}};
  log.Check(win, dying, "the owner is destroyed", true);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  // The wide text was rendered earlier, so it outlives its owner and can still be converted.
  EXPECT_EQ(Read(CF_TEXT), Z("hi"));
  EXPECT_EQ(GetClipboardViewer(), 0u);
}

TEST_F(ClipboardMessages, APromiseTheOwnerTakesAlongLeavesOnlyTheLocale) {
  ASSERT_TRUE(OpenClipboard(win));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, 0);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(CountClipboardFormats(), 4);
  // No render hook is set, so the promise is never kept. The clipboard is held open by this thread
  // while the owner goes, and the loss shows at once.
  DestroyWindow(win);
  EXPECT_EQ(CountClipboardFormats(), 1) << "the wide text and what was to be made of it are gone";
  EXPECT_EQ(EnumClipboardFormats(0), CF_LOCALE);
  SetLastError(0xDEAD);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0u);
  // The marker survives: asking for a format that is gone is no error.
  EXPECT_EQ(GetLastError(), 0xDEADu);
  CloseClipboard();
}

}  // namespace
