#include "win/session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "win/error.h"

namespace win {

namespace session {
namespace {

struct Failure {
  DWORD error = 0;  // the last error the call leaves
  int remaining = 0;  // calls left to fail; -1: every call
};

struct SessionState {
  Options options;                                    // as started
  std::string profile;                                // the profile folder in use
  bool ownsProfile = false;                           // a temporary profile, removed at End()
  std::vector<Service*> slots;                        // service states by service id
  std::vector<int> order;                             // service ids in creation order
  HANDLE nextHandle = 0x10000;                        // next handle value to hand out
  std::int64_t startMs = 0;                           // clock at start
  std::int64_t virtualMs = 0;                         // the virtual clock
  std::unordered_map<std::string, Failure> failures;  // calls the driver made fail
  DWORD lastError = 0;                                // the GUI thread's last error
};

int g_serviceCount = 0;
std::unique_ptr<SessionState> g_session;

std::int64_t HostNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string DefaultProfile() {
  if (const char* home = std::getenv("KNACKBOX_HOME"); home && *home) return home;
  const char* h = std::getenv("HOME");
  return std::string(h && *h ? h : "/tmp") + "/.local/share/knackbox";
}

SessionState& Current() {
  if (!g_session) Start(Options{});
  return *g_session;
}

void PrepareProfile(const std::string& profile) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(profile) / "drive_c" / "WINDOWS", ec);
}

}  // namespace

namespace detail {
std::uint64_t generation = 1;
}  // namespace detail

void Start(const Options& options) {
  End();
  ++detail::generation;
  auto s = std::make_unique<SessionState>();
  s->options = options;
  if (options.profile.empty() && options.virtualClock) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "knackbox-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary profile");
    s->profile = tmpl;
    s->ownsProfile = true;
  } else {
    s->profile = options.profile.empty() ? DefaultProfile() : options.profile;
  }
  PrepareProfile(s->profile);
  s->slots.assign(static_cast<size_t>(g_serviceCount), nullptr);
  s->startMs = options.startTimeMs ? options.startTimeMs : HostNowMs();
  s->virtualMs = s->startMs;
  g_session = std::move(s);
}

void End() {
  if (!g_session) return;
  ++detail::generation;
  SessionState& s = *g_session;
  // Newest service first: a later service may refer to an earlier one.
  for (auto it = s.order.rbegin(); it != s.order.rend(); ++it) {
    const auto id = static_cast<size_t>(*it);
    Service* svc = s.slots[id];
    s.slots[id] = nullptr;
    delete svc;
  }
  if (s.ownsProfile) {
    std::error_code ec;
    std::filesystem::remove_all(s.profile, ec);
  }
  g_session.reset();
}

bool Running() { return g_session != nullptr; }
const Options& Settings() { return Current().options; }
const std::string& ProfilePath() { return Current().profile; }

HANDLE NewHandle() {
  SessionState& s = Current();
  const HANDLE h = s.nextHandle;
  s.nextHandle += 4;
  return h;
}

std::int64_t ClockMs() {
  SessionState& s = Current();
  return s.options.virtualClock ? s.virtualMs : HostNowMs();
}

void AdvanceClock(std::int64_t ms) {
  SessionState& s = Current();
  if (s.options.virtualClock && ms > 0) s.virtualMs += ms;
}

DWORD TickCount() { return static_cast<DWORD>(ClockMs() - Current().startMs); }

bool Fails(std::string_view api) {
  SessionState& s = Current();
  if (s.failures.empty()) return false;
  auto it = s.failures.find(std::string(api));
  if (it == s.failures.end()) return false;
  s.lastError = it->second.error;
  if (it->second.remaining > 0 && --it->second.remaining == 0) s.failures.erase(it);
  return true;
}

void FailCall(std::string_view api, DWORD error, int count) {
  if (count == 0) return;
  Current().failures[std::string(api)] = Failure{error, count};
}

void ClearFailures() { Current().failures.clear(); }

void NotifyWindowDestroyed(HWND hwnd) {
  SessionState& s = Current();
  // By index: a service may come into being while others are told.
  for (size_t i = 0; i < s.order.size(); ++i)
    if (Service* svc = s.slots[static_cast<size_t>(s.order[i])]) svc->WindowDestroyed(hwnd);
}

void NotifyThreadEnded(DWORD tid) {
  SessionState& s = Current();
  // By index: a service may come into being while others are told.
  for (size_t i = 0; i < s.order.size(); ++i)
    if (Service* svc = s.slots[static_cast<size_t>(s.order[i])]) svc->ThreadEnded(tid);
}

void NotifyProcessEnded(DWORD pid) {
  SessionState& s = Current();
  // By index: a service may come into being while others are told.
  for (size_t i = 0; i < s.order.size(); ++i)
    if (Service* svc = s.slots[static_cast<size_t>(s.order[i])]) svc->ProcessEnded(pid);
}

namespace detail {

int NewServiceId() { return g_serviceCount++; }

Service* Slot(int id) {
  SessionState& s = Current();
  const auto i = static_cast<size_t>(id);
  return i < s.slots.size() ? s.slots[i] : nullptr;
}

void SetSlot(int id, Service* service) {
  SessionState& s = Current();
  const auto i = static_cast<size_t>(id);
  if (i >= s.slots.size()) s.slots.resize(i + 1, nullptr);
  s.slots[i] = service;
  s.order.push_back(id);
}

}  // namespace detail

DWORD& LastErrorSlot() { return Current().lastError; }

}  // namespace session

void SetLastError(DWORD code) { session::LastErrorSlot() = code; }
DWORD GetLastError() { return session::LastErrorSlot(); }

}  // namespace win
