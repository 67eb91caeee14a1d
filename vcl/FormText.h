// The text form format, word by word: TParser splits a text form into
// tokens, and the Append* helpers spell values the way the text form writes
// them. The structure (object ... end, properties, lists) is walked by the
// conversions in vcl/FormConvert.h.
#pragma once
#include <string_view>
#include <vector>

#include "vcl/Stream.h"

namespace vcl {

// Token kinds; any other token is the character itself ('=', '(', ...).
inline constexpr char toEOF = 0;
inline constexpr char toSymbol = 1;   // identifier
inline constexpr char toString = 2;   // quoted and #nnn characters, all below 128
inline constexpr char toInteger = 3;  // decimal, or hexadecimal after '$'
inline constexpr char toFloat = 4;    // with '.', an exponent or a suffix s, c or d
inline constexpr char toWString = 5;  // a string with a character above 127

// Reads tokens from the rest of a stream. Errors raise EParserError
// "<what> on line <n>". The stream is left at the start of the current token.
class TParser {
 public:
  explicit TParser(TStream* stream);
  ~TParser();
  TParser(const TParser&) = delete;
  TParser& operator=(const TParser&) = delete;

  char NextToken();
  char Token() const { return token_; }
  Integer SourceLine() const { return line_; }
  // The stream offset of the current token.
  Int64 SourcePos() const { return base_ + static_cast<Int64>(tokStart_); }

  // The token's text: an identifier or number as written (a float without
  // its suffix), a string's 8-bit value.
  String TokenString() const;
  std::string_view TokenText() const { return src_.substr(tokStart_, tokLen_); }
  // A string token's characters; 8-bit characters (also those quoted inside
  // a wide string) stand for U+0000 to U+00FF.
  WideString TokenWideString() const;
  Int64 TokenInt() const;
  Extended TokenFloat() const;
  // 's', 'c', 'd' (as written, either case) or 0 for a plain float.
  char FloatType() const { return floatType_; }
  bool TokenSymbolIs(std::string_view s) const;
  // An identifier with dotted parts (Form2.Button1); advances past it.
  String TokenComponentIdent();

  void CheckToken(char t) const;
  void CheckTokenSymbol(std::string_view s) const;
  // At a '{' token: reads hex digit pairs up to the '}', which becomes the
  // current token.
  void HexToBinary(std::vector<Byte>& out);

  [[noreturn]] void Error(std::string_view what) const;

 private:
  void ScanString();
  void ScanNumber();

  TStream* stream_;
  String copy_;              // the text, when it could not be used in place
  std::string_view src_;     // the text from the stream's start position on
  Int64 base_ = 0;           // stream offset of src_[0]
  size_t p_ = 0;             // scan position
  size_t tokStart_ = 0;      // current token
  size_t tokLen_ = 0;
  char token_ = toEOF;
  char floatType_ = 0;
  Integer line_ = 1;
  String str_;               // decoded 8-bit string token
  WideString wstr_;          // decoded wide string token
};

// The text form's spelling of values, appended to out.
// A string as quoted runs and #nnn codes; longer than 64 characters it is
// split into lines of 64 joined by " +", each line indented by indent spaces.
void AppendTextString(String& out, std::string_view s, int indent);
void AppendTextWideString(String& out, std::u16string_view s, int indent);
// A float in the general format with 15 significant digits: 1.5, 0.0001,
// 1E-5, 1.5E20.
void AppendTextFloat(String& out, Extended v);
// Binary data as hex lines of 32 bytes between braces.
void AppendTextBinary(String& out, const Byte* data, size_t n, int indent);

}  // namespace vcl
