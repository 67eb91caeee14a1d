// The X11 window of the demonstration program, as a person sees it: the
// program runs under its own Xvfb display, and this benchmark measures
//   - the CPU time the program uses over 10 seconds in which nothing happens
//     (its launcher shown, the mouse still), and
//   - the time from a synthetic click (a ButtonPress and ButtonRelease sent
//     to its window) to the changed pixels being on the X server, read back
//     with XGetImage: the first click on the launcher's Hot Keys button
//     shows the hot keys form, the next ones select rows of its list.
// It prints ms_click_to_screen=N (the median), ms_click_to_screen_max=N and,
// last, idle_cpu_percent=N. Usage: present [path of KnackboxDemo]
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo/HKMain.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "vcl/StdCtrls.h"
#include "win/driver.h"
#include "win/gdi.h"
#include "win/syscolor.h"
// Last: X11's macros (None, Bool, Status) would take the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Waits up to a minute for what, asking every step.
template <class F>
bool Within(F what, std::chrono::microseconds step = std::chrono::milliseconds(20)) {
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (!what()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

// The user and system CPU time of a process so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::uint32_t Pixel(win::COLORREF c) {
  return (static_cast<std::uint32_t>(win::GetRValue(c)) << 16) | (static_cast<std::uint32_t>(win::GetGValue(c)) << 8) |
         win::GetBValue(c);
}

// The top-level X window named name.
Window FindNamed(Display* d, const char* name) {
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    char* title = nullptr;
    if (XFetchName(d, kids[i], &title) && title) {
      if (std::string(title) == name) found = kids[i];
      XFree(title);
    }
  }
  if (kids) XFree(kids);
  return found;
}

std::uint32_t PixelAt(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  const std::uint32_t p = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return p;
}

// Sends a click at (x, y) and answers the milliseconds until the pixel at
// look is want; -1 when it never is.
double ClickToScreen(Display* d, Window w, int x, int y, int lookX, int lookY, std::uint32_t want) {
  XEvent e{};
  e.xbutton.type = ButtonPress;
  e.xbutton.display = d;
  e.xbutton.window = w;
  e.xbutton.root = DefaultRootWindow(d);
  e.xbutton.x = e.xbutton.x_root = x;
  e.xbutton.y = e.xbutton.y_root = y;
  e.xbutton.button = Button1;
  e.xbutton.same_screen = True;
  const auto start = Clock::now();
  XSendEvent(d, w, False, ButtonPressMask, &e);
  e.xbutton.type = ButtonRelease;
  e.xbutton.state = Button1Mask;
  XSendEvent(d, w, False, ButtonReleaseMask, &e);
  XFlush(d);
  if (!Within([&] { return PixelAt(d, w, lookX, lookY) == want; }, std::chrono::microseconds(200))) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  if (argc > 1) {
    program = argv[1];
  } else {
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) > 0) {
      program = self;
      program = program.substr(0, program.rfind('/')) + "/../demo/KnackboxDemo";
    }
  }
  if (access(program.c_str(), X_OK) != 0 || access("/usr/bin/Xvfb", X_OK) != 0) {
    std::fprintf(stderr, "needs Xvfb and the demonstration program (%s)\n", program.c_str());
    return 1;
  }

  // Where the program's forms stand: the same forms laid out in a session here.
  win::driver::StartSession({});
  RegisterKnackboxDemoForms();
  vcl::InitApplication();
  vcl::Application->CreateForm(kbdemo::frmKnackboxDemo);
  vcl::Application->CreateForm(kbdemo::frmHotKeysMain);
  kbdemo::frmKnackboxDemo->Show();
  const vcl::TRect b = kbdemo::frmKnackboxDemo->sbtHotKeys->BoundsRect();
  const vcl::TPoint hotKeys = kbdemo::frmKnackboxDemo->ClientToScreen({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  kbdemo::frmHotKeysMain->Show();
  vcl::TListBox* list = kbdemo::frmHotKeysMain->lsbHotKeys;
  const vcl::TRect l = list->BoundsRect();
  const vcl::TPoint empty = kbdemo::frmHotKeysMain->ClientToScreen({l.Right - 20, l.Bottom - 20});
  const int rowHeight = list->ItemHeight();
  const vcl::TPoint row0 = kbdemo::frmHotKeysMain->ClientToScreen({l.Left + 40, l.Top + 2 + rowHeight / 2});
  const vcl::TPoint row1{row0.X, row0.Y + rowHeight};
  const std::uint32_t white = Pixel(win::GetSysColor(win::COLOR_WINDOW));
  const std::uint32_t highlight = Pixel(win::GetSysColor(win::COLOR_HIGHLIGHT));
  vcl::DoneApplication();
  win::driver::EndSession();

  const std::string display = ":" + std::to_string(1100 + getpid() % 500);
  const pid_t xvfb = Spawn("/usr/bin/Xvfb", {"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  Display* d = nullptr;
  Within([&] { return (d = XOpenDisplay(display.c_str())) != nullptr; });
  if (!d) {
    std::fprintf(stderr, "Xvfb does not start\n");
    Stop(xvfb);
    return 1;
  }
  const std::string ready = "/tmp/kb_present_" + std::to_string(getpid()) + ".ready";
  std::remove(ready.c_str());
  setenv("DISPLAY", display.c_str(), 1);
  setenv("KB_READY", ready.c_str(), 1);
  setenv("KB_SCREENSHOT", "/dev/null", 1);
  const pid_t demo = Spawn(program, {"KnackboxDemo"});
  const bool started = Within([&] { return access(ready.c_str(), F_OK) == 0; });
  std::remove(ready.c_str());
  const Window w = started ? FindNamed(d, "Knackbox") : 0;
  if (!w) {
    std::fprintf(stderr, "the demonstration program did not get ready\n");
    Stop(demo);
    XCloseDisplay(d);
    Stop(xvfb);
    return 1;
  }

  // Idle: the launcher shown, nothing happening.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double before = CpuSeconds(demo);
  const auto idleStart = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
  const double idle = (CpuSeconds(demo) - before) / idleSeconds * 100.0;

  // Clicks: Hot Keys shows the form (its list's empty part turns white),
  // then rows 1 and 0 of the list in turn (row 1 turns highlighted, then white).
  std::vector<double> ms;
  ms.push_back(ClickToScreen(d, w, hotKeys.X, hotKeys.Y, empty.X, empty.Y, white));
  for (int i = 0; i < 10; ++i) {
    const bool one = i % 2 == 0;
    const vcl::TPoint at = one ? row1 : row0;
    ms.push_back(ClickToScreen(d, w, at.X, at.Y, row1.X + 60, row1.Y, one ? highlight : white));
  }
  Stop(demo);
  XCloseDisplay(d);
  Stop(xvfb);
  if (std::any_of(ms.begin(), ms.end(), [](double v) { return v < 0; })) {
    std::fprintf(stderr, "a click did not show on the screen within a minute\n");
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("clicks=%zu\n", ms.size());
  std::printf("ms_click_to_screen=%.2f\n", ms[ms.size() / 2]);
  std::printf("ms_click_to_screen_max=%.2f\n", ms.back());
  std::printf("idle_cpu_percent=%.2f\n", idle);
  return 0;
}
