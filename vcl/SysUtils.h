// The run-time library's routines: number and string conversion, Format,
// case mapping and comparison by the session's code page, file names.
//
// Conversion errors raise EConvertError with the platform's texts.
#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "vcl/Types.h"

namespace vcl {

// The number, date and time settings that Format, FormatDateTime and
// DateTimeToStr use. FormatSettings is the process's one set, with the
// platform's English (United States) values; assign to its fields to change
// them (tests put the old values back).
struct TFormatSettings {
  String ShortDateFormat = "M/d/yyyy";     // the date part of DateTimeToStr and of "c"
  String LongTimeFormat = "h:nn:ss AMPM";  // the time part of DateTimeToStr and of "c"
  char DateSeparator = '/';                // what "/" of a date format writes
  char TimeSeparator = ':';                // what ":" of a date format writes
  String TimeAMString = "AM";              // what "ampm" writes before noon
  String TimePMString = "PM";              // what "ampm" writes from noon on
  char DecimalSeparator = '.';             // the decimal point of %f, %e and %n
  char ThousandSeparator = ',';            // the digit group separator of %n
};
extern TFormatSettings FormatSettings;

inline constexpr const char sLineBreak[] = "\r\n";

// Decimal text of an integer, with a minus sign when negative.
String IntToStr(Int64 value);

// Upper-case hexadecimal digits, at least digits of them (up to 65535). A
// value of up to 32 bits shows its 32-bit form (IntToHex(-1, 1) is FFFFFFFF);
// a 64-bit one its 64-bit form.
namespace detail {
String HexDigits(std::uint64_t bits, Integer digits);
}
template <std::integral T>
String IntToHex(T value, Integer digits) {
  if constexpr (sizeof(T) <= 4) return detail::HexDigits(static_cast<std::uint32_t>(value), digits);
  else return detail::HexDigits(static_cast<std::uint64_t>(value), digits);
}

// Reads a 32-bit integer the platform's way: leading spaces, an optional sign,
// then decimal digits, or hexadecimal ones after "$", "0x" or "x" (a
// hexadecimal value may use all 32 bits: $FFFFFFFF is -1). Nothing may follow.
// Raises EConvertError "'<text>' is not a valid integer value".
Integer StrToInt(const String& text);
// As StrToInt, but gives fallback for text it cannot read.
Integer StrToIntDef(const String& text, Integer fallback);

// One argument of Format: an integer, a floating-point value, a string, a
// character or a pointer. It holds a view of string arguments: build it in
// the call (Format("%s", {name})), never keep it.
class TVarRec {
 public:
  enum Kind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtPointer };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TVarRec(T v) {  // NOLINT: implicit by design
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      kind_ = vtInteger;
      int_ = v;
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) <= 2) {
      kind_ = vtInteger;
      int_ = v;
    } else {
      kind_ = vtInt64;
      int_ = static_cast<Int64>(v);
      unsigned64_ = std::is_unsigned_v<T> && sizeof(T) == 8;
    }
  }
  TVarRec(bool) = delete;
  TVarRec(char c) : kind_(vtChar), char_(c) {}
  TVarRec(float v) : kind_(vtExtended), float_(v) {}
  TVarRec(double v) : kind_(vtExtended), float_(v) {}
  TVarRec(long double v) : kind_(vtExtended), float_(v) {}
  TVarRec(const char* s) : kind_(vtString), string_(s ? s : "") {}
  TVarRec(const String& s) : kind_(vtString), string_(s) {}
  TVarRec(std::string_view s) : kind_(vtString), string_(s) {}
  TVarRec(const void* p) : kind_(vtPointer), int_(static_cast<Int64>(reinterpret_cast<std::uintptr_t>(p))) {}

  Kind kind() const { return kind_; }
  Int64 Int() const { return int_; }
  bool Unsigned64() const { return unsigned64_; }
  Extended Float() const { return float_; }
  std::string_view Str() const { return kind_ == vtChar ? std::string_view(&char_, 1) : string_; }

 private:
  Kind kind_;
  Int64 int_ = 0;
  bool unsigned64_ = false;
  char char_ = 0;
  Extended float_ = 0;
  std::string_view string_;
};

// The platform's Format: text with directives
//   % [index ":"] ["-"] [width] ["." precision] type
// where index, width and precision may be "*" (taken from the arguments) and
// type is one of (in either case)
//   d  decimal integer; precision: at least that many digits
//   u  unsigned decimal (a 32-bit integer as its unsigned value)
//   x  upper-case hexadecimal, 32-bit form for 32-bit integers; precision as d
//   e  scientific, d.dddE+ddd; precision: all digits shown (default 15)
//   f  fixed; precision: decimals (default 2)
//   n  as f with thousand separators
//   p  a pointer as at least 8 hexadecimal digits
//   s  a string or character; precision: at most that many characters
// and "%%" writes "%". Width pads on the left with spaces, on the right with
// "-". Raises EConvertError "Format '<format>' invalid or incompatible with
// argument", or "No argument for format '<format>'".
String Format(std::string_view format, std::initializer_list<TVarRec> args);

// Case mapping and comparison by the session's code page (win/charcase.h).
String AnsiUpperCase(std::string_view s);
String AnsiLowerCase(std::string_view s);
// <0, 0, >0; AnsiCompareStr minds case (a lower-case letter first), AnsiCompareText does not.
Integer AnsiCompareStr(std::string_view a, std::string_view b);
Integer AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// The same for the ASCII letters alone, by byte value.
String UpperCase(std::string_view s);
String LowerCase(std::string_view s);
Integer CompareStr(std::string_view a, std::string_view b);
Integer CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// File names. A name's path ends at its last "\" or ":"; its extension starts
// at the last "." after that.
String ExtractFilePath(std::string_view name);   // drive and folder, with the final "\"
String ExtractFileDir(std::string_view name);    // the same without the final "\" (kept for a root)
String ExtractFileName(std::string_view name);   // name and extension
String ExtractFileExt(std::string_view name);    // the extension with its "."; empty when none
String ChangeFileExt(std::string_view name, std::string_view ext);
String IncludeTrailingBackslash(std::string_view name);  // "" gives "\"
String ExcludeTrailingBackslash(std::string_view name);

// Whether a file (not a folder), or a folder, of that name exists.
bool FileExists(const String& name);
bool DirectoryExists(const String& name);

}  // namespace vcl
