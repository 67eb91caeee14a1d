// ShellExecute: the shell opens a document or a web address.
//
// The session records every call. With the session's hostShell setting (the
// program's session, never a test's), "open" of a web address (http://,
// https://) is handed to the host's default browser through xdg-open when
// the host has it; nothing else reaches the host.
#pragma once
#include "win/types.h"

namespace win {

// Values up to 32 are errors.
inline constexpr int SE_ERR_FNF = 2;        // no file given
inline constexpr int SE_ERR_NOASSOC = 31;   // nothing can open it
// Opens file with verb ("open" when null); a value above 32 on success.
// Refused with SE_ERR_FNF for no file and with SE_ERR_NOASSOC for another
// verb, or when the host has no browser to hand a web address to.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCmd);
inline HINSTANCE ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                              const char* directory, int showCmd) {
  return ShellExecuteA(owner, verb, file, parameters, directory, showCmd);
}

}  // namespace win
