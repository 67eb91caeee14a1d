/*
 * Keeps a table of data blocks found by module, type and name, and gives out handles computed from
 * an entry's position in it. FindResourceA turns the names into keys and returns a resource
 * handle, LoadResource shifts it into a data handle, and LockResource shifts it back to reach the
 * bytes. Entries are never removed or reordered, since that would make existing handles point at
 * other data; UnregisterResources only detaches them from their module.
 */
#include "win/resource.h"

#include <memory>
#include <string>
#include <vector>

#include "win/ascii.h"
#include "win/error.h"
#include "win/module.h"

namespace win {
namespace {

struct Entry {
  HMODULE module;     // the module it belongs to
  std::string type;   // the type's key (see Key)
  std::string name;   // the name's key
  std::string bytes;  // its data
};

// Resource handles lie in a range of their own; data handles next to them.
constexpr HRSRC kFirstResource = 0x7F000000;
// The third entry (index 2) has resource handle 0x7F000008 and data handle 0x7F800008. The ranges
// stay apart for up to 0x200000 entries, at 4 per handle.
constexpr HGLOBAL kDataOffset = 0x00800000;

// Built on first use, so entries can be registered during static initialization. Each entry is its
// own allocation and stays put as the table grows.
std::vector<std::unique_ptr<Entry>>& Table() {
  static std::vector<std::unique_ptr<Entry>> table;
  return table;
}

// The lookup key of a type or name: "#n" for a number, else the upper-cased string.
std::string Key(const char* id) {
  if (IS_INTRESOURCE(id)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(id));
  std::string s(id);
  if (s.size() > 1 && s[0] == '#' && s.find_first_not_of("0123456789", 1) == std::string::npos)
    return "#" + std::to_string(std::stoul(s.substr(1)) & 0xFFFF);
  return UpperAscii(s);
}

// Null counts as the number 0 to IS_INTRESOURCE, so it is refused apart, as is an empty string.
bool Valid(const char* id) { return id && (IS_INTRESOURCE(id) ? id != nullptr : *id != 0); }

Entry* ByHandle(HRSRC h) {
  auto& t = Table();
  if (h < kFirstResource || (h - kFirstResource) % 4) return nullptr;
  const size_t i = (h - kFirstResource) / 4;
  return i < t.size() ? t[i].get() : nullptr;
}

}  // namespace

BOOL RegisterResource(HMODULE module, const char* type, const char* name, std::string_view bytes) {
  if (!Valid(type) || !Valid(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!module) module = HInstance;
  const std::string t = Key(type), n = Key(name);
  for (auto& e : Table())
    if (e->module == module && e->type == t && e->name == n) {
      // Equal bytes are left alone, so pointers from LockResource survive a repeated registration.
      if (e->bytes != bytes) e->bytes = std::string(bytes);
      return TRUE;
    }
  Table().push_back(std::make_unique<Entry>(Entry{module, t, n, std::string(bytes)}));
  return TRUE;
}

void UnregisterResources(HMODULE module) {
  // Registering the same name later appends a new entry, as the detached one no longer matches.
  for (auto& e : Table())
    if (e->module == module && module) e->module = 0;  // no module has handle 0: found by none
}

BOOL EnumResourceNamesA(HMODULE module, const char* type, const ENUMRESNAMEPROCA& proc) {
  if (!Valid(type) || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!module) module = HInstance;
  const std::string t = Key(type);
  std::vector<std::string> names;  // a copy: proc may register more
  for (const auto& e : Table())
    if (e->module == module && e->type == t) names.push_back(e->name);
  if (names.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  for (const std::string& n : names) {
    // A string name points into the local copy and is good only until this function returns.
    const char* name = n[0] == '#' ? MAKEINTRESOURCEA(static_cast<WORD>(std::stoul(n.substr(1)))) : n.c_str();
    if (!proc(module, type, name)) break;
  }
  return TRUE;
}

// Takes name before type, the reverse of RegisterResource.
HRSRC FindResourceA(HMODULE module, const char* name, const char* type) {
  if (!Valid(type) || !Valid(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!module) module = HInstance;
  const std::string t = Key(type), n = Key(name);
  bool anyInModule = false, anyOfType = false;
  const auto& table = Table();
  for (size_t i = 0; i < table.size(); ++i) {
    const Entry& e = *table[i];
    if (e.module != module) continue;
    anyInModule = true;
    if (e.type != t) continue;
    anyOfType = true;
    if (e.name == n) return kFirstResource + static_cast<HRSRC>(i * 4);
  }
  SetLastError(!anyInModule ? ERROR_RESOURCE_DATA_NOT_FOUND
                            : !anyOfType ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
  return 0;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  Entry* e = ByHandle(resource);
  // Module 0 skips the owner check here; it does not stand for the program as in FindResourceA.
  if (!e || (module && e->module != module)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return resource + kDataOffset;
}

const void* LockResource(HGLOBAL data) {
  // A resource handle passed by mistake falls below kFirstResource after the subtraction and gives
  // null.
  Entry* e = data > kDataOffset ? ByHandle(data - kDataOffset) : nullptr;
  return e ? e->bytes.data() : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  Entry* e = ByHandle(resource);
  if (!e || (module && e->module != module)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(e->bytes.size());
}

// Frees nothing: the bytes stay in the table and a locked pointer stays readable.
BOOL FreeResource(HGLOBAL) { return FALSE; }

}  // namespace win
