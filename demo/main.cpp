// KnackboxDemo: the demonstration program in a session of its own, shown in
// an X11 window when there is a display.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/KnackboxDemo.h"
#include "win/driver.h"
#include "win/x11.h"

int main() {
  win::session::Options options;
  options.virtualClock = false;
  options.hostShell = true;
  win::driver::StartSession(options);
  const char* shot = std::getenv("KB_SCREENSHOT");
  if (!win::session::ShowScreen("", shot ? shot : "knackbox-screen.png"))
    std::fprintf(stderr,
                 "Knackbox Demo runs headless: there is no display, so its windows live in the session only. "
                 "Ctrl+C ends it.\n");
  kbdemo::KnackboxDemo();
  win::session::HideScreen();
  win::driver::EndSession();
  return 0;
}
