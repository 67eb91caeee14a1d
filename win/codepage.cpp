/*
 * Converts text between 8-bit code pages, UTF-8 and UTF-16LE. The string functions differ only in
 * the encoding names, input unit and replacement they hand to Convert, which opens and closes an
 * iconv descriptor for each call. AppendUtf8 and AppendUtf16 encode a single code point by hand
 * and need no descriptor.
 */
#include "win/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "win/session.h"

namespace win {
namespace {

// CP_ACP is resolved first, so a session whose ANSI page is 65001 also gets "UTF-8"; 1252 gives
// "CP1252".
std::string CodePageName(UINT cp) {
  if (cp == CP_ACP) cp = GetACP();
  if (cp == CP_UTF8) return "UTF-8";
  return "CP" + std::to_string(cp);
}

// One iconv conversion, character by character on failure so that an
// undefined character becomes the replacement and the rest still converts.
template <class Out>
Out Convert(const char* from, const char* to, const char* in, size_t inLen, size_t unit, const Out& replacement,
            bool* lossy) {
  Out out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // With an encoding pair iconv does not know, the result is empty, which loses something only
    // if there was input.
    if (lossy) *lossy = inLen != 0;
    return out;
  }
  char buf[4096];
  char* src = const_cast<char*>(in);
  size_t left = inLen;
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    // iconv moves src and left past what it converted. E2BIG only means that buf is full: the
    // output is appended and the next turn continues from there.
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(reinterpret_cast<const typename Out::value_type*>(buf),
               static_cast<size_t>(dst - buf) / sizeof(typename Out::value_type));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An undefined or incomplete character: replace one input unit and go on.
      out += replacement;
      if (lossy) *lossy = true;
      // The skip never passes the end of the input. A surrogate pair the target cannot hold gives
      // two replacements, one for each 2-byte unit.
      const size_t skip = left < unit ? left : unit;
      src += skip;
      left -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

UINT GetACP() { return session::Settings().ansiCodePage; }

std::u16string AnsiToWide(std::string_view text, UINT cp) {
  const std::string name = CodePageName(cp);
  return Convert<std::u16string>(name.c_str(), "UTF-16LE", text.data(), text.size(), 1, u"\uFFFD", nullptr);
}

std::string WideToAnsi(std::u16string_view text, UINT cp, bool* lossy) {
  // Cleared here because Convert leaves the flag alone when every character converts.
  if (lossy) *lossy = false;
  const std::string name = CodePageName(cp);
  return Convert<std::string>("UTF-16LE", name.c_str(), reinterpret_cast<const char*>(text.data()),
                              text.size() * 2, 2, "?", lossy);
}

std::string WideToUtf8(std::u16string_view text) {
  return Convert<std::string>("UTF-16LE", "UTF-8", reinterpret_cast<const char*>(text.data()), text.size() * 2, 2,
                              "\xEF\xBF\xBD", nullptr);
}

std::u16string Utf8ToWide(std::string_view text) {
  return Convert<std::u16string>("UTF-8", "UTF-16LE", text.data(), text.size(), 1, u"\uFFFD", nullptr);
}

}  // namespace win
