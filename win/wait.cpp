#include "win/wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "win/script_internal.h"
#include "win/session.h"
#include "win/timer_internal.h"

namespace win::session {
namespace {

struct Source {
  int id = 0;                          // what AddWaitSource answered
  int fd = -1;                         // the descriptor
  short events = 0;                    // poll() events wanted
  std::function<void(short)> ready;    // runs when they come
  std::function<bool()> prepare;       // or, with no descriptor: runs before each wait
};

struct Waiting : Service {
  std::vector<Source> sources;  // registered descriptors
  int nextId = 1;               // next source id
};

Waiting& State() { return Get<Waiting>(); }

}  // namespace

int AddWaitSource(int fd, short events, std::function<void(short)> ready) {
  auto& s = State();
  s.sources.push_back({s.nextId, fd, events, std::move(ready), {}});
  return s.nextId++;
}

int AddWaitPrepare(std::function<bool()> prepare) {
  auto& s = State();
  s.sources.push_back({s.nextId, -1, 0, {}, std::move(prepare)});
  return s.nextId++;
}

void RemoveWaitSource(int id) {
  std::erase_if(State().sources, [id](const Source& s) { return s.id == id; });
}

void WaitForWork() {
  if (Settings().virtualClock) {
    RunIdleAction();
    return;
  }
  // A prepare step may remove sources: take their ids first.
  std::vector<int> prepares;
  for (const Source& s : State().sources)
    if (s.prepare) prepares.push_back(s.id);
  bool work = false;
  for (const int id : prepares)
    for (const Source& s : State().sources)
      if (s.id == id) {
        const auto prepare = s.prepare;
        work = prepare() || work;
        break;
      }
  if (work) return;
  int timeout = -1;
  if (const std::int64_t due = NextTimerDue(); due >= 0)
    timeout = static_cast<int>(std::clamp<std::int64_t>(due - ClockMs(), 0, 1 << 30));
  std::vector<pollfd> fds;
  std::vector<int> ids;
  for (const Source& s : State().sources) {
    if (s.fd < 0) continue;
    fds.push_back({s.fd, s.events, 0});
    ids.push_back(s.id);
  }
  const int n = poll(fds.data(), fds.size(), timeout);
  if (n <= 0) return;
  for (size_t i = 0; i < fds.size(); ++i) {
    if (!fds[i].revents) continue;
    // A callback may remove sources: look the source up again by id.
    for (const Source& s : State().sources)
      if (s.id == ids[i]) {
        const auto ready = s.ready;
        ready(fds[i].revents);
        break;
      }
  }
}

}  // namespace win::session
