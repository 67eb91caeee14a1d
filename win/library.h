// Loading the session's own modules and finding what they export by name.
//
// The session's modules are part of the program and loaded with it, so a
// module's handle stays valid, and its exports usable, whatever FreeLibrary
// is given: each LoadLibrary only counts a reference, which FreeLibrary
// takes back. The driver can make a module stop exporting a name
// (win/driver_shell.h).
//
// A name with a path (a drive, '\\' or '/') is a shared library file of the
// host: LoadLibrary loads its code and registers the resources of its
// resource section under a module handle of its own; GetProcAddress finds
// what it exports by name; the FreeLibrary that takes back the last load
// unloads it, its resources and its handle with it.
#pragma once
#include "win/types.h"

namespace win {

// An exported function; cast it back to its own type to call it.
using FARPROC = void (*)();

// The module of that name ("shell32.dll", or "shell32", case-insensitive),
// or the library file at that path: NULL with ERROR_MOD_NOT_FOUND for a name
// the session has no module of or a file that cannot be opened,
// ERROR_BAD_EXE_FORMAT for a file that is no library, ERROR_INVALID_PARAMETER
// for no name.
HMODULE LoadLibraryA(const char* name);
// The function the module exports by that name (case-sensitive): NULL with
// ERROR_PROC_NOT_FOUND when it exports none (or the name is an ordinal),
// ERROR_INVALID_HANDLE for no module.
FARPROC GetProcAddress(HMODULE module, const char* name);
// Takes back one LoadLibrary; FALSE with ERROR_INVALID_HANDLE for no module.
BOOL FreeLibrary(HMODULE module);

}  // namespace win
