// The shell's folder browser as the demo forms open it: on the folder that
// path names (through the form's callback), for folders of the file system.
#pragma once
#include "vcl/Types.h"
#include "win/shell.h"

namespace kbdemo {

// Shows the browser owned by owner with title; true, with path set to the
// folder chosen, unless the user cancelled.
bool BrowseForFolder(win::HWND owner, const char* title, win::BFFCALLBACK callback, vcl::String& path);

}  // namespace kbdemo
