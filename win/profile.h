// Profile files: the "ini" files of sections ([name]) and entries
// (key=value), read and written by GetPrivateProfileStringA and
// WritePrivateProfileStringA. A file named without a folder lies in the
// Windows folder, C:\WINDOWS (the profile's drive_c\WINDOWS).
//
// Sections and keys compare without regard to case; the spaces around
// names and values do not count, and a value in matching quotes is read
// without them. Lines starting with ';' are comments. Writing keeps every
// other line of the file as it was and writes the file whole
// (win/atomicfile.h), so a failed write leaves the old file; a section or
// key that is missing is added at the end of the file or of its section.
// Names and values holding a line break (and keys holding '=', sections
// ']') are refused with ERROR_INVALID_PARAMETER: they would change the
// file's other entries.
#pragma once
#include "win/error.h"
#include "win/types.h"

namespace win {

// The value of key in section of the file, or def (null: "") with its
// trailing spaces cut, copied into buffer (size bytes) with a terminating
// NUL, cut to fit; the result is the number of characters copied. A null
// section gives the file's section names, a null key the section's keys,
// each with a NUL and one more NUL at the end (cut to fit: size - 2).
// A file that cannot be read gives def.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                               const char* file);
// Sets key in section to value; a null value removes the key, a null key the
// whole section. FALSE with the last error when the file cannot be written
// (win/atomicfile.h: ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...).
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);

}  // namespace win
