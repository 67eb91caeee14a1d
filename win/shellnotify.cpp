// The shell's change notification: registrations, the changes reported to
// them from the shell level and the file system, and the host's watches.
#include <poll.h>

#include <algorithm>
#include <filesystem>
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
#include "win/window_internal.h"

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
  std::vector<std::u16string> paths;  // its items as Windows paths, as given ("" the desktop), at most two
};

// What one posted notification carries in wParam: the item lists of its
// two items (null for none), alive until its window takes the next one.
struct Delivery {
  HWND hwnd = 0;                  // the window posted to
  std::vector<BYTE> lists[2];     // the two item lists' bytes
  LPCITEMIDLIST pair[2] = {};     // what wParam points to
  bool taken = false;             // the message left the queue
};

struct Notify : Service {
  std::vector<Registration> regs;  // live registrations, oldest first
  ULONG nextId = 1;                // next identifier
  std::vector<std::unique_ptr<Delivery>> deliveries;  // notifications posted and not yet done with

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
  std::erase_if(deliveries, [hwnd](const auto& d) { return d->hwnd == hwnd; });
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

// Whether the item an event names is a folder: as the host has it, else as the event says.
bool IsFolder(const std::u16string& path, LONG event) {
  if (path.size() <= 3) return true;  // the desktop or a drive
  if (const auto host = HostPathW(path)) {
    std::error_code ec;
    const auto st = std::filesystem::status(*host, ec);
    if (!ec && std::filesystem::exists(st)) return std::filesystem::is_directory(st);
  }
  return (event & (SHCNE_MKDIR | SHCNE_RMDIR | SHCNE_RENAMEFOLDER | SHCNE_UPDATEDIR)) != 0;
}

// Posts the registration's message: wParam the item lists of the change's
// two items, lParam the event.
void Deliver(const Registration& r, const Change& c) {
  if (!Matches(r, c)) return;
  auto d = std::make_unique<Delivery>();
  d->hwnd = r.hwnd;
  for (size_t i = 0; i < 2 && i < c.paths.size(); ++i) {
    d->lists[i] = ItemListBytes(c.paths[i], IsFolder(c.paths[i], c.event));
    if (!d->lists[i].empty()) d->pair[i] = reinterpret_cast<LPCITEMIDLIST>(d->lists[i].data());
  }
  const auto w = reinterpret_cast<WPARAM>(d->pair);
  if (PostMessageA(r.hwnd, r.message, w, c.event | (c.interrupt ? SHCNE_INTERRUPT : 0)))
    State().deliveries.push_back(std::move(d));
}

// The Windows path of a host path: on C: when it lies in the profile's
// drive_c, else on Z:, the host's root.
std::u16string WindowsPathOfHost(const std::string& host) {
  const std::string c = Normal(ProfilePath() + "/drive_c");
  std::string rest;
  std::u16string path;
  if (host == c || host.compare(0, c.size() + 1, c + "/") == 0) {
    path = u"C:\\";
    rest = host.substr(std::min(host.size(), c.size() + 1));
  } else {
    path = u"Z:\\";
    rest = host.substr(host.empty() ? 0 : 1);
  }
  for (size_t at = 0; at < rest.size();) {
    const size_t cut = std::min(rest.find('/', at), rest.size());
    if (path.back() != u'\\') path += u'\\';
    path += HostNameToWide(rest.substr(at, cut - at));
    at = cut + 1;
  }
  return path;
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
    Change c{h.event, true, true, false, {Normal(h.path)}, {WindowsPathOfHost(Normal(h.path))}};
    if (!h.path2.empty()) {
      c.items.push_back(Normal(h.path2));
      c.paths.push_back(WindowsPathOfHost(Normal(h.path2)));
    }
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
  c.paths.push_back(*path);
  if (type == SHCNF_IDLIST && path->empty()) {
    c.desktop = true;
    return;
  }
  if (std::string host = HostOf(*path); !host.empty()) c.items.push_back(std::move(host));
}

}  // namespace

void PostedMessageTaken(const MSG& msg) {
  auto& d = State().deliveries;
  if (d.empty()) return;
  const auto it = std::find_if(d.begin(), d.end(), [&](const auto& x) {
    return x->hwnd == msg.hwnd && reinterpret_cast<WPARAM>(x->pair) == msg.wParam;
  });
  if (it == d.end()) return;
  // The window is done with the one it took before.
  Delivery* now = it->get();
  std::erase_if(d, [now](const auto& x) { return x->taken && x->hwnd == now->hwnd && x.get() != now; });
  now->taken = true;
}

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
  Change c{event, false, false, false, {}, {}};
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
  Change c{event, true, true, false, {}, {}};
  for (std::string_view p : {path, path2})
    if (!p.empty()) {
      c.paths.push_back(AnsiToWide(p));
      if (std::string host = HostOf(AnsiToWide(p)); !host.empty()) c.items.push_back(std::move(host));
    }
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
