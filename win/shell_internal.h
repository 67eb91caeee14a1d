// The shell's calls into each other (shell.cpp, shellnotify.cpp), and its
// entry point for the message queues. Not for use outside win/.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/message.h"
#include "win/shell.h"

namespace win::session {

// The Windows path an absolute item list names ("C:\x\y", "C:\" for a
// drive, "" for the desktop); nothing when it is no list the shell makes.
std::optional<std::u16string> PathOfItemList(LPCITEMIDLIST list);
// The bytes of the absolute item list of a Windows path ("" for the desktop)
// whether or not the item is there, its last item a folder or a file; empty
// for a path the shell cannot name.
std::vector<BYTE> ItemListBytes(std::u16string_view path, bool folder);

// shellnotify.cpp: a posted message left its queue (what it carries may go
// once the window takes its next one).
void PostedMessageTaken(const MSG& msg);

}  // namespace win::session
