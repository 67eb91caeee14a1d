// Writing a file whole, so that a failure or a crash never leaves it half
// written: the bytes go to a new file beside it, which is flushed to disk and
// then renamed over it, and the folder is synced.
#pragma once
#include <string>
#include <string_view>

namespace win::session {

// Writes data as the whole content of the host file hostPath (see above).
// On any failure the old file is left as it was, the new one is removed, the
// result is false and *reason (when given) holds the system's reason.
bool WriteFileWhole(const std::string& hostPath, std::string_view data, std::string* reason);

}  // namespace win::session
