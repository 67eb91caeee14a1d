// The driver's window classes: classes as other programs have them, also
// where RegisterClass would refuse them (an empty name).
#pragma once
#include "win/winclass.h"

namespace win::driver {

// Registers wc for thread tid's process (0: the program's GUI thread), as
// RegisterClassExA does, but also under an empty (or missing) name; an
// empty procedure becomes DefWindowProc. Its atom, or 0 with the last error.
ATOM RegisterForeignClass(DWORD tid, const WNDCLASSEXA& wc);

}  // namespace win::driver
