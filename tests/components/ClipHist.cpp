#include "components/ClipHist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "SessionTest.h"
#include "TinyDisk.h"
#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/FileStream.h"
#include "vcl/Form.h"
#include "vcl/Strings.h"
#include "win/clipboard.h"
#include "win/driver.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/error.h"
#include "win/globalmem.h"
#include "win/winpos.h"
#include "win/window.h"

namespace {

using namespace kb;
using vcl::TMemoryStream;
using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

// A history whose recording can be run by hand.
class TestHistory : public TClipboardHistory {
 public:
  // Without an owner nothing else frees it, so the fixture's TearDown does.
  TestHistory() : TClipboardHistory(nullptr) {}
  using TClipboardHistory::Change;
};

// Index 0 is the newest text, so the result compares directly with lists written newest first.
Texts HistoryOf(const TCustomClipboardHistory* h) {
  Texts t;
  for (Integer i = 0; i < h->HistoryCount(); ++i) t.push_back(h->History(i));
  return t;
}

// The history stream of texts given newest first.
std::string Image(const Texts& newestFirst) {
  // Writes the low byte first whatever the host's byte order: 3 becomes 03 00 00 00.
  auto int32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  std::string s = int32(static_cast<std::uint32_t>(newestFirst.size()));
  // The stream holds the oldest entry first, hence the walk from the back. For abc and an older
  // empty text it gives count 2, length 0, length 3 and abc: 15 bytes.
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) s += int32(it->size()) + *it;
  return s;
}

// Takes the whole stream, wherever its position is, and goes by size, so zero bytes inside a text
// are kept.
std::string Contents(TMemoryStream* m) {
  return std::string(reinterpret_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
}

// A memory stream that records the largest read asked of it, and takes
// only so many bytes in all.
class ProbeStream : public TMemoryStream {
 public:
  // Notes what was asked for, not what was delivered: a forged length shows here even when the
  // stream has only a few bytes to give.
  Integer Read(void* buffer, Integer count) override {
    largestRead = std::max(largestRead, count);
    return TMemoryStream::Read(buffer, count);
  }
  Integer Write(const void* buffer, Integer count) override {
    // A write that does not fit is cut short instead of refused: with a limit of 6 and 4 bytes
    // held, a write of 4 takes 2. The lower bound of 0 keeps the count from going negative when
    // the limit is below the size.
    const Integer room = std::max<Integer>(0, std::min<Integer>(count, room_ - static_cast<Integer>(Size())));
    return TMemoryStream::Write(buffer, room);
  }
  void Fill(const std::string& bytes) {
    // Goes to the base class's Write, so the limit does not apply to the test's own data; the
    // rewind lets reading start at the first byte.
    TMemoryStream::Write(bytes.data(), static_cast<Integer>(bytes.size()));
    SetPosition(0);
  }
  void Limit(Integer bytes) { room_ = bytes; }
  Integer largestRead = 0;

 private:
  // Until Limit is called there is room for 1 GiB, far more than these tests write.
  Integer room_ = 1 << 30;
};

// The history stays inactive in these tests: nothing reaches it from the clipboard until a test
// calls Change.
class ClipboardHistory : public kbtest::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    other = win::driver::StartProgram("editor.exe");
    history = new TestHistory();
    history->SetOnChange([this](vcl::TObject* sender) {
      EXPECT_EQ(sender, history);
      ++changes;
    });
  }
  void TearDown() override {
    history->Free();
    SessionTest::TearDown();
  }
  // Puts a history in place without the clipboard. It can hold equal texts, which loading keeps
  // and recording would have moved together.
  void Load(const Texts& newestFirst) {
    ProbeStream s;
    s.Fill(Image(newestFirst));
    history->LoadFromStream(&s);
  }
  // Another program copies text; the history records it.
  void Copy(const std::string& text) {
    // A failed ASSERT leaves only this helper: Change is then not run, but the calling test goes
    // on.
    ASSERT_TRUE(win::driver::CopyText(other.tid, text));
    history->Change();
  }

  win::driver::Program other;
  TestHistory* history = nullptr;
  int changes = 0;  // OnChange calls
};

// A text equal to the newest is ignored, one found further down moves to the front, and an unknown
// one is added there. Copying a, b, a gives [a], [b, a], [a, b]: three changes. In y, x, z, x a
// copied x takes out only the nearer x and leaves x, y, z, x.
TEST_F(ClipboardHistory, RecordsEachTextOnceNewestFirst) {
  struct Case {
    const char* name;
    Texts loaded;  // the history before, newest first
    Texts copies;  // texts copied in turn
    Texts expected;
    int changes;
  } const cases[] = {
      {"newest repeated", {}, {"a", "a"}, {"a"}, 1},
      {"older repeated", {}, {"a", "b", "a"}, {"a", "b"}, 3},
      {"case and a trailing space count", {}, {"a", "A", "a "}, {"a ", "A", "a"}, 3},
      {"older repeated keeps the rest in order", {"c", "b", "a"}, {"a"}, {"a", "c", "b"}, 1},
      {"loaded twice: the nearer one moves", {"y", "x", "z", "x"}, {"x"}, {"x", "y", "z", "x"}, 1},
      {"loaded twice: the newest holds it already", {"x", "y", "x"}, {"x"}, {"x", "y", "x"}, 0},
      {"empty text is a clip", {"a"}, {""}, {"", "a"}, 1},
  };
  for (const Case& c : cases) {
    Load(c.loaded);
    // Counting starts after the load, so only the copies count towards the expected number.
    changes = 0;
    for (const std::string& t : c.copies) Copy(t);
    EXPECT_EQ(HistoryOf(history), c.expected) << c.name;
    EXPECT_EQ(changes, c.changes) << c.name;
  }
}

TEST_F(ClipboardHistory, ContentWithoutTextRecordsTheEmptyTextOnce) {
  const win::BYTE picture[] = {'B', 'M', 0, 1};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(win::driver::CopyData(other.tid, win::CF_DIB, picture));
    history->Change();
  }
  // An emptied clipboard reads as the same empty text as the picture. That text is the newest
  // already, so three calls of Change make one entry and one OnChange.
  ASSERT_TRUE(win::driver::ClearClipboard(other.tid));
  history->Change();
  EXPECT_EQ(HistoryOf(history), Texts{""});
  EXPECT_EQ(changes, 1);
  // Wide text comes in its 8-bit form.
  ASSERT_TRUE(win::driver::CopyWideText(other.tid, u"\u20AC1"));
  history->Change();
  // The euro sign is byte 0x80 in the Western Windows code page. The literal is in two pieces
  // because the hex escape would otherwise take in the digit 1 as well.
  EXPECT_EQ(history->History(0),
            "\x80"
            "1");
}

TEST_F(ClipboardHistory, AHeldClipboardRecordsNothing) {
  Copy("before");
  ASSERT_TRUE(win::driver::HoldClipboard(other.tid));
  try {
    // Change raises when another program holds the clipboard open, and it does so before touching
    // the list: the entry and the single OnChange checked below both come from the first copy.
    history->Change();
    ADD_FAILURE() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot open clipboard");
  }
  EXPECT_EQ(HistoryOf(history), Texts{"before"});
  EXPECT_EQ(changes, 1);
}

// A short text is the first 1024 characters with every CR and LF turned into a space, one for one,
// so a CR LF pair gives two. With 1023 letters before the pair the cut falls between CR and LF,
// and one space remains.
TEST_F(ClipboardHistory, ShortTexts) {
  const std::string long2000(2000, 'x');
  struct Case {
    std::string text, shortText;
  } const cases[] = {
      {long2000, std::string(1024, 'x')},
      {"a\r\nb", "a  b"},
      {"\n\r\r", "   "},
      {std::string(1023, 'y') + "\r\nz", std::string(1023, 'y') + " "},
      {"", ""},
  };
  Texts all;
  for (const Case& c : cases) all.push_back(c.text);
  // The cases are loaded newest first, so entry i of the history is case i.
  Load(all);
  for (Integer i = 0; i < static_cast<Integer>(std::size(cases)); ++i) {
    EXPECT_EQ(history->HistoryShort(i), cases[i].shortText) << i;
    EXPECT_EQ(history->History(i), cases[i].text) << i << ": the full text keeps its line breaks";
  }
  // An index just below, just past or far beyond the entries gives an empty text and no error. The
  // result alone does not tell this from an entry that is empty, such as the last case.
  for (Integer outside : {-1, history->HistoryCount(), 1 << 30}) {
    EXPECT_EQ(history->History(outside), "");
    EXPECT_EQ(history->HistoryShort(outside), "");
  }

  auto* list = new vcl::TStringList();
  // This row must be gone afterwards: the call replaces what the list held and does not append to
  // it.
  list->Add("stale");
  history->HistoryShortToStrings(list);
  ASSERT_EQ(list->Count(), history->HistoryCount());
  for (Integer i = 0; i < list->Count(); ++i) EXPECT_EQ(list->Strings(i), cases[i].shortText);
  list->Free();

  changes = 0;
  // Clearing by program is silent: OnChange is not called, although the entries go.
  history->Clear();
  EXPECT_EQ(history->HistoryCount(), 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(ClipboardHistory, StreamRoundTrip) {
  // The layout by hand: abc newest, the empty text older.
  Load({"abc", ""});
  TMemoryStream* out = new TMemoryStream();
  // Saving starts at the stream's current position, so bytes already written before it must stay
  // in front.
  out->WriteBuffer("pre", 3);
  history->SaveToStream(out);
  // The length is given because the literal contains zero bytes. After the 3 bytes of the prefix
  // come 4 for the count, 4 for the empty text's length, and 4 + 3 for abc: 15.
  EXPECT_EQ(Contents(out), std::string("pre"
                                       "\x02\0\0\0"
                                       "\0\0\0\0"
                                       "\x03\0\0\0"
                                       "abc",
                                       3 + 15));

  // Covers a zero byte inside a text, bytes above 0x7F, line breaks, a length that does not fit in
  // 16 bits, and an empty text as the oldest entry.
  const Texts texts = {"newest", std::string("\0\xFF\x80", 3), "line\r\nbreaks", std::string(70000, 'q'), ""};
  Load(texts);
  out->Clear();
  history->SaveToStream(out);
  EXPECT_EQ(Contents(out), Image(texts));
  // Loading reads from the current position, which saving left at the end. The history is emptied
  // as well, so that what is compared can only have come from the stream.
  out->SetPosition(0);
  history->Clear();
  history->LoadFromStream(out);
  EXPECT_EQ(HistoryOf(history), texts);
  // Loading takes exactly the bytes that saving wrote, so other data could follow in the same
  // stream.
  EXPECT_EQ(out->Position(), out->Size());

  history->Clear();
  out->Clear();
  history->SaveToStream(out);
  EXPECT_EQ(Contents(out), std::string(4, '\0')) << "an empty history";
  out->Free();
}

// Count and lengths are signed 32-bit fields: a negative count means no entries, a negative length
// an empty text. Entries read before an error stay. With a length cut after 2 bytes the reader has
// taken 4 + 4 + 3 + 2 = 13 bytes and keeps abc.
TEST_F(ClipboardHistory, DamagedStreams) {
  // A little-endian 32-bit field.
  auto le = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  struct Case {
    const char* name;
    std::string bytes;
    bool fails;      // raises EReadError
    Texts expected;  // the history afterwards, newest first
    Integer read;    // the bytes taken from the stream
  } const cases[] = {
      {"no bytes at all", "", true, {}, 0},
      {"truncated count", le(2).substr(0, 3), true, {}, 3},
      {"zero entries", le(0) + "junk", false, {}, 4},
      {"negative count reads only the count", le(0xFFFFFFFF) + le(1) + "a", false, {}, 4},
      {"truncated length", le(2) + le(3) + "abc" + le(1).substr(0, 2), true, {"abc"}, 13},
      {"length beyond the end", le(2) + le(1) + "a" + le(5) + "bcd", true, {"a"}, 13},
      {"length just below 2 GiB", le(1) + le(0x7FFFFFFF) + "abc", true, {}, 8},
      {"length of 2 GiB is negative: the empty text", le(1) + le(0x80000000), false, {""}, 8},
      {"negative length reads no text", le(2) + le(0xFFFFFFFF) + le(1) + "x", false, {"x", ""}, 13},
      {"more entries counted than there are", le(3) + le(1) + "a", true, {"a"}, 9},
      {"a count near 2^31 with one entry", le(0x7FFFFFFF) + le(1) + "a", true, {"a"}, 9},
      {"equal texts are not merged", le(2) + le(1) + "a" + le(1) + "a", false, {"a", "a"}, 14},
      {"bytes after the last entry are left", le(1) + le(1) + "a" + "zz", false, {"a"}, 9},
  };
  for (const Case& c : cases) {
    // This entry must be gone in every case, even with a stream of no bytes: the old history is
    // dropped before the count is read.
    Load({"old"});
    ProbeStream s;
    s.Fill(c.bytes);
    bool failed = false;
    try {
      history->LoadFromStream(&s);
    } catch (const vcl::EReadError& e) {
      failed = true;
      EXPECT_EQ(e.Message(), "Stream read error") << c.name;
    }
    EXPECT_EQ(failed, c.fails) << c.name;
    EXPECT_EQ(HistoryOf(history), c.expected) << c.name;
    // Shows where reading stopped. For a length of 5 with 3 bytes left it is 4 + 4 + 1 + 4 = 13:
    // the length is compared with what remains, and the text's bytes are not taken.
    EXPECT_EQ(s.Position(), c.read) << c.name;
    // The extra 4 allow for a field asked of a stream that has already ended, as with no bytes at
    // all. A length near 2 GiB must not turn into a read of that size.
    EXPECT_LE(s.largestRead, static_cast<Integer>(c.bytes.size()) + 4) << c.name << ": never more than is there";
  }
}

TEST_F(ClipboardHistory, ShortWritesAreErrors) {
  const Texts texts = {"newer", "old"};
  Load(texts);
  const std::string image = Image(texts);
  // The image has 20 bytes: the count, then 4 + 3 for old and 4 + 5 for newer. The limits stop the
  // stream before the count, inside it, right after it, inside the first length, inside old,
  // inside the second length, and one byte short of the end.
  for (Integer limit : {0, 2, 4, 6, 10, 13, static_cast<Integer>(image.size()) - 1}) {
    ProbeStream s;
    s.Limit(limit);
    EXPECT_THROW(history->SaveToStream(&s), vcl::EWriteError) << limit;
    EXPECT_EQ(Contents(&s), image.substr(0, static_cast<size_t>(limit))) << limit << ": what was written stays";
  }
  ProbeStream whole;
  // Room for exactly the image is enough, so saving needs no byte beyond it.
  whole.Limit(static_cast<Integer>(image.size()));
  history->SaveToStream(&whole);
  EXPECT_EQ(Contents(&whole), image);
}

TEST_F(ClipboardHistory, Files) {
  Load({"b", "a"});
  history->SaveToFile("C:\\demo.his");
  // Drive C is a folder of the session's profile on the host. Reading the file there with the
  // standard library checks its bytes without the code under test.
  std::ifstream in(win::session::ProfilePath() + "/drive_c/demo.his", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), Image({"b", "a"}));

  Load({"other"});
  history->LoadFromFile("C:\\demo.his");
  EXPECT_EQ(HistoryOf(history), (Texts{"b", "a"}));

  EXPECT_THROW(history->LoadFromFile("C:\\missing.his"), vcl::EFOpenError);
  // A file that cannot be opened fails before the history is cleared, unlike a stream that breaks
  // off while it is being read.
  EXPECT_EQ(HistoryOf(history), (Texts{"b", "a"})) << "left as it was";
  EXPECT_THROW(history->SaveToFile("C:\\no such folder\\x.his"), vcl::EFCreateError);

  // A file that ends inside a text: the entries before it stay.
  std::ofstream(win::session::ProfilePath() + "/drive_c/cut.his", std::ios::binary) << Image({"b", "a"}).substr(0, 13);
  // The whole image is 14 bytes, so the cut takes the one letter of the newer text. The older one
  // is stored first and is complete, so it is kept.
  EXPECT_THROW(history->LoadFromFile("C:\\cut.his"), vcl::EReadError);
  EXPECT_EQ(HistoryOf(history), Texts{"a"});
  history->SaveToFile("C:\\cut.his");  // closed after the error: it can be written again
}

// A save that fails keeps the file that was there and leaves no part of the
// new one; the error names the file and the system's reason.
TEST_F(ClipboardHistory, AFailedSaveKeepsTheOldFile) {
  const std::string drive = win::session::ProfilePath() + "/drive_c";
  const auto contents = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const auto saveError = [&](const String& name) -> std::string {
    try {
      history->SaveToFile(name);
    } catch (const vcl::EFCreateError& e) {
      return e.Message();
    }
    return "saved";
  };
  Load({"b", "a"});
  history->SaveToFile("C:\\demo.his");
  Load({"a much longer history", "than the one saved before"});
  win::driver::FailCall("WriteFile", win::ERROR_DISK_FULL);
  EXPECT_EQ(saveError("C:\\demo.his"), "Cannot create file \"C:\\demo.his\". No space left on device");
  EXPECT_EQ(contents(drive + "/demo.his"), Image({"b", "a"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(drive), fs::directory_iterator()), 2) << "WINDOWS and demo.his";

  kbtest::TinyDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const String file = disk.Path() + "/demo.his";
  history->SaveToFile(file);
  Load({std::string(100000, 'x')});
  EXPECT_EQ(saveError(file), "Cannot create file \"" + file + "\". No space left on device");
  EXPECT_EQ(contents(file), Image({"a much longer history", "than the one saved before"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(disk.Path()), fs::directory_iterator()), 1);
}

// A program with a main form and a second form that owns the history, as
// the demo has them.
class ActiveHistory : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The first form made becomes the main form, and the history's host window gets that form's
    // window as its parent.
    vcl::Application->CreateForm(mainForm);
    vcl::Application->CreateForm(ownForm);
    other = win::driver::StartProgram("editor.exe");
    // The second form owns this history and frees it, so the fixture has no Free of its own for
    // it.
    history = Make(ownForm);
  }
  TClipboardHistory* Make(vcl::TComponent* owner) {
    auto* h = new TClipboardHistory(owner);
    h->SetOnChange([this](vcl::TObject* sender) { changed.push_back(static_cast<TClipboardHistory*>(sender)); });
    return h;
  }
  void Pump() { vcl::Application->ProcessMessages(); }
  void Copy(const std::string& text) { ASSERT_TRUE(win::driver::CopyText(other.tid, text)); }
  // The host window: the history's one windowed control.
  win::HWND Host(const TClipboardHistory* h) {
    // Asking a control for its Handle can create the window, so HandleAllocated is asked first; 0
    // means that there is no host or that it has no window yet.
    for (vcl::Integer i = 0; i < h->ComponentCount(); ++i)
      if (auto* c = vcl::Cast<TClipboardHost>(h->Components(i))) return c->HandleAllocated() ? c->Handle() : 0;
    return 0;
  }

  vcl::TForm* mainForm = nullptr;
  vcl::TForm* ownForm = nullptr;
  win::driver::Program other;
  TClipboardHistory* history = nullptr;
  std::vector<TClipboardHistory*> changed;  // the sender of each OnChange
};

TEST_F(ActiveHistory, JoiningRecordsTheTextOnTheClipboardThen) {
  EXPECT_EQ(Host(history), 0u) << "no window while inactive";
  // The second round activates again after the history has left the chain, this time with an
  // emptied clipboard, which must record an empty text.
  for (const char* atStart : {"on the clipboard", ""}) {
    history->Clear();
    changed.clear();
    if (*atStart)
      Copy(atStart);
    else
      ASSERT_TRUE(win::driver::ClearClipboard(other.tid));
    history->SetActive(true);
    const win::HWND host = Host(history);
    ASSERT_NE(host, 0u);
    EXPECT_TRUE(history->Active());
    EXPECT_EQ(win::GetClipboardViewer(), host);
    EXPECT_EQ(win::GetParent(host), mainForm->Handle());
    EXPECT_FALSE(win::IsWindowVisible(host));
    char cls[32];
    win::GetClassNameA(host, cls, sizeof cls);
    EXPECT_STREQ(cls, "TClipboardHost");
    // Joining makes the session tell the new viewer at once. The history only posts itself a read
    // then, so nothing is recorded until Pump runs the loop.
    EXPECT_EQ(history->HistoryCount(), 0) << "read from the loop, not while being told";
    Pump();
    EXPECT_EQ(HistoryOf(history), Texts{atStart});
    EXPECT_EQ(changed.size(), 1u);

    history->SetActive(true);  // joins once
    Pump();
    EXPECT_EQ(changed.size(), 1u);
    history->SetActive(false);
    EXPECT_FALSE(history->Active());
    EXPECT_EQ(win::GetClipboardViewer(), 0u) << "left the chain";
    EXPECT_EQ(Host(history), host) << "the window stays";
    history->SetActive(false);
  }
  Copy("while inactive");
  Pump();
  EXPECT_EQ(HistoryOf(history), Texts{""});
}

TEST_F(ActiveHistory, SeveralChangesBeforeTheLoopRunsRecordTheLastText) {
  history->SetActive(true);
  Pump();
  changed.clear();
  Copy("one");
  Copy("two");
  Copy("three");
  // The one entry is the empty text recorded on joining; the three copies have only posted their
  // reads so far. When the loop runs, the first read already finds three on the clipboard.
  EXPECT_EQ(history->HistoryCount(), 1);
  Pump();
  EXPECT_EQ(HistoryOf(history), (Texts{"three", ""}));
  EXPECT_EQ(changed.size(), 1u) << "the later reads find the text newest already";

  // A read already posted when the history stops still records.
  Copy("last");
  // Leaving the chain stops new messages but does not withdraw a read already waiting in the
  // queue.
  history->SetActive(false);
  Pump();
  EXPECT_EQ(history->History(0), "last");
  Copy("after");
  Pump();
  EXPECT_EQ(history->History(0), "last");
}

TEST_F(ActiveHistory, TwoHistoriesBothRecordEveryChange) {
  TClipboardHistory* second = Make(ownForm);
  history->SetActive(true);
  // A viewer joins at the head of the chain, so the second history hears a copy first and must
  // pass the message on for the other to record it.
  second->SetActive(true);
  Pump();
  Copy("shared");
  Pump();
  EXPECT_EQ(HistoryOf(history), (Texts{"shared", ""}));
  EXPECT_EQ(HistoryOf(second), (Texts{"shared", ""}));
  second->Free();  // leaves the chain first; the other goes on hearing
  Copy("more");
  Pump();
  EXPECT_EQ(history->History(0), "more");
  EXPECT_EQ(win::GetClipboardViewer(), Host(history));
}

// What other programs put there as the platform keeps it: wide text alone
// reads as 8-bit text once its clipboard closed, a promised text is rendered
// by its owner when the history reads it, and a viewer after the history
// hears of the change with the owner the history passes on.
TEST_F(ActiveHistory, RecordsTextTheClipboardMakesOrTheOwnerRenders) {
  std::vector<win::WPARAM> passedOn;
  const win::HWND before = win::driver::JoinClipboardChain(
      other.tid, true, [&](win::HWND, win::UINT m, win::WPARAM w, win::LPARAM) {
        if (m == win::WM_DRAWCLIPBOARD) passedOn.push_back(w);
      });
  ASSERT_NE(before, 0u);
  history->SetActive(true);
  Pump();
  history->Clear();
  passedOn.clear();

  ASSERT_TRUE(win::driver::CopyWideText(other.tid, u"caf\u00E9"));
  Pump();
  EXPECT_EQ(HistoryOf(history), Texts{"caf\xE9"});

  // A program that promises its text and renders it when asked.
  const win::HWND owner = win::driver::CreateWindow(
      {.tid = other.tid, .style = win::WS_POPUP, .proc = [](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
         if (m == win::WM_RENDERFORMAT && w == win::CF_TEXT) {
           const win::HGLOBAL data = win::GlobalAlloc(win::GMEM_MOVEABLE, 9);
           std::memcpy(win::GlobalLock(data), "promised", 9);
           win::GlobalUnlock(data);
           win::SetClipboardData(win::CF_TEXT, data);
         }
         return win::DefWindowProcA(h, m, w, l);
       }});
  win::driver::RunAs(other.tid, [&] {
    ASSERT_TRUE(win::OpenClipboard(owner));
    win::EmptyClipboard();
    win::SetClipboardData(win::CF_TEXT, 0);
    win::CloseClipboard();
  });
  Pump();
  EXPECT_EQ(HistoryOf(history), (Texts{"promised", "caf\xE9"}));
  EXPECT_EQ(passedOn, (std::vector<win::WPARAM>{0, owner})) << "each change passed on with its owner";
}

// The history between two viewers of other programs, each leaving in turn:
// what the other programs' viewers see of each step, and what the history
// recorded by then.
struct ChainStep {
  // A viewer can leave in order or be lost with its program; a copy is made by the fixture's
  // editor.exe, so its step needs no letter and has 0 there.
  enum Kind { kJoin, kLeave, kDie, kCopy } kind;
  char who;                       // 'A' first.exe's viewer, 'H' the history, 'C' last.exe's
  std::vector<std::string> seen;  // the chain messages the other viewers saw, in order
  Texts history;                  // the history afterwards, newest first
};

class HistoryChain : public ActiveHistory {
 protected:
  // Plays the steps in turn, noting which chain messages the other viewers get during a step, then
  // compares these and the history before going on to the next.
  void Run(const std::vector<ChainStep>& steps) {
    // The two viewers live in programs of their own, so that one can be ended without the other.
    const auto first = win::driver::StartProgram("first.exe");
    const auto last = win::driver::StartProgram("last.exe");
    const win::driver::Program programs[] = {first, last};
    auto spy = [this](char who) {
      return [this, who](win::HWND, win::UINT m, win::WPARAM w, win::LPARAM l) {
        std::string e{who, ':'};
        // A change message carries the window that leaves and the one after it, so C:change(A,-)
        // reads: C was told that A leaves and that nothing follows A.
        e += m == win::WM_DRAWCLIPBOARD ? "draw" : "change(" + Name(w) + "," + Name(static_cast<win::HWND>(l)) + ")";
        seen.push_back(e);
      };
    };
    for (size_t i = 0; i < steps.size(); ++i) {
      const ChainStep& s = steps[i];
      seen.clear();
      // Any letter but A picks the second program. For the history and for copies that choice has
      // no effect, as those branches do not use p.
      const win::driver::Program& p = programs[s.who == 'A' ? 0 : 1];
      switch (s.kind) {
        case ChainStep::kJoin:
          if (s.who == 'H')
            history->SetActive(true);
          else
            windows[s.who] = win::driver::JoinClipboardChain(p.tid, true, spy(s.who));
          break;
        case ChainStep::kLeave:
          if (s.who == 'H')
            history->SetActive(false);
          else
            EXPECT_TRUE(win::driver::LeaveClipboardChain(windows[s.who]));
          break;
        case ChainStep::kDie: win::driver::EndProcess(p.pid); break;
        // The text carries the step's index, which makes it unique and lets the tables name it:
        // the copy of step 5 is "copy 5".
        case ChainStep::kCopy: Copy("copy " + std::to_string(i)); break;
      }
      // The host has no window before the first join, so it is looked up after the action.
      // Messages sent during a step are named with the window found in the step before.
      windows['H'] = Host(history);
      // The posted reads run here; without it the history would still be one step behind.
      Pump();
      EXPECT_EQ(seen, s.seen) << "step " << i;
      EXPECT_EQ(HistoryOf(history), s.history) << "step " << i;
    }
  }
  std::string Name(win::WPARAM w) {
    // A zero handle must not match: the history's entry is 0 until it first joins, and the end of
    // the chain would then be printed as H instead of a dash.
    for (const auto& [n, h] : windows)
      if (h == static_cast<win::HWND>(w) && w) return std::string(1, n);
    return w ? "?" : "-";
  }

  // Windows that left or died keep their entry, so that a message about them can still be named.
  std::map<char, win::HWND> windows;
  std::vector<std::string> seen;
};

// A joins, the history joins (recording what is there: nothing), C joins;
// a copy at step 3 reaches all three, C first.
const std::vector<ChainStep> kHistoryInTheMiddle = {
    {ChainStep::kJoin, 'A', {"A:draw"}, {}},
    {ChainStep::kJoin, 'H', {}, {""}},
    {ChainStep::kJoin, 'C', {"C:draw"}, {""}},
    {ChainStep::kCopy, 0, {"C:draw", "A:draw"}, {"copy 3", ""}},
};

// The shared opening takes steps 0 to 3, so the added steps count from 4 and a copy in second
// place is "copy 5".
std::vector<ChainStep> ThenSteps(std::vector<ChainStep> more) {
  std::vector<ChainStep> all = kHistoryInTheMiddle;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// The chain runs C, H, A. When A leaves, the head is told, and the history has to forget A as the
// viewer after it. After the history leaves too, "copy 7" reaches C alone and is not recorded.
TEST_F(HistoryChain, TheLastLeavesFirst) {
  Run(ThenSteps({
      {ChainStep::kLeave, 'A', {"C:change(A,-)"}, {"copy 3", ""}},
      {ChainStep::kCopy, 0, {"C:draw"}, {"copy 5", "copy 3", ""}},  // nothing more for A
      {ChainStep::kLeave, 'H', {"C:change(H,-)"}, {"copy 5", "copy 3", ""}},
      {ChainStep::kCopy, 0, {"C:draw"}, {"copy 5", "copy 3", ""}},
  }));
}

// Leaving from the middle, the history is replaced by A as the viewer after C, so step 5 still
// reaches both but is not recorded. Joining again puts the history at the head, where it reads
// "copy 5" from the clipboard.
TEST_F(HistoryChain, TheHistoryLeavesFirst) {
  Run(ThenSteps({
      {ChainStep::kLeave, 'H', {"C:change(H,A)"}, {"copy 3", ""}},
      {ChainStep::kCopy, 0, {"C:draw", "A:draw"}, {"copy 3", ""}},
      {ChainStep::kJoin, 'H', {}, {"copy 5", "copy 3", ""}},  // joining again records what is there
      {ChainStep::kCopy, 0, {"C:draw", "A:draw"}, {"copy 7", "copy 5", "copy 3", ""}},
  }));
}

// C is the head, so its leaving sends no change message to the other viewer and the history
// becomes the head. It is then the one told that A leaves, and must go on recording with nobody
// after it.
TEST_F(HistoryChain, TheFirstLeavesFirst) {
  Run(ThenSteps({
      {ChainStep::kLeave, 'C', {}, {"copy 3", ""}},
      {ChainStep::kCopy, 0, {"A:draw"}, {"copy 5", "copy 3", ""}},
      {ChainStep::kLeave, 'A', {}, {"copy 5", "copy 3", ""}},  // told to the history, which was its predecessor
      {ChainStep::kCopy, 0, {}, {"copy 7", "copy 5", "copy 3", ""}},
  }));
}

// A viewer whose program ends is taken out with the same messages as one that leaves: C hears of
// A's end, and the end of C itself, at the head, is told to no other viewer.
TEST_F(HistoryChain, ViewersThatDieAreTakenOut) {
  Run(ThenSteps({
      {ChainStep::kDie, 'A', {"C:change(A,-)"}, {"copy 3", ""}},
      {ChainStep::kCopy, 0, {"C:draw"}, {"copy 5", "copy 3", ""}},
      {ChainStep::kDie, 'C', {}, {"copy 5", "copy 3", ""}},
      {ChainStep::kCopy, 0, {}, {"copy 7", "copy 5", "copy 3", ""}},
  }));
  EXPECT_EQ(win::GetClipboardViewer(), Host(history));
}

// In the designer the property is only stored: no window is made and the chain is not joined, yet
// Active reads back as it was set.
TEST_F(ActiveHistory, DesignTimeOnlyKeepsTheValue) {
  history->SetDesigning(true);
  history->SetActive(true);
  EXPECT_TRUE(history->Active());
  EXPECT_EQ(Host(history), 0u);
  EXPECT_EQ(win::GetClipboardViewer(), 0u);
  history->SetActive(false);
  EXPECT_FALSE(history->Active());
}

TEST_F(ActiveHistory, NotActiveWhenJoiningFails) {
  // Refused by the session: no error, but not active either.
  win::driver::FailCall("SetClipboardViewer", win::ERROR_ACCESS_DENIED);
  // The refused call leaves the history inactive, so Active tells whether it really joined and not
  // what was last asked. The refusal is used up by this try: the next one succeeds.
  history->SetActive(true);
  EXPECT_FALSE(history->Active());
  Copy("unheard");
  Pump();
  EXPECT_EQ(history->HistoryCount(), 0);
  history->SetActive(true);
  EXPECT_TRUE(history->Active()) << "a later try joins";
  history->SetActive(false);

  // No main form to give the window a parent.
  vcl::DoneApplication();
  // Ending the application took the forms and the history they owned, so the rest works with a new
  // application that has no forms and a history without an owner.
  vcl::InitApplication();
  TClipboardHistory* orphan = Make(nullptr);
  try {
    orphan->SetActive(true);
    ADD_FAILURE() << "no error";
  } catch (const vcl::EInvalidOperation& e) {
    // The quotes are empty because the host control has no name. Unlike the refused call above, a
    // missing parent raises an error.
    EXPECT_EQ(e.Message(), "Control '' has no parent window");
  }
  EXPECT_FALSE(orphan->Active());
  orphan->SetActive(false);
  EXPECT_EQ(win::GetClipboardViewer(), 0u);
  orphan->Free();
}

TEST_F(ActiveHistory, AHeldClipboardShowsTheErrorAndRecordsNothing) {
  history->SetActive(true);
  Pump();
  changed.clear();
  Copy("copied");
  ASSERT_TRUE(win::driver::HoldClipboard(other.tid));
  std::string shown;
  // Both actions are queued before the loop runs, since Pump does not return while the error box
  // is open. The text must be read first, as the click closes the box.
  win::driver::Then([&] {
    const win::HWND box = win::GetForegroundWindow();
    char text[128] = "";
    // The message is in the box's second Static control: the inner search finds the first, and the
    // outer one goes on after it.
    win::GetWindowTextA(win::FindWindowExA(box, win::FindWindowExA(box, 0, "Static", nullptr), "Static", nullptr), text,
                        sizeof text);
    shown = text;
  });
  win::driver::ThenClick(win::IDOK);
  Pump();
  // The shown message ends with a full stop, which the exception's own text in
  // AHeldClipboardRecordsNothing does not have.
  EXPECT_EQ(shown, "Cannot open clipboard.");
  EXPECT_EQ(HistoryOf(history), Texts{""});
  EXPECT_TRUE(changed.empty());
  ASSERT_TRUE(win::driver::ReleaseClipboard(other.tid));
  Copy("copied again");
  Pump();
  EXPECT_EQ(history->History(0), "copied again") << "the history goes on";
}

TEST_F(ActiveHistory, EndingLeavesTheChain) {
  const win::HWND before = win::driver::JoinClipboardChain(other.tid);
  history->SetActive(true);
  // Made without an owner, this history outlives the application, while its window still belongs
  // to the main form.
  TClipboardHistory* second = Make(nullptr);
  second->SetActive(true);
  Pump();
  // The history is in the middle of the chain here, with the second one before it and the other
  // program's viewer after it.
  history->Free();  // active: leaves before its window goes
  EXPECT_EQ(win::GetClipboardViewer(), Host(second));
  // The main form goes first, and the second history's window with it.
  vcl::DoneApplication();
  // With the second history's window gone, the other program's viewer is the only one left and so
  // the head.
  EXPECT_EQ(win::GetClipboardViewer(), before);
  EXPECT_FALSE(second->Active());
  // Once its window has been lost, a further try raises no error and leaves the history inactive.
  second->SetActive(true);  // no window left to join with
  EXPECT_FALSE(second->Active());
  Copy("after");
  second->Free();
  // Leaves an application in place at the end of the test, as there was one at its start.
  vcl::InitApplication();
}

}  // namespace
