// The cursors of a module's resources: a RT_GROUP_CURSOR directory whose
// first entry names a RT_CURSOR image (the hot spot, then a DIB of 1, 4, 8,
// 24 or 32 bits a pixel with its and-mask, rows bottom-up).
#pragma once
#include "win/types.h"

namespace win::session {

// The session's shared cursor of the module's named cursor resource, made
// on first use and given again for the same module and name (found without
// regard to case); 0 with ERROR_RESOURCE_NAME_NOT_FOUND or
// ERROR_RESOURCE_TYPE_NOT_FOUND when there is none, ERROR_INVALID_DATA when
// its bytes are no cursor.
HCURSOR LoadModuleCursor(HMODULE module, const char* name);

}  // namespace win::session
