// The driver: what a user or another program does to the session. Tests and
// the demo's screen use it; the components never do.
//
// Each service adds its own part below the session's (win/driver_*.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "win/driver_class.h"
#include "win/driver_clipboard.h"
#include "win/driver_desktop.h"
#include "win/driver_dialog.h"
#include "win/driver_hotkey.h"
#include "win/driver_input.h"
#include "win/driver_process.h"
#include "win/driver_script.h"
#include "win/driver_shell.h"
#include "win/driver_window.h"
#include "win/driver_winevent.h"
#include "win/session.h"
#include "win/types.h"

namespace win::driver {

// A fresh session for one test or one run of the program.
inline void StartSession(const session::Options& options = {}) { session::Start(options); }
inline void EndSession() { session::End(); }

// Makes the named Win32 call fail count times (-1: until cleared) with error.
inline void FailCall(std::string_view api, DWORD error, int count = 1) { session::FailCall(api, error, count); }
inline void ClearFailures() { session::ClearFailures(); }

// Moves the session's virtual clock forward.
inline void AdvanceClock(std::int64_t ms) { session::AdvanceClock(ms); }

}  // namespace win::driver

#include "win/driver_files.h"
