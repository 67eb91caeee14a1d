#include "vcl/FormText.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/ascii.h"

namespace vcl {
namespace {

// The template with its first %s or %d replaced by arg.
String Subst(const char* tmpl, std::string_view arg) {
  String s(tmpl);
  const size_t at = s.find('%');
  if (at != String::npos && at + 1 < s.size()) s.replace(at, 2, arg);
  return s;
}

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// --- TParser --------------------------------------------------------------

TParser::TParser(TStream* stream) : stream_(stream) {
  base_ = stream->Position();
  const Int64 size = stream->Size();
  if (auto* mem = Cast<TMemoryStream>(stream); mem && base_ <= size) {
    // Read a memory stream in place.
    src_ = std::string_view(reinterpret_cast<const char*>(mem->Memory()) + base_, static_cast<size_t>(size - base_));
  } else {
    char buf[64 * 1024];
    for (Integer n; (n = stream->Read(buf, sizeof buf)) > 0;) copy_.append(buf, static_cast<size_t>(n));
    // The view is taken only after the last append, since growing copy_ can move its characters.
    src_ = copy_;
  }
  // Loads the first token, so a new parser can be queried without calling NextToken.
  NextToken();
}

TParser::~TParser() {
  // A destructor that lets an exception out ends the program, so a failed seek is swallowed.
  try {
    stream_->SetPosition(SourcePos());
  } catch (...) {
  }
}

void TParser::Error(std::string_view what) const {
  String s(SParseError);
  s.replace(s.find("%s"), 2, what);
  s.replace(s.find("%d"), 2, std::to_string(line_));
  throw EParserError(s);
}

char TParser::NextToken() {
  const size_t n = src_.size();
  // Every byte up to the space counts as blank, control characters included. A single-character
  // token can therefore never equal one of the kinds 0 to 5. The unsigned cast keeps bytes above
  // 127 from passing as negative and being skipped.
  while (p_ < n && static_cast<unsigned char>(src_[p_]) <= ' ') {
    if (src_[p_] == '\n') ++line_;
    ++p_;
  }
  tokStart_ = p_;
  floatType_ = 0;
  if (p_ >= n) {
    token_ = toEOF;
  } else {
    const char c = src_[p_];
    if (IsIdentStart(c)) {
      while (++p_ < n && IsIdentChar(src_[p_])) {
      }
      token_ = toSymbol;
    } else if (c == '\'' || c == '#') {
      ScanString();
    } else if (c == '-' || c == '$' || IsDigit(c)) {
      ScanNumber();
    } else {
      ++p_;
      token_ = c;
    }
  }
  tokLen_ = p_ - tokStart_;
  return token_;
}

void TParser::ScanString() {
  const size_t n = src_.size();
  bool wide = false;
  wstr_.clear();
  // Quoted pieces and # codes that touch form one token: 'it''s'#13 gives it's and a carriage
  // return. A blank between pieces ends the token.
  for (;;) {
    if (p_ < n && src_[p_] == '#') {
      ++p_;
      unsigned code = 0;
      size_t digits = 0;
      while (p_ < n && IsDigit(src_[p_])) {
        code = code * 10 + static_cast<unsigned>(src_[p_] - '0');
        // Checked after each digit, so code stays small enough that the next multiplication cannot
        // overflow.
        if (code > 0xFFFF) Error(SInvalidString);
        ++p_;
        ++digits;
      }
      if (digits == 0) Error(SInvalidString);
      if (code > 127) wide = true;
      wstr_ += static_cast<char16_t>(code);
    } else if (p_ < n && src_[p_] == '\'') {
      ++p_;
      for (;;) {
        size_t run = p_;
        while (run < n && src_[run] != '\'' && src_[run] != '\r' && src_[run] != '\n') ++run;
        for (size_t i = p_; i < run; ++i) wstr_ += static_cast<char16_t>(static_cast<unsigned char>(src_[i]));
        p_ = run;
        // A quoted piece must close on its own line; a line break or the end of the text is an
        // error.
        if (p_ >= n || src_[p_] != '\'') Error(SInvalidString);
        ++p_;
        // A second quote right after the closing one stands for a quote character, and the piece
        // goes on.
        if (p_ < n && src_[p_] == '\'') {
          wstr_ += u'\'';
          ++p_;
          continue;
        }
        break;
      }
    } else {
      break;
    }
  }
  token_ = wide ? toWString : toString;
  // Without a code above 127 each element fits in a byte, as quoted characters come from single
  // bytes. A wide token leaves str_ as it was, so TokenString narrows wstr_ instead.
  if (!wide) {
    str_.resize(wstr_.size());
    for (size_t i = 0; i < wstr_.size(); ++i) str_[i] = static_cast<char>(wstr_[i]);
  }
}

void TParser::ScanNumber() {
  const size_t n = src_.size();
  token_ = toInteger;
  if (src_[p_] == '$') {
    while (++p_ < n && HexValue(src_[p_]) >= 0) {
    }
    return;
  }
  while (++p_ < n && IsDigit(src_[p_])) {
  }
  // Takes any mix of these characters, so 1-2 becomes one float token that TokenFloat then
  // rejects. strchr also matches its own terminating zero, hence the separate test for a zero
  // byte.
  while (p_ < n && std::strchr("0123456789.eE+-", src_[p_]) && src_[p_] != 0) {
    ++p_;
    token_ = toFloat;
  }
  if (p_ < n && std::strchr("cCdDsS", src_[p_]) && src_[p_] != 0) {
    floatType_ = src_[p_];
    token_ = toFloat;
    ++p_;
  }
}

String TParser::TokenString() const {
  if (token_ == toString) return str_;
  if (token_ == toWString) {
    String s(wstr_.size(), '\0');
    for (size_t i = 0; i < wstr_.size(); ++i) s[i] = static_cast<char>(wstr_[i]);
    return s;
  }
  std::string_view t = TokenText();
  if (floatType_) t.remove_suffix(1);
  return String(t);
}

WideString TParser::TokenWideString() const {
  if (token_ == toString || token_ == toWString) return wstr_;
  const std::string_view t = TokenText();
  return WideString(t.begin(), t.end());
}

Int64 TParser::TokenInt() const {
  const std::string_view t = TokenText();
  if (token_ != toInteger) Error(SNumberExpected);
  std::uint64_t magnitude = 0;
  bool ok = !t.empty();
  if (ok && t[0] == '$') {
    // At most 16 digits after the '$', so the shifts lose no bits. The full 64-bit pattern is
    // accepted: $FFFFFFFFFFFFFFFF gives -1.
    ok = t.size() > 1 && t.size() <= 17;
    for (size_t i = 1; ok && i < t.size(); ++i) magnitude = magnitude << 4 | static_cast<unsigned>(HexValue(t[i]));
    if (ok) return static_cast<Int64>(magnitude);
  } else if (ok) {
    const bool neg = t[0] == '-';
    const auto r = std::from_chars(t.data() + neg, t.data() + t.size(), magnitude);
    ok = r.ec == std::errc() && r.ptr == t.data() + t.size() && t.size() > static_cast<size_t>(neg);
    if (ok && !neg && magnitude <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<Int64>(magnitude);
    // The negative range reaches one further than the positive. Negating while still unsigned lets
    // -9223372036854775808 through without signed overflow.
    if (ok && neg && magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1) return static_cast<Int64>(0 - magnitude);
  }
  Error(Subst(SInvalidInteger, t));
}

Extended TParser::TokenFloat() const {
  std::string_view t = TokenText();
  // Integer tokens are accepted too, because AppendTextFloat writes whole values such as 1500
  // without a point.
  if (token_ != toFloat && token_ != toInteger) Error(SNumberExpected);
  if (floatType_) t.remove_suffix(1);
  Extended v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) Error(Subst(SInvalidFloat, t));
  return v;
}

bool TParser::TokenSymbolIs(std::string_view s) const {
  if (token_ != toSymbol || tokLen_ != s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (win::LowerAscii(src_[tokStart_ + i]) != win::LowerAscii(s[i])) return false;
  return true;
}

String TParser::TokenComponentIdent() {
  CheckToken(toSymbol);
  String s(TokenText());
  // Looks at the raw character after the identifier, so a dot preceded by a blank does not
  // continue the name. Blanks after the dot are skipped by NextToken.
  while (p_ < src_.size() && src_[p_] == '.') {
    ++p_;
    NextToken();
    CheckToken(toSymbol);
    s += '.';
    s += TokenText();
  }
  NextToken();
  return s;
}

void TParser::CheckToken(char t) const {
  if (token_ == t) return;
  // The cases need no break because Error never returns.
  switch (t) {
    case toSymbol: Error(SIdentifierExpected);
    case toString:
    case toWString: Error(SStringExpected);
    case toInteger:
    case toFloat: Error(SNumberExpected);
    default: Error(Subst(SCharExpected, std::string_view(&t, 1)));
  }
}

void TParser::CheckTokenSymbol(std::string_view s) const {
  if (!TokenSymbolIs(s)) Error(Subst(SSymbolExpected, s));
}

// Reads raw characters rather than tokens, since the tokenizer would split hex digits into numbers
// and identifiers. Bytes are added to whatever out already holds. Blanks may fall anywhere, even
// inside a pair, and line breaks still count towards line_.
void TParser::HexToBinary(std::vector<Byte>& out) {
  CheckToken('{');
  const size_t n = src_.size();
  int high = -1;
  for (;;) {
    if (p_ >= n) Error(SInvalidBinary);
    const char c = src_[p_];
    if (c == '}') break;
    ++p_;
    if (static_cast<unsigned char>(c) <= ' ') {
      if (c == '\n') ++line_;
      continue;
    }
    const int v = HexValue(c);
    if (v < 0) Error(SInvalidBinary);
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<Byte>(high << 4 | v));
      high = -1;
    }
  }
  // A digit left without a partner means an odd count, as in {4D5}, and is an error.
  if (high >= 0) Error(SInvalidBinary);
  // Makes the closing brace the current token with the scan position just past it, so the caller's
  // next NextToken continues after the block.
  tokStart_ = p_++;
  tokLen_ = 1;
  token_ = '}';
}

// --- spelling values ------------------------------------------------------

namespace {

void NewLine(String& out, int indent) {
  out += "\r\n";
  out.append(static_cast<size_t>(indent), ' ');
}

void AppendCode(String& out, unsigned code) {
  char buf[8];
  buf[0] = '#';
  const auto r = std::to_chars(buf + 1, buf + sizeof buf, code);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// Quoted runs of characters from ' ' up to limit (but not the quote), #nnn
// for the others, 64 characters to a line.
template <class Ch>
void AppendQuoted(String& out, std::basic_string_view<Ch> s, int indent, unsigned limit) {
  if (s.empty()) {
    out += "''";
    return;
  }
  // The quote itself is not plain, so it is written as #39: It's becomes 'It'#39's'. With limit
  // 127, wide characters above it become codes, which make the parser report a wide string. With
  // limit 255, narrow bytes stay quoted, because a code such as #200 would turn the token wide.
  auto plain = [limit](Ch c) {
    const auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<Ch>>(c));
    return u >= ' ' && u != '\'' && u <= limit;
  };
  if (s.size() > 64) NewLine(out, indent);
  size_t i = 0, lineStart = 0;
  while (i < s.size()) {
    if (plain(s[i])) {
      out += '\'';
      do {
        out += static_cast<char>(s[i]);
        ++i;
      } while (i < s.size() && plain(s[i]) && i - lineStart < 64);
      out += '\'';
    } else {
      AppendCode(out, static_cast<unsigned>(static_cast<std::make_unsigned_t<Ch>>(s[i])));
      ++i;
    }
    if (i - lineStart >= 64 && i < s.size()) {
      out += " +";
      NewLine(out, indent);
      lineStart = i;
    }
  }
}

}  // namespace

void AppendTextString(String& out, std::string_view s, int indent) { AppendQuoted(out, s, indent, 255); }

void AppendTextWideString(String& out, std::u16string_view s, int indent) { AppendQuoted(out, s, indent, 127); }

void AppendTextFloat(String& out, Extended v) {
  if (std::isnan(v)) {
    out += "NAN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-INF" : "INF";
    return;
  }
  // Negative zero also ends here and loses its sign.
  if (v == 0) {
    out += '0';
    return;
  }
  char buf[64];
  // One digit before the point and 14 after it give 15 significant digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  // buf: [-]d.ddddddddddddddde[+-]x
  const std::string_view t(buf, static_cast<size_t>(r.ptr - buf));
  const size_t e = t.find('e');
  String digits;
  for (size_t i = 0; i < e; ++i)
    if (IsDigit(t[i])) digits += t[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exp10 = 0;
  // from_chars does not accept a leading plus, so it is stepped over.
  std::from_chars(t.data() + e + 1 + (t[e + 1] == '+'), t.data() + t.size(), exp10);
  if (t[0] == '-') out += '-';
  const int point = exp10 + 1;  // digits before the decimal point
  // 0.0001 has point -3 and stays plain, with three zeros after "0."; 0.00001 has point -4 and
  // becomes 1E-5.
  if (point > 15 || point < -3) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exp10);
  } else if (point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out += digits;
  } else {
    const auto whole = static_cast<size_t>(point);
    // Digits 15 with point 4 are padded to 1500; digits 125 with point 2 are split into 12.5.
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out += '.';
      out.append(digits, whole);
    }
  }
}

void AppendTextBinary(String& out, const Byte* data, size_t n, int indent) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '{';
  // No bytes give {}; 40 bytes give a line of 32 and one of 8, with the closing brace right after
  // the last pair.
  for (size_t i = 0; i < n; i += 32) {
    NewLine(out, indent);
    const size_t end = std::min(n, i + 32);
    for (size_t k = i; k < end; ++k) {
      out += kHex[data[k] >> 4];
      out += kHex[data[k] & 15];
    }
  }
  out += '}';
}

}  // namespace vcl
