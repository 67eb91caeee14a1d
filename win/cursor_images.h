// The images of the system cursors, drawn here: white shapes edged black on
// a see-through ground, each with its hot spot.
#pragma once
#include "win/gdi_state.h"

namespace win::session {

// The image of system cursor id (IDC_ARROW ... IDC_HELP, IDC_UPARROW,
// IDC_SIZE); false for an id the session has no cursor of.
bool SystemCursorImage(WORD id, IconImage* image);

}  // namespace win::session
