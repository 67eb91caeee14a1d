// Windows paths and the host's.
//
// The drive table maps drive letters onto host folders: C: is the profile's
// drive_c, Z: the host's /. A path that starts with / is a host path (rooted
// at /, like Z:). Both \ and / separate elements. A path is normalised
// lexically, as the platform does: empty elements and "." go, ".." takes the
// element before it away and stops at the root. A relative path is taken
// from the session's current folder, one rooted without a drive ("\x") from
// that folder's root, and a drive-relative one ("C:x") from the current
// folder when it lies on that drive, else from the drive's root.
//
// Names: a host name is bytes, normally UTF-8. The characters that Windows
// forbids in names (controls, " * : < > ? \ |) are carried as U+F000 plus
// the character; bytes that are not UTF-8, and the UTF-8 of U+F000..U+F0FF
// itself, are carried byte by byte as U+F000 plus the byte. Every host name
// therefore has one session name that leads back to it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The session name of a host name.
std::u16string HostNameToWide(std::string_view name);
// The host name of a session name; nothing when it holds a character no
// name can (a forbidden one, NUL, an unpaired surrogate) or is empty.
std::optional<std::string> WideNameToHost(std::u16string_view name);

// A Windows path taken apart and normalised.
struct WinPath {
  char16_t drive = u'Z';                // the drive letter, upper case; host paths lie on Z:
  std::string root;                     // host folder of the root: "" for /, else a folder without the final /
  std::vector<std::u16string> elements; // the elements below the root, in order
};

// Takes path apart; nothing, with the last error ERROR_PATH_NOT_FOUND, for a
// drive the table does not hold or a network name.
std::optional<WinPath> ParsePath(std::u16string_view path);
// The host path of the root and the first count elements; nothing, with the
// last error ERROR_INVALID_NAME, when one of them is no valid name.
std::optional<std::string> HostPathOf(const WinPath& path, size_t count);

// The host path (UTF-8) of an 8-bit Windows path in the session's code
// page; nothing, with the last error set, when no drive maps it or it holds
// an invalid name.
std::optional<std::string> HostPathA(std::string_view path);
// The host path of a wide Windows path.
std::optional<std::string> HostPathW(std::u16string_view path);

// The session's current folder, which relative paths start from: the host
// process's current folder until it is set. Setting it to a path that is no
// host folder fails, with the last error set, and keeps the old one.
bool SetCurrentFolder(std::u16string_view path);

}  // namespace win
