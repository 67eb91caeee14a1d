#include "win/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include "win/codepage.h"
#include "win/error.h"
#include "win/session.h"

namespace win {
namespace {

constexpr char16_t kCarrier = 0xF000;  // U+F000 plus a byte carries that byte

// Characters a Windows name cannot hold, besides NUL and the separators.
bool Forbidden(char32_t c) {
  if (c >= 1 && c < 0x20) return true;
  switch (c) {
    case '"': case '*': case ':': case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return false;
  }
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The code point of the UTF-8 sequence at s[i] and its length; length 0 when
// it is no well-formed sequence (overlong forms and surrogates included).
char32_t DecodeUtf8(std::string_view s, size_t i, size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  length = 0;
  if (b0 < 0x80) {
    length = 1;
    return b0;
  }
  size_t n;
  char32_t c;
  if (b0 >= 0xC2 && b0 < 0xE0) n = 2, c = b0 & 0x1F;
  else if (b0 >= 0xE0 && b0 < 0xF0) n = 3, c = b0 & 0x0F;
  else if (b0 >= 0xF0 && b0 < 0xF5) n = 4, c = b0 & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c < 0xE000)) return 0;
  length = n;
  return c;
}

// The host folder a drive letter maps to; nothing for a letter the table lacks.
std::optional<std::string> DriveRoot(char16_t drive) {
  switch (drive) {
    case u'C': return session::ProfilePath() + "/drive_c";
    case u'Z': return std::string();
    default: return std::nullopt;
  }
}

// Appends the elements of text to path, normalising as it goes.
void AddElements(WinPath& path, std::u16string_view text) {
  path.elements.reserve(path.elements.size() + 16);
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && !IsSeparator(text[j])) ++j;
    const std::u16string_view e = text.substr(i, j - i);
    if (e == u"..") {
      if (!path.elements.empty()) path.elements.pop_back();
    } else if (!e.empty() && e != u".") {
      path.elements.emplace_back(e);
    }
    i = j + 1;
  }
}

struct PathState : session::Service {
  std::optional<WinPath> current;  // the current folder once set; until then the host's
};

WinPath CurrentFolder() {
  PathState& s = session::Get<PathState>();
  if (s.current) return *s.current;
  WinPath host;
  std::string cwd(4096, '\0');
  if (getcwd(cwd.data(), cwd.size())) {
    cwd.resize(cwd.find('\0'));
    for (size_t i = 0; i < cwd.size();) {
      size_t j = cwd.find('/', i);
      if (j == std::string::npos) j = cwd.size();
      if (j > i) host.elements.push_back(HostNameToWide(std::string_view(cwd).substr(i, j - i)));
      i = j + 1;
    }
  }
  return host;
}

}  // namespace

std::u16string HostNameToWide(std::string_view name) {
  std::u16string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    size_t n;
    const char32_t c = DecodeUtf8(name, i, n);
    if (n == 0 || (c >= kCarrier && c <= kCarrier + 0xFF)) {
      // Not UTF-8, or a carrier itself: every byte of it rides alone.
      const size_t len = n ? n : 1;
      for (size_t k = 0; k < len; ++k) out += static_cast<char16_t>(kCarrier + static_cast<unsigned char>(name[i + k]));
      i += len;
      continue;
    }
    if (Forbidden(c)) out += static_cast<char16_t>(kCarrier + c);
    else if (c < 0x10000) out += static_cast<char16_t>(c);
    else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    i += n;
  }
  return out;
}

namespace {

// Appends the host name of a session name to out; false (out then holds a
// part of it) when the name holds a character no name can.
bool AppendHostName(std::string& out, std::u16string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c < 0x80 && c != 0 && c != u'/' && !Forbidden(c)) {
      out += static_cast<char>(c);
      continue;
    }
    if (c == 0 || c == u'/' || Forbidden(c)) return false;
    if (c >= kCarrier && c <= kCarrier + 0xFF) {
      const auto b = static_cast<unsigned char>(c - kCarrier);
      if (b >= 0x80 || Forbidden(b)) {
        out += static_cast<char>(b);
        continue;
      }
      if (b == 0 || b == '/') return false;
      AppendUtf8(out, c);  // no carrier for b: the character stands for itself
      continue;
    }
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] >= 0xE000) return false;
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (name[i + 1] - 0xDC00));
      ++i;
      continue;
    }
    if (c >= 0xDC00 && c < 0xE000) return false;
    AppendUtf8(out, c);
  }
  return true;
}

}  // namespace

std::optional<std::string> WideNameToHost(std::u16string_view name) {
  std::string out;
  out.reserve(name.size());
  if (!AppendHostName(out, name)) return std::nullopt;
  return out;
}

std::optional<WinPath> ParsePath(std::u16string_view path) {
  WinPath out;
  std::u16string_view rest = path;
  auto fail = [] {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  };
  if (!path.empty() && path[0] == u'/') {
    rest = path.substr(1);  // a host path
  } else if (!path.empty() && path[0] == u'\\') {
    if (path.size() > 1 && IsSeparator(path[1])) return fail();  // a network name
    const WinPath cur = CurrentFolder();
    out.drive = cur.drive;
    out.root = cur.root;
    rest = path.substr(1);
  } else if (path.size() >= 2 && path[1] == u':') {
    char16_t drive = path[0];
    if (drive >= u'a' && drive <= u'z') drive = static_cast<char16_t>(drive - 0x20);
    const auto root = DriveRoot(drive);
    if (!root) return fail();
    out.drive = drive;
    out.root = *root;
    rest = path.substr(2);
    if (!rest.empty() && !IsSeparator(rest[0])) {
      WinPath cur = CurrentFolder();
      if (cur.drive == drive) out = std::move(cur);
    }
  } else {
    out = CurrentFolder();
  }
  AddElements(out, rest);
  return out;
}

std::optional<std::string> HostPathOf(const WinPath& path, size_t count) {
  std::string host = path.root;
  for (size_t i = 0; i < count && i < path.elements.size(); ++i) {
    host += '/';
    if (!AppendHostName(host, path.elements[i])) {
      SetLastError(ERROR_INVALID_NAME);
      return std::nullopt;
    }
  }
  if (host.empty()) return std::string(1, '/');
  return host;
}

std::optional<std::string> HostPathW(std::u16string_view path) {
  const auto parsed = ParsePath(path);
  if (!parsed) return std::nullopt;
  return HostPathOf(*parsed, parsed->elements.size());
}

std::optional<std::string> HostPathA(std::string_view path) { return HostPathW(AnsiToWide(path)); }

bool SetCurrentFolder(std::u16string_view path) {
  const auto parsed = ParsePath(path);
  if (!parsed) return false;
  const auto host = HostPathOf(*parsed, parsed->elements.size());
  if (!host) return false;
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  session::Get<PathState>().current = *parsed;
  return true;
}

}  // namespace win
