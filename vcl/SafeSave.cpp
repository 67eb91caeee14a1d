#include "vcl/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/SysUtils.h"
#include "win/path.h"
#include "win/session.h"

namespace vcl {
namespace {

// Writes data to a new file beside path and renames it over path; false
// with the reason when any step fails, the old file untouched.
bool WriteWhole(const std::string& path, std::string_view data, std::string& reason) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (size_t done = 0; ok && done < data.size();) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // mkstemp makes the file for its owner alone; give it what a new file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ok = ok && ::fchmod(fd, 0666 & ~mask) == 0;
  ok = ok && ::fsync(fd) == 0;
  if (!ok) reason = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    reason = std::strerror(errno);
    ok = false;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    reason = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

void SaveFileSafely(const String& fileName, const std::function<void(TStream&)>& write) {
  TMemoryStream data;
  write(data);
  const auto host = win::HostPathA(fileName);
  std::string reason = "The system cannot find the path specified";
  if (host && !win::session::Fails("CreateFileA") &&
      WriteWhole(*host, std::string_view(reinterpret_cast<const char*>(data.Memory()), static_cast<size_t>(data.Size())),
                 reason))
    return;
  throw EFCreateError(Format(SFCreateError, {fileName}) + ": " + reason);
}

}  // namespace vcl
