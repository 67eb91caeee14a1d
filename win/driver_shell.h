// The driver's shell: what the file system reports to the shell, the
// shell's records (registrations, item lists, desktop folders), the
// session's modules and COM.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace win::driver {

// A live change-notification registration.
struct ShellRegistration {
  ULONG id = 0;               // its identifier
  HWND hwnd = 0;              // the window posted to
  int sources = 0;            // SHCNRF_ bits
  LONG events = 0;            // SHCNE_ bits
  UINT message = 0;           // the message posted
  std::string path;           // the entry's path (the shell's copy); empty for the desktop
  bool recursive = false;     // the entry's flag
  bool watchingHost = false;  // the host's own changes of the folder are watched
};

// Every live registration, oldest first.
std::vector<ShellRegistration> ShellRegistrations();
// The file system reports a change (for renames: path became path2), as
// the shell's interrupt-level source: each matching registration is posted
// its message once. The paths are Windows paths in the session's code page.
void FileSystemChange(LONG event, std::string_view path, std::string_view path2 = {});
// Waits at most timeoutMs for the host to report changes of the watched
// folders, posts what matches and answers the number of changes the host
// reported. For the few tests of real host folders.
int WaitHostChanges(int timeoutMs);

// Blocks of the shell's allocator not yet freed (item lists, mostly).
size_t ShellAllocations();
// Desktop folder objects not yet released (in the whole process).
int LiveShellFolders();

// The module stops exporting the name, for the rest of the session.
void HideExport(const std::string& module, const std::string& name);
// The module's LoadLibrary calls not yet taken back.
int ModuleLoads(const std::string& module);

// The CoInitialize calls of a thread not yet taken back.
int ComInitCount(DWORD tid);

// A ShellExecute call as the session recorded it.
struct ShellExecuteRecord {
  HWND owner = 0;
  std::string verb;        // as given; empty for null
  std::string file;
  std::string parameters;  // empty for null
  std::string directory;   // empty for null
  int showCmd = 0;
  bool toHost = false;     // handed to the host's browser
};
// Every ShellExecute call of the session, oldest first.
std::vector<ShellExecuteRecord> ShellExecutes();

}  // namespace win::driver
