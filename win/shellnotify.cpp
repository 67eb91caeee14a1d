// The shell's change notification: registrations, the changes reported to
// them from the shell level and the file system, and the host's watches.
#include <poll.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "win/codepage.h"
#include "win/driver_shell.h"
#include "win/error.h"
#include "win/hostwatch.h"
#include "win/message.h"
#include "win/path.h"
#include "win/session.h"
#include "win/shell.h"
#include "win/shell_internal.h"
#include "win/wait.h"
#include "win/window_state.h"

namespace win {
namespace session {
namespace {

constexpr int kLevels = SHCNRF_InterruptLevel | SHCNRF_ShellLevel;
constexpr int kKnownSources = kLevels | SHCNRF_RecursiveInterrupt;

struct Registration {
  ULONG id = 0;                      // its identifier
  HWND hwnd = 0;                     // the window posted to
  int sources = 0;                   // SHCNRF_ bits
  LONG events = 0;                   // SHCNE_ bits wanted
  UINT message = 0;                  // the message posted
  std::u16string path;               // the entry's Windows path; empty for the desktop
  bool desktop = false;              // the entry is the desktop: the whole namespace
  std::string host;                  // the entry's host path; empty when no drive maps it
  bool recursive = false;            // the entry's flag
  std::unique_ptr<HostWatch> watch;  // the host's changes of the folder; null when not watched
  int waitId = 0;                    // the watch's wait source; 0 for none
};

// A change, by host paths.
struct Change {
  LONG event = 0;                  // SHCNE_ bit
  bool interrupt = false;          // reported by the file system, not the shell level
  bool named = false;              // names an item (else it concerns the whole namespace)
  bool desktop = false;            // one of its items is the desktop
  std::vector<std::string> items;  // the host paths of its other items that a drive maps
};

struct Notify : Service {
  std::vector<Registration> regs;  // live registrations, oldest first
  ULONG nextId = 1;                // next identifier

  // A registration ends with its window. At the session's end the watches
  // close with the registrations, and their wait sources go with the session.
  void WindowDestroyed(HWND hwnd) override;
};

Notify& State() { return Get<Notify>(); }

void Unwatch(Registration& r) {
  if (r.waitId) RemoveWaitSource(r.waitId);
  r.waitId = 0;
  r.watch.reset();
}

void Notify::WindowDestroyed(HWND hwnd) {
  for (Registration& r : regs)
    if (r.hwnd == hwnd) Unwatch(r);
  std::erase_if(regs, [hwnd](const Registration& r) { return r.hwnd == hwnd; });
}

// A host path with single separators and no final one (but for the root).
std::string Normal(const std::string& path) {
  std::string s;
  for (char c : path)
    if (c != '/' || s.empty() || s.back() != '/') s += c;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string HostOf(std::u16string_view path) {
  const auto host = HostPathW(path);
  return host ? Normal(*host) : std::string();
}

// True when item is the folder root, lies directly in it, or (deep) anywhere below it.
bool Covers(const std::string& root, const std::string& item, bool deep) {
  if (root.empty()) return false;
  if (item == root) return true;
  const std::string prefix = root == "/" ? "/" : root + "/";
  if (item.size() <= prefix.size() || item.compare(0, prefix.size(), prefix) != 0) return false;
  return deep || item.find('/', prefix.size()) == std::string::npos;
}

bool Matches(const Registration& r, const Change& c) {
  if (!(r.sources & (c.interrupt ? SHCNRF_InterruptLevel : SHCNRF_ShellLevel))) return false;
  if (!(r.events & c.event)) return false;
  // The file system's changes reach below the folder's own items only when asked for.
  const bool deep = r.recursive && (!c.interrupt || (r.sources & SHCNRF_RecursiveInterrupt));
  if (r.desktop) return !c.named || c.desktop || (deep && !c.items.empty());
  return std::any_of(c.items.begin(), c.items.end(), [&](const std::string& i) { return Covers(r.host, i, deep); });
}

void Deliver(const Registration& r, const Change& c) {
  if (Matches(r, c)) PostMessageA(r.hwnd, r.message, 0, c.event | (c.interrupt ? SHCNE_INTERRUPT : 0));
}

void DeliverAll(const Change& c) {
  for (const Registration& r : State().regs) Deliver(r, c);
}

Registration* ById(ULONG id) {
  for (Registration& r : State().regs)
    if (r.id == id) return &r;
  return nullptr;
}

// Reads what the host reported for registration id's watch and delivers it.
int PumpWatch(ULONG id) {
  Registration* r = ById(id);
  if (!r || !r->watch) return 0;
  return r->watch->Pump([id](const HostChange& h) {
    // Delivery only posts, so the registration is still there.
    Change c{h.event, true, true, false, {Normal(h.path)}};
    if (!h.path2.empty()) c.items.push_back(Normal(h.path2));
    Deliver(*ById(id), c);
  });
}

// Adds an item given as SHChangeNotify's flags say.
void AddItem(Change& c, UINT type, const void* item) {
  if (!item) return;
  std::optional<std::u16string> path;
  if (type == SHCNF_IDLIST) path = PathOfItemList(static_cast<LPCITEMIDLIST>(item));
  else if (type == SHCNF_PATHA) path = AnsiToWide(static_cast<const char*>(item));
  else if (type == SHCNF_PATHW) path = std::u16string(static_cast<const WCHAR*>(item));
  if (!path) return;
  c.named = true;
  if (type == SHCNF_IDLIST && path->empty()) {
    c.desktop = true;
    return;
  }
  if (std::string host = HostOf(*path); !host.empty()) c.items.push_back(std::move(host));
}

}  // namespace
}  // namespace session

using namespace session;

ULONG SHChangeNotifyRegister(HWND window, int sources, LONG events, UINT message, int entries,
                             const SHChangeNotifyEntry* entry) {
  if (Fails("SHChangeNotifyRegister")) return 0;
  if (!Need(window)) return 0;
  std::optional<std::u16string> path;
  if (!(sources & kLevels) || (sources & ~kKnownSources) || events == 0 || entries != 1 || !entry ||
      !(path = PathOfItemList(entry->pidl))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& s = State();
  Registration r;
  r.id = s.nextId++;
  r.hwnd = window;
  r.sources = sources;
  r.events = events;
  r.message = message;
  r.path = *path;
  r.desktop = path->empty();
  r.host = r.desktop ? std::string() : HostOf(*path);
  r.recursive = entry->fRecursive != FALSE;
  if ((sources & SHCNRF_InterruptLevel) && !r.host.empty()) {
    r.watch = std::make_unique<HostWatch>(r.host, r.recursive && (sources & SHCNRF_RecursiveInterrupt));
    if (r.watch->Descriptor() < 0) {
      r.watch.reset();  // the host cannot watch it: the driver's changes still come
    } else {
      const ULONG id = r.id;
      r.waitId = AddWaitSource(r.watch->Descriptor(), POLLIN, [id](short) { PumpWatch(id); });
    }
  }
  s.regs.push_back(std::move(r));
  return s.regs.back().id;
}

BOOL SHChangeNotifyDeregister(ULONG id) {
  if (Fails("SHChangeNotifyDeregister")) return FALSE;
  auto& regs = State().regs;
  auto it = std::find_if(regs.begin(), regs.end(), [id](const Registration& r) { return r.id == id; });
  if (it == regs.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Unwatch(*it);
  regs.erase(it);
  return TRUE;
}

void SHChangeNotify(LONG event, UINT flags, const void* item1, const void* item2) {
  if (Fails("SHChangeNotify")) return;
  const UINT type = flags & SHCNF_TYPE;
  if (type != SHCNF_IDLIST && type != SHCNF_PATHA && type != SHCNF_PATHW && type != SHCNF_DWORD) return;
  Change c{event, false, false, false, {}};
  if (type != SHCNF_DWORD) {
    AddItem(c, type, item1);
    AddItem(c, type, item2);
  }
  DeliverAll(c);
}

namespace driver {

std::vector<ShellRegistration> ShellRegistrations() {
  std::vector<ShellRegistration> out;
  for (const Registration& r : State().regs)
    out.push_back({r.id, r.hwnd, r.sources, r.events, r.message, WideToAnsi(r.path), r.recursive, r.watch != nullptr});
  return out;
}

void FileSystemChange(LONG event, std::string_view path, std::string_view path2) {
  Change c{event, true, true, false, {}};
  for (std::string_view p : {path, path2})
    if (!p.empty())
      if (std::string host = HostOf(AnsiToWide(p)); !host.empty()) c.items.push_back(std::move(host));
  DeliverAll(c);
}

int WaitHostChanges(int timeoutMs) {
  std::vector<pollfd> fds;
  std::vector<ULONG> ids;
  for (const Registration& r : State().regs)
    if (r.watch) {
      fds.push_back({r.watch->Descriptor(), POLLIN, 0});
      ids.push_back(r.id);
    }
  if (fds.empty() || poll(fds.data(), fds.size(), timeoutMs) <= 0) return 0;
  int count = 0;
  for (size_t i = 0; i < fds.size(); ++i)
    if (fds[i].revents) count += PumpWatch(ids[i]);
  return count;
}

}  // namespace driver
}  // namespace win
