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
#include <cerrno>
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
bool g_noGetXattrAt = false;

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
    g_noGetXattrAt = true;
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

struct KeptListings : session::Service {
  int notify = -1;                                 // the inotify descriptor; -1: not opened yet
  bool noNotify = false;                           // inotify cannot be had
  std::unordered_map<int, Kept> kept;              // by watch descriptor
  std::map<FileId, int> watchOf;                   // the watch of each kept folder
  std::deque<std::pair<int, std::uint64_t>> uses;  // watches and when they were used, oldest first
  std::uint64_t clock = 0;                         // counts uses
  size_t entries = 0;                              // entries held by kept listings

  ~KeptListings() override {
    if (notify >= 0) close(notify);
  }
};

// Forgets the listing kept under watch wd; removes the watch unless it is gone.
void Drop(KeptListings& k, int wd, bool removeWatch) {
  const auto it = k.kept.find(wd);
  if (it == k.kept.end()) return;
  const auto w = k.watchOf.find(it->second.id);
  if (w != k.watchOf.end() && w->second == wd) k.watchOf.erase(w);
  k.entries -= it->second.entries->size();
  k.kept.erase(it);
  if (removeWatch) inotify_rm_watch(k.notify, wd);
}

// Forgets every kept listing whose folder changed since.
void Drain(KeptListings& k) {
  if (k.kept.empty()) return;
  alignas(inotify_event) char buf[16384];
  for (;;) {
    const ssize_t n = read(k.notify, buf, sizeof buf);
    if (n <= 0) return;
    for (ssize_t i = 0; i < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + i);
      if (ev->mask & IN_Q_OVERFLOW) {
        while (!k.kept.empty()) Drop(k, k.kept.begin()->first, true);
      } else {
        Drop(k, ev->wd, !(ev->mask & IN_IGNORED));
      }
      i += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
    if (static_cast<size_t>(n) < sizeof buf / 2) return;  // all there was
  }
}

// A watch on the open folder fd for a listing to be kept; -1 when none can
// be had. Set through the descriptor, so it is on the folder that is read.
int Watch(KeptListings& k, int fd) {
  if (k.noNotify) return -1;
  if (k.notify < 0) {
    k.notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (k.notify < 0) {
      k.noNotify = true;
      return -1;
    }
  }
  return inotify_add_watch(k.notify, ProcPath(fd, "").c_str(), kWatchEvents);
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
  const int how = (read ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC | (expected ? O_NOFOLLOW : 0);
  Descriptor fd(openat(parent, hostName.c_str(), how));
  if (!fd) return Failed(errno == ELOOP && expected ? ENOENT : errno);
  if (expected) {
    struct statx sx;
    if (statx(fd.get(), "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, STATX_INO | STATX_TYPE, &sx) != 0) return Failed(errno);
    // Another folder, or the link that took the listed one's place: not what was listed.
    if (!S_ISDIR(sx.stx_mode) || IdOf(sx) != *expected) return Failed(ENOENT);
  }
  return fd;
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

std::shared_ptr<const Entries> List(int folder, int parent, const FileId* parentId, std::u16string_view name,
                                    Filter filter, const void* context, FileId* idOut) {
  KeptListings& k = session::Get<KeptListings>();
  Drain(k);
  struct statx self {};
  if (statx(folder, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kStatxMask, &self) != 0) {
    SetLastError(ErrorOfErrno(errno));
    return nullptr;
  }
  const FileId id = IdOf(self);
  if (idOut) *idOut = id;
  if (auto kept = Reuse(k, folder, id, parent, parentId)) return kept;

  const int wd = filter ? -1 : Watch(k, folder);  // set before the folder is read
  const auto fail = [&](int err) -> std::shared_ptr<const Entries> {
    if (err) SetLastError(ErrorOfErrno(err));
    if (wd >= 0 && !k.kept.count(wd)) inotify_rm_watch(k.notify, wd);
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
  auto entries = std::make_shared<Entries>();
  entries->reserve(16);
  alignas(8) char buf[32768];
  for (;;) {
    // The directory read, which the driver can make fail as the platform's own.
    if (session::Fails("NtQueryDirectoryFile")) return fail(0);
    const long n = syscall(SYS_getdents64, folder, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);  // a listing cut short is no listing
    }
    for (long i = 0; i < n; i += reinterpret_cast<const DirentHead*>(buf + i)->reclen) {
      const char* raw = buf + i + kNameOffset;
      const std::string_view host(raw);
      if (host == "." || host == "..") continue;
      Entry e;
      e.name = HostNameToWide(host);
      if (e.name.size() >= MAX_PATH) continue;  // no name field holds it
      if (filter && !filter(e.name, context)) continue;
      if (!ReadEntry(folder, raw, host[0] == '.', own.entries, e)) {
        if (errno == ENOENT) continue;  // gone since the folder was read
        return fail(errno);
      }
      entries->push_back(std::move(e));
    }
  }
  std::sort(entries->begin(), entries->end(),
            [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); });
  if (!name.empty()) {
    // The folder itself and the one above, whatever their names; what the
    // kept listing of the one above holds needs no reading.
    Entries dots;
    Entry dot = Dot(u".");
    if (!filter || filter(dot.name, context)) {
      Describe(self, own, false, dot);
      dot.storeRead = true;
      dot.id = id;
      dots.push_back(std::move(dot));
    }
    Entry dotdot = Dot(u"..");
    if ((!filter || filter(dotdot.name, context)) && parent >= 0 && ReadParent(k, parent, parentId, dotdot))
      dots.push_back(std::move(dotdot));
    entries->insert(entries->begin(), std::make_move_iterator(dots.begin()), std::make_move_iterator(dots.end()));
  }
  if (wd >= 0) Keep(k, wd, id, entries);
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
