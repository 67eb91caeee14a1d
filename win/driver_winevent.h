// The driver's WinEvents: other programs raise any event, and tests read the hooks.
#pragma once
#include <vector>

#include "win/types.h"
#include "win/winevent.h"

namespace win::driver {

struct HookRecord {
  HWINEVENTHOOK hook = 0;  // its handle
  DWORD eventMin = 0;      // range of events
  DWORD eventMax = 0;
  DWORD pid = 0;           // process filter; 0: every process
  DWORD tid = 0;           // thread filter; 0: every thread
  DWORD flags = 0;         // WINEVENT_ flags
  DWORD ownerTid = 0;      // the hooking thread
  DWORD ownerPid = 0;      // its process
};

// The live hooks, oldest first.
std::vector<HookRecord> WinEventHooks();
// Raises an event as thread tid (another program's, or the program's own).
void RaiseWinEvent(DWORD tid, DWORD event, HWND hwnd, LONG idObject, LONG idChild);
// Events dropped because a hooking thread's queue was full.
size_t DroppedWinEvents();

}  // namespace win::driver
