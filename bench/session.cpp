// How fast the session moves messages and WinEvents: posting and
// dispatching 1,000,000 messages through a window's queue, and delivering
// 1,000,000 WinEvents to an out-of-context hook. Each is run a few times;
// the figures are those of the fastest round, as the machine may be busy.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "win/driver.h"
#include "win/message.h"
#include "win/window.h"
#include "win/winevent.h"

using namespace win;

namespace {

// Must be a multiple of kBatch, as the loops post whole batches: a count of 2,500 would post 3,000
// and fail the comparison after the round.
constexpr long kCount = 1000000;
constexpr long kBatch = 1000;  // well inside a queue's limit
constexpr int kRounds = 5;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
  driver::StartSession();
  long handled = 0;
  WNDCLASSA wc;
  wc.lpfnWndProc = [&handled](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Counts only the posted message, so anything else the unfiltered PeekMessageA loop picks up
    // goes to the default procedure and leaves the total alone.
    if (m == WM_USER) {
      ++handled;
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "Bench";
  RegisterClassA(&wc);
  const HWND hwnd = CreateWindowExA(0, "Bench", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);

  MSG msg;
  // Larger than any likely round, so the first result replaces it.
  double messageSeconds = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    handled = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < kCount; i += kBatch) {
      for (long j = 0; j < kBatch; ++j) PostMessageA(hwnd, WM_USER, static_cast<WPARAM>(j), 0);
      while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    const double s = Seconds(start);
    std::printf("round %d: %ld messages posted and dispatched in %.3f s\n", round + 1, handled, s);
    if (handled != kCount) {
      std::printf("lost messages: expected %ld\n", kCount);
      return 1;
    }
    messageSeconds = std::min(messageSeconds, s);
  }

  long delivered = 0;
  // Installed after the message rounds, so their times include no hook.
  SetWinEventHook(EVENT_MIN, EVENT_MAX, 0,
                  [&delivered](HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++delivered; }, 0, 0,
                  WINEVENT_OUTOFCONTEXT);
  double eventSeconds = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    delivered = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < kCount; i += kBatch) {
      for (long j = 0; j < kBatch; ++j) NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
      // Out-of-context events reach the callback while the thread asks for messages. This one call
      // has to deliver the whole batch; its result and msg are not used.
      PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);
    }
    const double s = Seconds(start);
    std::printf("round %d: %ld winevents delivered in %.3f s\n", round + 1, delivered, s);
    if (delivered != kCount) {
      std::printf("lost winevents: expected %ld\n", kCount);
      return 1;
    }
    eventSeconds = std::min(eventSeconds, s);
  }
  driver::EndSession();

  // The fastest round in nanoseconds, divided by its messages: 0.25 s gives 250.
  std::printf("ns_per_message=%.0f\n", messageSeconds * 1e9 / kCount);
  std::printf("ns_per_winevent=%.0f\n", eventSeconds * 1e9 / kCount);
  return 0;
}
