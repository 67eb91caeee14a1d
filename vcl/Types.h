// The class library's basic value types.
#pragma once
#include <cstdint>
#include <string>

namespace vcl {

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using ShortInt = std::int8_t;
using SmallInt = std::int16_t;
using Int64 = std::int64_t;
using Extended = long double;
using Currency = std::int64_t;      // fixed point, four decimals: 1.5 is 15000
using TDateTime = double;           // days since 1899-12-30, time as the fraction

using String = std::string;         // 8-bit text in the session's ANSI code page
using WideString = std::u16string;  // UTF-16 text

using TShortCut = Word;             // key in the low byte, $2000 Shift, $4000 Ctrl, $8000 Alt
using TColor = Integer;
using TCursor = SmallInt;

// A rectangle in pixels, right and bottom exclusive.
struct TRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};
inline constexpr TRect Rect(Integer left, Integer top, Integer right, Integer bottom) {
  return {left, top, right, bottom};
}

}  // namespace vcl
