// KnackboxDemo: the demonstration program in a session of its own.
#include <cstdio>

#include "demo/KnackboxDemo.h"
#include "win/driver.h"

int main() {
  win::session::Options options;
  options.virtualClock = false;
  options.hostShell = true;
  win::driver::StartSession(options);
  std::fprintf(stderr,
               "Knackbox Demo runs headless: there is no screen yet, so its windows live in the session only. "
               "Ctrl+C ends it.\n");
  kbdemo::KnackboxDemo();
  win::driver::EndSession();
  return 0;
}
