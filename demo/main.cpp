// KnackboxDemo: the demonstration program in a session of its own, shown in
// an X11 window when there is a display. Closing that window closes the main
// form, as its close box does. KB_SCREENSHOT names the file F12 writes;
// KB_READY a file created once the program waits for input with its
// launcher shown.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/KnackboxDemo.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "win/driver.h"
#include "win/driver_power.h"
#include "win/message.h"
#include "win/x11.h"

int main() {
  win::session::Options options;
  options.virtualClock = false;
  options.hostShell = true;
  win::driver::StartSession(options);
  // The session's shell, as on any desktop: its shut-down dialog is what the
  // shutdown demo's TurnOffDialog asks for.
  win::driver::StartShell();
  win::session::ScreenWindow how;
  const char* shot = std::getenv("KB_SCREENSHOT");
  how.screenshotPath = shot ? shot : "knackbox-screen.png";
  if (const char* ready = std::getenv("KB_READY")) how.readyPath = ready;
  how.close = [] {
    vcl::TForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
    if (main && main->HandleAllocated()) win::PostMessageA(main->Handle(), win::WM_CLOSE, 0, 0);
    else win::PostQuitMessage(0);
  };
  if (!win::session::ShowScreen(how))
    std::fprintf(stderr,
                 "Knackbox Demo runs headless: there is no display, so its windows live in the session only. "
                 "Ctrl+C ends it.\n");
  kbdemo::KnackboxDemo();
  win::session::HideScreen();
  win::driver::EndSession();
  return 0;
}
