// TRegistry and TRegIniFile: the registry (win/registry.h) through objects.
//
// A TRegistry has a root key (HKEY_CURRENT_USER) and at most one open key,
// the current key; values are read and written in it. Failures to read or
// write a value raise ERegistryException naming the value; opening a key
// that cannot be opened gives false.
//
// TRegIniFile opens (making it when missing) the key its file name names
// under the root and reads and writes it as an ini file: a section is a
// subkey of it (the empty section: the key itself), an entry a string value.
// When the key cannot be opened, reads give their default and writes raise.
#pragma once
#include "vcl/Exception.h"
#include "vcl/Object.h"
#include "vcl/Types.h"
#include "win/registry.h"

namespace vcl {

KB_EXCEPTION(ERegistryException, Exception)

class TRegistry : public TObject {
  KB_CLASS(TRegistry, TObject)

 public:
  // HKEY_CURRENT_USER, every right.
  TRegistry();
  explicit TRegistry(Cardinal access);

  win::HKEY RootKey() const { return rootKey_; }
  // Closes the current key first.
  void SetRootKey(win::HKEY value);
  // The open key; 0 while none is open.
  win::HKEY CurrentKey() const { return currentKey_; }
  // The open key's path below the root.
  const String& CurrentPath() const { return currentPath_; }

  // Opens key below the current key (from the root when it starts with a
  // backslash), making it when missing and canCreate is set; it becomes the
  // current key. False, the current key unchanged, when it cannot.
  bool OpenKey(const String& key, bool canCreate);
  void CloseKey();
  // Whether the current key holds the value.
  bool ValueExists(const String& name);
  // The string value of the current key; empty when it is missing. Raises
  // ERegistryException "Invalid data type for '<name>'" for a value that is
  // no string, "Failed to get data for '<name>'" when it cannot be read.
  String ReadString(const String& name);
  // Stores a string value in the current key; raises ERegistryException
  // "Failed to set data for '<name>'" when it cannot.
  void WriteString(const String& name, const String& value);

 protected:
  ~TRegistry() override;

 private:
  win::HKEY rootKey_ = win::HKEY_CURRENT_USER;
  win::HKEY currentKey_ = 0;
  String currentPath_;
  Cardinal access_ = win::KEY_ALL_ACCESS;
};

class TRegIniFile : public TRegistry {
  KB_CLASS(TRegIniFile, TRegistry)

 public:
  explicit TRegIniFile(const String& fileName);

  const String& FileName() const { return fileName_; }
  // The entry ident of section; def when the section or the entry is missing.
  String ReadString(const String& section, const String& ident, const String& def);
  // Stores the entry, making the section when missing; raises
  // ERegistryException ("Failed to create key <section>", "Failed to set
  // data for '<ident>'") when it cannot.
  void WriteString(const String& section, const String& ident, const String& value);

 private:
  String fileName_;
};

}  // namespace vcl
