// Listings of host folders: what the file-search API reports of each entry,
// read from the host, and the listings kept for a folder that is listed
// again soon after (a walk lists each folder twice, once for its folders and
// once for its files).
//
// Folders are reached by descriptors, one element at a time, each opened
// relative to the one above it: no path the host resolves whole, so no
// limit of its length. A walk opens a folder that a listing reported
// without following a link and checks that it is the very folder listed
// (its device and inode), so a folder swapped for a link or for another
// folder between being listed and being entered is refused, never entered.
//
// A complete listing is kept together with an inotify watch on its folder,
// set before the folder is read. While the watch has reported nothing and
// the folder reached is the same folder (device and inode), a new listing
// of it is the kept one, with its subfolders and its parent read again
// (their times change with what happens inside them, which the watch does
// not see; a search still open on the kept listing sees them move too).
// What a kept listing cannot see: a change made through another hard link
// of a file, a write through a shared mapping, a last-access time moved by
// reading. At most 256 listings (of 2^20 entries in all) are kept, the one
// used longest ago going first. Where inotify cannot be had, nothing is
// kept. A listing that fails part way is no listing: it is neither
// returned nor kept.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace win::listing {

// The override store of a host file: items separated by ';', of
// "attrib=0x<hex>", "created=<FILETIME value>" and, on a folder,
// "entries=1". The stores of a folder's entries are read only when the
// folder's own store holds "entries=1": whoever writes a store marks the
// folder that holds it (a listing reads one store per folder, not one per
// entry).
struct Override {
  bool hasAttributes = false;
  DWORD attributes = 0;    // replaces what the host file gives
  bool hasCreated = false;
  ULONGLONG created = 0;   // the creation time, as a FILETIME value
  bool entries = false;    // entries of this folder have stores
};
// A host file's identity: its device and inode.
struct FileId {
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};

struct Entry {
  std::u16string name;    // the name the session reports
  DWORD attributes = 0;   // FILE_ATTRIBUTE_* flags
  FILETIME created;
  FILETIME accessed;
  FILETIME written;
  ULONGLONG size = 0;
  Override store;         // what the override store held
  bool storeRead = false; // the store was read (the folder holding it is marked)
  FileId id;              // the file itself (a link's own, not what it names)
};
using Entries = std::vector<Entry>;

// Whether an entry of that name is wanted; nullptr wants every entry.
using Filter = bool (*)(std::u16string_view name, const void* context);

// A host descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;  // -1: none
};

// The folder at a host path, root (a drive's root folder, "" for /) and
// the host names below it, as the host resolves a path (links followed),
// however long it is: a path too long for the host is opened a part at a
// time, each part relative to the folder the one before reached. With read
// it is opened for listing, else only to go down from. Nothing, with the
// last error set, when it cannot be opened.
Descriptor OpenPath(const std::string& root, const std::vector<std::string>& names, size_t count, bool read);

// Opens the folder hostName of the open folder parent, as above. With
// expected, the folder that a listing reported there: a link is not
// followed and anything but that folder is refused (ERROR_PATH_NOT_FOUND);
// without it a link is followed, as the host does for a path. Nothing, with
// the last error set (ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_FILENAME_EXCED_RANGE, ERROR_NOT_ENOUGH_MEMORY), when it cannot be opened.
Descriptor OpenFolderAt(int parent, const std::string& hostName, const FileId* expected, bool read);

// The entries of the open folder (opened for reading), in the order of
// NameBefore; "." and ".." first unless name is empty (a drive's root,
// which has neither). name is the folder's session name, parent the open
// folder above it in the path (-1 for a drive's root) and parentId, when
// known, its identity. With a filter only those it wants are read, but the
// result may hold more (a kept listing): the caller filters again. Nothing,
// with the last error set, when the folder cannot be read whole. id, when
// given, receives the folder's identity.
std::shared_ptr<const Entries> List(int folder, int parent, const FileId* parentId, std::u16string_view name,
                                    Filter filter, const void* context, FileId* id = nullptr);

// One step of a walk, whole: opens the folder hostName (session name name)
// of the open folder parent as OpenFolderAt does, checking it against
// expected when given, and reads its listing as List does. The listing is
// nil, with the last error set, when either fails.
struct Opened {
  Descriptor folder;                        // the folder, open for reading
  std::shared_ptr<const Entries> entries;   // its listing
  FileId id;                                // the folder's identity
};
Opened ReadFolderAt(int parent, const FileId* parentId, const std::string& hostName, std::u16string_view name,
                    const FileId* expected, Filter filter, const void* context);

// The identity of the open file fd; zeros when the host cannot tell.
FileId IdentityOf(int fd);

// The entry of a listing with that session name (not "." or ".."); nil when none.
const Entry* Lookup(const Entries& entries, std::u16string_view name);

// A character in upper case (halves of surrogate pairs as they are), as
// names are compared and matched.
char16_t FoldWide(char16_t c);
inline char16_t Fold(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
  return FoldWide(c);
}
// The order of a listing: by the names in upper case, then, for names that
// differ only in case, by their characters.
bool NameBefore(std::u16string_view a, std::u16string_view b);

// Reading ahead: while searches are open, up to workers threads read the
// listings of the folders below those listed, depth first, in the order a
// walk lists them, and keep them as above (at most 64 ahead of the walk).
// A walk that lists a folder being read waits for that read. The workers
// start once the walk has asked for startAfter listings; with workers 0
// (the default) nothing is read ahead. workers is cut to one fewer than the
// host has cores, at most 8: on one core nothing is read ahead.
void SetReadAhead(unsigned workers, unsigned startAfter);
// Ends reading ahead until the next listing: every worker is gone when it
// returns. Called when the last open search ends.
void StopReadAhead();
// Returns once the workers have read all they may until the walk moves on.
void SettleReadAhead();
// The workers running now.
unsigned ReadAheadWorkers();

Override ReadOverride(const std::string& hostPath);
// Writes the store of hostPath, marking the folder that holds it first;
// false when either cannot be written.
bool WriteOverride(const std::string& hostPath, const Override& o);

}  // namespace win::listing
