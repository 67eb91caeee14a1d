// Module resources: data by module, type and name. A type or a name is a
// string (compared without regard to case) or a 16-bit number passed as
// MAKEINTRESOURCEA(n) (or the string "#n"). The resource tables that the
// build generates register their entries from an explicit init function;
// like modules, resources belong to the program image and outlive sessions.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "win/types.h"

namespace win {

inline const char* MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(const char* p) { return reinterpret_cast<std::uintptr_t>(p) < 0x10000; }

inline constexpr WORD RT_CURSOR_ID = 1;
inline constexpr WORD RT_BITMAP_ID = 2;
inline constexpr WORD RT_ICON_ID = 3;
inline constexpr WORD RT_STRING_ID = 6;
inline constexpr WORD RT_RCDATA_ID = 10;
inline constexpr WORD RT_GROUP_CURSOR_ID = 12;
inline constexpr WORD RT_GROUP_ICON_ID = 14;
inline constexpr WORD RT_VERSION_ID = 16;
inline const char* const RT_CURSOR = MAKEINTRESOURCEA(RT_CURSOR_ID);
inline const char* const RT_BITMAP = MAKEINTRESOURCEA(RT_BITMAP_ID);
inline const char* const RT_ICON = MAKEINTRESOURCEA(RT_ICON_ID);
inline const char* const RT_STRING = MAKEINTRESOURCEA(RT_STRING_ID);
inline const char* const RT_RCDATA = MAKEINTRESOURCEA(RT_RCDATA_ID);
inline const char* const RT_GROUP_CURSOR = MAKEINTRESOURCEA(RT_GROUP_CURSOR_ID);
inline const char* const RT_GROUP_ICON = MAKEINTRESOURCEA(RT_GROUP_ICON_ID);
inline const char* const RT_VERSION = MAKEINTRESOURCEA(RT_VERSION_ID);

// Adds a resource to a module's table (module 0: the program), copying the
// bytes; registering the same module, type and name again replaces them
// (different bytes end what LockResource gave for the old ones).
// FALSE with ERROR_INVALID_PARAMETER for a missing type or name.
BOOL RegisterResource(HMODULE module, const char* type, const char* name, std::string_view bytes);

// Takes every resource of the module out of the table (an unloaded
// library); what LockResource gave for them stays readable.
void UnregisterResources(HMODULE module);

// Calls proc with the name of every resource of the type in the module (a
// number as MAKEINTRESOURCEA, a string in capitals), in the order they were
// registered, until it answers FALSE; FALSE with
// ERROR_RESOURCE_TYPE_NOT_FOUND when the module has none of the type.
using ENUMRESNAMEPROCA = std::function<BOOL(HMODULE module, const char* type, const char* name)>;
BOOL EnumResourceNamesA(HMODULE module, const char* type, const ENUMRESNAMEPROCA& proc);

// The resource of a module (0: the program); 0 with
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND, or
// ERROR_RESOURCE_DATA_NOT_FOUND for a module with no resources.
HRSRC FindResourceA(HMODULE module, const char* name, const char* type);
// The handle of a found resource's data; 0 for a bad handle.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The data's bytes, valid for the life of the program; null for a bad handle.
const void* LockResource(HGLOBAL data);
// The data's size in bytes; 0 for a bad handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

inline HRSRC FindResource(HMODULE m, const char* name, const char* type) { return FindResourceA(m, name, type); }

}  // namespace win
