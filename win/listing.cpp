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
#include <unordered_map>

#include "win/error.h"
#include "win/file.h"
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
// folder without walking the folder's path again; older kernels lack it.
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};
constexpr long kGetXattrAt = 464;
bool g_noGetXattrAt = false;

// The store of name in the open folder dir (path: the same by host path);
// flags AT_EMPTY_PATH with an empty name for dir itself.
Override ReadOverrideAt(int dir, const char* name, int flags, const std::string& path) {
  char buf[128];
  if (!g_noGetXattrAt) {
    XattrArgs args{reinterpret_cast<std::uintptr_t>(buf), sizeof buf, 0};
    const long n = syscall(kGetXattrAt, dir, name, flags | AT_SYMLINK_NOFOLLOW, kStoreName, &args, sizeof args);
    if (n > 0) return ParseOverride(std::string_view(buf, static_cast<size_t>(n)));
    if (n == 0 || errno != ENOSYS) return {};
    g_noGetXattrAt = true;
  }
  return ReadOverride(path);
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

// Reads entry name of the open folder dir (whose host path is path) into e;
// false when it is gone or cannot be read.
bool ReadEntry(int dir, const char* name, const std::string& path, bool hiddenName, bool stored, Entry& e) {
  struct statx sx;
  if (statx(dir, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0) return false;
  e.storeRead = stored && !S_ISLNK(sx.stx_mode);
  Describe(sx, e.storeRead ? ReadOverrideAt(dir, name, 0, path) : Override{}, hiddenName, e);
  return true;
}

// Reads the file at a host path into e, following a final link.
bool ReadPath(const std::string& path, Entry& e) {
  struct statx sx;
  if (statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0) return false;
  Describe(sx, ReadOverride(path), false, e);
  e.storeRead = true;
  return true;
}

Entry Dot(const char16_t* name) {
  Entry e;
  e.name = name;
  return e;
}

bool IsDots(const Entry& e) { return e.name == u"." || e.name == u".."; }

// --- Kept listings ---

std::uint64_t DeviceOf(const struct statx& sx) {
  return (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
}

constexpr size_t kMaxKept = 256;             // listings kept at most
constexpr size_t kMaxKeptEntries = 1 << 20;  // entries they hold at most
constexpr uint32_t kWatchEvents = IN_ATTRIB | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Kept {
  std::string folder;                // the host path it was listed by
  std::uint64_t dev = 0, ino = 0;    // the folder itself
  std::shared_ptr<Entries> entries;  // every entry
  std::uint64_t used = 0;            // when it was last used
};

struct KeptListings : session::Service {
  int notify = -1;                               // the inotify descriptor; -1: not opened yet
  bool noNotify = false;                         // inotify cannot be had
  std::unordered_map<int, Kept> kept;            // by watch descriptor
  std::unordered_map<std::string, int> watchOf;  // the watch of each kept folder path
  std::deque<std::pair<int, std::uint64_t>> uses;  // watches and when they were used, oldest first
  std::uint64_t clock = 0;                       // counts uses
  size_t entries = 0;                            // entries held by kept listings

  ~KeptListings() override {
    if (notify >= 0) close(notify);
  }
};

// Forgets the listing kept under watch wd; removes the watch unless it is gone.
void Drop(KeptListings& k, int wd, bool removeWatch) {
  const auto it = k.kept.find(wd);
  if (it == k.kept.end()) return;
  const auto w = k.watchOf.find(it->second.folder);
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

// A watch on folder for a listing to be kept; -1 when none can be had.
int Watch(KeptListings& k, const std::string& folder) {
  if (k.noNotify) return -1;
  if (k.notify < 0) {
    k.notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (k.notify < 0) {
      k.noNotify = true;
      return -1;
    }
  }
  return inotify_add_watch(k.notify, folder.c_str(), kWatchEvents);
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

// The listing kept for folder, the watch having seen nothing since; nil when none.
Kept* Find(KeptListings& k, const std::string& folder) {
  const auto w = k.watchOf.find(folder);
  if (w == k.watchOf.end()) return nullptr;
  Kept& kept = k.kept.at(w->second);
  Touch(k, w->second, kept);
  return &kept;
}

// The entry "." of a kept listing; nil when it has none.
const Entry* DotOf(const Kept& kept) {
  return !kept.entries->empty() && kept.entries->front().name == u"." ? &kept.entries->front() : nullptr;
}

// The entry of a kept listing with that session name; nil when none.
const Entry* EntryOf(const Kept& kept, std::u16string_view name) {
  const Entries& es = *kept.entries;
  auto first = es.begin();
  while (first != es.end() && IsDots(*first)) ++first;
  const auto it = std::lower_bound(first, es.end(), name,
                                   [](const Entry& e, std::u16string_view n) { return NameBefore(e.name, n); });
  return it != es.end() && it->name == name ? &*it : nullptr;
}

void Keep(KeptListings& k, int wd, const std::string& folder, const struct statx& self,
          std::shared_ptr<Entries> entries) {
  if (const auto old = k.watchOf.find(folder); old != k.watchOf.end() && old->second != wd) Drop(k, old->second, true);
  Drop(k, wd, false);  // the same folder by another path: the watch stays
  k.entries += entries->size();
  Kept& kept = k.kept[wd] = Kept{folder, DeviceOf(self), self.stx_ino, std::move(entries), 0};
  k.watchOf[folder] = wd;
  Touch(k, wd, kept);
  while (!k.uses.empty() && (k.kept.size() > kMaxKept || k.entries > kMaxKeptEntries)) {
    const auto [oldest, used] = k.uses.front();
    k.uses.pop_front();
    const auto it = k.kept.find(oldest);
    if (it != k.kept.end() && it->second.used == used) Drop(k, oldest, true);
  }
}

// Copies the times of the folder that a kept listing's "." tells of.
bool CopyDot(KeptListings& k, const std::string& folder, Entry& e, bool all) {
  const Kept* kept = Find(k, folder);
  const Entry* dot = kept ? DotOf(*kept) : nullptr;
  if (!dot) return false;
  if (all) {
    e.attributes = dot->attributes;
    e.created = dot->created;
    e.size = dot->size;
    e.store = dot->store;
    e.storeRead = dot->storeRead;
  }
  e.accessed = dot->accessed;
  e.written = dot->written;
  return true;
}

// The kept listing of folder, its subfolders and parent brought up to date;
// nil when there is none or the path names another folder now.
std::shared_ptr<Entries> Reuse(KeptListings& k, const std::string& folder, const std::string& parent) {
  const auto w = k.watchOf.find(folder);
  if (w == k.watchOf.end()) return nullptr;
  const int wd = w->second;
  Kept& kept = k.kept.at(wd);
  struct statx sx;
  if (statx(AT_FDCWD, folder.c_str(), AT_NO_AUTOMOUNT, STATX_INO, &sx) != 0 || DeviceOf(sx) != kept.dev ||
      sx.stx_ino != kept.ino) {
    Drop(k, wd, true);
    return nullptr;
  }
  Touch(k, wd, kept);
  const std::shared_ptr<Entries> entries = kept.entries;  // kept may go while its entries are brought up
  std::string path;
  for (Entry& e : *entries) {
    if (!(e.attributes & FILE_ATTRIBUTE_DIRECTORY) || e.name == u".") continue;
    if (e.name == u"..") {
      if (CopyDot(k, parent, e, true) || ReadPath(parent, e)) continue;
    } else {
      // Its store is what the watch saw last; only its own times move unseen.
      path.assign(folder).append(1, '/').append(WideNameToHost(e.name).value_or(""));
      if (CopyDot(k, path, e, false)) continue;
      struct statx s;
      if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &s) == 0 &&
          S_ISDIR(s.stx_mode)) {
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

// The start of what getdents64(2) gives for each entry; the name follows.
struct DirentHead {
  std::uint64_t ino;
  std::int64_t off;
  std::uint16_t reclen;
  std::uint8_t type;
};
constexpr size_t kNameOffset = offsetof(DirentHead, type) + 1;

}  // namespace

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

std::shared_ptr<const Entries> List(const std::string& folder, const std::string& parent, std::u16string_view name,
                                    Filter filter, const void* context) {
  KeptListings& k = session::Get<KeptListings>();
  Drain(k);
  if (auto kept = Reuse(k, folder, parent)) return kept;

  const int wd = filter ? -1 : Watch(k, folder);  // set before the folder is read
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorOfErrno(errno));
    if (wd >= 0 && !k.kept.count(wd)) inotify_rm_watch(k.notify, wd);
    return nullptr;
  }
  // The folder's own store: what "." reports, and whether its entries have stores.
  const Kept* up = name.empty() ? nullptr : Find(k, parent);
  const Entry* listed = up ? EntryOf(*up, name) : nullptr;
  const Override own = listed && listed->storeRead ? listed->store : ReadOverrideAt(fd, "", AT_EMPTY_PATH, folder);
  auto entries = std::make_shared<Entries>();
  entries->reserve(16);
  const std::string base = folder == "/" ? folder : folder + '/';
  std::string path;
  alignas(8) char buf[32768];
  for (;;) {
    const long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
    if (n <= 0) break;
    for (long i = 0; i < n; i += reinterpret_cast<const DirentHead*>(buf + i)->reclen) {
      const char* raw = buf + i + kNameOffset;
      const std::string_view host(raw);
      if (host == "." || host == "..") continue;
      Entry e;
      e.name = HostNameToWide(host);
      if (e.name.size() >= MAX_PATH) continue;  // no name field holds it
      if (filter && !filter(e.name, context)) continue;
      path.assign(base).append(host);
      // Gone since it was listed, or not to be read: not reported.
      if (!ReadEntry(fd, raw, path, host[0] == '.', own.entries, e)) continue;
      entries->push_back(std::move(e));
    }
  }
  std::sort(entries->begin(), entries->end(),
            [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); });
  struct statx self {};
  const bool known = statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kStatxMask, &self) == 0;
  if (!name.empty()) {
    // The folder itself and the one above, whatever their names; what the
    // kept listing of the one above holds needs no reading.
    Entries dots;
    Entry dot = Dot(u".");
    if (known && (!filter || filter(dot.name, context))) {
      Describe(self, own, false, dot);
      dot.storeRead = true;
      dots.push_back(std::move(dot));
    }
    Entry dotdot = Dot(u"..");
    if ((!filter || filter(dotdot.name, context)) && (CopyDot(k, parent, dotdot, true) || ReadPath(parent, dotdot)))
      dots.push_back(std::move(dotdot));
    entries->insert(entries->begin(), std::make_move_iterator(dots.begin()), std::make_move_iterator(dots.end()));
  }
  close(fd);
  if (wd >= 0) {
    if (known) Keep(k, wd, folder, self, entries);
    else if (!k.kept.count(wd)) inotify_rm_watch(k.notify, wd);
  }
  return entries;
}

}  // namespace win::listing
