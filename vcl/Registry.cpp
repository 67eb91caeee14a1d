/*
 * Reads and writes string values under one current key, which TRegistry opens, replaces and
 * closes. Two file-local helpers do the value access on whatever key they are handed: TRegistry
 * passes its current key, TRegIniFile a section's subkey opened for that one call. A key has to be
 * opened before reads find anything or writes succeed; TRegIniFile tries this in its constructor.
 */
#include "vcl/Registry.h"

#include <algorithm>

#include "vcl/SysUtils.h"
#include "win/error.h"

namespace vcl {

namespace {

constexpr const char SRegGetDataFailed[] = "Failed to get data for '%s'";
constexpr const char SRegSetDataFailed[] = "Failed to set data for '%s'";
constexpr const char SInvalidRegType[] = "Invalid data type for '%s'";
constexpr const char SRegCreateFailed[] = "Failed to create key %s";

// The string value of an open key: nothing when it is missing; raises when
// it is no string or cannot be read.
bool QueryString(win::HKEY key, const String& name, String* value) {
  win::DWORD type = 0, size = 0;
  // Without a buffer the call reports just the type and the size in bytes, so a value that is no
  // string is refused before its data is fetched.
  win::LONG r = win::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (r == win::ERROR_FILE_NOT_FOUND) return false;
  if (r != win::ERROR_SUCCESS) throw ERegistryException(Format(SRegGetDataFailed, {name}));
  if (type != win::REG_SZ && type != win::REG_EXPAND_SZ) throw ERegistryException(Format(SInvalidRegType, {name}));
  String s(size, '\0');
  r = win::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<win::BYTE*>(s.data()), &size);
  if (r != win::ERROR_SUCCESS) throw ERegistryException(Format(SRegGetDataFailed, {name}));
  s.resize(std::min<size_t>(size, s.size()));
  // The stored bytes may or may not include a closing zero, so the text ends at the first one
  // found: the 4 bytes of abc and a zero give a string of 3.
  if (const size_t nul = s.find('\0'); nul != String::npos) s.resize(nul);
  *value = std::move(s);
  return true;
}

void SetString(win::HKEY key, const String& name, const String& value) {
  // The size counts the closing zero, so abc is stored as 4 bytes. A zero key, meaning none is
  // open, raises the same error as a refused write.
  if (!key || win::RegSetValueExA(key, name.c_str(), 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                                  static_cast<win::DWORD>(value.size() + 1)) != win::ERROR_SUCCESS)
    throw ERegistryException(Format(SRegSetDataFailed, {name}));
}

}  // namespace

KB_IMPLEMENT_CLASS(TRegistry, nullptr)
KB_IMPLEMENT_CLASS(TRegIniFile, nullptr)

TRegistry::TRegistry() = default;

TRegistry::TRegistry(Cardinal access) : access_(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(win::HKEY value) {
  CloseKey();
  rootKey_ = value;
}

bool TRegistry::OpenKey(const String& key, bool canCreate) {
  const bool absolute = !key.empty() && key[0] == '\\';
  const String relative = absolute ? key.substr(1) : key;
  const win::HKEY base = absolute || !currentKey_ ? rootKey_ : currentKey_;
  win::HKEY opened = 0;
  const win::LONG r =
      canCreate ? win::RegCreateKeyExA(base, relative.c_str(), 0, nullptr, win::REG_OPTION_NON_VOLATILE, access_,
                                       nullptr, &opened, nullptr)
                : win::RegOpenKeyExA(base, relative.c_str(), 0, access_, &opened);
  if (r != win::ERROR_SUCCESS) return false;
  // With Software current, App gives Software\App, while \Other starts again at the root and gives
  // Other.
  const String path = absolute || !currentKey_ || currentPath_.empty() ? relative : currentPath_ + "\\" + relative;
  // The old key may be the base of the open above and must survive a failed one, so it is closed
  // only now. CloseKey also empties currentPath_, which is why path is worked out before it.
  CloseKey();
  currentKey_ = opened;
  currentPath_ = path;
  return true;
}

void TRegistry::CloseKey() {
  if (currentKey_) win::RegCloseKey(currentKey_);
  currentKey_ = 0;
  currentPath_.clear();
}

bool TRegistry::ValueExists(const String& name) {
  return currentKey_ && win::RegQueryValueExA(currentKey_, name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                            win::ERROR_SUCCESS;
}

String TRegistry::ReadString(const String& name) {
  String value;
  if (currentKey_) QueryString(currentKey_, name, &value);
  return value;
}

void TRegistry::WriteString(const String& name, const String& value) { SetString(currentKey_, name, value); }

// TRegIniFile

TRegIniFile::TRegIniFile(const String& fileName) : fileName_(fileName) { OpenKey(fileName, true); }

String TRegIniFile::ReadString(const String& section, const String& ident, const String& def) {
  if (!CurrentKey()) return def;
  // For an empty section key stays equal to the current key; the comparisons below rely on this to
  // close a subkey but not the current key.
  win::HKEY key = CurrentKey();
  if (!section.empty() && win::RegOpenKeyExA(CurrentKey(), section.c_str(), 0, win::KEY_READ, &key) != win::ERROR_SUCCESS)
    return def;
  String value;
  bool found = false;
  try {
    found = QueryString(key, ident, &value);
  } catch (...) {
    if (key != CurrentKey()) win::RegCloseKey(key);
    throw;
  }
  if (key != CurrentKey()) win::RegCloseKey(key);
  return found ? value : def;
}

void TRegIniFile::WriteString(const String& section, const String& ident, const String& value) {
  win::HKEY key = CurrentKey();
  // RegCreateKeyExA opens an existing section or makes a new one. With no current key it is
  // skipped and key stays 0, which SetString turns into its error.
  if (key && !section.empty() &&
      win::RegCreateKeyExA(CurrentKey(), section.c_str(), 0, nullptr, win::REG_OPTION_NON_VOLATILE, win::KEY_WRITE,
                           nullptr, &key, nullptr) != win::ERROR_SUCCESS)
    throw ERegistryException(Format(SRegCreateFailed, {section}));
  try {
    SetString(key, ident, value);
  } catch (...) {
    if (key != CurrentKey()) win::RegCloseKey(key);
    throw;
  }
  if (key != CurrentKey()) win::RegCloseKey(key);
}

}  // namespace vcl
