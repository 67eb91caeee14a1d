#include "win/library.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "win/ascii.h"
#include "win/driver_shell.h"
#include "win/error.h"
#include "win/module.h"
#include "win/path.h"
#include "win/pe.h"
#include "win/resource.h"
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
  std::string name;              // file name in lower case ("shell32.dll"); a library file's host path
  HMODULE handle = 0;            // its handle in this session
  int loads = 0;                 // LoadLibrary calls not yet taken back
  std::vector<Export> exports;   // what it exports by name
  std::vector<std::string> hidden;  // names the driver took away
  void* library = nullptr;       // a shared library file loaded from the host (dlopen); null for the session's own
};

// Unloads a library file: its code, its resources and its module handle go.
void Unload(Module& m) {
  UnregisterResources(m.handle);
  UnregisterModule(m.handle);
  dlclose(m.library);
  m.library = nullptr;
}

struct Modules : Service {
  std::vector<Module> modules;  // the session's own modules, then the library files loaded
  ~Modules() override {
    for (Module& m : modules)
      if (m.library) Unload(m);
  }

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

// Sets the error itself, so callers just return on null. The test of h keeps 0 from ever matching.
Module* ByHandle(HMODULE h) {
  for (Module& m : State().modules)
    if (m.handle == h && h) return &m;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // namespace
}  // namespace session

using namespace session;

namespace session {
namespace {

// Loads the shared library at the host path: its code, and its resources
// from the resource section of the file, as a module of their own.
Module* LoadFile(const std::string& hostPath, const char* fileName) {
  for (Module& m : State().modules)
    if (m.library && m.name == hostPath) return &m;
  pe::FileSource file(hostPath);
  if (!file.Open()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::vector<pe::Resource> resources;
  if (pe::ListResources(file, &resources) == pe::Found::kMalformed) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  void* library = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  Module m;
  m.name = hostPath;
  m.library = library;
  m.handle = RegisterModule(fileName);
  for (const pe::Resource& r : resources) {
    const std::string type = r.typeName.empty() ? "#" + std::to_string(r.typeId) : r.typeName;
    const std::string name = r.name.empty() ? "#" + std::to_string(r.nameId) : r.name;
    RegisterResource(m.handle, type.c_str(), name.c_str(), r.data);
  }
  State().modules.push_back(std::move(m));
  return &State().modules.back();
}

}  // namespace
}  // namespace session

HMODULE LoadLibraryA(const char* name) {
  if (Fails("LoadLibraryA")) return 0;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string_view n(name);
  Module* m = nullptr;
  if (n.find_first_of("/\\:") != std::string_view::npos) {
    const auto host = HostPathA(n);
    if (!host) return 0;
    m = LoadFile(*host, name);
  } else {
    m = ByName(name);
    if (!m) SetLastError(ERROR_MOD_NOT_FOUND);
  }
  if (!m) return 0;
  ++m->loads;
  return m->handle;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (Fails("GetProcAddress")) return nullptr;
  Module* m = ByHandle(module);
  if (!m) return nullptr;
  // A value below 64K names an export by ordinal; the modules export by name only.
  if (m->library && reinterpret_cast<std::uintptr_t>(name) >= 0x10000)
    if (void* f = dlsym(m->library, name)) return reinterpret_cast<FARPROC>(f);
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
  if (m->library && m->loads == 0) {
    Unload(*m);
    State().modules.erase(State().modules.begin() + (m - State().modules.data()));
  }
  return TRUE;
}

namespace driver {

// Affects later lookups only; pointers already handed out keep working. The name must match the
// export's case, and an unknown module is ignored.
void HideExport(const std::string& module, const std::string& name) {
  if (Module* m = ByName(module)) m->hidden.push_back(name);
}

int ModuleLoads(const std::string& module) {
  const Module* m = ByName(module);
  return m ? m->loads : 0;
}

}  // namespace driver
}  // namespace win
