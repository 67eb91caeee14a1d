/*
 * Checks the clipboard object against a second program that copies, holds and watches the same
 * clipboard. The fixture starts that program and puts its viewer in the clipboard chain, where
 * draws counts the changes it hears of. The tests cover conversion between wide and 8-bit text,
 * nested opens that end in one notice, and errors that must leave the clipboard closed.
 */
#include "vcl/Clipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "win/clipboard.h"
#include "win/error.h"
#include "win/globalmem.h"
#include "win/message.h"

namespace {

using kbtest::SessionTest;
using namespace vcl;

class ClipboardText : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    other = win::driver::StartProgram("other.exe");
    viewer = win::driver::JoinClipboardChain(other.tid, true, [this](win::HWND, win::UINT m, win::WPARAM, win::LPARAM) {
      if (m == win::WM_DRAWCLIPBOARD) ++draws;
    });
    // Reset after joining the chain, so the tests count only the changes they make themselves.
    draws = 0;
  }
  win::driver::Program other;
  win::HWND viewer = 0;
  int draws = 0;  // changes the other program's viewer heard of
};

TEST_F(ClipboardText, ReadsTextInItsEightBitForm) {
  // The euro sign U+20AC reads back as the single byte 0x80, its place in code page 1252. Contents
  // without text give an empty string and no error.
  struct Case {
    const char* name;
    std::function<bool(win::DWORD)> copy;  // what the other program does
    String expected;
  } const cases[] = {
      {"8-bit text", [](win::DWORD t) { return win::driver::CopyText(t, "caf\xE9\r\nline"); }, "caf\xE9\r\nline"},
      {"wide text", [](win::DWORD t) { return win::driver::CopyWideText(t, u"\u20AC 5"); }, "\x80 5"},
      {"a picture alone",
       [](win::DWORD t) {
         return win::driver::CopyData(t, win::CF_DIB, std::vector<win::BYTE>{1, 2});
       },
       ""},
      {"emptied", [](win::DWORD t) { return win::driver::ClearClipboard(t); }, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.copy(other.tid)) << c.name;
    EXPECT_EQ(Clipboard()->AsText(), c.expected) << c.name;
    EXPECT_EQ(Clipboard()->HasFormat(win::CF_TEXT), !c.expected.empty()) << c.name;
  }
}

TEST_F(ClipboardText, WritesTextForEveryProgram) {
  Clipboard()->SetAsText("from us");
  // SetAsText opens and closes by itself when nothing is open, so a single write is one change.
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(Clipboard()->AsText(), "from us");
  EXPECT_EQ(draws, 1) << "reading changes nothing";
  std::u16string seenThere;
  win::driver::RunAs(other.tid, [&] {
    ASSERT_TRUE(win::OpenClipboard(0));
    // The text was written in 8-bit form but is asked for here as wide text. It is copied before
    // the close, because the memory belongs to the clipboard.
    seenThere = static_cast<const char16_t*>(win::GlobalLock(win::GetClipboardData(win::CF_UNICODETEXT)));
    win::CloseClipboard();
  });
  EXPECT_EQ(seenThere, u"from us");

  // Nested opens keep the clipboard for us and tell the viewers once, at the end.
  Clipboard()->Open();
  Clipboard()->SetAsText("one");
  Clipboard()->SetAsText("two");
  // The closes inside the two writes did not release the clipboard, so the other program is still
  // refused and draws stays at 1 until the outer Close.
  EXPECT_FALSE(win::driver::CopyText(other.tid, "theirs")) << "still ours";
  EXPECT_EQ(draws, 1);
  Clipboard()->Close();
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(Clipboard()->AsText(), "two");
  Clipboard()->Clear();
  EXPECT_EQ(Clipboard()->AsText(), "");
  // Emptying counts as a change too.
  EXPECT_EQ(draws, 3);
}

TEST_F(ClipboardText, CannotOpenWhileAnotherProgramHoldsIt) {
  ASSERT_TRUE(win::driver::CopyText(other.tid, "kept"));
  ASSERT_TRUE(win::driver::HoldClipboard(other.tid));
  // Reading, writing and a plain open must fail alike, so each is tried while the other program
  // holds the clipboard.
  for (const auto& attempt : std::vector<std::function<void()>>{
           [] { Clipboard()->AsText(); }, [] { Clipboard()->SetAsText("lost?"); }, [] { Clipboard()->Open(); }}) {
    try {
      attempt();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // The handler would also take derived classes, so the exact class is checked by name.
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), "Cannot open clipboard");
    }
  }
  ASSERT_TRUE(win::driver::ReleaseClipboard(other.tid));
  EXPECT_EQ(Clipboard()->AsText(), "kept") << "nothing was written, and a failed open leaves no count behind";
  EXPECT_TRUE(win::driver::CopyText(other.tid, "free")) << "we did not keep it open";
}

TEST_F(ClipboardText, RefusedDataIsAnError) {
  // The failure comes after the clipboard has been opened, so the error path has to close it; the
  // other program's copy proves that it did.
  win::driver::FailCall("SetClipboardData", win::ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_THROW(Clipboard()->SetAsText("x"), Exception);
  EXPECT_TRUE(win::driver::CopyText(other.tid, "free")) << "closed after the error";
}

}  // namespace
