// The session's own control classes: "Button", "Static", "Edit".
#include "win/window_state.h"
#include "win/message.h"

namespace win::session {

void RegisterControlClasses(Classes& s) {
  AddSessionClass(s, "#32771", 0, DefWindowProcA, 0);
}

bool DialogKey(const MSG&) { return false; }

}  // namespace win::session
