/*
 * Translates inotify events on a folder tree into shell change events. The constructor and Add set
 * the watches and record each one's path in dirs_, the table by which Pump turns an event's watch
 * descriptor back into a path. Pump first collects a batch of events, then handles them in order,
 * calling Add, Drop and Move on the way so that later events in the batch meet a table that fits
 * them. Once the root is gone the table is empty, and nothing more is reported.
 */
#include "win/hostwatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "win/shell.h"

namespace win::session {
namespace {

constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_MODIFY |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_EXCL_UNLINK;
constexpr int kReadRounds = 16;  // reads per Pump at most, so a flood cannot hold the loop

struct RawEvent {
  int wd;
  std::uint32_t mask;
  std::uint32_t cookie;
  std::string name;
};

std::string Join(const std::string& dir, const std::string& name) {
  if (name.empty()) return dir;
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// True when path is dir or lies below it.
bool Within(const std::string& path, const std::string& dir) {
  if (path == dir) return true;
  // The slash keeps siblings apart: "/a/bc" begins with "/a/b" but does not lie below it.
  const std::string prefix = dir == "/" ? "/" : dir + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

HostWatch::HostWatch(std::string root, bool deep) : root_(std::move(root)), deep_(deep) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  std::error_code ec;
  rootIsFolder_ = std::filesystem::is_directory(root_, ec);
  Add(root_, nullptr);
  if (rootWd_ < 0) {
    close(fd_);
    fd_ = -1;
  }
}

HostWatch::~HostWatch() {
  if (fd_ >= 0) close(fd_);
}

void HostWatch::Add(const std::string& dir, const std::function<void(HostChange)>* found) {
  std::vector<std::string> work{dir};
  while (!work.empty() && dirs_.size() < kMaxFolders) {
    const std::string d = std::move(work.back());
    work.pop_back();
    const bool root = d == root_;
    // Subfolders must be real folders, not links, so a link cannot lead out of the tree or round
    // in a circle. The root may be a link or a file.
    const int wd = inotify_add_watch(fd_, d.c_str(), kMask | (root ? 0 : IN_ONLYDIR | IN_DONT_FOLLOW));
    if (wd < 0) continue;
    // The watch is set before the folder is listed, so an item made in between is not missed,
    // though it may turn up both in the listing and as an event.
    dirs_[wd] = d;
    if (root) rootWd_ = wd;
    if (!deep_) continue;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(d, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      // Kept apart from ec, which ends the loop: one item whose kind cannot be read must not cut
      // the listing short.
      std::error_code kindError;
      const bool folder = it->symlink_status(kindError).type() == std::filesystem::file_type::directory;
      const std::string child = it->path().string();
      if (found) (*found)({folder ? SHCNE_MKDIR : SHCNE_CREATE, child, {}});
      if (folder) work.push_back(child);
    }
  }
}

void HostWatch::Drop(const std::string& dir) {
  for (auto it = dirs_.begin(); it != dirs_.end();) {
    if (Within(it->second, dir)) {
      // The kernel answers with IN_IGNORED; by then the entry is gone from dirs_, and Pump skips
      // the event.
      inotify_rm_watch(fd_, it->first);
      if (it->first == rootWd_) rootWd_ = -1;
      it = dirs_.erase(it);
    } else {
      ++it;
    }
  }
}

void HostWatch::Move(const std::string& from, const std::string& to) {
  // A watch follows the folder itself, not its name, so only the paths change: from "/r/a" to
  // "/r/b", "/r/a/x" becomes "/r/b" + "/x".
  for (auto& [wd, path] : dirs_)
    if (Within(path, from)) path = to + path.substr(from.size());
}

int HostWatch::Pump(const Report& report) {
  if (fd_ < 0) return 0;
  std::vector<RawEvent> events;
  alignas(inotify_event) char buffer[16384];
  for (int round = 0; round < kReadRounds; ++round) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      events.push_back({e->wd, e->mask, e->cookie, e->len ? std::string(e->name) : std::string()});
      // Events vary in length: len counts the name with its zero padding and is 0 when there is no
      // name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }

  int count = 0;
  HostChange last;
  const std::function<void(HostChange)> put = [&](HostChange c) {
    // Merges just neighbours within one call: three writes to one file in a row give one
    // UPDATEITEM, but writes to a, b, a give three.
    if (count && c.event == last.event && c.path == last.path && c.path2 == last.path2) return;
    report(c);
    last = std::move(c);
    ++count;
  };
  std::vector<bool> taken(events.size(), false);  // MOVED_TO events already paired with their MOVED_FROM
  for (size_t i = 0; i < events.size(); ++i) {
    const RawEvent& e = events[i];
    // Tested before the lookup, because an overflow event carries descriptor -1 and would be
    // skipped as unknown.
    if (e.mask & IN_Q_OVERFLOW) {
      if (rootWd_ >= 0) put({SHCNE_UPDATEDIR, root_, {}});  // events were lost: the folder is to be read again
      continue;
    }
    const auto found = dirs_.find(e.wd);
    if (found == dirs_.end() || taken[i]) continue;
    const std::string dir = found->second;  // a copy: the steps below change the table
    if (e.mask & IN_IGNORED) {
      if (e.wd == rootWd_) rootWd_ = -1;
      dirs_.erase(found);
      continue;
    }
    if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
      if (e.wd != rootWd_) continue;  // a subfolder: its parent reports it
      put({rootIsFolder_ ? SHCNE_RMDIR : SHCNE_DELETE, root_, {}});
      Drop(root_);  // gone from its place: nothing there is watched any more
      dirs_.clear();
      continue;
    }
    // A folder's watch tells of itself only through the folder above it, except the root's.
    if (e.name.empty() && e.wd != rootWd_) continue;
    const std::string path = Join(dir, e.name);
    const bool folder = (e.mask & IN_ISDIR) != 0;
    if (e.mask & IN_MOVED_FROM) {
      // Both halves of a rename share a cookie. A half whose partner is not in this batch is
      // reported alone, as a deletion or a creation.
      size_t j = i + 1;
      while (j < events.size() && !((events[j].mask & IN_MOVED_TO) && events[j].cookie == e.cookie)) ++j;
      const auto to = j < events.size() ? dirs_.find(events[j].wd) : dirs_.end();
      if (to != dirs_.end()) {
        taken[j] = true;
        const std::string target = Join(to->second, events[j].name);
        put({folder ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM, path, target});
        // Done at once, so that later events from inside the folder are reported under its new
        // name.
        if (folder) Move(path, target);
      } else {
        put({folder ? SHCNE_RMDIR : SHCNE_DELETE, path, {}});  // moved out of the watched tree
        // The watches would otherwise follow the folder to its new place and report changes there
        // under the old path.
        if (folder) Drop(path);
      }
    } else if (e.mask & (IN_MOVED_TO | IN_CREATE)) {
      put({folder ? SHCNE_MKDIR : SHCNE_CREATE, path, {}});
      // What a new folder holds already was made before its watch: report it; a
      // folder moved in came whole.
      if (folder && deep_) Add(path, (e.mask & IN_CREATE) ? &put : nullptr);
    } else if (e.mask & IN_DELETE) {
      // No Drop is needed: the kernel removes a deleted folder's watch itself, and IN_IGNORED
      // clears the entry.
      put({folder ? SHCNE_RMDIR : SHCNE_DELETE, path, {}});
    } else if (e.mask & IN_ATTRIB) {
      put({SHCNE_ATTRIBUTES, path, {}});
    } else if (e.mask & IN_MODIFY) {
      put({SHCNE_UPDATEITEM, path, {}});
    }
  }
  return count;
}

}  // namespace win::session
