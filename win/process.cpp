#include "win/process.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "win/driver_process.h"
#include "win/error.h"
#include "win/session.h"

namespace win {
namespace session {
namespace {

struct ProcessRecord {
  std::string name;           // image name it was started with
  std::vector<DWORD> threads;  // its live threads, oldest first
};

struct Processes : Service {
  std::map<DWORD, ProcessRecord> processes;  // live processes by id
  std::map<DWORD, DWORD> threads;            // live thread -> its process
  std::vector<DWORD> processOrder;           // live process ids, oldest first
  std::vector<DWORD> threadOrder;            // live thread ids, oldest first
  DWORD own = 0;                             // this program's process
  DWORD gui = 0;                             // this program's GUI thread
  DWORD running = 0;                         // the thread whose code runs first (the GUI thread)
  std::map<DWORD, DWORD> lastErrors;         // the last-error codes of threads not running now

  Processes() {
    own = NewHandle();
    gui = NewHandle();
    processes[own] = {"", {gui}};
    threads[gui] = own;
    processOrder.push_back(own);
    threadOrder.push_back(gui);
    running = gui;
  }
};

Processes& State() { return Get<Processes>(); }

// The hot values, kept outside the state for speed; valid for the session
// that fast.generation names.
struct Fast {
  std::uint64_t generation = 0;
  DWORD running = 0;
  DWORD gui = 0;
  DWORD own = 0;
} fast;

void Refresh() {
  if (fast.generation == detail::generation) return;
  Processes& s = State();
  fast = {detail::generation, s.running, s.gui, s.own};
}

void Erase(std::vector<DWORD>& v, DWORD x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

}  // namespace

DWORD OwnProcess() {
  Refresh();
  return fast.own;
}
DWORD GuiThread() {
  Refresh();
  return fast.gui;
}
DWORD RunningThread() {
  Refresh();
  return fast.running;
}
bool ThreadAlive(DWORD tid) { return State().threads.count(tid) != 0; }
bool ProcessAlive(DWORD pid) { return State().processes.count(pid) != 0; }

DWORD ProcessOfThread(DWORD tid) {
  Refresh();
  if (tid == fast.gui) return fast.own;
  auto& s = State();
  auto it = s.threads.find(tid);
  return it == s.threads.end() ? 0 : it->second;
}

std::string ProcessName(DWORD pid) {
  auto& s = State();
  auto it = s.processes.find(pid);
  return it == s.processes.end() ? std::string() : it->second.name;
}

std::vector<DWORD> LiveThreads() { return State().threadOrder; }
std::vector<DWORD> LiveProcesses() { return State().processOrder; }

// Each thread has its own last-error code: switching threads switches it.
ThreadScope::ThreadScope(DWORD tid) : saved_(RunningThread()) {
  if (tid == saved_) return;
  auto& errors = State().lastErrors;
  errors[saved_] = GetLastError();
  SetLastError(errors[tid]);
  fast.running = tid;
}

ThreadScope::~ThreadScope() {
  if (fast.generation != detail::generation) return;
  const DWORD tid = fast.running;
  if (tid == saved_) return;
  auto& errors = State().lastErrors;
  errors[tid] = GetLastError();
  SetLastError(errors[saved_]);
  fast.running = saved_;
}

}  // namespace session

DWORD GetCurrentThreadId() { return session::RunningThread(); }
DWORD GetCurrentProcessId() { return session::ProcessOfThread(session::RunningThread()); }

namespace driver {

Program StartProgram(const std::string& name) {
  auto& s = session::State();
  const DWORD pid = session::NewHandle();
  s.processes[pid] = {name, {}};
  s.processOrder.push_back(pid);
  return {pid, StartThread(pid)};
}

DWORD StartThread(DWORD pid) {
  auto& s = session::State();
  auto it = s.processes.find(pid);
  if (it == s.processes.end()) return 0;
  const DWORD tid = session::NewHandle();
  it->second.threads.push_back(tid);
  s.threads[tid] = pid;
  s.threadOrder.push_back(tid);
  return tid;
}

bool EndThread(DWORD tid) {
  auto& s = session::State();
  if (tid == s.gui || !s.threads.count(tid)) return false;
  session::NotifyThreadEnded(tid);  // services drop the thread's windows, queues, hooks
  auto& st = session::State();
  const DWORD pid = st.threads[tid];
  st.threads.erase(tid);
  session::Erase(st.threadOrder, tid);
  session::Erase(st.processes[pid].threads, tid);
  return true;
}

bool EndProcess(DWORD pid) {
  auto& s = session::State();
  if (pid == s.own || !s.processes.count(pid)) return false;
  const std::vector<DWORD> threads = s.processes[pid].threads;
  for (auto it = threads.rbegin(); it != threads.rend(); ++it) EndThread(*it);
  session::NotifyProcessEnded(pid);
  auto& st = session::State();
  st.processes.erase(pid);
  session::Erase(st.processOrder, pid);
  return true;
}

void RunAs(DWORD tid, const std::function<void()>& action) {
  if (!session::ThreadAlive(tid)) throw std::invalid_argument("RunAs: no such thread");
  session::ThreadScope scope(tid);
  action();
}

}  // namespace driver
}  // namespace win
