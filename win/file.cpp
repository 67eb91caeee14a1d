#include "win/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/driver_files.h"
#include "win/error.h"
#include "win/filetime.h"
#include "win/path.h"
#include "win/session.h"

namespace win {
namespace {

constexpr const char* kStoreName = "user.DOSATTRIB";
// The flags the store can set; the directory and reparse-point flags come
// from the file, and normal only stands for "none of them".
constexpr DWORD kStoredFlags = ~(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL);

// What the override store holds for one file.
struct Override {
  std::optional<DWORD> attributes;   // replaces the attributes taken from the host
  std::optional<ULONGLONG> created;  // the creation time, as a FILETIME value
};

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
      if (r.ec == std::errc() && r.ptr == item.data() + item.size()) o.attributes = v;
    } else if (item.starts_with("created=")) {
      item.remove_prefix(8);
      ULONGLONG v = 0;
      const auto r = std::from_chars(item.data(), item.data() + item.size(), v, 10);
      if (r.ec == std::errc() && r.ptr == item.data() + item.size()) o.created = v;
    }
  }
  return o;
}

std::string FormatOverride(const Override& o) {
  std::string text;
  if (o.attributes) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, *o.attributes, 16);
    text += "attrib=0x" + std::string(buf, r.ptr);
  }
  if (o.created) {
    if (!text.empty()) text += ';';
    text += "created=" + std::to_string(*o.created);
  }
  return text;
}

Override ReadOverride(const char* path) {
  char buf[128];
  const ssize_t n = lgetxattr(path, kStoreName, buf, sizeof buf);
  if (n <= 0) return {};
  return ParseOverride(std::string_view(buf, static_cast<size_t>(n)));
}

// --- Names and masks ---

locale_t UnicodeLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

char32_t Fold(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), UnicodeLocale()));
}

// The characters of s, surrogate pairs joined, in upper case.
std::u32string Folded(std::u16string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    out += Fold(c);
  }
  return out;
}

// Whether name matches mask, both folded; '*' any run, '?' one character.
bool Match(std::u32string_view mask, std::u32string_view name) {
  size_t m = 0, n = 0;
  size_t starM = std::u32string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
      ++m, ++n;
    } else if (m < mask.size() && mask[m] == U'*') {
      starM = m++;
      starN = n;
    } else if (starM != std::u32string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == U'*') ++m;
  return m == mask.size();
}

// Whether mask can stand as the last element of a search path.
bool ValidMask(std::u16string_view mask) {
  for (const char16_t c : mask) {
    if (c == u'*' || c == u'?') continue;
    if (c < 0x20 || c == u'"' || c == u':' || c == u'<' || c == u'>' || c == u'|') return false;
  }
  return true;
}

// --- Searches ---

struct Entry {
  std::string host;        // the host name; empty for "." and ".."
  std::u16string name;     // the name the session reports
  std::u32string key;      // the name folded, for the order
  int dots = 0;            // 1 for ".", 2 for "..", else 0
};

struct FindState {
  std::string folder;            // host path of the folder, with a final '/'
  std::string parent;            // host path of its parent, for ".."
  std::vector<Entry> entries;    // what matched, in order
  size_t next = 0;               // the entry to report next
};

struct FileState : session::Service {
  std::unordered_map<HANDLE, std::unique_ptr<FindState>> finds;  // open searches by handle
};

// Fills data for the file at path; false when it is gone or cannot be read.
bool Fill(const std::string& path, const Entry& e, WIN32_FIND_DATAW& data) {
  struct statx sx {};
  const int flags = AT_STATX_SYNC_AS_STAT | (e.dots ? 0 : AT_SYMLINK_NOFOLLOW);
  if (statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  const bool link = S_ISLNK(sx.stx_mode);
  const bool folder = S_ISDIR(sx.stx_mode);
  const Override o = link ? Override{} : ReadOverride(path.c_str());
  DWORD attrs = 0;
  if (o.attributes) {
    attrs = *o.attributes & kStoredFlags;
  } else {
    if (!e.dots && !e.host.empty() && e.host[0] == '.') attrs |= FILE_ATTRIBUTE_HIDDEN;
    if ((sx.stx_mode & 0222) == 0) attrs |= FILE_ATTRIBUTE_READONLY;
    if (S_ISREG(sx.stx_mode)) attrs |= FILE_ATTRIBUTE_ARCHIVE;
  }
  if (link) attrs |= FILE_ATTRIBUTE_REPARSE_POINT;
  else if (folder) attrs |= FILE_ATTRIBUTE_DIRECTORY;
  if (attrs == 0) attrs = FILE_ATTRIBUTE_NORMAL;

  data.dwFileAttributes = attrs;
  if (o.created) data.ftCreationTime = MakeFileTime(*o.created);
  else if (sx.stx_mask & STATX_BTIME) data.ftCreationTime = UnixTimeToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  else data.ftCreationTime = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  data.ftLastAccessTime = UnixTimeToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  data.ftLastWriteTime = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  const ULONGLONG size = S_ISREG(sx.stx_mode) ? sx.stx_size : 0;
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size);
  data.dwReserved0 = data.dwReserved1 = 0;
  const size_t n = std::min<size_t>(e.name.size(), MAX_PATH - 1);
  std::copy_n(e.name.data(), n, data.cFileName);
  std::fill(data.cFileName + n, data.cFileName + MAX_PATH, u'\0');
  std::fill(std::begin(data.cAlternateFileName), std::end(data.cAlternateFileName), u'\0');
  return true;
}

// Reports the next entry of s that can still be read; false when none is left.
bool Next(FindState& s, WIN32_FIND_DATAW& data) {
  std::string path;
  while (s.next < s.entries.size()) {
    const Entry& e = s.entries[s.next++];
    if (e.dots == 1) path.assign(s.folder, 0, s.folder.size() > 1 ? s.folder.size() - 1 : 1);
    else if (e.dots == 2) path = s.parent;
    else path = s.folder + e.host;
    if (Fill(path, e, data)) return true;
  }
  return false;
}

DWORD ErrorOfErrno(int err) {
  switch (err) {
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE: case ENFILE: case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_PATH_NOT_FOUND;
  }
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE FindFirstFileW(const WCHAR* fileName, WIN32_FIND_DATAW* findFileData) {
  if (session::Fails("FindFirstFileW")) return INVALID_HANDLE_VALUE;
  if (!fileName || !findFileData) return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string_view text(fileName);
  if (text.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (text.back() == u'\\' || text.back() == u'/') return Fail(ERROR_FILE_NOT_FOUND);
  const auto path = ParsePath(text);
  if (!path) return INVALID_HANDLE_VALUE;
  if (path->elements.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  std::u16string_view mask = path->elements.back();
  if (!ValidMask(mask)) return Fail(ERROR_INVALID_NAME);
  if (mask == u"*.*") mask = u"*";
  const size_t depth = path->elements.size() - 1;
  const auto folder = HostPathOf(*path, depth);
  if (!folder) return INVALID_HANDLE_VALUE;

  auto s = std::make_unique<FindState>();
  s->folder = *folder == "/" ? *folder : *folder + '/';
  s->parent = depth > 0 ? *HostPathOf(*path, depth - 1) : *folder;
  const bool all = mask == u"*";
  const std::u32string folded = Folded(mask);
  {
    DIR* dir = opendir(folder->c_str());
    if (!dir) return Fail(ErrorOfErrno(errno));
    while (const dirent* d = readdir(dir)) {
      const std::string_view host(d->d_name);
      if (host == "." || host == "..") continue;
      Entry e;
      e.name = HostNameToWide(host);
      if (e.name.size() >= MAX_PATH) continue;  // no name field holds it
      e.key = Folded(e.name);
      if (!all && !Match(folded, e.key)) continue;
      e.host = host;
      s->entries.push_back(std::move(e));
    }
    closedir(dir);
  }
  std::sort(s->entries.begin(), s->entries.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.name < b.name;
  });
  if (depth > 0) {
    // A drive's root has no "." and "..".
    std::vector<Entry> dots;
    for (int k = 1; k <= 2; ++k) {
      Entry e;
      e.name = k == 1 ? u"." : u"..";
      e.key = Folded(e.name);
      e.dots = k;
      if (all || Match(folded, e.key)) dots.push_back(std::move(e));
    }
    s->entries.insert(s->entries.begin(), std::make_move_iterator(dots.begin()), std::make_move_iterator(dots.end()));
  }
  if (!Next(*s, *findFileData)) return Fail(ERROR_FILE_NOT_FOUND);
  const HANDLE h = session::NewHandle();
  session::Get<FileState>().finds.emplace(h, std::move(s));
  return h;
}

BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findFileData) {
  if (session::Fails("FindNextFileW")) return FALSE;
  auto& finds = session::Get<FileState>().finds;
  const auto it = finds.find(findFile);
  if (it == finds.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!findFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Next(*it->second, *findFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  if (session::Fails("FindClose")) return FALSE;
  // Erasing frees the search state; closing the same handle twice finds nothing the second time
  // and fails.
  if (session::Get<FileState>().finds.erase(findFile) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace driver {
namespace {

bool WriteOverride(const std::string& hostPath, const Override& o) {
  const std::string text = FormatOverride(o);
  return lsetxattr(hostPath.c_str(), kStoreName, text.data(), text.size(), 0) == 0;
}

}  // namespace

bool PresetAttributes(const std::string& hostPath, DWORD attributes) {
  Override o = ReadOverride(hostPath.c_str());
  o.attributes = attributes & kStoredFlags;
  return WriteOverride(hostPath, o);
}

bool PresetCreationTime(const std::string& hostPath, const FILETIME& time) {
  Override o = ReadOverride(hostPath.c_str());
  o.created = FileTimeValue(time);
  return WriteOverride(hostPath, o);
}

int LiveFindHandles() { return static_cast<int>(session::Get<FileState>().finds.size()); }

}  // namespace driver
}  // namespace win
