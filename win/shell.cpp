/*
 * Turns absolute paths into item lists and back, and hands out the allocator that owns the lists
 * given to callers. Split reduces a path to a drive letter and names, PutItem packs these into
 * bytes, and PathOfItemList walks such bytes back into text. ParseDisplayName checks each step
 * against the host before it allocates a list; ItemListBytes builds the same layout without asking
 * the host. The allocator's table of live blocks sits in the ShellHeap service.
 */
#include "win/shell.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "win/codepage.h"
#include "win/driver_shell.h"
#include "win/error.h"
#include "win/path.h"
#include "win/session.h"
#include "win/shell_internal.h"

namespace win {
namespace session {
namespace {

constexpr size_t kMaxPath = 260;                  // characters of a path, with its terminator
constexpr size_t kMaxBlock = size_t{256} << 20;   // the largest block the allocator hands out

// Kinds of item, the first byte of an item's data; the name follows in UTF-16.
constexpr BYTE kDriveItem = 0x2F;
constexpr BYTE kFolderItem = 0x31;
constexpr BYTE kFileItem = 0x32;

struct ShellHeap : Service {
  std::unordered_map<void*, size_t> blocks;  // the allocator's live blocks and their sizes

  // Blocks the callers never freed go with the service, so a list pointer must not be used after
  // it.
  ~ShellHeap() override {
    for (auto& [p, n] : blocks) std::free(p);
  }
};

ShellHeap& Heap() { return Get<ShellHeap>(); }

// The result for a call the driver made fail: its error as a result (a
// failure result stands for itself).
HRESULT InjectedResult() {
  const DWORD e = GetLastError();
  // Error 5 becomes 0x80070005, while 0x80004005 is already negative as an HRESULT and passes
  // unchanged. An error of 0 would convert to S_OK, so ERROR_INVALID_FUNCTION takes its place.
  return static_cast<HRESULT>(e) < 0 ? static_cast<HRESULT>(e) : HRESULT_FROM_WIN32(e ? e : ERROR_INVALID_FUNCTION);
}

class Allocator final : public IMalloc {
 public:
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  void* Alloc(size_t size) override {
    if (size > kMaxBlock) return nullptr;
    // malloc(0) may return null, which would look like a failure; the table still records size 0.
    void* p = std::malloc(size ? size : 1);
    if (p) Heap().blocks.emplace(p, size);
    return p;
  }

  void* Realloc(void* block, size_t size) override {
    if (!block) return Alloc(size);
    auto& b = Heap().blocks;
    auto it = b.find(block);
    if (it == b.end()) return nullptr;
    // Null here means the block was freed; in the other null returns a known block stays valid and
    // listed.
    if (size == 0) {
      Free(block);
      return nullptr;
    }
    if (size > kMaxBlock) return nullptr;
    void* p = std::realloc(block, size);
    if (!p) return nullptr;
    // The old entry must go first even if the block did not move: emplace leaves an existing key
    // alone, so the old size would stay.
    b.erase(it);
    b.emplace(p, size);
    return p;
  }

  void Free(void* block) override {
    auto& b = Heap().blocks;
    auto it = b.find(block);
    if (it == b.end()) return;
    std::free(block);
    b.erase(it);
  }

  size_t GetSize(void* block) override {
    const auto& b = Heap().blocks;
    auto it = b.find(block);
    return it == b.end() ? static_cast<size_t>(-1) : it->second;
  }
};

Allocator g_allocator;

// An absolute path taken apart: the drive letter and the names below its root.
struct SplitPath {
  char16_t drive = 0;
  std::vector<std::u16string> names;
};

// The root followed by the first count names, count being at most names.size(). With drive C and
// names a, b: 0 gives C:\, 1 gives C:\a, 2 gives C:\a\b.
std::u16string Join(const SplitPath& p, size_t count) {
  std::u16string s{p.drive, u':', u'\\'};
  for (size_t i = 0; i < count; ++i) {
    if (i) s += u'\\';
    s += p.names[i];
  }
  return s;
}

bool ValidName(const std::u16string& name) {
  for (char16_t c : name)
    if (c < 0x20 || std::u16string_view(u"<>:\"|?*").find(c) != std::u16string_view::npos) return false;
  return true;
}

// Takes an absolute path apart; a failure result for anything else.
HRESULT Split(std::u16string_view text, SplitPath* out) {
  // out must arrive empty, as names are appended to it; a failure can leave it partly filled.
  std::u16string_view rest;
  if (!text.empty() && text[0] == u'/') {
    out->drive = u'Z';  // a host path: Z: is the host's root
    rest = text.substr(1);
  } else if (text.size() >= 2 && text[1] == u':' && ((text[0] | 0x20) >= u'a' && (text[0] | 0x20) <= u'z')) {
    out->drive = static_cast<char16_t>(text[0] & ~0x20);
    if (text.size() > 2 && text[2] != u'\\' && text[2] != u'/') return E_INVALIDARG;  // drive-relative
    rest = text.substr(text.size() > 2 ? 3 : 2);
  } else {
    return E_INVALIDARG;  // empty, relative, rooted without a drive, or a network name
  }
  while (!rest.empty()) {
    const size_t cut = rest.find_first_of(u"\\/");
    const std::u16string name(rest.substr(0, cut));
    rest = cut == std::u16string_view::npos ? std::u16string_view{} : rest.substr(cut + 1);
    if (name.empty() || name == u".") continue;
    // Resolved as text, before the host is asked, and never above the root: C:\a\..\..\b becomes
    // C:\b even if a does not exist.
    if (name == u"..") {
      if (!out->names.empty()) out->names.pop_back();
      continue;
    }
    if (!ValidName(name)) return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    out->names.push_back(name);
  }
  // The limit applies to the cleaned path, not the text given; 259 characters is the longest that
  // passes.
  if (Join(*out, out->names.size()).size() >= kMaxPath) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  return S_OK;
}

// What the host holds at the path of the first count names.
std::filesystem::file_type Kind(const SplitPath& p, size_t count, std::error_code& ec) {
  const auto host = HostPathW(Join(p, count));
  if (!host) return std::filesystem::file_type::not_found;
  return std::filesystem::status(*host, ec).type();
}

void PutItem(std::vector<BYTE>& list, BYTE kind, std::u16string_view name) {
  const auto cb = static_cast<USHORT>(3 + 2 * name.size());
  const size_t at = list.size();
  list.resize(at + cb);
  // Copied bytewise because an item can start at an odd offset, as the one after a 9-byte drive
  // item does.
  std::memcpy(&list[at], &cb, 2);
  list[at + 2] = kind;
  std::memcpy(&list[at + 3], name.data(), 2 * name.size());
}

class Desktop final : public IShellFolder {
 public:
  Desktop() { ++live; }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG n = --refs_;
    if (n == 0) {
      --live;
      delete this;
    }
    return n;
  }

  HRESULT ParseDisplayName(HWND, IBindCtx*, const WCHAR* displayName, ULONG* eaten, LPITEMIDLIST* list,
                           ULONG* attributes) override {
    if (list) *list = nullptr;
    if (Fails("ParseDisplayName")) return InjectedResult();
    if (!displayName || !list) return E_INVALIDARG;
    const std::u16string_view text(displayName);
    SplitPath p;
    if (const HRESULT hr = Split(text, &p); FAILED(hr)) return hr;

    // Every folder on the way must be there, then the item itself.
    std::vector<BYTE> bytes;
    PutItem(bytes, kDriveItem, Join(p, 0));
    bool folder = true;
    // i counts the names in the prefix being checked, from the bare drive to the full path. For
    // C:\a\b the steps are C:\, C:\a and C:\a\b; the first two must be directories.
    for (size_t i = 0; i <= p.names.size(); ++i) {
      std::error_code ec;
      const auto kind = Kind(p, i, ec);
      const bool last = i == p.names.size();
      if (kind == std::filesystem::file_type::not_found)
        return HRESULT_FROM_WIN32(last && i > 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
      // Tested after not_found, since status may set ec for a missing item too.
      if (ec) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
      folder = kind == std::filesystem::file_type::directory;
      if (!last && !folder) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
      if (i > 0) PutItem(bytes, folder ? kFolderItem : kFileItem, p.names[i - 1]);
    }
    bytes.push_back(0);
    bytes.push_back(0);

    // Allocated only after the checks, so the failures above have no block to free.
    void* block = g_allocator.Alloc(bytes.size());
    if (!block) return E_OUTOFMEMORY;
    std::memcpy(block, bytes.data(), bytes.size());
    *list = static_cast<LPITEMIDLIST>(block);
    if (eaten) *eaten = static_cast<ULONG>(text.size());
    // Bits are only cleared, never added: a file asked for both keeps SFGAO_FILESYSTEM alone.
    if (attributes) *attributes &= SFGAO_FILESYSTEM | (folder ? SFGAO_FOLDER : 0);
    return S_OK;
  }

  static inline int live = 0;  // desktop objects not yet released

 private:
  ~Desktop() = default;
  ULONG refs_ = 1;
};

}  // namespace

std::vector<BYTE> ItemListBytes(std::u16string_view path, bool folder) {
  if (path.empty()) return {0, 0};  // the desktop
  SplitPath p;
  if (FAILED(Split(path, &p))) return {};
  std::vector<BYTE> bytes;
  PutItem(bytes, kDriveItem, Join(p, 0));
  for (size_t i = 0; i < p.names.size(); ++i)
    PutItem(bytes, folder || i + 1 < p.names.size() ? kFolderItem : kFileItem, p.names[i]);
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

std::optional<std::u16string> PathOfItemList(LPCITEMIDLIST list) {
  if (!list) return std::nullopt;
  const auto* p = reinterpret_cast<const BYTE*>(list);
  std::u16string path;
  // Zero until the drive item is read; afterwards it lets a file item be followed only by the
  // terminator.
  BYTE previous = 0;
  for (size_t at = 0;;) {
    USHORT cb;
    std::memcpy(&cb, p + at, 2);
    if (cb == 0) return path;
    // A name of at least one character; the path stays short, which bounds the walk.
    if (cb < 5 || (cb - 3) % 2 != 0) return std::nullopt;
    const BYTE kind = p[at + 2];
    std::u16string name((cb - 3) / 2, u'\0');
    std::memcpy(name.data(), p + at + 3, cb - 3);
    if (previous == 0) {
      if (kind != kDriveItem || name.size() != 3 || name[1] != u':' || name[2] != u'\\') return std::nullopt;
      path = name;
    } else {
      if ((kind != kFolderItem && kind != kFileItem) || previous == kFileItem ||
          name.find_first_of(u"\\/") != std::u16string::npos)
        return std::nullopt;
      if (path.back() != u'\\') path += u'\\';
      path += name;
    }
    if (path.size() >= kMaxPath) return std::nullopt;
    previous = kind;
    at += cb;
  }
}

}  // namespace session

using namespace session;

HRESULT SHGetMalloc(IMalloc** allocator) {
  if (!allocator) return E_INVALIDARG;
  *allocator = &g_allocator;
  return S_OK;
}

HRESULT SHGetDesktopFolder(IShellFolder** folder) {
  if (!folder) return E_INVALIDARG;
  *folder = nullptr;
  if (Fails("SHGetDesktopFolder")) return InjectedResult();
  *folder = new Desktop();
  return S_OK;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, char* path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *path = '\0';
  const auto wide = PathOfItemList(list);
  if (!wide || wide->empty()) return FALSE;
  bool lossy = false;
  const std::string text = WideToAnsi(*wide, CP_ACP, &lossy);
  // Converted text can take more bytes than it had characters, so the length is checked again,
  // leaving room for the terminator.
  if (lossy || text.size() >= kMaxPath) return FALSE;
  std::memcpy(path, text.c_str(), text.size() + 1);
  return TRUE;
}

namespace driver {

size_t ShellAllocations() { return Heap().blocks.size(); }
int LiveShellFolders() { return Desktop::live; }

}  // namespace driver
}  // namespace win
