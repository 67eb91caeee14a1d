// The session: one simulated Windows session in this process.
//
// Each service (windows, messages, hooks, files, ...) keeps its state in a
// struct derived from Service, made on first use within the running session
// and destroyed, newest first, when the session ends. A service is told when
// a window, thread or process dies so that it can drop what that one held.
//
// The services of the session core, one file each: process (processes and
// threads), winclass (window classes), window (the window tree, text,
// lookup, destruction), geometry, winpos (placement, z-order, show states),
// activation (enabling, the foreground), message (queues and the loop),
// defwnd (the default procedure), timer, clock, wait (waiting for work),
// keyboard (focus, keys), mouse (cursor, capture), hotkey, winevent,
// dialog, controls, msgbox, module, resource. What a user or another
// program does to them is the driver's (win/driver.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "win/types.h"

namespace win::session {

struct Service {
  virtual ~Service() = default;
  virtual void WindowDestroyed(HWND) {}  // the window is gone; drop what it held
  virtual void ThreadEnded(DWORD) {}     // the thread is gone
  virtual void ProcessEnded(DWORD) {}    // the process is gone
};

struct Options {
  std::string profile;           // profile folder; empty: a fresh temporary one, removed at End()
  bool virtualClock = true;      // tests: time moves only when told; the program: real time
  std::int64_t startTimeMs = 0;  // virtual clock's start, ms since 1970 UTC; 0: the host's now
  UINT ansiCodePage = 1252;      // the code page of 8-bit strings
  bool hostShell = false;        // ShellExecute hands web addresses to the host's browser (the program, never tests)
};

// Starts a fresh session (ending a running one first).
void Start(const Options& options);
// Ends the running session: every service state is destroyed, newest first.
void End();
bool Running();
// The running session; one is started with default options on first need.
const Options& Settings();
// The profile folder (registry, drive_c).
const std::string& ProfilePath();

// Hands out a new handle value; never reused within a session.
HANDLE NewHandle();

// The session clock, in ms since 1970 UTC.
std::int64_t ClockMs();
// Moves a virtual clock forward; a real clock ignores it.
void AdvanceClock(std::int64_t ms);
// Ms since the session started, as GetTickCount counts (wraps at 2^32).
DWORD TickCount();

// True when the driver told the named call to fail; then the last error is
// already set to the error it gave.
bool Fails(std::string_view api);
// Makes the named call fail count times (-1: until cleared) with the error.
void FailCall(std::string_view api, DWORD error, int count = 1);
void ClearFailures();

// Tells every service that a window, thread or process died.
void NotifyWindowDestroyed(HWND hwnd);
void NotifyThreadEnded(DWORD tid);
void NotifyProcessEnded(DWORD pid);

namespace detail {
// Changes whenever a session starts or ends, so that Get's cache knows.
extern std::uint64_t generation;
int NewServiceId();
Service* Slot(int id);
void SetSlot(int id, Service* service);
}  // namespace detail

// The running session's state of service S (default-constructible, derived
// from Service), made on first use.
template <class S>
S& Get() {
  static std::uint64_t generation = 0;  // the session the cached state belongs to
  static S* cached = nullptr;
  if (generation == detail::generation && cached) return *cached;
  static const int id = detail::NewServiceId();
  Service* s = detail::Slot(id);
  if (!s) {
    s = new S();
    detail::SetSlot(id, s);
  }
  cached = static_cast<S*>(s);
  generation = detail::generation;
  return *cached;
}

}  // namespace win::session
