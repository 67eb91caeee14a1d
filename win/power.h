// The system power state: sleep and hibernation. Nothing reaches the host:
// the session records each change that went through, and the screen shows
// the session asleep (black, "Standing by" or "Hibernating" in the middle)
// until the next key or mouse input wakes it.
#pragma once
#include "win/types.h"

namespace win {

// Sleeps (suspend TRUE) or hibernates (FALSE); force is recorded. Needs the
// shut-down privilege enabled in the calling process's token: else FALSE
// with ERROR_PRIVILEGE_NOT_HELD and nothing recorded.
BOOL SetSystemPowerState(BOOL suspend, BOOL force);

}  // namespace win
