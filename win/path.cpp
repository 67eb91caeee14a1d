#include "win/path.h"

#include "win/codepage.h"
#include "win/session.h"

namespace win {

std::optional<std::string> HostPathW(std::u16string_view path) {
  if (!path.empty() && path[0] == u'/') return WideToUtf8(path);
  if (path.size() < 2 || path[1] != u':') return std::nullopt;
  const char16_t drive = path[0] | 0x20;
  std::string root;
  if (drive == u'c') root = session::ProfilePath() + "/drive_c";
  else if (drive == u'z') root = "";
  else return std::nullopt;
  const std::u16string_view rest = path.substr(2);
  if (rest.empty()) return root.empty() ? "/" : root;
  if (rest[0] != u'\\' && rest[0] != u'/') return std::nullopt;  // drive-relative
  std::string host = WideToUtf8(rest);
  for (char& ch : host)
    if (ch == '\\') ch = '/';
  return root + host;
}

std::optional<std::string> HostPathA(std::string_view path) { return HostPathW(AnsiToWide(path)); }

}  // namespace win
