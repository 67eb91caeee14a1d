// The program block of the demonstration program.
#pragma once

namespace kbdemo {

// Starts the units and the application, makes the launcher (the main form)
// and then the demo forms, hidden, runs the loop until the launcher closes,
// and ends: the forms go newest first, then the units.
void KnackboxDemo();

}  // namespace kbdemo
