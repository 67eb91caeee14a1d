#include "win/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "win/error.h"
#include "win/session.h"

namespace win::session {

namespace {

// The last error that the host's errno stands for.
DWORD ErrorOf(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    default: return ERROR_WRITE_FAULT;
  }
}

// The errno that a driver-injected failure stands for.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

// True when the driver made api fail; then errno holds what it stands for.
bool Injected(std::string_view api) {
  if (!Running() || !Fails(api)) return false;
  errno = ErrnoOf(GetLastError());
  return true;
}

// Fails with the current errno: sets the reason and the last error.
bool Fail(std::string* reason, int err) {
  if (reason) *reason = std::strerror(err);
  if (Running()) SetLastError(ErrorOf(err));
  return false;
}

// Writes all of data to fd; false with errno set when the host stops short.
bool WriteAll(int fd, std::string_view data) {
  if (Injected("WriteFile")) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t r = ::write(fd, data.data() + done, data.size() - done);
    if (r > 0) done += static_cast<size_t>(r);
    else if (r < 0 && errno == EINTR) continue;
    else {
      if (r == 0) errno = ENOSPC;  // a write that takes nothing: no room
      return false;
    }
  }
  return true;
}

// A name for the new file beside base, unlikely to be taken.
std::string AsideName(const std::string& folder, const std::string& base, std::mt19937_64& rng) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string tail;
  for (int i = 0; i < 8; ++i) tail += digits[rng() % 36];
  return folder + "." + base + "." + tail + ".tmp";
}

}  // namespace

bool WriteFileWhole(const std::string& hostPath, std::string_view data, std::string* reason) {
  if (hostPath.empty() || hostPath.back() == '/') return Fail(reason, hostPath.empty() ? ENOENT : EISDIR);
  // Write through a symbolic link to the file it names.
  std::string target = hostPath;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(hostPath.c_str(), nullptr);
    if (!real && errno != ENOENT) return Fail(reason, errno);
    if (real) {
      target = real;
      std::free(real);
    } else {
      // A dangling link: write the file it names, relative to the link's folder.
      char buf[PATH_MAX];
      const ssize_t n = ::readlink(hostPath.c_str(), buf, sizeof buf - 1);
      if (n < 0) return Fail(reason, errno);
      const std::string to(buf, static_cast<size_t>(n));
      const size_t s = hostPath.rfind('/');
      target = to.front() == '/' || s == std::string::npos ? to : hostPath.substr(0, s + 1) + to;
    }
  }
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  mode_t mode = 0666;
  bool exists = false;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(reason, EISDIR);
    if ((st.st_mode & 0222) == 0) return Fail(reason, EACCES);  // a read-only file
    if (!S_ISREG(st.st_mode)) {
      // A device, a pipe or a socket holds no old bytes to keep, and must
      // not be replaced by a file: the bytes go into it.
      if (Injected("CreateFileA")) return Fail(reason, errno);
      const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd < 0) return Fail(reason, errno);
      const bool written = WriteAll(fd, data);
      const int err = errno;
      if (::close(fd) != 0 && written) return Fail(reason, errno);
      return written ? true : Fail(reason, err);
    }
    exists = true;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Fail(reason, errno);
  }

  if (Injected("CreateFileA")) return Fail(reason, errno);
  std::random_device seed;
  std::mt19937_64 rng((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ static_cast<std::uint64_t>(::getpid()));
  std::string aside;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    aside = AsideName(folder, base, rng);
    fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : mode);
    if (fd < 0 && errno != EEXIST) return Fail(reason, errno);
  }
  if (fd < 0) return Fail(reason, EEXIST);

  // From here a failure removes the new file and leaves the old one alone.
  const auto abandon = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(aside.c_str());
    return Fail(reason, err);
  };
  if (exists && ::fchmod(fd, mode) != 0) return abandon(errno);
  if (!WriteAll(fd, data)) return abandon(errno);
  if (::fsync(fd) != 0) return abandon(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (Injected("MoveFileExA") || ::rename(aside.c_str(), target.c_str()) != 0) return abandon(errno);

  // The rename is done; syncing the folder makes it last through a crash.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace win::session
