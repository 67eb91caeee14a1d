// The demonstration program's X window as a person closes it: under Xvfb,
// once the program says it is ready (KB_READY), a click opens the hot keys
// form in front of the launcher, and the window manager's close request
// (WM_DELETE_WINDOW) then ends the program, as closing its main form does,
// not only the form in front. Skipped where Xvfb or the program is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
// Last: X11's macros (None, Bool, Status) would take the names of the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

extern char** environ;
void RegisterKnackboxDemoForms();

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::string& path, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

// Polls what for up to two minutes (a sanitized build on a loaded machine starts slowly).
template <class F>
bool Within(F what) {
  const auto until = Clock::now() + std::chrono::seconds(120);
  while (!what()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class ProgramWindow : public kbtest::AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    kbdemo::frmKnackboxDemo = nullptr;
    if (display_) XCloseDisplay(display_);
    for (pid_t p : {demo_, xvfb_})
      if (p > 0) {
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
      }
  }
  pid_t xvfb_ = 0, demo_ = 0;
  Display* display_ = nullptr;
};

TEST_F(ProgramWindow, ClosingTheXWindowEndsTheProgram) {
  const std::string binary = std::string(KB_BINARY_DIR) + "/demo/KnackboxDemo";
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access(binary.c_str(), X_OK) != 0)
    GTEST_SKIP() << "needs xvfb and the demo program";
  // Where the launcher's Hot Keys button stands: the same form laid out here.
  RegisterKnackboxDemoForms();
  vcl::Application->CreateForm(kbdemo::frmKnackboxDemo);
  kbdemo::frmKnackboxDemo->Show();
  const vcl::TRect b = kbdemo::frmKnackboxDemo->sbtHotKeys->BoundsRect();
  const vcl::TPoint hotKeys = kbdemo::frmKnackboxDemo->ClientToScreen({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});

  const std::string name = ":" + std::to_string(1600 + getpid() % 600);
  xvfb_ = Spawn("/usr/bin/Xvfb", {"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ASSERT_GT(xvfb_, 0);
  ASSERT_TRUE(Within([&] { return (display_ = XOpenDisplay(name.c_str())) != nullptr; }));

  const std::string ready = ::testing::TempDir() + "kb_close_" + std::to_string(getpid()) + ".ready";
  const std::string shot = ::testing::TempDir() + "kb_close_" + std::to_string(getpid()) + ".png";
  std::remove(shot.c_str());
  std::remove(ready.c_str());
  const char* had = std::getenv("DISPLAY");
  const std::string before = had ? had : "";
  setenv("DISPLAY", name.c_str(), 1);
  setenv("KB_READY", ready.c_str(), 1);
  setenv("KB_SCREENSHOT", shot.c_str(), 1);
  demo_ = Spawn(binary, {"KnackboxDemo"});
  unsetenv("KB_READY");
  unsetenv("KB_SCREENSHOT");
  if (had) setenv("DISPLAY", before.c_str(), 1);
  else unsetenv("DISPLAY");
  ASSERT_GT(demo_, 0);
  ASSERT_TRUE(Within([&] { return access(ready.c_str(), F_OK) == 0; })) << "the program never said it is ready";
  std::remove(ready.c_str());

  // The program's one top-level window.
  Window root, parent, *kids = nullptr, window = 0;
  unsigned n = 0;
  ASSERT_TRUE(XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &kids, &n));
  for (unsigned i = 0; i < n; ++i) {
    char* title = nullptr;
    if (XFetchName(display_, kids[i], &title) && title) {
      if (std::string(title) == "Knackbox") window = kids[i];
      XFree(title);
    }
  }
  if (kids) XFree(kids);
  ASSERT_NE(window, 0u);

  // A click on Hot Keys: its form comes to the front.
  XEvent click{};
  click.xbutton.type = ButtonPress;
  click.xbutton.window = window;
  click.xbutton.root = DefaultRootWindow(display_);
  click.xbutton.x = click.xbutton.x_root = hotKeys.X;
  click.xbutton.y = click.xbutton.y_root = hotKeys.Y;
  click.xbutton.button = Button1;
  click.xbutton.same_screen = True;
  XSendEvent(display_, window, False, ButtonPressMask, &click);
  click.xbutton.type = ButtonRelease;
  click.xbutton.state = Button1Mask;
  XSendEvent(display_, window, False, ButtonReleaseMask, &click);
  // F12 writes the screenshot once the click is handled: the form is in front then.
  XEvent key{};
  key.xkey.type = KeyPress;
  key.xkey.window = window;
  key.xkey.root = DefaultRootWindow(display_);
  key.xkey.keycode = XKeysymToKeycode(display_, XK_F12);
  key.xkey.same_screen = True;
  XSendEvent(display_, window, False, KeyPressMask, &key);
  XFlush(display_);
  ASSERT_TRUE(Within([&] { return access(shot.c_str(), F_OK) == 0; })) << "no screenshot";
  std::remove(shot.c_str());

  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  ASSERT_NE(XSendEvent(display_, window, False, NoEventMask, &e), 0);
  XFlush(display_);
  int status = 0;
  ASSERT_TRUE(Within([&] { return waitpid(demo_, &status, WNOHANG) == demo_; })) << "the program goes on";
  demo_ = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
