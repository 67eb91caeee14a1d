// The scripted loop's entry point for the other services (script.cpp).
// Not for use outside win/.
#pragma once

namespace win::session {

// One idle step of a test's loop (the idle hook or the next
// scripted action); throws LoopStalled when there is none.
void RunIdleAction();

}  // namespace win::session
