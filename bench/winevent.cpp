// WinEvent delivery: 1,000,000 events that another program raises, through
// the session's hooks and the unit's callback into typed handlers, with 10
// active instances (each hooks one of 10 event constants, so every event
// walks a list of 10 and reaches one handler). Raising and delivering are
// timed together. The last line is ns_per_event=N.
#include <chrono>
#include <cstdio>

#include "components/WinEvent.h"
#include "win/driver.h"
#include "win/winevent.h"

namespace {

using namespace win;
using namespace kb;
using Clock = std::chrono::steady_clock;

constexpr int kEvents = 1000000;
constexpr int kInstances = 10;
constexpr int kBatch = 10000;  // well below what a thread's event queue holds

// One constant per instance, each reaching another family of typed events.
constexpr DWORD kEventOf[kInstances] = {
    EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_MENUSTART,     EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_SCROLLINGSTART,
    EVENT_SYSTEM_MOVESIZEEND, EVENT_OBJECT_CREATE,       EVENT_OBJECT_SHOW,           EVENT_OBJECT_FOCUS,
    EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_VALUECHANGE,
};

}  // namespace

int main() {
  driver::StartSession();
  InitializeWinEvent();
  const driver::Program other = driver::StartProgram("other.exe");
  auto* owner = new vcl::TComponent(nullptr);
  long long handled = 0;
  auto window = [&](vcl::TObject*, Integer) { ++handled; };
  auto object = [&](vcl::TObject*, Integer, Integer, Integer) { ++handled; };
  for (int i = 0; i < kInstances; ++i) {
    auto* e = new TWinEvent(owner);
    e->SetEventMin(kEventOf[i]);
    e->SetEventMax(kEventOf[i]);
    e->SetOnForegroundWindow(window);
    e->SetOnMenuStart([&](vcl::TObject*, Integer, TMenuType) { ++handled; });
    e->SetOnMenuPopupStart(window);
    e->SetOnScrollingStart([&](vcl::TObject*, Integer, TScrollingType) { ++handled; });
    e->SetOnMoveSizeEnd(window);
    e->SetOnObjectCreate(object);
    e->SetOnObjectShow(object);
    e->SetOnObjectFocus(object);
    e->SetOnObjectLocationChange(object);
    e->SetOnObjectValueChange(object);
    e->SetActive(true);
  }

  const auto start = Clock::now();
  for (int done = 0; done < kEvents; done += kBatch) {
    for (int i = 0; i < kBatch; ++i)
      driver::RaiseWinEvent(other.tid, kEventOf[(done + i) % kInstances], 0x100 + i, OBJID_CLIENT, i);
    driver::ProcessMessages();
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();

  const size_t dropped = driver::DroppedWinEvents();
  owner->Free();
  FinalizeWinEvent();
  driver::EndSession();
  std::printf("events=%d instances=%d handled=%lld dropped=%zu\n", kEvents, kInstances, handled, dropped);
  std::printf("total_ms=%.1f\n", ns / 1e6);
  std::printf("ns_per_event=%.0f\n", ns / kEvents);
  return handled == kEvents ? 0 : 1;
}
