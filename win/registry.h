// The registry: the current user's keys and their string values, kept in the
// profile's file "registry.txt".
//
// The session holds one hive, HKEY_CURRENT_USER; the other predefined keys
// are refused with ERROR_INVALID_HANDLE. Keys and value names compare without
// regard to case and keep the case they were made with. Values are strings
// (REG_SZ, REG_EXPAND_SZ); other types are refused with ERROR_NOT_SUPPORTED.
// The functions return an error code (ERROR_SUCCESS on success) and leave
// the last error alone, as the platform's do.
//
// The file is read when the registry is first used in a session and written
// whole after every change (win/atomicfile.h): a change that cannot be
// written is taken back and fails with ERROR_REGISTRY_IO_FAILED, so the
// registry and its file never differ. A file that cannot be read, or is not
// in the format below, is never written over: the registry then starts
// empty and every change fails with ERROR_REGISTRY_CORRUPT (or
// ERROR_REGISTRY_IO_FAILED for a file that cannot be read).
//
// The file's format: the line "Knackbox registry 1", then per key a line
// [path] and per value a line name=type:data, where path, name and data are
// quoted ("...", a backslash escaping \ and ", and \xHH any byte below 0x20
// and 0x7F) and type is sz or expand. The default value's name is "". Keys
// come parent first; lines end with LF.
#pragma once
#include <cstddef>

#include "win/types.h"

namespace win {

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_NOTIFY = 0x0010;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD ERROR_BAD_PATHNAME = 161;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr DWORD ERROR_REGISTRY_IO_FAILED = 1016;

// The most characters of one key name (between backslashes) and of a value name.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;

// Opens subKey of key (null or "": key itself again), making the keys on the
// way that are missing; *disposition tells which. A path starting with a
// backslash or holding an empty name gives ERROR_BAD_PATHNAME, a name too
// long ERROR_INVALID_PARAMETER; making a key needs KEY_CREATE_SUB_KEY on key.
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options, DWORD access,
                     const void* security, HKEY* result, DWORD* disposition);
// Opens an existing subKey of key; ERROR_FILE_NOT_FOUND when it is missing.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, HKEY* result);
// Closes an opened key; ERROR_INVALID_HANDLE for anything else.
LONG RegCloseKey(HKEY key);
// A value of key (name null or "": the default value): its type, and its
// data with a terminating NUL. *size is the buffer's size in, the data's
// size out; ERROR_MORE_DATA (with the size needed) when data is too small,
// only the size when data is null. ERROR_FILE_NOT_FOUND for a missing value.
// Needs KEY_QUERY_VALUE.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// Sets a string value to the size bytes of data, up to the first NUL.
// Needs KEY_SET_VALUE.
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);

}  // namespace win
