// Conversions between the session's 8-bit code page and UTF-16, and to the
// host's UTF-8, done with the C library's iconv.
#pragma once
#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

inline constexpr UINT CP_ACP = 0;    // the session's ANSI code page
inline constexpr UINT CP_UTF8 = 65001;

// The session's ANSI code page (1252 unless the session was started with another).
UINT GetACP();

// 8-bit text in code page cp to UTF-16. Bytes the code page does not define
// become U+FFFD.
std::u16string AnsiToWide(std::string_view text, UINT cp = CP_ACP);
// UTF-16 to code page cp. Characters it cannot hold become '?'; *lossy tells
// whether any did. Unpaired surrogates count as such characters.
std::string WideToAnsi(std::u16string_view text, UINT cp = CP_ACP, bool* lossy = nullptr);

// UTF-16 and the host's UTF-8; unpaired surrogates become U+FFFD.
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view text);

// Appends code point c (below 0x110000) to out in UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// Appends code point c (below 0x110000) to out in UTF-16, as a pair above 0xFFFF.
void AppendUtf16(std::u16string& out, char32_t c);

}  // namespace win
