// Listings of host folders: what the file-search API reports of each entry,
// read from the host, and the listings kept for a folder that is listed
// again soon after (a walk lists each folder twice, once for its folders and
// once for its files).
//
// A complete listing is kept together with an inotify watch on its folder,
// set before the folder is read. While the watch has reported nothing and
// the path still names the same folder, a new listing of that folder is the
// kept one, with its subfolders and its parent read again (their times
// change with what happens inside them, which the watch does not see; a
// search still open on the kept listing sees them move too). What a kept
// listing cannot see: a change made through another hard link of a
// file, a write through a shared mapping, a last-access time moved by
// reading. At most 256 listings (of 2^20 entries in all) are kept, the one
// used longest ago going first. Where inotify cannot be had, nothing is kept.
#pragma once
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
struct Entry {
  std::u16string name;    // the name the session reports
  DWORD attributes = 0;   // FILE_ATTRIBUTE_* flags
  FILETIME created;
  FILETIME accessed;
  FILETIME written;
  ULONGLONG size = 0;
  Override store;         // what the override store held
  bool storeRead = false; // the store was read (the folder holding it is marked)
};
using Entries = std::vector<Entry>;

// Whether an entry of that name is wanted; nullptr wants every entry.
using Filter = bool (*)(std::u16string_view name, const void* context);

// The entries of the host folder (no final '/'), in the order of
// NameBefore; "." and ".." first unless it is a drive's root, which has no name
// (name: the folder's session name in parent, the host path of the folder
// above). With a filter only those it wants are read, but the result may
// hold more (a kept listing): the caller filters again. Nothing, with the
// last error set, when the folder cannot be read.
std::shared_ptr<const Entries> List(const std::string& folder, const std::string& parent, std::u16string_view name,
                                    Filter filter, const void* context);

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

Override ReadOverride(const std::string& hostPath);
// Writes the store of hostPath, marking the folder that holds it first;
// false when either cannot be written.
bool WriteOverride(const std::string& hostPath, const Override& o);

}  // namespace win::listing
