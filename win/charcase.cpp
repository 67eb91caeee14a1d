#include "win/charcase.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "win/codepage.h"
#include "win/error.h"
#include "win/session.h"

namespace win {
namespace {

// The C library's Unicode character classes, independent of the host's locale.
locale_t UnicodeLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

char32_t Upper(char32_t c) { return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), UnicodeLocale())); }
char32_t Lower(char32_t c) { return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), UnicodeLocale())); }

// What the session's code page maps each byte to, built on first use.
struct CaseTables : session::Service {
  UINT codePage = 0;                   // the code page the tables are for; 0: not built
  bool singleByte = false;             // every byte is one character: the tables apply
  std::array<char32_t, 256> chars{};   // the character of each byte (U+FFFD: undefined)
  std::array<unsigned char, 256> upper{};  // each byte's upper-case byte (itself when none)
  std::array<unsigned char, 256> lower{};  // each byte's lower-case byte (itself when none)
};

// The byte that holds character c in the tables' code page, or -1.
int ByteOf(const CaseTables& t, char32_t c) {
  for (int b = 0; b < 256; ++b)
    if (t.chars[static_cast<size_t>(b)] == c) return b;
  return -1;
}

const CaseTables& Tables() {
  CaseTables& t = session::Get<CaseTables>();
  const UINT cp = GetACP();
  if (t.codePage == cp) return t;
  t.codePage = cp;
  t.singleByte = true;
  for (int b = 0; b < 256; ++b) {
    const char ch = static_cast<char>(b);
    const std::u16string w = AnsiToWide(std::string_view(&ch, 1), cp);
    const bool one = w.size() == 1 && (w[0] < 0xD800 || w[0] >= 0xE000);
    t.chars[static_cast<size_t>(b)] = one ? w[0] : 0xFFFD;
    // A lead byte of a multi-byte code page makes one character with a trail byte.
    if (b >= 0x80 && t.chars[static_cast<size_t>(b)] == 0xFFFD)
      for (const char trail : {'\x41', '\xA1'}) {
        const char pair[2] = {ch, trail};
        if (AnsiToWide(std::string_view(pair, 2), cp).size() == 1) t.singleByte = false;
      }
  }
  for (int b = 0; b < 256; ++b) {
    const char32_t c = t.chars[static_cast<size_t>(b)];
    const int u = c == 0xFFFD ? -1 : ByteOf(t, Upper(c));
    const int l = c == 0xFFFD ? -1 : ByteOf(t, Lower(c));
    t.upper[static_cast<size_t>(b)] = static_cast<unsigned char>(u < 0 ? b : u);
    t.lower[static_cast<size_t>(b)] = static_cast<unsigned char>(l < 0 ? b : l);
  }
  return t;
}

// UTF-16 to UTF-32, surrogate pairs joined.
std::u32string ToUtf32(std::u16string_view w) {
  std::u32string out;
  out.reserve(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    char32_t c = w[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (w[++i] - 0xDC00);
    out += c;
  }
  return out;
}

std::u16string ToUtf16(std::u32string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    AppendUtf16(out, c);
  }
  return out;
}

// The characters of 8-bit text in the session's code page.
std::u32string Decode(std::string_view text) {
  const CaseTables& t = Tables();
  if (!t.singleByte) return ToUtf32(AnsiToWide(text));
  std::u32string out(text.size(), U'\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = t.chars[static_cast<unsigned char>(text[i])];
  return out;
}

DWORD MapCase(CHAR* text, DWORD length, bool upper) {
  if (!text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CaseTables& t = Tables();
  if (t.singleByte) {
    const auto& map = upper ? t.upper : t.lower;
    for (DWORD i = 0; i < length; ++i) text[i] = static_cast<CHAR>(map[static_cast<unsigned char>(text[i])]);
    return length;
  }
  // A multi-byte code page: map the whole text and keep the result only when
  // it fits the same bytes, so that no character is ever split or lost.
  std::u32string chars = ToUtf32(AnsiToWide(std::string_view(text, length)));
  for (char32_t& c : chars) c = upper ? Upper(c) : Lower(c);
  bool lossy = false;
  const std::string mapped = WideToAnsi(ToUtf16(chars), CP_ACP, &lossy);
  if (!lossy && mapped.size() == length) std::memcpy(text, mapped.data(), length);
  return length;
}

int Group(char32_t c) {
  if (iswdigit_l(static_cast<wint_t>(c), UnicodeLocale())) return 1;
  if (iswalpha_l(static_cast<wint_t>(c), UnicodeLocale())) return 2;
  return 0;
}

}  // namespace

DWORD CharUpperBuffA(CHAR* text, DWORD length) {
  if (session::Fails("CharUpperBuffA")) return 0;
  return MapCase(text, length, true);
}

DWORD CharLowerBuffA(CHAR* text, DWORD length) {
  if (session::Fails("CharLowerBuffA")) return 0;
  return MapCase(text, length, false);
}

int CompareStringA(LCID locale, DWORD flags, const CHAR* s1, int len1, const CHAR* s2, int len2) {
  if (session::Fails("CompareStringA")) return 0;
  if (flags & ~NORM_IGNORECASE) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if ((!s1 && len1 != 0) || (!s2 && len2 != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u32string a = Decode(std::string_view(s1 ? s1 : "", len1 < 0 ? std::strlen(s1) : static_cast<size_t>(len1)));
  const std::u32string b = Decode(std::string_view(s2 ? s2 : "", len2 < 0 ? std::strlen(s2) : static_cast<size_t>(len2)));
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const char32_t x = Lower(a[i]), y = Lower(b[i]);
    if (x == y) continue;
    const int gx = Group(a[i]), gy = Group(b[i]);
    if (gx != gy) return gx < gy ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  if (!(flags & NORM_IGNORECASE))
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return a[i] == Lower(a[i]) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  return CSTR_EQUAL;
}

}  // namespace win
