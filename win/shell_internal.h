// The shell's calls into each other (shell.cpp, shellnotify.cpp). Not for
// use outside win/.
#pragma once
#include <optional>
#include <string>

#include "win/shell.h"

namespace win::session {

// The Windows path an absolute item list names ("C:\x\y", "C:\" for a
// drive, "" for the desktop); nothing when it is no list the shell makes.
std::optional<std::u16string> PathOfItemList(LPCITEMIDLIST list);

}  // namespace win::session
