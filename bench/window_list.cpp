// Window enumeration over a generated desktop of 10,000 windows: 1,000
// top-level windows of ten programs, each with nine descendants three
// levels deep. Refresh with no filter and with a text filter; the last line
// is us_per_window=N for the run with no filter.
#include <chrono>
#include <cstdio>
#include <string>

#include "components/WinInfo.h"
#include "win/driver.h"
#include "win/window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPrograms = 10;
constexpr int kTopLevel = 1000;
constexpr int kPerTop = 9;  // descendants of each top-level window
constexpr int kWindows = kTopLevel * (1 + kPerTop);
constexpr int kRounds = 20;

// Each top-level window holds three panels, each holding two controls.
void MakeDesktop() {
  win::driver::Program programs[kPrograms];
  for (int p = 0; p < kPrograms; ++p) programs[p] = win::driver::StartProgram("app" + std::to_string(p) + ".exe");
  for (int t = 0; t < kTopLevel; ++t) {
    const win::DWORD tid = programs[t % kPrograms].tid;
    win::driver::WindowAttributes top;
    top.tid = tid;
    top.className = "AppWindow";
    top.text = "Window " + std::to_string(t);
    top.style = win::WS_OVERLAPPEDWINDOW | (t % 3 ? win::WS_VISIBLE : 0);
    top.rect = {t % 800, t % 600, t % 800 + 300, t % 600 + 200};
    const win::HWND h = win::driver::CreateWindow(top);
    for (int p = 0; p < 3; ++p) {
      win::driver::WindowAttributes panel;
      panel.tid = tid;
      panel.className = "Panel";
      panel.text = "Panel " + std::to_string(p);
      panel.style = win::WS_CHILD | win::WS_VISIBLE;
      panel.rect = {0, p * 60, 290, p * 60 + 60};
      panel.parent = h;
      const win::HWND ph = win::driver::CreateWindow(panel);
      for (int c = 0; c < 2; ++c) {
        win::driver::WindowAttributes control;
        control.tid = tid;
        control.className = c ? "Edit box" : "Push button";
        control.text = c ? "some text to edit" : "OK";
        control.style = win::WS_CHILD | win::WS_VISIBLE;
        control.rect = {c * 100, 0, c * 100 + 90, 25};
        control.parent = ph;
        control.id = static_cast<win::UINT_PTR>(c + 1);
        win::driver::CreateWindow(control);
      }
    }
  }
}

// Microseconds per window of one Refresh, over kRounds of them.
double Measure(kb::TWindowInformation* cmp, int* listed) {
  cmp->Refresh();  // warm up
  const auto t0 = Clock::now();
  for (int r = 0; r < kRounds; ++r) cmp->Refresh();
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  *listed = cmp->WindowCount();
  return us / kRounds / kWindows;
}

}  // namespace

int main() {
  win::driver::StartSession();
  MakeDesktop();
  auto* cmp = new kb::TWindowInformation(nullptr);
  int listed = 0;
  const double plain = Measure(cmp, &listed);
  std::printf("desktop: %d windows\n", kWindows);
  std::printf("no filter: %d listed, %.3f us per window\n", listed, plain);
  cmp->SetSearchText("window 99");
  cmp->SetSearchFilters({kb::sfText});
  const double text = Measure(cmp, &listed);
  std::printf("text filter: %d listed, %.3f us per window\n", listed, text);
  cmp->Free();
  win::driver::EndSession();
  std::printf("us_per_window=%.3f\n", plain);
  return 0;
}
