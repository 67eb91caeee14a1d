/*
 * Runs the message loop on the real clock with a pipe as an extra descriptor: the callback for its
 * read end runs inside GetMessageA and turns the byte it reads into the quit code. The fixture
 * gives the session a temporary profile directory and deletes it only after the base class has
 * torn down.
 */
#include "win/wait.h"

#include <poll.h>
#include <unistd.h>

#include <filesystem>

#include "SessionTest.h"
#include "win/message.h"

namespace {

using namespace win;

// The program's way of waiting: a session on the real clock.
class RealClock : public kbtest::SessionTest {
 protected:
  session::Options Options() override {
    profile = (std::filesystem::temp_directory_path() / "knackbox-wait-XXXXXX").string();
    if (!mkdtemp(profile.data())) profile.clear();
    return {.profile = profile, .virtualClock = false};
  }
  void TearDown() override {
    SessionTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
  }
  std::string profile;
};

TEST_F(RealClock, LoopWaitsInPollAndServesReadyDescriptors) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int calls = 0;
  const int id = session::AddWaitSource(fds[0], POLLIN, [&](short events) {
    EXPECT_TRUE(events & POLLIN);
    char c;
    EXPECT_EQ(read(fds[0], &c, 1), 1);
    ++calls;
    PostQuitMessage(c);
  });
  ASSERT_EQ(write(fds[1], "\x07", 1), 1);  // ready before the loop waits: poll() returns at once
  MSG m;
  EXPECT_FALSE(GetMessageA(&m, 0, 0, 0));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(calls, 1);
  session::RemoveWaitSource(id);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  // The posted message lets GetMessageA return while an unread byte sits in the pipe; a source
  // still polled would raise calls to 2.
  PostMessageA(0, WM_USER, 0, 0);
  EXPECT_TRUE(GetMessageA(&m, 0, 0, 0));
  EXPECT_EQ(calls, 1) << "a removed source is not polled";
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
