// Writing a whole file so that a failure loses nothing.
//
// The bytes go into a new file beside the target, in the same folder; it is
// flushed to the disk, renamed over the target, and the folder is synced, so
// the target holds either its old bytes or all the new ones, never a part.
#pragma once
#include <string>
#include <string_view>

namespace win::session {

// Replaces the host file hostPath with data, as above. A new file gets the
// mode 0666 less the umask, a replaced one keeps its mode; a symbolic link
// is written through to the file it names. On failure returns false, the
// old file is as it was, no partial file stays, *reason (when given) holds
// the system's reason (its strerror text) and, in a running session, the
// last error is set (ERROR_DISK_FULL, ERROR_ACCESS_DENIED,
// ERROR_PATH_NOT_FOUND, or ERROR_WRITE_FAULT for the rest). Without a
// running session (a host tool) it starts none. A target that is a folder,
// or a file without a write bit, is refused as the host refuses writing to
// it; one that is no regular file (a device, a pipe) holds nothing to keep
// and is never replaced: the bytes are written into it. The
// driver's failures of "CreateFileA", "WriteFile" and "MoveFileExA" reach
// the matching steps, each failing as the host would with the given error.
bool WriteFileWhole(const std::string& hostPath, std::string_view data, std::string* reason);

}  // namespace win::session
