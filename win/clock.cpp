/*
 * Reads the session's tick count and waits, by advancing a virtual clock or blocking the host
 * thread.
 */
#include "win/clock.h"

#include <chrono>
#include <thread>

#include "win/session.h"

namespace win {

DWORD GetTickCount() { return session::TickCount(); }

void Sleep(DWORD ms) {
  if (session::Settings().virtualClock) {
    session::AdvanceClock(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace win
