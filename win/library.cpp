#include "win/library.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "win/ascii.h"
#include "win/driver_shell.h"
#include "win/error.h"
#include "win/session.h"
#include "win/shell.h"

namespace win {
namespace session {
namespace {

struct Export {
  const char* name;  // the exported name
  FARPROC proc;      // the function
};

template <class F>
FARPROC Proc(F* f) {
  return reinterpret_cast<FARPROC>(f);
}

struct Module {
  std::string name;              // file name in lower case ("shell32.dll")
  HMODULE handle = 0;            // its handle in this session
  int loads = 0;                 // LoadLibrary calls not yet taken back
  std::vector<Export> exports;   // what it exports by name
  std::vector<std::string> hidden;  // names the driver took away
};

struct Modules : Service {
  std::vector<Module> modules;  // the session's own modules

  Modules() {
    modules.push_back({"shell32.dll", NewHandle(), 0,
                       {{"SHChangeNotify", Proc(&SHChangeNotify)},
                        {"SHChangeNotifyDeregister", Proc(&SHChangeNotifyDeregister)},
                        {"SHChangeNotifyRegister", Proc(&SHChangeNotifyRegister)},
                        {"SHGetDesktopFolder", Proc(&SHGetDesktopFolder)},
                        {"SHGetMalloc", Proc(&SHGetMalloc)},
                        {"SHGetPathFromIDListA", Proc(&SHGetPathFromIDListA)}},
                       {}});
  }
};

Modules& State() { return Get<Modules>(); }

Module* ByName(std::string name) {
  name = LowerAscii(name);
  if (name.find('.') == std::string::npos) name += ".dll";
  for (Module& m : State().modules)
    if (m.name == name) return &m;
  return nullptr;
}

Module* ByHandle(HMODULE h) {
  for (Module& m : State().modules)
    if (m.handle == h && h) return &m;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // namespace
}  // namespace session

using namespace session;

HMODULE LoadLibraryA(const char* name) {
  if (Fails("LoadLibraryA")) return 0;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Module* m = ByName(name);
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  ++m->loads;
  return m->handle;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (Fails("GetProcAddress")) return nullptr;
  Module* m = ByHandle(module);
  if (!m) return nullptr;
  // A value below 64K names an export by ordinal; the session's modules export by name only.
  if (reinterpret_cast<std::uintptr_t>(name) >= 0x10000 &&
      std::find(m->hidden.begin(), m->hidden.end(), name) == m->hidden.end())
    for (const Export& e : m->exports)
      if (std::string_view(e.name) == name) return e.proc;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  if (Fails("FreeLibrary")) return FALSE;
  Module* m = ByHandle(module);
  if (!m) return FALSE;
  if (m->loads > 0) --m->loads;
  return TRUE;
}

namespace driver {

void HideExport(const std::string& module, const std::string& name) {
  if (Module* m = ByName(module)) m->hidden.push_back(name);
}

int ModuleLoads(const std::string& module) {
  const Module* m = ByName(module);
  return m ? m->loads : 0;
}

}  // namespace driver
}  // namespace win
