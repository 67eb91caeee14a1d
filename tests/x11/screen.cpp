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
#include "win/timer.h"
#include "win/wait.h"
#include "win/x11.h"
#include "win/cursor.h"
#include "win/timer.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
  // Runs the loop as the program does until what holds, for up to two
  // minutes; a timer wakes the wait now and then, so that the bound holds
  // even when no input comes.
  template <class F>
  static bool LoopUntil(F what) {
    const auto until = Clock::now() + std::chrono::seconds(120);
    const win::UINT_PTR timer = win::SetTimer(0, 0, 250, nullptr);
    bool held = true;
    while (!what()) {
      if (Clock::now() >= until) {
        held = false;
        break;
      }
      win::session::WaitForWork();
      win::driver::ProcessMessages();
    }
    win::KillTimer(0, timer);
    return held;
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

// What a person sees of the cursor is the session's own drawing: held
// inside the clip when the pointer goes past it, with the image a replaced
// system cursor has, and gone while the cursor is hidden. The X server's
// pixels are read back; a timer keeps the loop coming round to present.
TEST_F(X11Screen, ThePersonSeesTheSessionsCursorHeldInsideTheClip) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "needs xvfb and xdotool";
  ASSERT_TRUE(StartDisplay());
  auto* form = New<TForm>(Application);
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  win::SetTimer(0, 1, 20, nullptr);
  const win::RECT clip{400, 300, 600, 500};
  win::ClipCursor(&clip);
  ASSERT_EQ(XDoTool("mousemove 900 700"), 0);
  ASSERT_TRUE(LoopUntil([] {
    win::POINT p;
    return win::GetCursorPos(&p) && p.x == 599 && p.y == 499;
  }));
  Display* d = XOpenDisplay(display_.c_str());
  ASSERT_NE(d, nullptr);
  auto pixel = [d](int x, int y) {
    XImage* i = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long p = i ? XGetPixel(i, 0, 0) & 0xFFFFFF : 0x123456;
    if (i) XDestroyImage(i);
    return p;
  };
  EXPECT_TRUE(LoopUntil([&] { return pixel(599, 499) == 0x000000 && pixel(601, 504) == 0xFFFFFF; }))
      << "the arrow's tip and inside at the clip's corner";
  EXPECT_NE(pixel(901, 705), 0xFFFFFFu) << "nothing where the host's pointer is";

  ASSERT_TRUE(win::SetSystemCursor(win::CopyIcon(win::LoadCursor(0, win::IDC_CROSS)), win::OCR_NORMAL));
  EXPECT_TRUE(LoopUntil([&] { return pixel(599, 499) == 0xFFFFFF && pixel(599, 492) == 0xFFFFFF; }))
      << "the cross's middle and upper arm";
  win::ShowCursor(win::FALSE);
  EXPECT_TRUE(LoopUntil([&] { return pixel(599, 499) != 0xFFFFFF && pixel(599, 492) != 0xFFFFFF; }))
      << "hidden";
  win::ShowCursor(win::TRUE);
  XCloseDisplay(d);
}

}  // namespace
