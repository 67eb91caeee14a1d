// COM support of the class library: checking COM results, and COM's
// initialisation on the GUI thread for the life of the application.
#pragma once
#include "win/types.h"

namespace vcl {

// Raises EOleSysError for a failure result (negative); nothing otherwise.
void OleCheck(win::HRESULT result);
// Raises EOleSysError for the code: the system's text for it (without its
// final dots and line end), else "OLE error" and the code in hexadecimal.
[[noreturn]] void OleError(win::HRESULT code);

// The unit's start-up, when the application initialises: COM on the calling
// thread. Its end takes that back, when it succeeded.
void InitComObj();
void DoneComObj();

}  // namespace vcl
