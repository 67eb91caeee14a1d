/*
 * Keeps one process-wide list of modules that maps handles to Windows file names and back. The
 * program's own entry is made on first access, and entries are never removed, which keeps
 * generated handles unique.
 */
#include "win/module.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "win/ascii.h"
#include "win/error.h"

namespace win {
namespace {

struct Module {
  HMODULE handle;        // its handle
  std::string fileName;  // its Windows file name
};

// The image's modules; the program's comes first, made on first use.
std::vector<Module>& Modules() {
  static std::vector<Module> modules;
  if (modules.empty()) {
    char path[4096];
    // readlink adds no terminating zero, so the name is built from the returned length. A failure
    // gives -1 and leads to the fixed name.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("/knackbox");
    std::replace(name.begin(), name.end(), '/', '\\');
    modules.push_back({HInstance, "Z:" + name});
  }
  return modules;
}

// Upper-cases the result, so names compared through it match in any case.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return UpperAscii(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
  if (!module) module = HInstance;
  const auto& ms = Modules();
  auto it = std::find_if(ms.begin(), ms.end(), [module](const Module& m) { return m.handle == module; });
  if (it == ms.end() || it->fileName.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::string& name = it->fileName;
  const size_t n = std::min<size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  if (n < name.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(n);
}

HMODULE GetModuleHandleA(const char* name) {
  if (!name) return HInstance;
  std::string want = BaseName(name);
  for (const Module& m : Modules()) {
    const std::string have = BaseName(m.fileName);
    // So user32 finds a module registered as C:\USER32.DLL.
    if (have == want || have == want + ".DLL") return m.handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return 0;
}

HMODULE RegisterModule(const std::string& fileName, HMODULE module) {
  auto& ms = Modules();
  for (Module& m : ms) {
    if (SameAscii(m.fileName, fileName)) return m.handle;
    if (module && m.handle == module) {  // a new name for a known module
      m.fileName = fileName;
      return module;
    }
  }
  // Derived from the list's length: with only the program listed, the new handle is 0x10010000.
  if (!module) module = static_cast<HMODULE>(0x10000000u + 0x10000u * static_cast<DWORD>(ms.size()));
  ms.push_back({module, fileName});
  return module;
}

void UnregisterModule(HMODULE module) {
  // Only the name is cleared. Dropping the entry would shorten the list and let a later
  // registration get a handle already given out.
  for (Module& m : Modules())
    if (m.handle == module && module != HInstance) m.fileName.clear();
}

}  // namespace win
