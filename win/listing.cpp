#include "win/listing.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <climits>
#include <unordered_map>

#include "win/error.h"
#include "win/filesearch.h"
#include "win/filetime.h"
#include "win/path.h"
#include "win/session.h"

namespace win::listing {
namespace {

// --- The override store ---

constexpr const char* kStoreName = "user.DOSATTRIB";

Override ParseOverride(std::string_view text) {
  Override o;
  while (!text.empty()) {
    const size_t end = std::min(text.find(';'), text.size());
    std::string_view item = text.substr(0, end);
    text.remove_prefix(end < text.size() ? end + 1 : end);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\0')) item.remove_suffix(1);
    if (item.starts_with("attrib=")) {
      item.remove_prefix(7);
      if (item.starts_with("0x") || item.starts_with("0X")) item.remove_prefix(2);
      DWORD v = 0;
      const auto r = std::from_chars(item.data(), item.data() + item.size(), v, 16);
      if (r.ec == std::errc() && r.ptr == item.data() + item.size()) o.hasAttributes = true, o.attributes = v;
    } else if (item.starts_with("created=")) {
      item.remove_prefix(8);
      ULONGLONG v = 0;
      const auto r = std::from_chars(item.data(), item.data() + item.size(), v, 10);
      if (r.ec == std::errc() && r.ptr == item.data() + item.size()) o.hasCreated = true, o.created = v;
    } else if (item == "entries=1") {
      o.entries = true;
    }
  }
  return o;
}

// getxattrat(2) (Linux 6.13 on) reads the store of an entry of an open
// folder without walking the folder's path again; older kernels lack it,
// and then the store is read through the folder's /proc/self/fd link, which
// is as short whatever the depth of the folder.
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};
constexpr long kGetXattrAt = 464;
std::atomic<bool> g_noGetXattrAt{false};  // read by the read-ahead workers too

// The path of the open folder dir (and of name in it) through /proc.
std::string ProcPath(int dir, const char* name) {
  std::string p = "/proc/self/fd/" + std::to_string(dir);
  if (*name) p.append(1, '/').append(name);
  return p;
}

// The store of name in the open folder dir; of dir itself with an empty name.
Override ReadOverrideAt(int dir, const char* name) {
  char buf[128];
  if (!g_noGetXattrAt) {
    XattrArgs args{reinterpret_cast<std::uintptr_t>(buf), sizeof buf, 0};
    const int flags = *name ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH;
    const long n = syscall(kGetXattrAt, dir, name, flags, kStoreName, &args, sizeof args);
    if (n > 0) return ParseOverride(std::string_view(buf, static_cast<size_t>(n)));
    if (n == 0 || errno != ENOSYS) return {};
    g_noGetXattrAt.store(true);
  }
  // The folder's own link must be followed; an entry's own link must not.
  const std::string path = ProcPath(dir, name);
  const ssize_t n = *name ? lgetxattr(path.c_str(), kStoreName, buf, sizeof buf)
                          : getxattr(path.c_str(), kStoreName, buf, sizeof buf);
  if (n <= 0) return {};
  return ParseOverride(std::string_view(buf, static_cast<size_t>(n)));
}

// --- Entries ---

locale_t UnicodeLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

char16_t FoldWide(char16_t c) {
  if (c >= 0xD800 && c < 0xE000) return c;  // half of a pair: kept as it is
  const auto u = towupper_l(static_cast<wint_t>(c), UnicodeLocale());
  return u < 0x10000 ? static_cast<char16_t>(u) : c;
}

bool NameBefore(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

namespace {

constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;

// Fills what e reports of the file that sx tells of, with its store o.
void Describe(const struct statx& sx, const Override& o, bool hiddenName, Entry& e) {
  e.store = o;
  DWORD attrs = 0;
  if (o.hasAttributes) {
    attrs = o.attributes & ~(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL);
  } else {
    if (hiddenName) attrs |= FILE_ATTRIBUTE_HIDDEN;
    if ((sx.stx_mode & 0222) == 0) attrs |= FILE_ATTRIBUTE_READONLY;
    if (S_ISREG(sx.stx_mode)) attrs |= FILE_ATTRIBUTE_ARCHIVE;
  }
  if (S_ISLNK(sx.stx_mode)) attrs |= FILE_ATTRIBUTE_REPARSE_POINT;
  else if (S_ISDIR(sx.stx_mode)) attrs |= FILE_ATTRIBUTE_DIRECTORY;
  e.attributes = attrs ? attrs : FILE_ATTRIBUTE_NORMAL;
  if (o.hasCreated) e.created = MakeFileTime(o.created);
  else if (sx.stx_mask & STATX_BTIME) e.created = UnixTimeToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  else e.created = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  e.accessed = UnixTimeToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  e.written = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  e.size = S_ISREG(sx.stx_mode) ? sx.stx_size : 0;
}

std::uint64_t DeviceOf(const struct statx& sx) {
  return (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
}

FileId IdOf(const struct statx& sx) { return FileId{DeviceOf(sx), sx.stx_ino}; }

// Reads entry name of the open folder dir into e; false, with errno set,
// when it is gone or cannot be read.
bool ReadEntry(int dir, const char* name, bool hiddenName, bool stored, Entry& e) {
  struct statx sx;
  if (statx(dir, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0) return false;
  e.storeRead = stored && !S_ISLNK(sx.stx_mode);
  Describe(sx, e.storeRead ? ReadOverrideAt(dir, name) : Override{}, hiddenName, e);
  e.id = IdOf(sx);
  return true;
}

// Reads the open folder dir itself into e, with its store.
bool ReadSelf(int dir, Entry& e) {
  struct statx sx;
  if (statx(dir, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0) return false;
  Describe(sx, ReadOverrideAt(dir, ""), false, e);
  e.storeRead = true;
  e.id = IdOf(sx);
  return true;
}

Entry Dot(const char16_t* name) {
  Entry e;
  e.name = name;
  return e;
}

bool IsDots(const Entry& e) { return e.name == u"." || e.name == u".."; }

// --- Kept listings ---

constexpr size_t kMaxKept = 256;             // listings kept at most
constexpr size_t kMaxKeptEntries = 1 << 20;  // entries they hold at most
constexpr uint32_t kWatchEvents = IN_ATTRIB | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Kept {
  FileId id;                         // the folder itself
  std::shared_ptr<Entries> entries;  // every entry
  std::uint64_t used = 0;            // when it was last used
};

// --- Reading ahead ---
//
// While a walk lists folders depth first, up to a few workers read the
// listings of the folders it will list next, in the order it will, and keep
// them as any listing is kept (watch set before the read). The walk then
// finds them kept. A worker touches nothing but the kept listings and what
// this section holds, always behind the one lock of KeptListings.

// Where a folder comes in the walk: its place among the folders its parent
// lists, after its parent's own place. A depth-first walk lists folders in
// the order of their places (a prefix first).
using Place = std::vector<std::uint32_t>;

enum class AheadState {
  queued,   // to be read by a worker
  reading,  // a worker reads it
  ready,    // read ahead and kept; the walk has not listed it yet
  walked,   // the walk listed it, or reads it itself
};

struct AheadItem {
  Place place;                // where the walk lists it
  bool placed = true;         // false: listed by the walk off the tree being read ahead
  AheadState state = AheadState::queued;
  bool counted = false;       // holds a place in the window of listings read ahead
  bool childrenQueued = false;  // its subfolders are queued
};

// A folder to read: where it is and what its parent's listing said of it.
struct AheadTask {
  std::shared_ptr<Descriptor> parent;  // the folder above, open
  std::string hostName;                // its host name there
  FileId id;                           // the folder the listing above reported
  Override store;                      // its store, as the listing above read it
  bool storeRead = false;              // whether that listing read it
};

constexpr size_t kWindow = 64;          // listings read ahead and not yet walked, at most
constexpr size_t kMaxItems = 1 << 16;   // folders one round knows of, at most
constexpr int kMaxParents = 256;        // descriptors the queued folders hold, at most

// The most workers a round may have: one fewer than the host has cores, at most 8.
unsigned MaxWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores - 1, 8u);
}

struct KeptListings : session::Service {
  std::mutex lock;  // guards everything below while workers run
  int notify = -1;                                 // the inotify descriptor; -1: not opened yet
  bool noNotify = false;                           // inotify cannot be had
  std::unordered_map<int, Kept> kept;              // by watch descriptor
  std::map<FileId, int> watchOf;                   // the watch of each kept folder
  std::deque<std::pair<int, std::uint64_t>> uses;  // watches and when they were used, oldest first
  std::uint64_t clock = 0;                         // counts uses
  size_t entries = 0;                              // entries held by kept listings

  // Reading ahead. A round starts with the first listing while no search is
  // open and ends when none is open any more.
  unsigned workersWanted = 0;                 // workers of a round; 0: no reading ahead (the default)
  unsigned startAfter = 16;                   // listings of a round before its workers start
  bool round = false;                         // a round is on
  bool stopping = false;                      // the workers are told to stop
  std::atomic<bool> stopNow{false};           // the same, for a read in progress
  unsigned listed = 0;                        // listings the walk asked for this round
  std::vector<std::thread> workers;           // the round's workers
  std::condition_variable wake;               // for workers: work to do, or stop
  std::condition_variable settled;            // for the walk: a read ended
  std::map<Place, AheadTask> queue;           // folders to read, in the walk's order
  std::map<FileId, AheadItem> items;          // every folder of the round
  std::map<Place, FileId> ready;              // read ahead, counted, not yet walked
  Place position;                             // the furthest place the walk listed
  size_t window = 0;                          // counted listings: being read, or ready
  std::atomic<int> parents{0};                // descriptors held by queued folders
  unsigned idle = 0;                          // workers waiting for work
  bool waiting = false;                       // the walk waits for a read
  unsigned inFlight = 0;                      // reads in progress
  std::vector<int> unwatch;                   // watches to remove, outside the lock
  std::uint64_t strays = 0;                   // events drained of watches neither kept nor being read

  ~KeptListings() override;
};

// Forgets the listing kept under watch wd; removes the watch unless it is gone.
void Drop(KeptListings& k, int wd, bool removeWatch) {
  const auto it = k.kept.find(wd);
  if (it == k.kept.end()) return;
  const auto w = k.watchOf.find(it->second.id);
  if (w != k.watchOf.end() && w->second == wd) k.watchOf.erase(w);
  k.entries -= it->second.entries->size();
  k.kept.erase(it);
  if (removeWatch) k.unwatch.push_back(wd);
}

// Forgets every kept listing whose folder changed since, and counts the
// events of watches it does not know (a read in progress may own them).
void Drain(KeptListings& k) {
  if (k.kept.empty() && !k.round) return;
  alignas(inotify_event) char buf[16384];
  for (;;) {
    const ssize_t n = read(k.notify, buf, sizeof buf);
    if (n <= 0) return;
    for (ssize_t i = 0; i < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + i);
      if (ev->mask & IN_Q_OVERFLOW) {
        while (!k.kept.empty()) Drop(k, k.kept.begin()->first, true);
        ++k.strays;
      } else {
        if (!(ev->mask & IN_IGNORED) && !k.kept.count(ev->wd)) ++k.strays;
        Drop(k, ev->wd, !(ev->mask & IN_IGNORED));
      }
      i += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
    if (static_cast<size_t>(n) < sizeof buf / 2) return;  // all there was
  }
}

// The inotify descriptor, opened on first need; -1 when none can be had.
int Notifier(KeptListings& k) {
  if (k.noNotify) return -1;
  if (k.notify < 0) {
    k.notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (k.notify < 0) k.noNotify = true;
  }
  return k.notify;
}

void Touch(KeptListings& k, int wd, Kept& kept) {
  kept.used = ++k.clock;
  k.uses.emplace_back(wd, kept.used);
  if (k.uses.size() > 4 * kMaxKept)  // forget the uses that are not the last
    std::erase_if(k.uses, [&](const auto& u) {
      const auto it = k.kept.find(u.first);
      return it == k.kept.end() || it->second.used != u.second;
    });
}

// The listing kept for the folder id, the watch having seen nothing since; nil when none.
Kept* Find(KeptListings& k, const FileId& id) {
  const auto w = k.watchOf.find(id);
  if (w == k.watchOf.end()) return nullptr;
  Kept& kept = k.kept.at(w->second);
  Touch(k, w->second, kept);
  return &kept;
}

// The entry "." of a kept listing; nil when it has none.
const Entry* DotOf(const Kept& kept) {
  return !kept.entries->empty() && kept.entries->front().name == u"." ? &kept.entries->front() : nullptr;
}

void Keep(KeptListings& k, int wd, const FileId& id, std::shared_ptr<Entries> entries) {
  if (const auto old = k.watchOf.find(id); old != k.watchOf.end() && old->second != wd) Drop(k, old->second, true);
  Drop(k, wd, false);  // listed again: the watch stays
  k.entries += entries->size();
  Kept& kept = k.kept[wd] = Kept{id, std::move(entries), 0};
  k.watchOf[id] = wd;
  Touch(k, wd, kept);
  while (!k.uses.empty() && (k.kept.size() > kMaxKept || k.entries > kMaxKeptEntries)) {
    const auto [oldest, used] = k.uses.front();
    k.uses.pop_front();
    const auto it = k.kept.find(oldest);
    if (it != k.kept.end() && it->second.used == used) Drop(k, oldest, true);
  }
}

// Copies the times of the folder id that a kept listing's "." tells of.
bool CopyDot(KeptListings& k, const FileId& id, Entry& e, bool all) {
  const Kept* kept = Find(k, id);
  const Entry* dot = kept ? DotOf(*kept) : nullptr;
  if (!dot) return false;
  if (all) {
    e.attributes = dot->attributes;
    e.created = dot->created;
    e.size = dot->size;
    e.store = dot->store;
    e.storeRead = dot->storeRead;
    e.id = dot->id;
  }
  e.accessed = dot->accessed;
  e.written = dot->written;
  return true;
}

// The identity of the open folder fd; nothing when the host cannot tell.
std::optional<FileId> IdentityOf(int fd, const FileId* known) {
  if (known) return *known;
  struct statx sx;
  if (statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, STATX_INO, &sx) != 0) return std::nullopt;
  return IdOf(sx);
}

// ".." of a listing: the open folder above (identity parentId when known),
// as its kept listing tells or as read now.
bool ReadParent(KeptListings& k, int parent, const FileId* parentId, Entry& e) {
  const auto id = IdentityOf(parent, parentId);
  if (id && CopyDot(k, *id, e, true)) return true;
  return ReadSelf(parent, e);
}

// The kept listing of the open folder id, its subfolders and parent brought
// up to date; nil when there is none.
std::shared_ptr<Entries> Reuse(KeptListings& k, int folder, const FileId& id, int parent, const FileId* parentId) {
  const auto w = k.watchOf.find(id);
  if (w == k.watchOf.end()) return nullptr;
  const int wd = w->second;
  Kept& kept = k.kept.at(wd);
  Touch(k, wd, kept);
  const std::shared_ptr<Entries> entries = kept.entries;  // kept may go while its entries are brought up
  for (Entry& e : *entries) {
    if (!(e.attributes & FILE_ATTRIBUTE_DIRECTORY) || e.name == u".") continue;
    if (e.name == u"..") {
      if (parent >= 0 && ReadParent(k, parent, parentId, e)) continue;
    } else {
      // Its store is what the watch saw last; only its own times move unseen.
      if (CopyDot(k, e.id, e, false)) continue;
      const auto host = WideNameToHost(e.name);
      struct statx s;
      if (host && statx(folder, host->c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &s) == 0 &&
          S_ISDIR(s.stx_mode) && IdOf(s) == e.id) {
        e.accessed = UnixTimeToFileTime(s.stx_atime.tv_sec, s.stx_atime.tv_nsec);
        e.written = UnixTimeToFileTime(s.stx_mtime.tv_sec, s.stx_mtime.tv_nsec);
        continue;
      }
    }
    Drop(k, wd, true);  // the watch should have seen this go
    return nullptr;
  }
  return entries;
}

DWORD ErrorOfErrno(int err) {
  switch (err) {
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE: case ENFILE: case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_PATH_NOT_FOUND;
  }
}

Descriptor Failed(int err) {
  SetLastError(ErrorOfErrno(err));
  return Descriptor();
}

// The start of what getdents64(2) gives for each entry; the name follows.
struct DirentHead {
  std::uint64_t ino;
  std::int64_t off;
  std::uint16_t reclen;
  std::uint8_t type;
};
constexpr size_t kNameOffset = offsetof(DirentHead, type) + 1;

// The folder hostName of the open folder parent, checked against expected
// when given (see OpenFolderAt); nothing, with err set, when it cannot be
// had. Sets no last error: the workers use it too.
Descriptor OpenChecked(int parent, const std::string& hostName, const FileId* expected, bool read, int& err) {
  const int how = (read ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC | (expected ? O_NOFOLLOW : 0);
  Descriptor fd(openat(parent, hostName.c_str(), how));
  if (!fd) {
    err = errno == ELOOP && expected ? ENOENT : errno;
    return Descriptor();
  }
  if (expected) {
    struct statx sx;
    if (statx(fd.get(), "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, STATX_INO | STATX_TYPE, &sx) != 0) {
      err = errno;
      return Descriptor();
    }
    // Another folder, or the link that took the listed one's place: not what was listed.
    if (!S_ISDIR(sx.stx_mode) || IdOf(sx) != *expected) {
      err = ENOENT;
      return Descriptor();
    }
  }
  return fd;
}

// Reads the entries of the open folder (its own store own) into entries,
// sorted, without "." and ".."; with a filter only those it wants. False,
// with err set (0: the driver failed the read), when it cannot be read
// whole. asked: the walk's own read, which the driver can make fail; stop,
// when set, ends a worker's read at once.
bool ReadEntries(int folder, const Override& own, Filter filter, const void* context, bool asked,
                 const std::atomic<bool>* stop, Entries& entries, int& err) {
  entries.reserve(16);
  alignas(8) char buf[32768];
  for (;;) {
    // The directory read, which the driver can make fail as the platform's own.
    if (asked && session::Fails("NtQueryDirectoryFile")) return err = 0, false;
    const long n = syscall(SYS_getdents64, folder, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return err = errno, false;  // a listing cut short is no listing
    }
    for (long i = 0; i < n; i += reinterpret_cast<const DirentHead*>(buf + i)->reclen) {
      if (stop && stop->load(std::memory_order_relaxed)) return err = EINTR, false;
      const char* raw = buf + i + kNameOffset;
      const std::string_view host(raw);
      if (host == "." || host == "..") continue;
      Entry e;
      e.name = HostNameToWide(host);
      if (e.name.size() >= MAX_PATH) continue;  // no name field holds it
      if (filter && !filter(e.name, context)) continue;
      if (!ReadEntry(folder, raw, host[0] == '.', own.entries, e)) {
        if (errno == ENOENT) continue;  // gone since the folder was read
        return err = errno, false;
      }
      entries.push_back(std::move(e));
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); });
  return true;
}

// The entry "." of the folder that self tells of, with its store own.
Entry DotEntry(const struct statx& self, const Override& own) {
  Entry dot = Dot(u".");
  Describe(self, own, false, dot);
  dot.storeRead = true;
  dot.id = IdOf(self);
  return dot;
}

void Work(KeptListings* k);
extern 
// Takes item out of the window of listings read ahead.
void Uncount(KeptListings& k, AheadItem& item) {
  if (!item.counted) return;
  item.counted = false;
  k.ready.erase(item.place);
  --k.window;
  if (k.idle && k.window + 1 == kWindow) k.wake.notify_one();  // room again
}

// Queues the subfolders of the folder (item, open as folder) that entries
// list, each after the one before, for the workers.
void QueueChildren(KeptListings& k, AheadItem& item, std::shared_ptr<Descriptor> folder, const Entries& entries) {
  if (item.childrenQueued || !item.placed) return;
  item.childrenQueued = true;
  std::uint32_t n = 0;
  for (const Entry& e : entries) {
    if (!(e.attributes & FILE_ATTRIBUTE_DIRECTORY) || IsDots(e)) continue;
    Place place = item.place;
    place.push_back(n++);
    if (place < k.position || k.items.size() >= kMaxItems || k.parents.load() >= kMaxParents) continue;
    if (k.items.count(e.id)) continue;
    auto host = WideNameToHost(e.name);
    if (!host) continue;
    k.items.emplace(e.id, AheadItem{place});
    k.queue.emplace(std::move(place), AheadTask{folder, std::move(*host), e.id, e.store, e.storeRead});
  }
  for (unsigned i = 0; i < std::min<unsigned>(n, k.idle); ++i) k.wake.notify_one();
}

// The descriptor fd shared by the folders queued below it, counted.
std::shared_ptr<Descriptor> Share(KeptListings& k, Descriptor fd) {
  k.parents.fetch_add(1);
  std::atomic<int>* parents = &k.parents;
  return std::shared_ptr<Descriptor>(new Descriptor(std::move(fd)), [parents](Descriptor* d) {
    delete d;
    parents->fetch_sub(1);
  });
}

// The walk lists the folder id (open as folder) and has its listing
// entries: the round begins with it when none is on; its subfolders are
// queued when they are not yet; the workers start once the walk has listed
// enough.
void Walked(KeptListings& k, const FileId& id, int folder, const Entries& entries) {
  if (k.workersWanted == 0) return;
  if (!k.round) {
    k.round = true;
    k.listed = 0;
    k.items.emplace(id, AheadItem{Place{}, true, AheadState::walked});
  }
  ++k.listed;
  const auto it = k.items.find(id);
  if (it == k.items.end()) {
    if (k.items.size() < kMaxItems) k.items.emplace(id, AheadItem{Place{}, false, AheadState::walked});
    return;
  }
  AheadItem& item = it->second;
  if (!item.childrenQueued && item.placed) {
    bool any = false;
    for (const Entry& e : entries) any = any || ((e.attributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDots(e));
    if (any && k.parents.load() < kMaxParents) {
      Descriptor own(fcntl(folder, F_DUPFD_CLOEXEC, 0));
      if (own) QueueChildren(k, item, Share(k, std::move(own)), entries);
    }
  }
  if (k.workers.empty() && k.listed >= k.startAfter && !k.queue.empty()) {
    k.stopNow.store(false);
    for (unsigned i = 0; i < k.workersWanted; ++i) k.workers.emplace_back(Work, &k);
  }
}

// The walk is about to list the folder id: waits for a read of it in
// progress, takes it from the queue, and moves the walk's place on. True
// when its listing was read ahead and the walk had not listed it yet.
bool Arrive(KeptListings& k, std::unique_lock<std::mutex>& hold, const FileId& id) {
  if (!k.round) return false;
  const auto it = k.items.find(id);
  if (it == k.items.end()) return false;
  AheadItem& item = it->second;
  if (item.state == AheadState::reading) {
    k.waiting = true;
    k.settled.wait(hold, [&] { return item.state != AheadState::reading; });
    k.waiting = false;
  }
  if (item.state == AheadState::queued) k.queue.erase(item.place);
  const bool fresh = item.state == AheadState::ready;
  item.state = AheadState::walked;
  Uncount(k, item);
  if (item.placed && item.place > k.position) {
    // Whatever comes before this place the walk has passed over for good.
    k.position = item.place;
    for (auto q = k.queue.begin(); q != k.queue.end() && q->first < k.position;) {
      k.items.at(q->second.id).state = AheadState::walked;
      q = k.queue.erase(q);
    }
    while (!k.ready.empty() && k.ready.begin()->first < k.position) Uncount(k, k.items.at(k.ready.begin()->second));
  }
  return fresh;
}

// Ends the round: the workers stop (a read in progress is dropped) and are
// gone when it returns; what they kept stays kept.
void StopRound(KeptListings& k, std::unique_lock<std::mutex>& hold) {
  if (!k.round) return;
  k.stopping = true;
  k.stopNow.store(true);
  k.wake.notify_all();
  std::vector<std::thread> workers = std::move(k.workers);
  k.workers.clear();
  hold.unlock();
  for (std::thread& t : workers) t.join();
  hold.lock();
  k.stopping = false;
  k.round = false;
  k.queue.clear();
  k.items.clear();
  k.ready.clear();
  k.position.clear();
  k.window = 0;
  k.listed = 0;
}

// One worker: reads the first queued folder while the window has room.
void Work(KeptListings* kp) {
  KeptListings& k = *kp;
  std::unique_lock<std::mutex> hold(k.lock);
  for (;;) {
    ++k.idle;
    k.wake.wait(hold, [&] { return k.stopping || (!k.queue.empty() && k.window < kWindow); });
    --k.idle;
    if (k.stopping) return;
    auto node = k.queue.extract(k.queue.begin());
    const Place place = std::move(node.key());
    AheadTask task = std::move(node.mapped());
    AheadItem& item = k.items.at(task.id);
    item.state = AheadState::reading;
    item.counted = true;
    ++k.window;
    ++k.inFlight;
    const bool known = k.watchOf.count(task.id) != 0;  // kept already: nothing to read
    // An event drained while the folder is read, of a watch not known as
    // kept, may be this read's own: then the read is not kept.
    const std::uint64_t strays = k.strays;
    const int notify = Notifier(k);
    std::vector<int> gone;
    gone.swap(k.unwatch);
    hold.unlock();

    for (const int w : gone) inotify_rm_watch(notify, w);
    int err = 0;
    Descriptor fd = OpenChecked(task.parent->get(), task.hostName, &task.id, true, err);
    struct statx self {};
    const bool opened = fd && statx(fd.get(), "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kStatxMask, &self) == 0;
    std::shared_ptr<Entries> read;
    int wd = -1;
    if (opened && !known && notify >= 0 && (wd = inotify_add_watch(notify, ProcPath(fd.get(), "").c_str(), kWatchEvents)) >= 0) {
      const Override own = task.storeRead ? task.store : ReadOverrideAt(fd.get(), "");
      auto entries = std::make_shared<Entries>();
      Entry dotdot = Dot(u"..");
      if (ReadEntries(fd.get(), own, nullptr, nullptr, false, &k.stopNow, *entries, err) &&
          ReadSelf(task.parent->get(), dotdot)) {
        entries->insert(entries->begin(), {DotEntry(self, own), std::move(dotdot)});
        read = std::move(entries);
      }
    }

    hold.lock();
    --k.inFlight;
    task.parent.reset();
    std::shared_ptr<Entries> entries;
    if (opened && !k.stopping) {
      if (const auto w = k.watchOf.find(task.id); w != k.watchOf.end()) {
        entries = k.kept.at(w->second).entries;
      } else if (read && k.strays == strays && !k.kept.count(wd)) {
        Keep(k, wd, task.id, read);
        entries = std::move(read);
      }
    }
    if (wd >= 0 && !entries && !k.kept.count(wd)) k.unwatch.push_back(wd);
    if (entries) {
      item.state = AheadState::ready;
      if (place < k.position) Uncount(k, item);
      else k.ready.emplace(place, task.id);
      if (k.parents.load() < kMaxParents) QueueChildren(k, item, Share(k, std::move(fd)), *entries);
    } else {
      item.state = AheadState::walked;  // the walk reads it itself
      Uncount(k, item);
    }
    if (k.waiting) k.settled.notify_all();
  }
}

// Whether the workers have nothing more to do until the walk moves on.
bool Settled(const KeptListings& k) {
  return k.workers.empty() || (k.inFlight == 0 && (k.queue.empty() || k.window >= kWindow));
}

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

Descriptor OpenPath(const std::string& root, const std::vector<std::string>& names, size_t count, bool read) {
  const int how = (read ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC;
  std::string part = root.empty() ? std::string("/") : root;
  Descriptor at;  // the folder the next part starts from; none: the part is absolute
  for (size_t i = 0; i < count; ++i) {
    // A part as long as the host takes: go down to what it names, and start afresh from there.
    if (part.size() + 1 + names[i].size() >= PATH_MAX && !part.empty()) {
      Descriptor next(openat(at ? at.get() : AT_FDCWD, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!next) return Failed(errno);
      at = std::move(next);
      part.clear();
    }
    if (!part.empty() && part.back() != '/') part += '/';
    part += names[i];
  }
  const int fd = part.empty() ? openat(at.get(), ".", how) : openat(at ? at.get() : AT_FDCWD, part.c_str(), how);
  return fd < 0 ? Failed(errno) : Descriptor(fd);
}

Descriptor OpenFolderAt(int parent, const std::string& hostName, const FileId* expected, bool read) {
  int err = 0;
  Descriptor fd = OpenChecked(parent, hostName, expected, read, err);
  return fd ? std::move(fd) : Failed(err);
}

FileId IdentityOf(int fd) { return IdentityOf(fd, nullptr).value_or(FileId{}); }

const Entry* Lookup(const Entries& es, std::u16string_view name) {
  auto first = es.begin();
  while (first != es.end() && IsDots(*first)) ++first;
  const auto it = std::lower_bound(first, es.end(), name,
                                   [](const Entry& e, std::u16string_view n) { return NameBefore(e.name, n); });
  return it != es.end() && it->name == name ? &*it : nullptr;
}

Override ReadOverride(const std::string& hostPath) {
  char buf[128];
  const ssize_t n = lgetxattr(hostPath.c_str(), kStoreName, buf, sizeof buf);
  if (n <= 0) return {};
  return ParseOverride(std::string_view(buf, static_cast<size_t>(n)));
}

namespace {

bool WriteStore(const std::string& hostPath, const Override& o) {
  std::string text;
  if (o.hasAttributes) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, o.attributes, 16);
    text += "attrib=0x" + std::string(buf, r.ptr);
  }
  if (o.hasCreated) {
    if (!text.empty()) text += ';';
    text += "created=" + std::to_string(o.created);
  }
  if (o.entries) text += text.empty() ? "entries=1" : ";entries=1";
  return lsetxattr(hostPath.c_str(), kStoreName, text.data(), text.size(), 0) == 0;
}

}  // namespace

bool WriteOverride(const std::string& hostPath, const Override& o) {
  const size_t cut = hostPath.find_last_of('/');
  if (cut != std::string::npos && cut + 1 < hostPath.size()) {
    const std::string up = cut == 0 ? std::string(1, '/') : hostPath.substr(0, cut);
    Override mark = ReadOverride(up);
    if (!mark.entries) {
      mark.entries = true;
      if (!WriteStore(up, mark)) return false;
    }
  }
  return WriteStore(hostPath, o);
}

namespace {

// Takes the lock, trying a while before sleeping: the workers hold it only
// briefly, and the walk should not wait for the host to wake it.
void LockSoon(std::unique_lock<std::mutex>& hold) {
  for (int i = 0; i < 64; ++i) {
    if (hold.try_lock()) return;
    __builtin_ia32_pause();
  }
  hold.lock();
}

std::shared_ptr<const Entries> ListLocked(KeptListings& k, std::unique_lock<std::mutex>& hold, int folder, int parent,
                                          const FileId* parentId, std::u16string_view name, Filter filter,
                                          const void* context, FileId* idOut) {
  struct statx self {};
  if (statx(folder, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kStatxMask, &self) != 0) {
    SetLastError(ErrorOfErrno(errno));
    return nullptr;
  }
  const FileId id = IdOf(self);
  if (idOut) *idOut = id;
  LockSoon(hold);
  Drain(k);
  if (Arrive(k, hold, id) && session::Fails("NtQueryDirectoryFile")) {
    // Read ahead, but the walk's own read is what the driver fails.
    if (const auto w = k.watchOf.find(id); w != k.watchOf.end()) Drop(k, w->second, true);
    return nullptr;
  }
  if (auto kept = Reuse(k, folder, id, parent, parentId)) {
    Walked(k, id, folder, *kept);
    return kept;
  }

  // Set before the folder is read; only the walk drains events, so the lock is not needed.
  const int notify = filter ? -1 : Notifier(k);
  hold.unlock();
  const int wd = notify < 0 ? -1 : inotify_add_watch(notify, ProcPath(folder, "").c_str(), kWatchEvents);
  hold.lock();
  const auto fail = [&](int err) -> std::shared_ptr<const Entries> {
    if (err) SetLastError(ErrorOfErrno(err));
    if (!hold.owns_lock()) hold.lock();
    if (wd >= 0 && !k.kept.count(wd)) k.unwatch.push_back(wd);
    return nullptr;
  };
  // The folder's own store: what "." reports, and whether its entries have stores.
  const Entry* listed = nullptr;
  if (!name.empty() && parent >= 0) {
    const auto up = IdentityOf(parent, parentId);
    const Kept* kept = up ? Find(k, *up) : nullptr;
    listed = kept ? Lookup(*kept->entries, name) : nullptr;
    if (listed && listed->id != id) listed = nullptr;
  }
  const Override own = listed && listed->storeRead ? listed->store : ReadOverrideAt(folder, "");
  hold.unlock();
  auto entries = std::make_shared<Entries>();
  int err = 0;
  if (!ReadEntries(folder, own, filter, context, true, nullptr, *entries, err)) return fail(err);
  hold.lock();
  if (!name.empty()) {
    // The folder itself and the one above, whatever their names; what the
    // kept listing of the one above holds needs no reading.
    Entries dots;
    if (!filter || filter(u".", context)) dots.push_back(DotEntry(self, own));
    Entry dotdot = Dot(u"..");
    if ((!filter || filter(dotdot.name, context)) && parent >= 0 && ReadParent(k, parent, parentId, dotdot))
      dots.push_back(std::move(dotdot));
    entries->insert(entries->begin(), std::make_move_iterator(dots.begin()), std::make_move_iterator(dots.end()));
  }
  if (wd >= 0) Keep(k, wd, id, entries);
  Walked(k, id, folder, *entries);
  return entries;
}

}  // namespace

std::shared_ptr<const Entries> List(int folder, int parent, const FileId* parentId, std::u16string_view name,
                                    Filter filter, const void* context, FileId* idOut) {
  KeptListings& k = session::Get<KeptListings>();
  std::unique_lock<std::mutex> hold(k.lock, std::defer_lock);
  auto entries = ListLocked(k, hold, folder, parent, parentId, name, filter, context, idOut);
  if (!hold.owns_lock()) hold.lock();
  std::vector<int> gone;
  gone.swap(k.unwatch);
  const int notify = k.notify;
  hold.unlock();
  for (const int w : gone) inotify_rm_watch(notify, w);
  return entries;
}

Opened ReadFolderAt(int parent, const FileId* parentId, const std::string& hostName, std::u16string_view name,
                    const FileId* expected, Filter filter, const void* context) {
  Opened o;
  o.folder = OpenFolderAt(parent, hostName, expected, true);
  if (o.folder) o.entries = List(o.folder.get(), parent, parentId, name, filter, context, &o.id);
  return o;
}

}  // namespace win::listing

namespace win::listing {

KeptListings::~KeptListings() {
  std::unique_lock<std::mutex> hold(lock);
  StopRound(*this, hold);
  if (notify >= 0) close(notify);
}

void StopReadAhead() {
  KeptListings& k = session::Get<KeptListings>();
  std::unique_lock<std::mutex> hold(k.lock);
  StopRound(k, hold);
}

void SetReadAhead(unsigned workers, unsigned startAfter) {
  KeptListings& k = session::Get<KeptListings>();
  std::unique_lock<std::mutex> hold(k.lock);
  StopRound(k, hold);
  k.workersWanted = std::min(workers, MaxWorkers());
  k.startAfter = startAfter;
}

void SettleReadAhead() {
  KeptListings& k = session::Get<KeptListings>();
  std::unique_lock<std::mutex> hold(k.lock);
  k.waiting = true;
  k.settled.wait(hold, [&] { return Settled(k); });
  k.waiting = false;
}

unsigned ReadAheadWorkers() {
  KeptListings& k = session::Get<KeptListings>();
  const std::lock_guard<std::mutex> hold(k.lock);
  return static_cast<unsigned>(k.workers.size());
}

}  // namespace win::listing
