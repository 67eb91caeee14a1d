/*
 * Turns a profile file into a list of lines, each holding its original text beside the name and
 * value read from it. Reading searches the names; writing edits the list, joins text and line ends
 * again and replaces the file. Each call reads the file anew, so nothing is cached between calls.
 * Where a section or key occurs twice, the first one counts for both reading and writing.
 */
#include "win/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/atomicfile.h"
#include "win/charcase.h"
#include "win/error.h"
#include "win/path.h"
#include "win/session.h"
#include "win/sysparams.h"

namespace win {
namespace session {
namespace {

// A profile file larger than this is not read.
constexpr std::uintmax_t kMaxProfileSize = 16u << 20;

// One line of a profile file, as the file holds it and as it reads.
struct Line {
  std::string text;      // without its line end
  std::string end;       // "\r\n", "\n" or "" (the last line)
  bool section = false;  // a [section] line
  std::string name;      // the section's name, or the entry's key (empty for comments and blank lines)
  std::string value;     // the entry's value, quotes taken off
};

// Strips spaces and tabs only, and returns a view into the argument, so the caller's string must
// outlive the result.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Compares upper-cased copies, leaving the arguments untouched. The length test comes first, so
// both copies are empty or neither is.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::string x(a), y(b);
  if (!x.empty()) {
    CharUpperBuffA(x.data(), static_cast<DWORD>(x.size()));
    CharUpperBuffA(y.data(), static_cast<DWORD>(y.size()));
  }
  return x == y;
}

// Joining text and end of the lines gives the input back byte for byte, which is what lets a write
// leave other lines alone. A final line break adds no empty line: "a=1\n" is one line, and empty
// text gives none.
std::vector<Line> Parse(const std::string& text) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t nl = text.find('\n', at);
    Line l;
    if (nl == std::string::npos) {
      l.text = text.substr(at);
      at = text.size();
    } else {
      l.text = text.substr(at, nl - at);
      l.end = "\n";
      at = nl + 1;
    }
    // A carriage return moves from the text to the line end, so "a=1\r\n" becomes "a=1" and
    // "\r\n".
    if (!l.text.empty() && l.text.back() == '\r') {
      l.text.pop_back();
      l.end = "\r" + l.end;
    }
    const std::string_view t = Trim(l.text);
    if (!t.empty() && t.front() == '[') {
      l.section = true;
      // "[ ab ] x" is named "ab"; without a closing bracket the whole rest of the line is the
      // name.
      const size_t close = t.find(']');
      l.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else if (!t.empty() && t.front() != ';') {
      // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c". A line without one
      // is a key with an empty value.
      const size_t eq = t.find('=');
      l.name = Trim(t.substr(0, eq));
      if (eq != std::string_view::npos) {
        std::string_view v = Trim(t.substr(eq + 1));
        // The size test keeps a lone quote, which would otherwise match itself as both first and
        // last character.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
          v = v.substr(1, v.size() - 2);
        l.value = v;
      }
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

// The host path of a profile file's name.
std::optional<std::string> ProfileHostPath(const char* file) {
  std::string name = file;
  if (name.find_first_of("\\/:") == std::string::npos) name = "C:\\WINDOWS\\" + name;
  return HostPathA(name);
}

// The range [first, last) of the lines of the first section named name,
// its header first; first == lines.size() when there is none.
std::pair<size_t, size_t> SectionRange(const std::vector<Line>& lines, std::string_view name) {
  size_t first = 0;
  while (first < lines.size() && !(lines[first].section && SameName(lines[first].name, name))) ++first;
  if (first == lines.size()) return {first, first};
  size_t last = first + 1;
  while (last < lines.size() && !lines[last].section) ++last;
  return {first, last};
}

// Copies a list of names, each with a NUL, and a final NUL, cut to fit.
DWORD CopyList(const std::string& list, char* buffer, DWORD size) {
  // list already counts one NUL per name, so only the final NUL is added: "a\0b\0" needs 5 bytes.
  // With size 4 it is cut to "a", two NULs follow it in place, and the result is 2.
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = 0;
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

// Needs size of at least 1, since size - 1 is unsigned; GetPrivateProfileStringA returns early on
// 0.
DWORD CopyText(std::string_view text, char* buffer, DWORD size) {
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

// A null s holds nothing, so null keys and values, which ask for removal, pass the checks.
bool Holds(const char* s, const char* chars) { return s && std::strpbrk(s, chars) != nullptr; }

}  // namespace
}  // namespace session

using namespace session;

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                               const char* file) {
  if (!buffer || size == 0) return 0;
  std::string fallback = def ? def : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
  std::optional<std::string> text;
  if (file)
    if (const auto host = ProfileHostPath(file)) text = ReadHostFile(*host, kMaxProfileSize);
  // A null file name, a path that does not map and a failed read all end here; a request for names
  // then gets an empty list.
  if (!text) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    if (!section || !key) return CopyList("", buffer, size);
    return CopyText(fallback, buffer, size);
  }
  const std::vector<Line> lines = Parse(*text);
  if (!section) {
    std::string list;
    for (const Line& l : lines)
      if (l.section) list += l.name + '\0';
    return CopyList(list, buffer, size);
  }
  const auto [first, last] = SectionRange(lines, section);
  if (!key) {
    std::string list;
    for (size_t i = first + 1; i < last; ++i)
      if (!lines[i].name.empty()) list += lines[i].name + '\0';
    return CopyList(list, buffer, size);
  }
  // For a missing section first equals last, so the loop does not run and the default is given. A
  // key that is present with an empty value gives "", not the default.
  for (size_t i = first + 1; i < last; ++i)
    if (!lines[i].name.empty() && SameName(lines[i].name, key)) return CopyText(lines[i].value, buffer, size);
  return CopyText(fallback, buffer, size);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  if (Fails("WritePrivateProfileStringA")) return FALSE;
  // With all three null there is nothing to change, and the call succeeds without touching the
  // file.
  if (!section && !key && !value) return TRUE;
  // A key that is blank or starts with '[' or ';' is refused too, because it would read back as no
  // key, a section header or a comment.
  if (!section || !file || Holds(section, "\r\n]") || Holds(key, "\r\n=") || Holds(value, "\r\n") ||
      (key && (Trim(key).empty() || Trim(key).front() == '[' || Trim(key).front() == ';'))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto host = ProfileHostPath(file);
  if (!host) return FALSE;
  std::string old;
  // A file that does not exist counts as empty and is created below. Any other read failure stops
  // here, since going on would replace contents that were never read.
  if (auto text = ReadHostFile(*host, kMaxProfileSize)) {
    old = std::move(*text);
  } else if (errno != ENOENT) {
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
    return FALSE;
  } else {
    struct stat st {};
    const size_t slash = host->rfind('/');
    // The folder must exist already. For a file directly under the root, slash is 0, and the
    // minimum length of 1 keeps "/" as the folder.
    if (slash != std::string::npos && stat(host->substr(0, std::max<size_t>(slash, 1)).c_str(), &st) != 0) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
  }
  std::vector<Line> lines = Parse(old);
  // New lines take the first line end found in the file, or "\r\n" when it has none.
  std::string eol = "\r\n";
  for (const Line& l : lines)
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }
  auto entry = [&](std::string text) {
    Line l;
    l.text = std::move(text);
    l.end = eol;
    l.name = "-";
    return l;
  };
  const auto [first, last] = SectionRange(lines, section);
  if (!key) {
    if (first < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(last));
  } else {
    // found == last means the section has no such key.
    size_t found = last;
    for (size_t i = first + 1; i < last && first < lines.size(); ++i)
      if (!lines[i].section && !lines[i].name.empty() && SameName(lines[i].name, Trim(key))) {
        found = i;
        break;
      }
    if (!value) {
      if (found < last) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
    } else if (first == lines.size()) {
      // A last line without a line end gets one first, or the new header would run on from it.
      if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
      lines.push_back(entry("[" + std::string(section) + "]"));
      lines.push_back(entry(std::string(key) + "=" + value));
    } else if (found < last) {
      // The key keeps the file's spelling, but spaces around it and around '=' are dropped: " Key
      // = 1" set to 2 becomes "Key=2".
      lines[found].text = lines[found].name + "=" + value;
      if (lines[found].end.empty()) lines[found].end = eol;
    } else {
      // After the section's last entry, before the blank lines that end it.
      size_t at = last;
      while (at > first + 1 && Trim(lines[at - 1].text).empty()) --at;
      // For "[a]", "x=1", "", "[b]", last is 3 and at steps back to 2, so the entry goes right
      // after "x=1". The header itself is never passed.
      if (lines[at - 1].end.empty()) lines[at - 1].end = eol;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry(std::string(key) + "=" + value));
    }
  }
  std::string text;
  for (const Line& l : lines) text += l.text + l.end;
  std::string reason;
  // The change is noted only once the file has been written.
  if (!WriteFileWhole(*host, text, &reason)) return FALSE;
  NoteSetting("WritePrivateProfileString " + std::string(file) + " [" + section + "] " + (key ? key : "(section)") +
              (key && value ? std::string("=") + value : std::string(" removed")));
  return TRUE;
}

}  // namespace win
