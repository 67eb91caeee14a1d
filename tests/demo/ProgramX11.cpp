// The program as a person starts it: under Xvfb, the real KnackboxDemo shows
// its screen in an X11 window; once it says it is ready (KB_READY), xdotool
// clicks the launcher's Hot Keys button once and presses F12 once, and the
// hot keys form is read back from the screenshot, which the program writes
// only after the click is handled. Nothing is sent twice. The places to
// click and look at come from the same forms laid out here. Skipped where
// Xvfb or xdotool is not installed.
#include <cairo.h>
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

#include "AppTest.h"
#include "demo/HKMain.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/metrics.h"
#include "win/nonclient.h"
#include "win/syscolor.h"
#include "win/window_internal.h"

extern char** environ;

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
using Clock = std::chrono::steady_clock;

pid_t Spawn(const char* path, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, path, nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

std::uint32_t Pixel(win::COLORREF c) {
  return (static_cast<std::uint32_t>(win::GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(win::GetGValue(c)) << 8) | win::GetBValue(c);
}

class Program : public kbtest::AppTest {
 protected:
  void TearDown() override {
    Stop(demo_);
    Stop(xvfb_);
    if (!HasFailure()) std::remove(shot_.c_str());
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmHotKeysMain = nullptr;
  }
  int XDoTool(const std::string& args) {
    return std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
  }
  // Polls what until it holds, for up to two minutes (a sanitized build on
  // a loaded machine starts slowly); nothing is sent meanwhile.
  template <class F>
  static bool Within(F what) {
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!what()) {
      if (Clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  pid_t xvfb_ = 0, demo_ = 0;
  std::string display_, shot_;
};

TEST_F(Program, AClickOnHotKeysInTheWindowShowsTheHotKeysForm) {
  const std::string binary = std::string(KB_BINARY_DIR) + "/demo/KnackboxDemo";
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0 || access(binary.c_str(), X_OK) != 0)
    GTEST_SKIP() << "needs xvfb, xdotool and the demo program";

  // Where the program's forms stand: the same forms shown in this session.
  RegisterKnackboxDemoForms();
  vcl::Application->CreateForm(frmKnackboxDemo);
  vcl::Application->CreateForm(frmHotKeysMain);
  frmKnackboxDemo->Show();
  const vcl::TRect b = frmKnackboxDemo->sbtHotKeys->BoundsRect();
  const vcl::TPoint click = frmKnackboxDemo->ClientToScreen({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  frmHotKeysMain->Show();
  const vcl::TRect list = frmHotKeysMain->lsbHotKeys->BoundsRect();
  const vcl::TPoint white = frmHotKeysMain->ClientToScreen({list.Right - 20, list.Bottom - 20});
  // The caption band just left of its buttons, clear of its text and of
  // the cursor left on the launcher's button.
  const win::session::CaptionParts parts = win::session::CaptionPartsOf(win::session::Find(frmHotKeysMain->Handle()));
  const int left = IsRectEmpty(&parts.minimize) ? parts.close.left : parts.minimize.left;
  const vcl::TPoint caption{frmHotKeysMain->Left() + left - 4, frmHotKeysMain->Top() + parts.caption.top + 2};
  const std::uint32_t activeCaption = Pixel(win::GetSysColor(win::COLOR_ACTIVECAPTION));
  const std::uint32_t listWhite = Pixel(win::GetSysColor(win::COLOR_WINDOW));

  display_ = ":" + std::to_string(900 + getpid() % 600);  // clear of the ones other X tests take
  xvfb_ = Spawn("/usr/bin/Xvfb", {"Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  ASSERT_GT(xvfb_, 0);
  ASSERT_TRUE(Within([&] { return XDoTool("getmouselocation") == 0; }));
  const std::string base = ::testing::TempDir() + "kb_program_" + std::to_string(getpid());
  shot_ = base + ".png";
  const std::string ready = base + ".ready";
  std::remove(ready.c_str());
  const char* had = std::getenv("DISPLAY");
  const std::string display = had ? had : "";
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("KB_SCREENSHOT", shot_.c_str(), 1);
  setenv("KB_READY", ready.c_str(), 1);
  demo_ = Spawn(binary.c_str(), {"KnackboxDemo"});
  unsetenv("KB_SCREENSHOT");
  unsetenv("KB_READY");
  if (had) setenv("DISPLAY", display.c_str(), 1);
  else unsetenv("DISPLAY");
  ASSERT_GT(demo_, 0);
  ASSERT_TRUE(Within([&] { return access(ready.c_str(), F_OK) == 0; })) << "the program never said it is ready";
  std::remove(ready.c_str());

  const std::string at = std::to_string(click.X) + " " + std::to_string(click.Y);
  ASSERT_EQ(XDoTool("mousemove " + at + " click 1"), 0);
  ASSERT_EQ(XDoTool("key F12"), 0);
  ASSERT_TRUE(Within([&] { return access(shot_.c_str(), R_OK) == 0; })) << "no screenshot";
  cairo_surface_t* png = cairo_image_surface_create_from_png(shot_.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const auto* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  const auto pixel = [&](vcl::TPoint p) {
    return *reinterpret_cast<const std::uint32_t*>(data + p.Y * stride + p.X * 4) & 0xFFFFFF;
  };
  const std::uint32_t seen = pixel(caption), seenList = pixel(white);
  cairo_surface_destroy(png);
  EXPECT_EQ(seen, activeCaption) << "the hot keys form's caption at " << caption.X << "," << caption.Y;
  EXPECT_EQ(seenList, listWhite) << "its list";
}

}  // namespace
