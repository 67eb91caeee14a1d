// Watching a host folder through inotify, for the shell's change
// notification. Not for use outside win/.
//
// A watch owns one inotify descriptor. The session's wait polls it while the
// loop waits (win/wait.h); Pump reads what the host reported and turns it
// into the shell's events: created and deleted files and folders, renames
// (as one event when both names lie in the watched tree), attributes,
// contents, the watched folder itself gone (RMDIR of the folder, after which
// the watch reports nothing more), and lost events (UPDATEDIR of the folder).
// A deep watch also watches every subfolder, and each new one as it appears.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "win/types.h"

namespace win::session {

// A change the host reported, by host paths.
struct HostChange {
  LONG event = 0;     // SHCNE_ bit
  std::string path;   // the item
  std::string path2;  // its new name, for renames
};

class HostWatch {
 public:
  using Report = std::function<void(const HostChange&)>;

  // The most folders one watch watches; deeper folders beyond it go unwatched.
  static constexpr size_t kMaxFolders = 4096;

  // Watches host folder root, and its subfolders when deep. Descriptor() is
  // -1 when the host cannot watch it.
  HostWatch(std::string root, bool deep);
  ~HostWatch();
  HostWatch(const HostWatch&) = delete;
  HostWatch& operator=(const HostWatch&) = delete;

  int Descriptor() const { return fd_; }
  // Reads what the host reported since the last call, without waiting, and
  // reports each change (repeats of the one before merged). The count reported.
  int Pump(const Report& report);

 private:
  // Watches folder dir and, when deep, the folders below it; with found,
  // reports what it finds below dir as created.
  void Add(const std::string& dir, const std::function<void(HostChange)>* found);
  // Forgets the watches of dir and the folders below it.
  void Drop(const std::string& dir);
  // Renames the watched folders at or below from.
  void Move(const std::string& from, const std::string& to);

  int fd_ = -1;                                // the inotify descriptor
  std::string root_;                           // the watched folder
  bool deep_ = false;                          // subfolders too
  bool rootIsFolder_ = true;                   // the root is a folder, not a file
  int rootWd_ = -1;                            // the root's watch
  std::unordered_map<int, std::string> dirs_;  // watched folders by watch descriptor
};

}  // namespace win::session
