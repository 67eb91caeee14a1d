// The driver's message boxes: another program opens an alert box (a real
// "#32770" box with the same children as MessageBoxA's) and leaves it open
// until the user answers it; clicking a button closes it.
#pragma once
#include <vector>
#include <functional>
#include <string>

#include "win/types.h"

namespace win::driver {

// Opens a message box as thread tid (its owner disabled meanwhile) and
// raises its EVENT_SYSTEM_ALERT; answered(id) runs when it is closed.
HWND OpenMessageBox(DWORD tid, HWND owner, const std::string& text, const std::string& caption, UINT type,
                    std::function<void(int)> answered = {});

// The MessageBeep calls of the session, oldest first, by their type.
std::vector<UINT> Beeps();

}  // namespace win::driver
