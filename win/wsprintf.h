// The user library's small formatter: wsprintfA and wvsprintfA.
//
// Conversions: %[-][#][0][width][.precision][l|h](d|i|u|x|X|c|s), and %%.
// Numbers are 32-bit (l and h change nothing but h, which takes 16 bits);
// %s takes an 8-bit string (null prints "(null)"). The output, with its
// zero, is cut at 1024 bytes, as the platform's is; the result is the
// number of characters written without the zero. Unknown conversions are
// copied as they stand.
#pragma once
#include <cstdarg>

namespace win {

inline constexpr int kWsprintfLimit = 1024;

int wvsprintfA(char* out, const char* format, va_list args);
int wsprintfA(char* out, const char* format, ...);

}  // namespace win
