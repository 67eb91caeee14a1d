/*
 * Converts numbers to text and back, expands format directives, compares strings and takes file
 * names apart. Format builds a Formatter that walks the format string once, hands each directive
 * to the integer, hexadecimal or floating-point helpers and pads the result. Floating-point text
 * has one path: ToDecimal produces decimal digits, RoundTo shortens them, and FixedText or
 * ExponentText lays them out with the separators in the shared FormatSettings. Failed conversions
 * and bad directives raise EConvertError, whose text is itself made by Format. The Ansi routines
 * rely on the Windows calls for case and order, while their plain counterparts work on ASCII
 * bytes.
 */
#include "vcl/SysUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/ascii.h"
#include "win/charcase.h"
#include "win/codepage.h"
#include "win/path.h"

namespace vcl {

// FixedText and ExponentText read the separators each time they run, so a change shows in the next
// Format.
TFormatSettings FormatSettings;

// --- integers ---------------------------------------------------------------

namespace {

// Fills the buffer from its end, lowest digit first, so nothing has to be reversed. The largest
// 64-bit value has 20 digits and fits in 24; the do loop runs once even for 0, which gives "0".
String Unsigned(std::uint64_t v) {
  char buf[24];
  char* p = buf + sizeof buf;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  return String(p, buf + sizeof buf);
}

String Signed(Int64 v) {
  if (v >= 0) return Unsigned(static_cast<std::uint64_t>(v));
  // Negating after the cast keeps the lowest Int64 in range: its magnitude, 9223372036854775808,
  // fits the unsigned type but not Int64.
  return "-" + Unsigned(0 - static_cast<std::uint64_t>(v));
}

// Val's grammar for a 32-bit integer; nothing when the text does not follow it.
std::optional<Integer> ParseInteger(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Nothing is left after the spaces, sign and prefix, so "", "-", "$" and "0x" are all refused.
  if (i == s.size()) return std::nullopt;
  std::uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    // Checking after each digit also keeps the 64-bit sum from overflowing, since v is at most
    // FFFFFFFF before the next multiplication.
    if (v > 0xFFFFFFFFu) return std::nullopt;
  }
  if (hex) {
    // Hexadecimal text is a bit pattern, so a sign negates modulo 2^32: "$FFFFFFFF" gives -1 and
    // "-$FFFFFFFF" gives 1.
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(v) : v);
    return static_cast<Integer>(bits);
  }
  // The decimal range is one wider below zero: "-2147483648" is read, "2147483648" is not.
  if (v > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
  return static_cast<Integer>(negative ? -static_cast<Int64>(v) : static_cast<Int64>(v));
}

}  // namespace

String IntToStr(Int64 value) { return Signed(value); }

// Collects the digits lowest first, pads with zeros at the end and then reverses: 255 with digits
// 4 goes "FF", "FF00", "00FF".
String detail::HexDigits(std::uint64_t bits, Integer digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  String out;
  do {
    out += kDigits[bits & 15];
    bits >>= 4;
  } while (bits);
  if (digits > 0xFFFF) digits = 0xFFFF;
  while (static_cast<Integer>(out.size()) < digits) out += '0';
  std::reverse(out.begin(), out.end());
  return out;
}

Integer StrToInt(const String& text) {
  if (auto v = ParseInteger(text)) return *v;
  throw EConvertError(Format(SInvalidInteger, {text}));
}

Integer StrToIntDef(const String& text, Integer fallback) { return ParseInteger(text).value_or(fallback); }

// --- Format -------------------------------------------------------------------

namespace {

// A floating-point value as up to 18 significant decimal digits:
// 0.<digits> times ten to the power exp.
struct Decimal {
  bool negative = false;
  String digits;  // no trailing zeros; empty for zero
  // 1234.5 is digits "12345" with exp 4; 0.05 is digits starting with 5 and exp -1.
  int exp = 0;
};

// Needs a finite value: the text of an infinity or a NaN has no exponent for strchr to find.
// FixedText and ExponentText test for that first.
Decimal ToDecimal(Extended v) {
  Decimal d;
  d.negative = std::signbit(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
  // buf is d.ddddddddddddddddde[+-]xx
  const char* e = std::strchr(buf, 'e');
  d.digits = String(1, buf[0]) + String(static_cast<const char*>(buf) + 2, e);
  // printf puts the point after the first digit and Decimal puts it before, hence the extra one:
  // 1234.5 prints with e+03 and gets exp 4.
  d.exp = std::atoi(e + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Zero prints with e+00 and would end up with exp 1; callers count on 0 here.
  if (d.digits.empty()) d.exp = 0;
  return d;
}

// Keeps the first keep digits, rounding half away from zero.
void RoundTo(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The rounding place lies above the first digit's neighbour, so the value is under half a unit
  // and becomes zero: 0.001 to one decimal has exp -2 and keep -1.
  if (keep < 0) {
    d.digits.clear();
    d.exp = 0;
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    // The carry turns trailing nines into zeros. If it runs off the front, a new leading 1 raises
    // the exponent: 9.99 kept to 2 digits becomes "100" with exp 2, which is 10 once the zeros are
    // stripped. With keep 0 the loop is skipped and 0.5 becomes 1.
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
}

// Answers '0' outside the stored digits, which restores both the stripped trailing zeros and the
// zeros after the point of a small number, where i is negative.
char DigitAt(const Decimal& d, int i) {
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
}

String SpecialFloat(Extended v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

String FixedText(Extended v, int decimals, bool groups) {
  if (!std::isfinite(v)) return SpecialFloat(v);
  Decimal d = ToDecimal(v);
  // The digits before the point number exp, so adding decimals gives how many to keep: 1234.567
  // with 2 decimals keeps 6 digits and yields "1234.57".
  RoundTo(d, d.exp + decimals);
  String whole;
  for (int i = 0; i < d.exp; ++i) whole += DigitAt(d, i);
  if (whole.empty()) whole = "0";
  // A zero ThousandSeparator turns grouping off. Inserting from the right keeps the remaining
  // positions valid: "1234567" becomes "1234,567", then "1,234,567".
  if (groups && FormatSettings.ThousandSeparator)
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
      whole.insert(static_cast<size_t>(i), 1, FormatSettings.ThousandSeparator);
  // The sign is tested after rounding, so -0.001 with two decimals gives "0.00", without a minus.
  String out = (d.negative && !d.digits.empty()) ? "-" + whole : whole;
  if (decimals > 0) {
    out += FormatSettings.DecimalSeparator;
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.exp + i);
  }
  return out;
}

// Here digits counts every significant digit, not just the decimals: 1234.5 with 3 gives
// "1.23E+003".
String ExponentText(Extended v, int digits) {
  if (!std::isfinite(v)) return SpecialFloat(v);
  Decimal d = ToDecimal(v);
  RoundTo(d, digits);
  String out = (d.negative && !d.digits.empty()) ? "-" : "";
  out += DigitAt(d, 0);
  if (digits > 1) {
    out += FormatSettings.DecimalSeparator;
    for (int i = 1; i < digits; ++i) out += DigitAt(d, i);
  }
  // Moves the point back behind the first digit. Zero is handled apart, because its exp of 0 would
  // otherwise show as -1.
  const int e = d.digits.empty() ? 0 : d.exp - 1;
  out += e < 0 ? "E-" : "E+";
  String num = Unsigned(static_cast<std::uint64_t>(e < 0 ? -e : e));
  while (num.size() < 3) num.insert(num.begin(), '0');
  return out + num;
}

// Expands one format string. Its position among the arguments is not reset, so an object serves
// for a single Run. It holds views of the format and arguments, which Format keeps alive by
// building and running it in one expression.
class Formatter {
 public:
  Formatter(std::string_view format, std::initializer_list<TVarRec> args) : format_(format), args_(args) {}

  String Run() {
    String out;
    size_t i = 0;
    while (i < format_.size()) {
      const size_t pct = format_.find('%', i);
      if (pct == std::string_view::npos) {
        out.append(format_.substr(i));
        break;
      }
      out.append(format_.substr(i, pct - i));
      i = pct + 1;
      if (i < format_.size() && format_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Directive moves i past the type letter, and the literal text resumes there.
      out += Directive(i);
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const { throw EConvertError(Format(SInvalidFormat, {format_})); }

  const TVarRec& Next() {
    // An explicit index can set next_ beyond the list; the test here catches that as well as
    // running out.
    if (next_ >= args_.size()) throw EConvertError(Format(SArgumentMissing, {format_}));
    return args_.begin()[next_++];
  }

  // A number or "*" at i; -1 when there is none.
  int Number(size_t& i) {
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      const TVarRec& a = Next();
      if (a.kind() != TVarRec::vtInteger && a.kind() != TVarRec::vtInt64) Invalid();
      // An unsigned 64-bit argument with its top bit set reads as negative through Int(); it is
      // refused as too large instead of becoming 0 like other negative values.
      if (a.Int() > kMaxNumber || (a.Unsigned64() && a.Int() < 0)) Invalid();
      return a.Int() < 0 ? 0 : static_cast<int>(a.Int());
    }
    if (i >= format_.size() || format_[i] < '0' || format_[i] > '9') return -1;
    int n = 0;
    while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
      n = n * 10 + (format_[i++] - '0');
      // Testing at each digit also keeps n from overflowing on a long run of digits.
      if (n > kMaxNumber) Invalid();
    }
    return n;
  }

  // A leading number is an index if ":" follows and the width otherwise: "%1:-8s" takes argument 1
  // in a left-aligned field of 8, "%8s" just has width 8. Arguments for "*" are consumed in
  // reading order, before the value itself.
  String Directive(size_t& i) {
    bool left = false;
    int width = -1;
    int n = Number(i);
    if (n >= 0 && i < format_.size() && format_[i] == ':') {
      // Later directives go on from here: after "%1:s" a plain "%s" takes argument 2.
      next_ = static_cast<size_t>(n);
      ++i;
      n = -1;
    }
    if (n < 0) {
      if (i < format_.size() && format_[i] == '-') {
        left = true;
        ++i;
      }
      width = Number(i);
    } else {
      width = n;
    }
    int precision = -1;
    if (i < format_.size() && format_[i] == '.') {
      ++i;
      precision = Number(i);
      if (precision < 0) Invalid();
    }
    if (i >= format_.size()) Invalid();
    // Setting this bit maps upper-case letters to lower case, so "%D" and "%d" reach the same
    // case.
    const char type = static_cast<char>(format_[i++] | 0x20);
    String text = Convert(type, precision);
    // Width only pads; longer text is kept whole, and an absent width of -1 adds nothing.
    if (width > static_cast<int>(text.size())) {
      const String pad(static_cast<size_t>(width) - text.size(), ' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  // A precision of -1 means none was given. The argument's kind must suit the type exactly: an
  // integer for "f" or a floating-point value for "d" is refused, not converted.
  String Convert(char type, int precision) {
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        const TVarRec& a = Next();
        if (a.kind() != TVarRec::vtInteger && a.kind() != TVarRec::vtInt64) Invalid();
        const bool wide = a.kind() == TVarRec::vtInt64;
        const auto bits = static_cast<std::uint64_t>(a.Int());
        // The sign stays apart so that the zeros go between it and the digits: -5 with "%.3d"
        // gives "-005".
        String sign, digits;
        if (type == 'x') {
          // Int() widens a negative 32-bit value to 64 bits; cutting it back makes -1 print as
          // FFFFFFFF.
          digits = detail::HexDigits(wide ? bits : static_cast<std::uint32_t>(bits), 1);
        } else if (type == 'u' || a.Unsigned64()) {
          digits = Unsigned(wide ? bits : static_cast<std::uint32_t>(bits));
        } else {
          digits = Unsigned(a.Int() < 0 ? 0 - bits : bits);
          if (a.Int() < 0) sign = "-";
        }
        if (precision > static_cast<int>(digits.size()))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return sign + digits;
      }
      case 'e':
      case 'f':
      case 'n': {
        const TVarRec& a = Next();
        if (a.kind() != TVarRec::vtExtended) Invalid();
        // ToDecimal delivers 18 digits, which sets the upper limit; at least one is needed before
        // the exponent.
        if (type == 'e') return ExponentText(a.Float(), precision < 0 ? 15 : std::clamp(precision, 1, 18));
        return FixedText(a.Float(), precision < 0 ? 2 : std::min(precision, 18), type == 'n');
      }
      case 'p': {
        const TVarRec& a = Next();
        if (a.kind() != TVarRec::vtPointer) Invalid();
        return detail::HexDigits(static_cast<std::uint64_t>(a.Int()), 8);
      }
      case 's': {
        const TVarRec& a = Next();
        if (a.kind() != TVarRec::vtString && a.kind() != TVarRec::vtChar) Invalid();
        std::string_view s = a.Str();
        if (precision >= 0 && static_cast<size_t>(precision) < s.size()) s = s.substr(0, static_cast<size_t>(precision));
        return String(s);
      }
      default:
        Invalid();
    }
  }

  static constexpr int kMaxNumber = 0xFFFF;  // largest index, width or precision
  std::string_view format_;
  std::initializer_list<TVarRec> args_;
  size_t next_ = 0;  // the argument the next directive takes
};

}  // namespace

String Format(std::string_view format, std::initializer_list<TVarRec> args) { return Formatter(format, args).Run(); }

// --- case and comparison --------------------------------------------------------

String AnsiUpperCase(std::string_view s) {
  String r(s);
  if (!r.empty()) win::CharUpperBuffA(r.data(), static_cast<win::DWORD>(r.size()));
  return r;
}

String AnsiLowerCase(std::string_view s) {
  String r(s);
  if (!r.empty()) win::CharLowerBuffA(r.data(), static_cast<win::DWORD>(r.size()));
  return r;
}

namespace {
// CompareStringA returns 1, 2 or 3 for less, equal and greater, and 0 on failure. Subtracting
// CSTR_EQUAL, which is 2, gives -1, 0 or 1.
Integer AnsiCompare(std::string_view a, std::string_view b, win::DWORD flags) {
  const int r = win::CompareStringA(win::LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                                    static_cast<int>(b.size()));
  if (r == 0) return flags ? CompareText(a, b) : CompareStr(a, b);  // the call refused: order by bytes
  return r - win::CSTR_EQUAL;
}
}  // namespace

Integer AnsiCompareStr(std::string_view a, std::string_view b) { return AnsiCompare(a, b, 0); }
Integer AnsiCompareText(std::string_view a, std::string_view b) { return AnsiCompare(a, b, win::NORM_IGNORECASE); }
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

String UpperCase(std::string_view s) { return win::UpperAscii(s); }

String LowerCase(std::string_view s) { return win::LowerAscii(s); }

Integer CompareStr(std::string_view a, std::string_view b) {
  const int r = a.compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Folding to upper case also settles where "_" falls: its code, 5F, comes after every folded
// letter.
Integer CompareText(std::string_view a, std::string_view b) { return CompareStr(UpperCase(a), UpperCase(b)); }
bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

// --- file names ---------------------------------------------------------------

namespace {
bool IsPathDelim(char c) { return c == '\\' || c == '/'; }

// The position just after the name's path: after its last "\", "/" or ":".
size_t PathEnd(std::string_view name) {
  const size_t p = name.find_last_of("\\/:");
  return p == std::string_view::npos ? 0 : p + 1;
}

// The position of the extension's ".", or npos.
size_t ExtStart(std::string_view name) {
  // Searching for the delimiters too keeps a dot in a folder name from counting: in "C:\a.b\file"
  // the last match is "\", so there is no extension.
  const size_t p = name.find_last_of(".\\/:");
  return p != std::string_view::npos && name[p] == '.' ? p : std::string_view::npos;
}
}  // namespace

String ExtractFilePath(std::string_view name) { return String(name.substr(0, PathEnd(name))); }

String ExtractFileDir(std::string_view name) {
  size_t end = PathEnd(name);
  // The delimiter stays when it stands alone, follows a colon or follows another delimiter: "C:\a"
  // gives "C:\", while "C:\dir\a" gives "C:\dir".
  if (end > 1 && IsPathDelim(name[end - 1]) && !IsPathDelim(name[end - 2]) && name[end - 2] != ':') --end;
  return String(name.substr(0, end));
}

String ExtractFileName(std::string_view name) { return String(name.substr(PathEnd(name))); }

String ExtractFileExt(std::string_view name) {
  const size_t p = ExtStart(name);
  return p == std::string_view::npos ? String() : String(name.substr(p));
}

// The caller supplies the dot in ext: "a.txt" with ".bak" gives "a.bak". An empty ext removes the
// extension, and a name without one gets ext appended.
String ChangeFileExt(std::string_view name, std::string_view ext) {
  const size_t p = ExtStart(name);
  return String(name.substr(0, p == std::string_view::npos ? name.size() : p)) + String(ext);
}

String IncludeTrailingBackslash(std::string_view name) {
  if (!name.empty() && IsPathDelim(name.back())) return String(name);
  return String(name) + "\\";
}

String ExcludeTrailingBackslash(std::string_view name) {
  // Drops one delimiter at most and makes no exception for a root: "C:\" becomes "C:".
  if (!name.empty() && IsPathDelim(name.back())) name.remove_suffix(1);
  return String(name);
}

namespace {
// Translates the name to a host path before asking the file system; a name without one, or any
// failure of stat, counts as not existing.
bool HostStat(const String& name, struct stat& st) {
  const auto host = win::HostPathA(name);
  return host && ::stat(host->c_str(), &st) == 0;
}
}  // namespace

bool FileExists(const String& name) {
  struct stat st {};
  return HostStat(name, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& name) {
  struct stat st {};
  return HostStat(name, st) && S_ISDIR(st.st_mode);
}

}  // namespace vcl
