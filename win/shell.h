// The shell: its namespace (the desktop folder, item lists, the shell's
// allocator) and its change notification.
//
// Item lists are absolute: they start at the desktop, whose own list is
// empty (just the terminator). Under it come the drives ("C:\"), then one
// item per folder or file name. The shell makes them with its allocator
// (SHGetMalloc); whoever receives one frees it there.
//
// Change notification: a window registers for the changes of one folder
// (and, when recursive, of everything below it) and is posted its message
// for each matching change, with the change's event in lParam (wParam
// carries nothing). Changes come from two sources: shell-level, which the
// shell and programs report through SHChangeNotify; and interrupt-level,
// which the file system reports: the session's driver (exactly, for tests)
// and the host's own folders, watched through inotify while the loop waits.
#pragma once
#include <cstddef>
#include <functional>
#include <cstdint>

#include "win/ole.h"
#include "win/types.h"

namespace win {

using USHORT = std::uint16_t;

// One item of an item list: its size in bytes counting this field, then
// data that only the shell reads.
struct SHITEMID {
  USHORT cb;
  BYTE abID[1];
};

// A list of items, one after the other, up to an item whose size is 0.
struct ITEMIDLIST {
  SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The shell's allocator. A size above 256 MiB is refused (null); Free and
// Realloc ignore a block it did not hand out.
struct IMalloc : IUnknown {
  virtual void* Alloc(std::size_t size) = 0;
  virtual void* Realloc(void* block, std::size_t size) = 0;
  virtual void Free(void* block) = 0;
  // The size of a block it handed out; (size_t)-1 for any other.
  virtual std::size_t GetSize(void* block) = 0;
};
// The shell's allocator; it lives as long as the program (Release is harmless).
HRESULT SHGetMalloc(IMalloc** allocator);

// Bind contexts are never used: pass null.
struct IBindCtx;

inline constexpr ULONG SFGAO_FOLDER = 0x20000000;
inline constexpr ULONG SFGAO_FILESYSTEM = 0x40000000;

// A folder of the shell's namespace.
struct IShellFolder : IUnknown {
  // Parses a display name into an item list relative to this folder, made
  // with the shell's allocator. The desktop parses absolute paths ("C:\x",
  // or a host path "/x", which lies on Z:), of an item that exists:
  // E_INVALIDARG for no name, an empty or a relative one; the Win32 error as
  // a result for a missing item (ERROR_FILE_NOT_FOUND; ERROR_PATH_NOT_FOUND
  // when a folder on its way is missing or the drive is unknown), an invalid
  // name (ERROR_INVALID_NAME) or a path of 260 characters or more
  // (ERROR_FILENAME_EXCED_RANGE). eaten, when given, receives the number of
  // characters parsed; attributes, when given, keeps the SFGAO_ bits asked
  // that the item has. On failure *list is null.
  virtual HRESULT ParseDisplayName(HWND owner, IBindCtx* bindContext, const WCHAR* displayName, ULONG* eaten,
                                   LPITEMIDLIST* list, ULONG* attributes) = 0;
};
// The desktop folder, the root of the namespace; Release it when done.
HRESULT SHGetDesktopFolder(IShellFolder** folder);

// The file-system path of an absolute item list, in the session's code
// page, into path (room for 260 characters). FALSE, with path empty, for the
// desktop, a list the shell did not make, or a path the code page cannot
// hold.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, char* path);

// --- Browsing for a folder. ---

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;   // only file-system folders can be chosen
inline constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
inline constexpr UINT BIF_STATUSTEXT = 0x0004;
inline constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;  // only file-system ancestors (drives, folders)
inline constexpr UINT BIF_EDITBOX = 0x0010;

// Messages of the dialog to its callback.
inline constexpr UINT BFFM_INITIALIZED = 1;  // the dialog is made; lParam 0
inline constexpr UINT BFFM_SELCHANGED = 2;   // the selection changed; lParam its item list
// Messages of the callback to the dialog.
inline constexpr UINT BFFM_SETSTATUSTEXTA = 0x0400 + 100;
inline constexpr UINT BFFM_ENABLEOK = 0x0400 + 101;
inline constexpr UINT BFFM_SETSELECTIONA = 0x0400 + 102;  // wParam TRUE: lParam is a path; FALSE: an item list

// The dialog's callback: the dialog window, a BFFM_ message, its parameter
// and the caller's lParam; the result is 0.
using BFFCALLBACK = std::function<int(HWND hwnd, UINT message, LPARAM lParam, LPARAM data)>;

struct BROWSEINFOA {
  HWND hwndOwner = 0;                // disabled while the dialog runs
  LPCITEMIDLIST pidlRoot = nullptr;  // the desktop when null (the only root the dialog offers)
  char* pszDisplayName = nullptr;    // when given (room for 260): the chosen folder's name
  const char* lpszTitle = nullptr;   // the text above the selection
  UINT ulFlags = 0;                  // BIF_ flags
  BFFCALLBACK lpfn;                  // may be empty
  LPARAM lParam = 0;                 // passed to lpfn
  int iImage = 0;                    // not used
};

// The folder browser: a modal dialog ("#32770", caption "Browse for
// Folder") with the title (a "Static"), the selected folder's path (an
// "Edit", id 0x3744, which the user may type into) and OK and Cancel. It
// opens on the desktop, or where the callback's BFFM_SETSELECTIONA puts it.
// OK takes the path when it names an existing folder (else it beeps and
// the dialog stays); the answer is its absolute item list, made with the
// shell's allocator, which the caller frees. Cancel, the close box or
// Escape answer null, as does a failure to make the dialog.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info);
inline constexpr int kBrowsePathId = 0x3744;

// Sources of a registration.
inline constexpr int SHCNRF_InterruptLevel = 0x0001;       // the file system's changes
inline constexpr int SHCNRF_ShellLevel = 0x0002;           // changes reported through SHChangeNotify
inline constexpr int SHCNRF_RecursiveInterrupt = 0x1000;   // the file system's changes of the whole subtree

// Events.
inline constexpr LONG SHCNE_RENAMEITEM = 0x00000001;
inline constexpr LONG SHCNE_CREATE = 0x00000002;
inline constexpr LONG SHCNE_DELETE = 0x00000004;
inline constexpr LONG SHCNE_MKDIR = 0x00000008;
inline constexpr LONG SHCNE_RMDIR = 0x00000010;
inline constexpr LONG SHCNE_MEDIAINSERTED = 0x00000020;
inline constexpr LONG SHCNE_MEDIAREMOVED = 0x00000040;
inline constexpr LONG SHCNE_DRIVEREMOVED = 0x00000080;
inline constexpr LONG SHCNE_DRIVEADD = 0x00000100;
inline constexpr LONG SHCNE_NETSHARE = 0x00000200;
inline constexpr LONG SHCNE_NETUNSHARE = 0x00000400;
inline constexpr LONG SHCNE_ATTRIBUTES = 0x00000800;
inline constexpr LONG SHCNE_UPDATEDIR = 0x00001000;
inline constexpr LONG SHCNE_UPDATEITEM = 0x00002000;
inline constexpr LONG SHCNE_SERVERDISCONNECT = 0x00004000;
inline constexpr LONG SHCNE_UPDATEIMAGE = 0x00008000;
inline constexpr LONG SHCNE_DRIVEADDGUI = 0x00010000;
inline constexpr LONG SHCNE_RENAMEFOLDER = 0x00020000;
inline constexpr LONG SHCNE_FREESPACE = 0x00040000;
inline constexpr LONG SHCNE_ASSOCCHANGED = 0x08000000;
inline constexpr LONG SHCNE_ALLEVENTS = 0x7FFFFFFF;
// Marks, in lParam, a change that the file system reported.
inline constexpr LONG SHCNE_INTERRUPT = static_cast<LONG>(0x80000000u);

// What SHChangeNotify's items are.
inline constexpr UINT SHCNF_IDLIST = 0x0000;  // absolute item lists
inline constexpr UINT SHCNF_PATHA = 0x0001;   // 8-bit paths
inline constexpr UINT SHCNF_DWORD = 0x0003;   // numbers: the change names no item
inline constexpr UINT SHCNF_PATHW = 0x0005;   // wide paths
inline constexpr UINT SHCNF_TYPE = 0x00FF;
inline constexpr UINT SHCNF_FLUSH = 0x1000;         // delivery is at once in any case
inline constexpr UINT SHCNF_FLUSHNOWAIT = 0x2000;

// The folder a registration watches.
struct SHChangeNotifyEntry {
  LPCITEMIDLIST pidl;  // absolute item list; the desktop's (empty) list: the whole namespace
  BOOL fRecursive;     // also everything below it
};

// Registers window for the changes of entries[0] (the shell keeps a copy of
// the entry): message is posted to it for each change of one of events from
// one of sources that concerns the folder itself, an item directly in it,
// or, when the entry is recursive, an item anywhere below it (for the file
// system's changes only with SHCNRF_RecursiveInterrupt). Answers the
// registration's identifier, never 0 and never reused; 0 with
// ERROR_INVALID_WINDOW_HANDLE for a dead window, ERROR_INVALID_PARAMETER for
// no source, unknown source bits, no events, an entry count other than 1,
// or an entry that is no item list of the shell's.
ULONG SHChangeNotifyRegister(HWND window, int sources, LONG events, UINT message, int entries,
                             const SHChangeNotifyEntry* entry);
// Ends a registration; FALSE for an identifier that names none. A
// registration also ends with its window.
BOOL SHChangeNotifyDeregister(ULONG id);
// Reports a shell-level change of item1 (for renames: item1 became item2),
// given as the flags' type says. Each matching registration is posted its
// message once, at once; paths that name no folder the drive table maps
// match nothing, and a change that names no item reaches only
// registrations of the desktop.
void SHChangeNotify(LONG event, UINT flags, const void* item1, const void* item2);

}  // namespace win
