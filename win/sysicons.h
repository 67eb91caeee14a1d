// The system's icons: LoadIconA with no instance and an IDI_ id answers the
// session's own picture (drawn by tools/sysicons), one shared icon per id for
// the whole session; DestroyIcon leaves it alone.
#pragma once
#include "win/resource.h"
#include "win/types.h"

namespace win {

inline const char* const IDI_APPLICATION = MAKEINTRESOURCEA(32512);
inline const char* const IDI_HAND = MAKEINTRESOURCEA(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCEA(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCEA(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCEA(32516);
inline const char* const IDI_ERROR = IDI_HAND;
inline const char* const IDI_WARNING = IDI_EXCLAMATION;
inline const char* const IDI_INFORMATION = IDI_ASTERISK;

// The system icon of an IDI_ id (instance 0); 0 with
// ERROR_RESOURCE_NAME_NOT_FOUND for any other name or an instance's own
// icons, which the session does not keep.
HICON LoadIconA(HINSTANCE instance, const char* name);

}  // namespace win
