// The wide file-search API over the host's files.
//
// FindFirstFileW takes a path whose last element is a mask and lists the
// folder it names. What an entry reports comes from the host file, read
// without following a symbolic link:
//   - a folder has FILE_ATTRIBUTE_DIRECTORY and size 0; a symbolic link, to
//     whatever it points, is no folder but FILE_ATTRIBUTE_REPARSE_POINT with
//     size 0, so a walk never enters it (a link loop cannot be entered);
//   - hidden when the name starts with '.', read-only when no write bit is
//     set, archive on regular files;
//   - the override store, the extended attribute user.DOSATTRIB, replaces
//     those three and adds system, temporary, offline and compressed (see
//     win/listing.h for its form; the session reads the stores of the
//     entries of a folder that its own store marks). The directory and
//     reparse-point flags always come from the file itself;
//   - an entry with none of the flags reports FILE_ATTRIBUTE_NORMAL alone;
//   - creation time from the store, else the birth time, else the last write
//     time; last access and last write times from the host;
//   - short names are empty.
//
// Masks: '*' matches any run of characters, '?' any one character (a
// character outside the 16-bit range counts as one), without regard to case;
// "*.*" is "*". A mask with a character no name can hold but * and ? is
// refused (ERROR_INVALID_NAME).
//
// Entries come in a stable order: "." and ".." first (every folder but a
// drive's root has them), then by name without regard to case, names that
// differ only in case by their characters. The entries are read when the
// search opens (one gone between the folder's reading and its own is
// skipped; any other failure while reading fails the search), and the
// search holds no descriptor: any number may be open at once. "." is the
// folder itself, ".." the folder above it in the path.
//
// The folder is opened relative to the folder above it (see
// win/listing.h), so a path has no length limit but the session's own. A
// folder that an open search of the folder above reported is entered only
// as that very folder: should it have been replaced since (by a link, or by
// another folder), or the folder above itself, the search fails with
// ERROR_PATH_NOT_FOUND. A walk that descends through the folders its open
// searches report so never leaves the tree it started in.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr DWORD MAX_PATH = 260;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
inline constexpr DWORD FILE_ATTRIBUTE_COMPRESSED = 0x00000800;
inline constexpr DWORD FILE_ATTRIBUTE_OFFLINE = 0x00001000;

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD dwReserved0 = 0;
  DWORD dwReserved1 = 0;
  WCHAR cFileName[MAX_PATH] = {};
  WCHAR cAlternateFileName[14] = {};
};

// Opens a search of the folder that fileName names for the entries that its
// last element matches, and reports the first. On failure the result is
// INVALID_HANDLE_VALUE with the last error: ERROR_INVALID_PARAMETER (a null
// argument), ERROR_PATH_NOT_FOUND (no such folder, or an empty name),
// ERROR_ACCESS_DENIED (the folder cannot be read), ERROR_INVALID_NAME (an
// element no name can be), ERROR_FILENAME_EXCED_RANGE (an element longer
// than the host takes), ERROR_NOT_ENOUGH_MEMORY (the host ran out),
// ERROR_FILE_NOT_FOUND (nothing matches).
HANDLE FindFirstFileW(const WCHAR* fileName, WIN32_FIND_DATAW* findFileData);
// Reports the next entry; FALSE with ERROR_NO_MORE_FILES after the last,
// with ERROR_INVALID_HANDLE for a handle that is no open search.
BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findFileData);
// Ends a search; FALSE with ERROR_INVALID_HANDLE for a handle that is no open search.
BOOL FindClose(HANDLE findFile);

}  // namespace win
