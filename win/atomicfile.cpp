#include "win/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace win::session {
namespace {

// The folder part of a host path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Fail(int error, const std::string& temp, std::string* reason) {
  if (!temp.empty()) unlink(temp.c_str());
  if (reason) *reason = std::strerror(error);
  return false;
}

}  // namespace

bool WriteFileWhole(const std::string& hostPath, std::string_view data, std::string* reason) {
  const std::string folder = FolderOf(hostPath);
  const size_t slash = hostPath.rfind('/');
  std::string temp = (slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1)) + "." +
                     hostPath.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Fail(errno, {}, reason);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int e = n < 0 ? errno : EIO;
      close(fd);
      return Fail(e, temp, reason);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (fchmod(fd, 0644) != 0 || fsync(fd) != 0) {
    const int e = errno;
    close(fd);
    return Fail(e, temp, reason);
  }
  if (close(fd) != 0) return Fail(errno, temp, reason);
  if (rename(temp.c_str(), hostPath.c_str()) != 0) return Fail(errno, temp, reason);
  if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace win::session
