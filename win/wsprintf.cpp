/*
 * Formats text in the manner of printf into a caller's buffer, with a fixed limit on the output.
 * wsprintfA only wraps its arguments and calls wvsprintfA, which builds the result in a string,
 * one conversion at a time, and copies it out at the end. Each conversion yields a prefix (sign or
 * 0x) and a field, kept apart so that zeros can go between them.
 */
#include "win/wsprintf.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace win {

int wvsprintfA(char* out, const char* format, va_list args) {
  if (!out) return 0;
  std::string s;
  for (const char* f = format ? format : ""; *f && s.size() < kWsprintfLimit; ++f) {
    if (*f != '%') {
      s += *f;
      continue;
    }
    const char* start = f++;
    bool left = false, zero = false, alt = false;
    // Zeros are taken as a flag here, before the width is read: %08x gives zero padding and width
    // 8.
    for (;; ++f) {
      if (*f == '-') left = true;
      else if (*f == '0') zero = true;
      else if (*f == '#') alt = true;
      else break;
    }
    size_t width = 0, precision = 0;
    bool hasPrecision = false;
    // Held at the limit after each digit, so a long run of digits cannot overflow.
    for (; *f >= '0' && *f <= '9'; ++f) width = std::min<size_t>(width * 10 + static_cast<size_t>(*f - '0'), kWsprintfLimit);
    if (*f == '.') {
      hasPrecision = true;
      for (++f; *f >= '0' && *f <= '9'; ++f)
        precision = std::min<size_t>(precision * 10 + static_cast<size_t>(*f - '0'), kWsprintfLimit);
    }
    bool half = false;
    if (*f == 'l') ++f;
    else if (*f == 'h') half = true, ++f;
    std::string field, prefix;
    switch (*f) {
      case 'd': case 'i': {
        std::int32_t v = va_arg(args, int);
        // Cut to 16 bits with its sign: 65535 prints as -1 with %hd.
        if (half) v = static_cast<std::int16_t>(v);
        if (v < 0) prefix = "-";
        // Negated as unsigned, because the lowest value has no positive int: -2147483648 gives
        // 2147483648.
        const std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        field = std::to_string(magnitude);
        break;
      }
      case 'u': case 'x': case 'X': {
        std::uint32_t v = va_arg(args, unsigned);
        if (half) v &= 0xFFFF;
        if (*f == 'u') {
          field = std::to_string(v);
        } else {
          const char* digits = *f == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
          // Runs at least once, so zero prints as 0.
          do {
            field.insert(field.begin(), digits[v & 15]);
            v >>= 4;
          } while (v);
          if (alt) prefix = *f == 'x' ? "0x" : "0X";
        }
        break;
      }
      case 'c': field = std::string(1, static_cast<char>(va_arg(args, int))); break;
      case 's': {
        const char* text = va_arg(args, const char*);
        field = text ? text : "(null)";
        if (hasPrecision && field.size() > precision) field.resize(precision);
        break;
      }
      case '%': field = "%"; break;
      default:  // copied as it stands
        // The format ended inside a conversion. Stepping back keeps the loop's ++f on the final
        // zero instead of past it. An unknown conversion takes no argument.
        if (!*f) --f;
        s.append(start, static_cast<size_t>(f - start + 1));
        continue;
    }
    // Precision sets the least number of digits: %.3d of -7 gives -007.
    if (hasPrecision && *f != 's' && *f != 'c' && field.size() < precision) field.insert(0, precision - field.size(), '0');
    const size_t length = prefix.size() + field.size();
    // For -42, %5d gives two spaces and -42, %-5d puts the spaces behind, and %05d gives -0042.
    // The minus flag wins over zero.
    if (length < width) {
      if (left) field.append(width - length, ' ');
      else if (zero && *f != 's' && *f != 'c') field.insert(0, width - length, '0');
      else prefix.insert(0, width - length, ' ');
    }
    s += prefix + field;
  }
  // A single field can carry s past the limit, so it is cut to 1023 characters, leaving room for
  // the zero. out needs space for up to 1024 bytes.
  if (s.size() > kWsprintfLimit - 1) s.resize(kWsprintfLimit - 1);
  s.copy(out, s.size());
  out[s.size()] = 0;
  return static_cast<int>(s.size());
}

int wsprintfA(char* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = wvsprintfA(out, format, args);
  va_end(args);
  return n;
}

}  // namespace win
