// The screen in a real X11 window: under Xvfb, xdotool clicks a form's
// buttons through the window, and what the clicks do is read back from the
// session and from a screenshot. Each test waits until the X server shows the
// window (its first Expose) before it sends anything, and sends every input
// once. Skipped where Xvfb or xdotool is not installed.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "AppTest.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"
#include "win/driver_script.h"
#include "win/geometry.h"
#include "win/mouse.h"
#include "win/screen.h"
#include "win/wait.h"
#include "win/x11.h"

extern char** environ;

namespace {

using namespace vcl;
using Clock = std::chrono::steady_clock;

class X11Screen : public kbtest::AppTest {
 protected:
  win::session::Options Options() override {
    win::session::Options o;
    o.virtualClock = false;  // the loop waits for the X server's events
    return o;
  }
  void TearDown() override {
    win::session::HideScreen();
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
    kbtest::AppTest::TearDown();
  }
  // Runs the loop as the program does until what holds, for up to two minutes.
  template <class F>
  static bool LoopUntil(F what) {
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!what()) {
      if (Clock::now() >= until) return false;
      win::session::WaitForWork();
      win::driver::ProcessMessages();
    }
    return true;
  }
  // Starts Xvfb, opens the screen's window on it and waits until the server shows it.
  bool StartDisplay() {
    display_ = ":" + std::to_string(300 + getpid() % 600);
    std::string arg1 = display_, arg2 = "-screen", arg3 = "0", arg4 = "1024x768x24", arg5 = "-nolisten", arg6 = "tcp";
    char* argv[] = {const_cast<char*>("Xvfb"), arg1.data(), arg2.data(), arg3.data(), arg4.data(),
                    arg5.data(), arg6.data(), nullptr};
    if (posix_spawn(&xvfb_, "/usr/bin/Xvfb", nullptr, nullptr, argv, environ) != 0) return false;
    const auto until = Clock::now() + std::chrono::seconds(30);
    bool open = false;
    while (!(open = win::session::ShowScreen(display_, "")) && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the server is not listening yet
    return open && LoopUntil([] { return win::session::ScreenCounts().mapped; });
  }
  int XDoTool(const std::string& args) { return std::system(("DISPLAY=" + display_ + " xdotool " + args).c_str()); }

  pid_t xvfb_ = 0;
  std::string display_;
};

TEST_F(X11Screen, AClickInTheWindowReachesTheButtonAndTheScreenshotShowsIt) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "needs xvfb and xdotool";
  ASSERT_TRUE(StartDisplay());
  auto* form = New<TForm>(Application);
  form->SetBounds(100, 100, 300, 200);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(20, 20, 100, 30);
  button->SetCaption("Go");
  bool clicked = false;
  button->SetOnClick([&](TObject*) {
    clicked = true;
    form->SetColor(clLime);
  });
  form->Show();
  win::POINT at{70, 35};
  win::ClientToScreen(form->Handle(), &at);
  ASSERT_EQ(XDoTool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"), 0);
  ASSERT_TRUE(LoopUntil([&] { return clicked; }));
  win::driver::ProcessMessages();

  const std::string path = ::testing::TempDir() + "kb_x11_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(win::session::SessionScreenshot(path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  std::remove(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const auto* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  win::POINT inside{200, 150};
  win::ClientToScreen(form->Handle(), &inside);
  const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + inside.y * stride + inside.x * 4);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x00FF00u);
  cairo_surface_destroy(png);
}

// Clicks that come one after another with no other X event between them:
// each one must be handled without waiting for a later event, even when the
// X library read it into its own queue while the window was being written.
TEST_F(X11Screen, EveryOneOfASeriesOfSingleClicksTakesEffect) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "needs xvfb and xdotool";
  ASSERT_TRUE(StartDisplay());
  auto* form = New<TForm>(Application);
  form->SetBounds(100, 100, 300, 200);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(20, 20, 100, 30);
  int clicks = 0;
  // Each click changes what the button shows, so each one is followed by a write to the window.
  button->SetOnClick([&](TObject*) { button->SetCaption(std::to_string(++clicks)); });
  form->Show();
  win::POINT at{70, 35};
  win::ClientToScreen(form->Handle(), &at);
  const std::string where = std::to_string(at.x) + " " + std::to_string(at.y);
  ASSERT_EQ(XDoTool("mousemove " + where), 0);
  ASSERT_TRUE(LoopUntil([&] {
    win::POINT p;
    return win::GetCursorPos(&p) && p.x == at.x && p.y == at.y;
  }));
  constexpr int kClicks = 12;
  ASSERT_EQ(XDoTool("click --repeat " + std::to_string(kClicks) + " --delay 30 1"), 0);
  EXPECT_TRUE(LoopUntil([&] { return clicks == kClicks; })) << clicks << " of " << kClicks << " clicks took effect";
  EXPECT_EQ(button->Caption(), std::to_string(kClicks));
}

}  // namespace
