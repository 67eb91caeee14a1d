// Repainting a 1280 by 1024 screen with the demonstration program's forms
// shown: the launcher, the hot keys form and the hot key dialog. Times a
// full repaint and one of a single invalidated button; the last line is
// ms_full_repaint=N.
#include <chrono>
#include <cstdio>

#include "components/WinEvent.h"
#include "demo/HKMain.h"
#include "demo/HotKey.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "win/driver.h"
#include "win/paint.h"
#include "win/screen.h"
#include "win/window_internal.h"

void RegisterKnackboxDemoForms();

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 50;

template <class F>
double MsPerRound(F f) {
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRounds;
}

}  // namespace

int main() {
  win::driver::StartSession({});
  // The session's screen is 1024 by 768; the benchmark's is larger.
  win::session::Find(win::session::Windows().desktop)->rect = {0, 0, 1280, 1024};
  RegisterKnackboxDemoForms();
  kb::InitializeWinEvent();
  vcl::InitApplication();
  vcl::Application->Initialize();
  vcl::Application->CreateForm(kbdemo::frmKnackboxDemo);
  vcl::Application->CreateForm(kbdemo::frmHotKeysMain);
  kbdemo::TfrmHotKey* dialog = nullptr;
  vcl::Application->CreateForm(dialog);
  kbdemo::frmKnackboxDemo->Show();
  kbdemo::frmHotKeysMain->Show();
  dialog->Show();
  win::session::PaintScreen();

  const double full = MsPerRound([] {
    win::InvalidateRect(0, nullptr, win::TRUE);
    win::session::UpdateScreen();
  });
  const win::RECT button{0, 0, 75, 25};
  const win::HWND hwnd = dialog->Handle();
  const double part = MsPerRound([&] {
    win::InvalidateRect(hwnd, &button, win::TRUE);
    win::session::UpdateScreen();
  });
  std::printf("ms_partial_repaint=%.3f\n", part);
  std::printf("ms_full_repaint=%.3f\n", full);
  vcl::DoneApplication();
  kb::FinalizeWinEvent();
  win::driver::EndSession();
  return 0;
}
