// Modules: the program's image and the other images the session knows (the
// session's own libraries register themselves). Modules belong to the
// program image, not to a session: they outlive session restarts.
#pragma once
#include <string>

#include "win/types.h"

namespace win {

// The program's own module, where the platform loads a program's image.
inline constexpr HINSTANCE HInstance = 0x00400000;

// The file name of a module (0: the program): the host executable as a
// Windows path (Z: is the host's /) unless registered otherwise. Copies at
// most size - 1 characters and a zero and answers their number; a name cut
// short answers size with ERROR_INSUFFICIENT_BUFFER. 0 with
// ERROR_MOD_NOT_FOUND for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
// The module of a file name (the extension ".dll" may be left out, case
// does not matter, a path is compared by its last part); null: the program.
HMODULE GetModuleHandleA(const char* name);

// Registers a module under its Windows file name; an existing file name
// keeps its handle. Answers the handle (module: the one to use, 0: a new one).
HMODULE RegisterModule(const std::string& fileName, HMODULE module = 0);
// The module is gone (an unloaded library): its name finds it no more, and
// its handle is never given again.
void UnregisterModule(HMODULE module);

inline DWORD GetModuleFileName(HMODULE m, char* b, DWORD s) { return GetModuleFileNameA(m, b, s); }

}  // namespace win
