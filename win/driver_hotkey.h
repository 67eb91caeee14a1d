// The driver's hot keys: other programs hold combinations; tests read the table.
#pragma once
#include <vector>

#include "win/driver_process.h"
#include "win/types.h"

namespace win::driver {

struct HotKeyRecord {
  HWND hwnd = 0;       // the window it posts to; 0: the thread
  DWORD tid = 0;       // the registering thread
  DWORD pid = 0;       // its process
  int id = 0;          // the registration's id
  UINT modifiers = 0;  // MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN
  UINT vk = 0;         // the key
};

// Every registration in the session, oldest first.
std::vector<HotKeyRecord> HotKeys();
// Another program's thread takes a combination for itself (as RegisterHotKey
// with no window); false when someone holds it already.
bool HoldHotKey(DWORD tid, UINT modifiers, UINT vk, int id = 1);

}  // namespace win::driver
