// Windows paths and the host's: the drive table maps drive letters onto host
// folders (C: the profile's drive_c, Z: the host's /); a path that starts
// with / is a host path already.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace win {

// The host path (UTF-8) of an 8-bit Windows path in the session's code page,
// or nothing when no drive maps it or it is relative.
std::optional<std::string> HostPathA(std::string_view path);
// The host path of a wide Windows path.
std::optional<std::string> HostPathW(std::u16string_view path);

}  // namespace win
