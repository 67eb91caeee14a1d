/*
 * Builds the file's bytes in memory, maps the name to a host path and hands both to
 * WriteFileWhole.
 */
#include "vcl/SafeSave.h"

#include <cerrno>
#include <cstring>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/SysUtils.h"
#include "win/atomicfile.h"
#include "win/error.h"
#include "win/path.h"

namespace vcl {

namespace {

// The system's text for the last error a path lookup left.
String PathReason() {
  switch (win::GetLastError()) {
    case win::ERROR_INVALID_NAME: return std::strerror(EINVAL);
    default: return std::strerror(ENOENT);
  }
}

}  // namespace

void SaveFileSafely(const String& fileName, const std::function<void(TStream&)>& write) {
  const TOwned<TMemoryStream> image(new TMemoryStream);
  // Runs before the path is looked up, so an exception from write leaves the disk untouched.
  write(*image);
  const auto host = win::HostPathA(fileName);
  // PathReason reads the last error, so no other system call may come between it and HostPathA.
  if (!host) throw EFCreateError(Format(SFCreateErrorEx, {fileName, PathReason()}));
  std::string reason;
  // A view into image's buffer, not a copy; image must outlive the write.
  const std::string_view bytes(reinterpret_cast<const char*>(image->Memory()), static_cast<size_t>(image->Size()));
  if (!win::session::WriteFileWhole(*host, bytes, &reason))
    throw EFCreateError(Format(SFCreateErrorEx, {fileName, reason}));
}

}  // namespace vcl
