/*
 * Checks the session's basic services: handles, the virtual clock, injected failures, per-session
 * state objects, the profile folder and code page conversion. Most tests run inside the fixture's
 * session; the one about session lifetime starts and ends its own, since it has to see state cross
 * from one session to the next.
 */
#include "win/session.h"

#include <filesystem>

#include "SessionTest.h"
#include "win/codepage.h"
#include "win/error.h"

namespace {

using kbtest::SessionTest;
using namespace win;

TEST_F(SessionTest, HandlesAreNeverReused) {
  const HANDLE a = session::NewHandle();
  const HANDLE b = session::NewHandle();
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_NE(a, INVALID_HANDLE_VALUE);
}

TEST_F(SessionTest, VirtualClockMovesOnlyWhenTold) {
  const DWORD t0 = session::TickCount();
  EXPECT_EQ(session::TickCount(), t0);
  driver::AdvanceClock(1500);
  EXPECT_EQ(session::TickCount(), t0 + 1500);
}

TEST_F(SessionTest, InjectedFailureSetsLastErrorAndRunsOut) {
  // The last argument is how many calls fail: the first two report failure and the third goes
  // through.
  driver::FailCall("SomeCall", ERROR_ACCESS_DENIED, 2);
  SetLastError(0);
  EXPECT_TRUE(session::Fails("SomeCall"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(session::Fails("SomeCall"));
  EXPECT_FALSE(session::Fails("SomeCall"));
  EXPECT_FALSE(session::Fails("OtherCall"));
}

// alive counts living instances, so a test can tell when the session creates and destroys its
// state object.
struct Counter : session::Service {
  static inline int alive = 0;
  Counter() { ++alive; }
  ~Counter() override { --alive; }
  int value = 0;
};

TEST(Session, ServiceStateIsFreshPerSessionAndProfileRemoved) {
  driver::StartSession();
  session::Get<Counter>().value = 7;
  const std::string profile = session::ProfilePath();
  EXPECT_TRUE(std::filesystem::is_directory(profile + "/drive_c/WINDOWS"));
  driver::StartSession();
  // The old session's object is gone and the new session has none yet: it is made by the first
  // Get, in the next line.
  EXPECT_EQ(Counter::alive, 0);
  EXPECT_EQ(session::Get<Counter>().value, 0);
  EXPECT_FALSE(std::filesystem::exists(profile));
  driver::EndSession();
  EXPECT_EQ(Counter::alive, 0);
}

TEST_F(SessionTest, CodePageConversions) {
  // 1252: e-acute is 0xE9, the euro sign 0x80; 0x81 is undefined.
  EXPECT_EQ(AnsiToWide("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
  EXPECT_EQ(AnsiToWide("a\x81z"), u"a\uFFFDz");
  // Starts as true to prove that a conversion without loss clears it.
  bool lossy = true;
  EXPECT_EQ(WideToAnsi(u"caf\u00E9", CP_ACP, &lossy), "caf\xE9");
  EXPECT_FALSE(lossy);
  EXPECT_EQ(WideToAnsi(u"\u4E2D!", CP_ACP, &lossy), "?!");
  EXPECT_TRUE(lossy);
  EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), u"\U0001F600");
}

}  // namespace
