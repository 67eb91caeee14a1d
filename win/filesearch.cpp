#include "win/filesearch.h"


#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/driver_files.h"
#include "win/error.h"
#include "win/filetime.h"
#include "win/listing.h"
#include "win/path.h"
#include "win/session.h"

namespace win {
namespace {

// --- Masks ---

// Whether name matches mask (in upper case) without regard to case: '*'
// any run of characters, '?' one character (a surrogate pair is one).
bool Match(std::u16string_view mask, std::u16string_view key) {
  auto width = [&](size_t n) {
    return key[n] >= 0xD800 && key[n] < 0xDC00 && n + 1 < key.size() && key[n + 1] >= 0xDC00 && key[n + 1] < 0xE000
               ? 2u : 1u;
  };
  size_t m = 0, n = 0;
  size_t starM = std::u16string_view::npos, starN = 0;
  while (n < key.size()) {
    if (m < mask.size() && mask[m] == u'?') {
      ++m, n += width(n);
    } else if (m < mask.size() && mask[m] == listing::Fold(key[n])) {
      ++m, ++n;
    } else if (m < mask.size() && mask[m] == u'*') {
      starM = m++;
      starN = n;
    } else if (starM != std::u16string_view::npos) {
      m = starM + 1;
      starN += width(starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

bool Wanted(std::u16string_view key, const void* mask) {
  return Match(*static_cast<const std::u16string*>(mask), key);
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

struct FindState {
  std::shared_ptr<const listing::Entries> entries;  // the folder's listing
  std::string folderPath;                           // the folder's host path, as the search named it
  listing::FileId folder;                           // the folder listed
  std::vector<std::uint32_t> picks;                 // the entries that match, in order
  size_t next = 0;                                  // the pick to report next
};

struct FileState : session::Service {
  std::unordered_map<HANDLE, std::unique_ptr<FindState>> finds;       // open searches by handle
  std::unordered_map<std::string, std::vector<HANDLE>> byFolder;      // open searches of each folder path, oldest first
};

void Report(const listing::Entry& e, WIN32_FIND_DATAW& data) {
  data.dwFileAttributes = e.attributes;
  data.ftCreationTime = e.created;
  data.ftLastAccessTime = e.accessed;
  data.ftLastWriteTime = e.written;
  data.nFileSizeHigh = static_cast<DWORD>(e.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(e.size);
  data.dwReserved0 = data.dwReserved1 = 0;
  std::copy(e.name.begin(), e.name.end(), data.cFileName);
  std::fill(data.cFileName + e.name.size(), data.cFileName + MAX_PATH, u'\0');
  std::fill(std::begin(data.cAlternateFileName), std::end(data.cAlternateFileName), u'\0');
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

// A search that did not open: with none open, nothing more is read ahead.
HANDLE NotOpened(const FileState& files) {
  if (files.finds.empty()) {
    const DWORD error = GetLastError();
    listing::StopReadAhead();
    SetLastError(error);
  }
  return INVALID_HANDLE_VALUE;
}

// The newest open search of the folder path parent that lists name as a
// folder, and that entry; nils when none does.
std::pair<const FindState*, const listing::Entry*> Listed(const FileState& files, const std::string& parent,
                                                          std::u16string_view name) {
  const auto it = files.byFolder.find(parent);
  if (it == files.byFolder.end()) return {};
  for (auto h = it->second.rbegin(); h != it->second.rend(); ++h) {
    const FindState& s = *files.finds.at(*h);
    const listing::Entry* e = listing::Lookup(*s.entries, name);
    if (e && (e->attributes & FILE_ATTRIBUTE_DIRECTORY)) return {&s, e};
  }
  return {};
}


}  // namespace

// The folder is opened relative to the folder above it, which is reached as
// the host resolves a path. When an open search of that folder above listed
// the folder, the folder above must still be the one that search listed and
// the folder the very one it reported, reached without a link: a walk never
// leaves the tree it listed.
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
  std::vector<std::string> names;  // the host names of the folder's elements
  names.reserve(depth);
  std::string parentPath = path->root.empty() ? std::string("/") : path->root;  // the folder above, by host path
  for (size_t i = 0; i < depth; ++i) {
    auto host = WideNameToHost(path->elements[i]);
    if (!host) return Fail(ERROR_INVALID_NAME);
    if (i + 1 < depth) {
      if (parentPath.back() != '/') parentPath += '/';
      parentPath += *host;
    }
    names.push_back(std::move(*host));
  }

  const bool all = mask == u"*";
  std::u16string folded(mask);
  for (char16_t& c : folded) c = listing::Fold(c);
  const listing::Filter filter = all ? nullptr : &Wanted;
  FileState& files = session::Get<FileState>();
  auto s = std::make_unique<FindState>();
  if (depth == 0) {
    // A drive's root: as the host names it.
    const listing::Descriptor root = listing::OpenPath(path->root, names, 0, true);
    if (!root) return INVALID_HANDLE_VALUE;
    s->entries = listing::List(root.get(), -1, nullptr, u"", filter, &folded, &s->folder);
    s->folderPath = parentPath;
  } else {
    const listing::Descriptor up = listing::OpenPath(path->root, names, depth - 1, false);
    if (!up) return INVALID_HANDLE_VALUE;
    const std::u16string_view name = path->elements[depth - 1];
    const auto [walk, listed] = Listed(files, parentPath, name);
    const listing::FileId upId = listing::IdentityOf(up.get());
    if (walk && upId != walk->folder) return Fail(ERROR_PATH_NOT_FOUND);  // the folder above was replaced
    listing::Opened opened = listing::ReadFolderAt(up.get(), &upId, names[depth - 1], name,
                                                   listed ? &listed->id : nullptr, filter, &folded);
    s->entries = std::move(opened.entries);
    s->folder = opened.id;
    s->folderPath = parentPath + (parentPath.back() == '/' ? "" : "/") + names[depth - 1];
  }
  if (!s->entries) return NotOpened(files);
  s->picks.reserve(s->entries->size());
  for (std::uint32_t i = 0; i < s->entries->size(); ++i)
    if (all || Match(folded, (*s->entries)[i].name)) s->picks.push_back(i);
  if (s->picks.empty()) return Fail(ERROR_FILE_NOT_FOUND), NotOpened(files);
  Report((*s->entries)[s->picks[s->next++]], *findFileData);
  const HANDLE h = session::NewHandle();
  files.byFolder[s->folderPath].push_back(h);
  files.finds.emplace(h, std::move(s));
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
  FindState& s = *it->second;
  if (s.next >= s.picks.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Report((*s.entries)[s.picks[s.next++]], *findFileData);
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  if (session::Fails("FindClose")) return FALSE;
  FileState& files = session::Get<FileState>();
  const auto it = files.finds.find(findFile);
  if (it == files.finds.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const auto of = files.byFolder.find(it->second->folderPath);
  std::erase(of->second, findFile);
  if (of->second.empty()) files.byFolder.erase(of);
  files.finds.erase(it);
  if (files.finds.empty()) listing::StopReadAhead();  // the walk is over
  return TRUE;
}

namespace driver {

bool PresetAttributes(const std::string& hostPath, DWORD attributes) {
  listing::Override o = listing::ReadOverride(hostPath);
  o.hasAttributes = true;
  o.attributes = attributes & ~(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL);
  return listing::WriteOverride(hostPath, o);
}

bool PresetCreationTime(const std::string& hostPath, const FILETIME& time) {
  listing::Override o = listing::ReadOverride(hostPath);
  o.hasCreated = true;
  o.created = FileTimeValue(time);
  return listing::WriteOverride(hostPath, o);
}

int LiveFindHandles() { return static_cast<int>(session::Get<FileState>().finds.size()); }

void SetReadAhead(unsigned workers, unsigned startAfter) { listing::SetReadAhead(workers, startAfter); }

void SettleReadAhead() { listing::SettleReadAhead(); }

int ReadAheadWorkers() { return static_cast<int>(listing::ReadAheadWorkers()); }

}  // namespace driver
}  // namespace win
