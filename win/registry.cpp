/*
 * Keeps a tree of keys with string values in memory and mirrors it in one text file of the
 * profile. State hands out the session's Registry and loads the file through Parse on its first
 * call; the functions that read or change a key then turn a handle into a tree node with KeyOf and
 * look names up with Child or ValueOf. A change is made in the tree first, Save writes the whole
 * tree through WriteKey, and the caller undoes its own edit when that fails. Handles hold raw
 * pointers into the tree, which stay good because a key is destroyed only when its creation is
 * undone, before it gets a handle.
 */
#include "win/registry.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/atomicfile.h"
#include "win/charcase.h"
#include "win/error.h"
#include "win/session.h"
#include "win/sysparams.h"

namespace win {
namespace session {
namespace {

constexpr std::string_view kHeader = "Knackbox registry 1";
// A registry file larger than this is taken as damaged rather than read.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

struct RegValue {
  std::string name;  // as made
  DWORD type = REG_SZ;
  std::string data;  // the string, without a terminator
};

struct RegKey {
  std::string name;                              // as made
  RegKey* parent = nullptr;                      // nil for the hive's root
  // Each key is its own allocation, so growing this vector moves only the owning pointers: parent
  // links and OpenKey::key stay good.
  std::vector<std::unique_ptr<RegKey>> subkeys;  // in the order made
  std::vector<RegValue> values;                  // in the order made
};

struct OpenKey {
  RegKey* key = nullptr;  // the key it opens
  // Taken from what the caller asked when the handle was made; the rights of the handle it was
  // opened through do not limit it.
  DWORD access = 0;       // the KEY_ rights it was opened with
};

struct Registry : Service {
  RegKey root;                                 // HKEY_CURRENT_USER
  std::unordered_map<HKEY, OpenKey> handles;   // open keys by handle
  bool loaded = false;                         // the file was read
  // Every changing function tests this before Save, which does not look at it and would write over
  // the unread file.
  DWORD refusal = ERROR_SUCCESS;               // why changes are refused (the file could not be read); 0: they are not
};

std::string FilePath() { return ProfilePath() + "/registry.txt"; }

std::string Upper(std::string s) {
  if (!s.empty()) CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && Upper(std::string(a)) == Upper(std::string(b));
}

RegKey* Child(RegKey* k, std::string_view name) {
  for (auto& c : k->subkeys)
    if (SameName(c->name, name)) return c.get();
  return nullptr;
}

// The result points into the values vector, so adding a value to the same key may leave it
// dangling.
RegValue* ValueOf(RegKey* k, std::string_view name) {
  for (RegValue& v : k->values)
    if (SameName(v.name, name)) return &v;
  return nullptr;
}

// The text of the file's quoted fields.
std::string Quote(std::string_view s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string q = "\"";
  for (char ch : s) {
    // Unsigned, so that bytes from 0x80 up do not turn negative, pass for control characters and
    // index hex out of range; they are written as they are. Escaping line breaks keeps each record
    // on one line, which Parse relies on.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      q += '\\';
      q += ch;
    } else if (c < 0x20 || c == 0x7F) {
      q += "\\x";
      q += hex[c >> 4];
      q += hex[c & 15];
    } else {
      q += ch;
    }
  }
  return q + '"';
}

// Reads a quoted field at text[*at]; moves *at past it.
std::optional<std::string> Unquote(std::string_view text, size_t* at) {
  // Works on a copy of the position, so *at moves only on success. It ends just past the closing
  // quote, at most at text.size().
  size_t i = *at;
  if (i >= text.size() || text[i] != '"') return std::nullopt;
  std::string s;
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      *at = i + 1;
      return s;
    }
    if (c != '\\') {
      s += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    if (text[i] == '\\' || text[i] == '"') {
      s += text[i];
    } else if (text[i] == 'x' && i + 2 < text.size()) {
      // Takes capitals only, as Quote writes them: \x0A gives 0 and 10, so the byte 0 * 16 + 10 =
      // 10.
      auto digit = [](char d) { return d >= '0' && d <= '9' ? d - '0' : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1; };
      const int hi = digit(text[i + 1]), lo = digit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      s += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Climbs to the root, putting each name in front: for C under B under A it builds C, B\C, A\B\C.
// The root has no parent and adds nothing, so its path is empty.
std::string PathOf(const RegKey* k) {
  std::string p;
  for (; k && k->parent; k = k->parent) p = p.empty() ? k->name : k->name + "\\" + p;
  return p;
}

// The order carries meaning: a value line belongs to the last [path] line before it, so a key's
// values must come before its subkeys. The root writes no [path] line; its values follow the
// header directly, where Parse still has the root as current.
void WriteKey(const RegKey& k, std::string* out) {
  if (k.parent) *out += "[" + Quote(PathOf(&k)) + "]\n";
  for (const RegValue& v : k.values)
    *out += Quote(v.name) + "=" + (v.type == REG_EXPAND_SZ ? "expand:" : "sz:") + Quote(v.data) + "\n";
  for (const auto& c : k.subkeys) WriteKey(*c, out);
}

// Splits a key path into its names; nothing (with the error) for a bad one.
std::optional<std::vector<std::string>> SplitPath(const char* subKey, LONG* error) {
  std::vector<std::string> names;
  if (!subKey || !*subKey) return names;
  std::string_view p(subKey);
  if (p.back() == '\\') p.remove_suffix(1);
  size_t start = 0;
  for (;;) {
    const size_t end = p.find('\\', start);
    const std::string_view name = p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (name.empty()) {
      *error = ERROR_BAD_PATHNAME;
      return std::nullopt;
    }
    if (name.size() > kMaxKeyNameLength) {
      *error = ERROR_INVALID_PARAMETER;
      return std::nullopt;
    }
    names.emplace_back(name);
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

// Finds or makes each key on the way, so a repeated [path] line returns to the same key and a
// missing parent is made. An empty path gives the root itself, which Parse refuses.
RegKey* MakePath(RegKey* root, const std::string& path) {
  LONG error = 0;
  const auto names = SplitPath(path.c_str(), &error);
  if (!names) return nullptr;
  RegKey* k = root;
  for (const std::string& n : *names) {
    RegKey* c = Child(k, n);
    if (!c) {
      k->subkeys.push_back(std::make_unique<RegKey>());
      c = k->subkeys.back().get();
      c->name = n;
      c->parent = k;
    }
    k = c;
  }
  return k;
}

// Reads the file into the root; the error that then refuses changes.
DWORD Parse(const std::string& text, RegKey* root) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return ERROR_REGISTRY_CORRUPT;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kHeader) return ERROR_REGISTRY_CORRUPT;
  RegKey* current = root;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t at = 0;
    if (line[0] == '[') {
      at = 1;
      const auto path = Unquote(line, &at);
      // The bracket must be the last character: for ["A"] the field ends at 4 and the line's size
      // is 5.
      if (!path || at + 1 != line.size() || line[at] != ']') return ERROR_REGISTRY_CORRUPT;
      current = MakePath(root, *path);
      if (!current || current == root) return ERROR_REGISTRY_CORRUPT;
      continue;
    }
    const auto name = Unquote(line, &at);
    // at may equal the line's size here; compare then sees an empty piece and reports a mismatch
    // instead of throwing.
    if (!name || name->size() > kMaxValueNameLength || line.compare(at, 1, "=") != 0) return ERROR_REGISTRY_CORRUPT;
    ++at;
    DWORD type = REG_SZ;
    if (line.compare(at, 3, "sz:") == 0) {
      at += 3;
    } else if (line.compare(at, 7, "expand:") == 0) {
      type = REG_EXPAND_SZ;
      at += 7;
    } else {
      return ERROR_REGISTRY_CORRUPT;
    }
    const auto data = Unquote(line, &at);
    if (!data || at != line.size() || data->find('\0') != std::string::npos) return ERROR_REGISTRY_CORRUPT;
    // A name that comes twice keeps its place and takes the later line's spelling, type and data.
    if (RegValue* v = ValueOf(current, *name)) *v = RegValue{*name, type, *data};
    else current->values.push_back(RegValue{*name, type, *data});
  }
  return ERROR_SUCCESS;
}

Registry& State() {
  Registry& r = Get<Registry>();
  if (r.loaded) return r;
  // Set before reading, so a file that fails is tried once in the session and its refusal stands.
  r.loaded = true;
  const auto text = ReadHostFile(FilePath(), kMaxFileSize);
  if (!text) {
    // errno must still be the one ReadHostFile left. A missing file (ENOENT) sets no refusal: the
    // registry starts empty and the first change makes the file.
    if (errno == EFBIG) r.refusal = ERROR_REGISTRY_CORRUPT;
    else if (errno != ENOENT) r.refusal = ERROR_REGISTRY_IO_FAILED;
    return r;
  }
  // Parsed into a scratch root, so that a file found bad halfway leaves the live tree empty rather
  // than partly filled.
  RegKey parsed;
  r.refusal = Parse(*text, &parsed);
  if (r.refusal == ERROR_SUCCESS) {
    r.root.subkeys = std::move(parsed.subkeys);
    r.root.values = std::move(parsed.values);
    // The top keys still point at the local parsed, which ends here. Deeper keys have parents on
    // the heap that did not move.
    for (auto& c : r.root.subkeys) c->parent = &r.root;
  }
  return r;
}

// Writes the file; ERROR_REGISTRY_IO_FAILED when it cannot be written.
LONG Save(Registry& r) {
  std::string text(kHeader);
  text += '\n';
  WriteKey(r.root, &text);
  std::string reason;
  return WriteFileWhole(FilePath(), text, &reason) ? ERROR_SUCCESS : static_cast<LONG>(ERROR_REGISTRY_IO_FAILED);
}

// The open key of a handle with the rights asked; nil with the error.
RegKey* KeyOf(Registry& r, HKEY key, DWORD rights, LONG* error) {
  // The predefined key needs no entry in handles and passes for all rights.
  if (key == HKEY_CURRENT_USER) return &r.root;
  auto it = r.handles.find(key);
  if (it == r.handles.end()) {
    *error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  // Every bit asked must be there: KEY_READ (0x20019) has no bit of KEY_SET_VALUE (0x0002), so
  // setting is denied. Asking 0 tests the handle alone.
  if ((it->second.access & rights) != rights) {
    *error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  return it->second.key;
}

HKEY NewKeyHandle(Registry& r, RegKey* k, DWORD access) {
  const HKEY h = NewHandle();
  r.handles[h] = OpenKey{k, access};
  return h;
}

}  // namespace
}  // namespace session

using namespace session;

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, DWORD access, const void*, HKEY* result,
                     DWORD* disposition) {
  if (Fails("RegCreateKeyExA")) return static_cast<LONG>(GetLastError());
  if (!result) return ERROR_INVALID_PARAMETER;
  Registry& r = State();
  LONG error = ERROR_SUCCESS;
  RegKey* k = KeyOf(r, key, 0, &error);
  if (!k) return error;
  const auto names = SplitPath(subKey, &error);
  if (!names) return error;
  size_t found = 0;
  // Walks down the part of the path that exists; found ends as the number of names matched and k
  // as the deepest key reached.
  for (; found < names->size(); ++found) {
    RegKey* c = Child(k, (*names)[found]);
    if (!c) break;
    k = c;
  }
  if (found < names->size()) {
    // Rights and refusal matter only when a key must be made, so existing keys still open through
    // any valid handle while changes are refused.
    if (key != HKEY_CURRENT_USER && !KeyOf(r, key, KEY_CREATE_SUB_KEY, &error)) return error;
    if (r.refusal) return static_cast<LONG>(r.refusal);
    RegKey* first = k;
    // With A present and A\B\C asked, found is 1 and first is A. B goes under A and C under B, so
    // cutting A's list back to before destroys both.
    const size_t before = first->subkeys.size();
    for (size_t i = found; i < names->size(); ++i) {
      k->subkeys.push_back(std::make_unique<RegKey>());
      RegKey* c = k->subkeys.back().get();
      c->name = (*names)[i];
      c->parent = k;
      k = c;
    }
    if (const LONG saved = Save(r); saved != ERROR_SUCCESS) {
      first->subkeys.resize(before);
      return saved;
    }
    NoteSetting("RegCreateKey " + PathOf(k));
  }
  // found was not advanced while making keys, so it still tells whether any was missing.
  if (disposition) *disposition = found < names->size() ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewKeyHandle(r, k, access);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, DWORD access, HKEY* result) {
  if (Fails("RegOpenKeyExA")) return static_cast<LONG>(GetLastError());
  if (!result) return ERROR_INVALID_PARAMETER;
  Registry& r = State();
  LONG error = ERROR_SUCCESS;
  RegKey* k = KeyOf(r, key, 0, &error);
  if (!k) return error;
  const auto names = SplitPath(subKey, &error);
  if (!names) return error;
  for (const std::string& n : *names)
    if (!(k = Child(k, n))) return ERROR_FILE_NOT_FOUND;
  *result = NewKeyHandle(r, k, access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // Runs even for the predefined key, so closing may be the call that loads the file.
  Registry& r = State();
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return r.handles.erase(key) ? ERROR_SUCCESS : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  if (Fails("RegQueryValueExA")) return static_cast<LONG>(GetLastError());
  if (data && !size) return ERROR_INVALID_PARAMETER;
  Registry& r = State();
  LONG error = ERROR_SUCCESS;
  RegKey* k = KeyOf(r, key, KEY_QUERY_VALUE, &error);
  if (!k) return error;
  const RegValue* v = ValueOf(k, name ? name : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  // Counts the terminator: for abc it is 4, so a buffer of 3 gets ERROR_MORE_DATA and *size 4. The
  // type is already stored by then.
  const DWORD needed = static_cast<DWORD>(v->data.size() + 1);
  if (!size) return ERROR_SUCCESS;
  if (!data) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, v->data.c_str(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (Fails("RegSetValueExA")) return static_cast<LONG>(GetLastError());
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_NOT_SUPPORTED;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  const std::string_view valueName = name ? name : "";
  if (valueName.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  Registry& r = State();
  LONG error = ERROR_SUCCESS;
  RegKey* k = KeyOf(r, key, KEY_SET_VALUE, &error);
  if (!k) return error;
  if (r.refusal) return static_cast<LONG>(r.refusal);
  std::string text(reinterpret_cast<const char*>(data), data ? size : 0);
  // Cuts at the first NUL; data without one is kept whole, as the string adds its own terminator.
  text.resize(std::strlen(text.c_str()));
  RegValue* v = ValueOf(k, valueName);
  std::optional<RegValue> old;
  if (v) {
    // A full copy for the undo. An existing value keeps the spelling of its name; only type and
    // data change.
    old = *v;
    v->type = type;
    v->data = text;
  } else {
    k->values.push_back(RegValue{std::string(valueName), type, text});
  }
  if (const LONG saved = Save(r); saved != ERROR_SUCCESS) {
    if (old) *ValueOf(k, valueName) = *old;
    else k->values.pop_back();
    return saved;
  }
  // Reached only once the file holds the change.
  NoteSetting("RegSetValue " + PathOf(k) + "\\" + std::string(valueName) + "=" + text);
  return ERROR_SUCCESS;
}

}  // namespace win
