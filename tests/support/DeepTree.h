// A chain of folders deeper than the host's path limit (PATH_MAX), made and
// removed by descriptors, since no path of its lower folders can be used.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace kbtest {

// Makes levels folders, each named name, one inside the other below the
// host folder at, and a file "bottom.txt" in the last; false when the host refuses.
inline bool MakeDeepTree(const std::string& at, const std::string& name, int levels) {
  int fd = open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; fd >= 0 && i < levels; ++i) {
    if (mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) break;
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
    if (i + 1 == levels && fd >= 0) {
      const int f = openat(fd, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (f < 0) break;
      close(f);
      close(fd);
      return true;
    }
  }
  if (fd >= 0) close(fd);
  return false;
}

// Removes the folder name of the open folder dir and everything in it.
inline void RemoveTreeAt(int dir, const char* name) {
  const int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    unlinkat(dir, name, 0);
    return;
  }
  if (DIR* d = fdopendir(dup(fd))) {
    std::string names;
    while (const dirent* e = readdir(d)) {
      if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
      names.append(e->d_name).push_back('\0');
    }
    closedir(d);
    for (size_t i = 0; i < names.size(); i += std::strlen(names.c_str() + i) + 1) RemoveTreeAt(fd, names.c_str() + i);
  }
  close(fd);
  unlinkat(dir, name, AT_REMOVEDIR);
}

// Removes the host folder path and everything in it, however deep.
inline void RemoveDeepTree(const std::string& path) {
  const size_t cut = path.rfind('/');
  const std::string up = cut == 0 ? "/" : path.substr(0, cut);
  const int dir = open(up.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  RemoveTreeAt(dir, path.c_str() + cut + 1);
  close(dir);
}

}  // namespace kbtest
