// Key chords of the X11 window that let the person act as another program:
// Ctrl+Alt+1 opens an alert box from another program, Ctrl+Alt+2 copies a
// text from another program, Ctrl+Alt+3 switches to the next top-level window
// as Alt+Tab does. A chord's keys go no further than the chord.
#pragma once
#include "win/types.h"

namespace win::session {

// The text Ctrl+Alt+2 copies.
inline constexpr const char* kChordText = "Text copied by another program";

// Runs the chord of the virtual key pressed with Ctrl and Alt held; false
// when the key has no chord.
bool RunChord(UINT vk);

}  // namespace win::session
