// Painting of the session's own controls ("Button", "Static", "Edit") in
// the system colours, for their WM_PAINT.
#pragma once
#include "win/types.h"

namespace win::session {

// A push button: raised, sunken while pressed, framed when it is the default one.
void PaintButton(HWND hwnd, bool pressed);
// Text on the dialog face.
void PaintStatic(HWND hwnd);
// A sunken white field with its text.
void PaintEdit(HWND hwnd);

}  // namespace win::session
