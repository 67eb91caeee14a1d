/*
 * Reads and writes the tagged binary form of a component tree, where a value is a tag byte
 * followed by a body whose layout the tag decides. TFormInput reads ahead into a buffer and
 * TFormOutput gathers small writes in one, so the stream's own position matches theirs only after
 * FlushBuffer. The reading methods take the tag first and then hand over to a body method, while
 * the Skip methods walk the same layout without building values. Lengths found in the stream are
 * checked against what remains before memory is taken for them, and bad input raises EReadError
 * with its offset. Lists and objects end with a vaNull byte, which EndOfList looks at and
 * ReadListEnd consumes.
 */
#include "vcl/FormBinary.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/ascii.h"
#include "win/codepage.h"

namespace vcl {

// Load and the writers copy numbers between memory and the stream byte for byte, with no swapping.
static_assert(std::endian::native == std::endian::little, "the stream layout is little-endian");

namespace {

// Indexed by the tag's number, so the order must follow TValueType; the names serve the error
// messages.
constexpr const char* kTagNames[kValueTypeCount] = {
    "vaNull",   "vaList",   "vaInt8",   "vaInt16",   "vaInt32",     "vaExtended", "vaString",
    "vaIdent",  "vaFalse",  "vaTrue",   "vaBinary",  "vaSet",       "vaLString",  "vaNil",
    "vaCollection", "vaSingle", "vaCurrency", "vaDate", "vaWString", "vaInt64", "vaUTF8String"};

String TagName(TValueType t) { return t < kValueTypeCount ? kTagNames[t] : "tag " + std::to_string(t); }

bool IsIntTag(TValueType t) { return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64; }

template <class T>
T Load(const Byte* p) {
  // Copied instead of cast, since bytes in a buffer need not be aligned for T.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// --- UTF-8 and extended ---------------------------------------------------

String WideToUtf8Bytes(std::u16string_view s) {
  String out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. A surrogate without its partner is passed on as it is.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    win::AppendUtf8(out, c);
  }
  return out;
}

// Strict decoder: n is the number of continuation bytes the lead byte calls for. On false, out may
// hold the characters decoded so far. The lead bytes C0 and C1 could only start overlong forms,
// and F5 and above lie past 10FFFF, so they are refused at once.
bool Utf8BytesToWide(std::string_view s, WideString& out) {
  out.clear();
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n;
    char32_t c;
    if (b < 0x80) { n = 0; c = b; }
    else if (b >= 0xC2 && b < 0xE0) { n = 1; c = b & 0x1F; }
    else if (b >= 0xE0 && b < 0xF0) { n = 2; c = b & 0x0F; }
    else if (b >= 0xF0 && b < 0xF5) { n = 3; c = b & 0x07; }
    else return false;
    // The lead byte counts among those left: with 2 bytes left and n = 2, one is missing.
    if (s.size() - i <= static_cast<size_t>(n)) return false;  // truncated
    for (int k = 1; k <= n; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cb & 0xC0) != 0x80) return false;
      c = (c << 6) | (cb & 0x3F);
    }
    // Refuses characters written longer than needed, such as E0 80 80 for 0, and those above
    // 10FFFF. The two-byte case needs no test, as its lead byte starts at C2.
    if ((n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10FFFF))) return false;
    win::AppendUtf16(out, c);
    i += static_cast<size_t>(n) + 1;
  }
  return true;
}

// Writes the 80-bit format: a 64-bit mantissa whose top bit is the integer part, then 16 bits of
// sign and exponent biased by 16383. Where Extended already has 64 mantissa bits its first 10
// bytes are that format, and the rest is padding. Zero falls through all cases with m = 0, which
// keeps the sign of -0.
void ExtendedToBytes(Extended v, Byte out[10]) {
  if constexpr (std::numeric_limits<Extended>::digits == 64) {
    std::memcpy(out, &v, 10);
  } else {
    std::uint16_t se = std::signbit(v) ? 0x8000 : 0;
    std::uint64_t m = 0;
    if (std::isnan(v)) {
      se |= 0x7FFF;
      m = 0xC000000000000000u;
    } else if (std::isinf(v)) {
      se |= 0x7FFF;
      m = 0x8000000000000000u;
    } else if (v != 0) {
      int e;
      const Extended f = std::frexp(std::fabs(v), &e);  // |v| = f * 2^e, f in [0.5, 1)
      // frexp gives a fraction below 1 while the format counts from 1, hence e - 1. For 1.0, f =
      // 0.5 and e = 1, so biased is 16383 and the mantissa 0.5 * 2^64 = 0x8000000000000000.
      const int biased = e - 1 + 16383;
      if (biased >= 0x7FFF) {
        se |= 0x7FFF;
        m = 0x8000000000000000u;
      } else if (biased <= 0) {
        // Denormal: the exponent field stays 0 and the mantissa counts units of 2^-16445, the
        // smallest step of the format (16382 + 63).
        m = static_cast<std::uint64_t>(std::ldexp(std::fabs(v), 16445));
      } else {
        se |= static_cast<std::uint16_t>(biased);
        m = static_cast<std::uint64_t>(std::ldexp(f, 64));
      }
    }
    std::memcpy(out, &m, 8);
    std::memcpy(out + 8, &se, 2);
  }
}

Extended BytesToExtended(const Byte in[10]) {
  if constexpr (std::numeric_limits<Extended>::digits == 64) {
    Extended v = 0;
    std::memcpy(&v, in, 10);
    return v;
  } else {
    const auto m = Load<std::uint64_t>(in);
    const auto se = Load<std::uint16_t>(in + 8);
    const int exp = se & 0x7FFF;
    Extended v;
    // The shift drops the integer bit: a fraction left over means NaN, none means infinity.
    if (exp == 0x7FFF) v = (m << 1) ? std::numeric_limits<Extended>::quiet_NaN() : std::numeric_limits<Extended>::infinity();
    else if (exp == 0) v = std::ldexp(static_cast<Extended>(m), -16445);
    else v = std::ldexp(static_cast<Extended>(m), exp - 16383 - 63);
    return (se & 0x8000) ? -v : v;
  }
}

// --- TFormInput -----------------------------------------------------------

TFormInput::TFormInput(TStream* stream, Integer bufSize)
    : stream_(stream), buf_(static_cast<size_t>(bufSize < 16 ? 16 : bufSize)) {
  // Reading may start in the middle of a stream; offsets count from the stream's own start. The
  // buffer holds at least 16 bytes, whatever bufSize asks for.
  origin_ = stream_->Position();
  size_ = stream_->Size();
}

TFormInput::~TFormInput() {
  // Gives back what was read ahead. An exception may not leave a destructor, so a failing seek is
  // dropped.
  try {
    FlushBuffer();
  } catch (...) {
  }
}

// Moves the stream back over the bytes read ahead but not used. With 4096 bytes buffered and 100
// used, it seeks by -3996 and origin_ grows by 100. The reading position, origin_ + pos_, stays
// the same.
void TFormInput::FlushBuffer() {
  if (end_ != pos_) stream_->Seek(pos_ - end_, soCurrent);
  origin_ += pos_;
  pos_ = end_ = 0;
}

void TFormInput::SetPosition(Int64 pos) {
  // A target inside the buffer, its end included, only moves pos_; the stream is not touched.
  if (pos >= origin_ && pos <= origin_ + end_) {
    pos_ = static_cast<Integer>(pos - origin_);
    return;
  }
  FlushBuffer();
  stream_->SetPosition(pos);
  origin_ = stream_->Position();
}

void TFormInput::Error(std::string_view what, Int64 at) const {
  throw EReadError(String(what) + " at offset " + std::to_string(at));
}

// Slides the unread bytes to the front and reads into the space behind them. False means that the
// stream gave nothing more. The callers ask only when pos_ equals end_, so the whole buffer is
// free then.
bool TFormInput::Fill() {
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, static_cast<size_t>(end_ - pos_));
    origin_ += pos_;
    end_ -= pos_;
    pos_ = 0;
  }
  const Integer n = stream_->Read(buf_.data() + end_, static_cast<Integer>(buf_.size()) - end_);
  if (n <= 0) return false;
  end_ += n;
  return true;
}

void TFormInput::Read(void* buffer, Integer count) {
  auto* dst = static_cast<Byte*>(buffer);
  while (count > 0) {
    if (pos_ == end_) {
      if (count >= static_cast<Integer>(buf_.size())) {
        // A large block goes straight from the stream.
        FlushBuffer();
        // The buffer was used up, so the flush did not seek. These bytes never enter it, so
        // origin_ is advanced by hand, also after a short read.
        const Integer n = stream_->Read(dst, count);
        origin_ += n > 0 ? n : 0;
        if (n != count) Error(String(SReadError) + ": unexpected end of stream");
        return;
      }
      if (!Fill()) Error(String(SReadError) + ": unexpected end of stream");
    }
    const Integer n = std::min(count, end_ - pos_);
    std::memcpy(dst, buf_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    dst += n;
    count -= n;
  }
}

Byte TFormInput::ReadByte() {
  if (pos_ == end_ && !Fill()) Error(String(SReadError) + ": unexpected end of stream");
  return buf_[static_cast<size_t>(pos_++)];
}

void TFormInput::Skip(Int64 count) {
  // A count past the end raises before anything is skipped.
  CheckLength(count, 1, Position());
  while (count > 0) {
    if (pos_ == end_ && !Fill()) Error(String(SReadError) + ": unexpected end of stream");
    const Integer n = static_cast<Integer>(std::min<Int64>(count, end_ - pos_));
    pos_ += n;
    count -= n;
  }
}

void TFormInput::CheckLength(Int64 length, Int64 unit, Int64 at) {
  // Dividing what remains, instead of multiplying the length, cannot overflow. With 11 bytes left
  // and units of 2, at most 5 fit. Negative lengths from a damaged stream end here too.
  if (length < 0 || length > Remaining() / unit)
    Error(String(SInvalidImage) + ": length " + std::to_string(length) + " runs past the end of the stream", at);
}

TFormInput::Nest::Nest(TFormInput& in) : in_(in) {
  if (++in_.depth_ > kMaxFormNesting) {
    // The destructor does not run when the constructor throws, so the count is taken back here.
    // The limit keeps deeply nested input from using up the call stack.
    --in_.depth_;
    in_.Error(String(SInvalidImage) + ": nested deeper than " + std::to_string(kMaxFormNesting) + " levels");
  }
}

TValueType TFormInput::ReadValue() {
  const Byte b = ReadByte();
  if (b >= kValueTypeCount) Error(String(SInvalidImage) + ": unknown value tag " + std::to_string(b), Position() - 1);
  return static_cast<TValueType>(b);
}

TValueType TFormInput::NextValue() {
  const TValueType t = ReadValue();
  // ReadByte has just taken this byte from the buffer, so stepping back one stays inside it even
  // after a refill.
  --pos_;
  return t;
}

bool TFormInput::EndOfList() {
  if (pos_ == end_ && !Fill()) Error(String(SReadError) + ": unexpected end of stream");
  return buf_[static_cast<size_t>(pos_)] == vaNull;
}

void TFormInput::CheckValue(TValueType expected) {
  const TValueType t = ReadValue();
  if (t != expected)
    Error(String(SInvalidImage) + ": " + TagName(expected) + " expected but " + TagName(t) + " found", Position() - 1);
}

void TFormInput::ReadSignature() {
  char sig[4] = {};
  const Int64 at = Position();
  // Tested first, so a stream too short for a signature is reported as having none, and not as
  // ending too soon.
  if (Remaining() < 4) Error(String(SInvalidImage) + ": no TPF0 signature", at);
  Read(sig, 4);
  if (std::memcmp(sig, kFilerSignature, 4) != 0) Error(String(SInvalidImage) + ": no TPF0 signature", at);
}

// The prefix is optional. A byte from F0 up is a prefix; a lower one is already the length of the
// class name and stays unread. At the end of the stream no prefix is reported, and the next read
// raises.
void TFormInput::ReadPrefix(TFilerFlags& flags, Integer& childPos) {
  flags = {};
  childPos = -1;
  if (pos_ == end_) Fill();
  if (pos_ < end_ && (buf_[static_cast<size_t>(pos_)] & 0xF0) == 0xF0) {
    const Int64 at = Position();
    const Byte b = ReadByte();
    if (b & 0x08) Error(String(SInvalidImage) + ": unknown object prefix " + std::to_string(b), at);
    // The low three bits are the flags, so F2 gives the set with bits 2. A position, when flagged,
    // follows as an ordinary tagged integer.
    flags = TFilerFlags::FromBits(b & 0x07);
    if (flags.Contains(ffChildPos)) childPos = ReadInteger();
  }
}

String TFormInput::ReadStr() {
  const Byte n = ReadByte();
  String s(n, '\0');
  Read(s.data(), n);
  return s;
}

// Takes the body that follows an integer tag and extends its sign: the byte FF after vaInt8 gives
// -1.
Int64 TFormInput::ReadIntBody(TValueType tag) {
  switch (tag) {
    case vaInt8: return static_cast<std::int8_t>(ReadByte());
    case vaInt16: { Byte b[2]; Read(b, 2); return Load<std::int16_t>(b); }
    case vaInt32: { Byte b[4]; Read(b, 4); return Load<std::int32_t>(b); }
    case vaInt64: { Byte b[8]; Read(b, 8); return Load<std::int64_t>(b); }
    default: Error(String(SInvalidPropertyValue) + ": an integer expected but " + TagName(tag) + " found", Position() - 1);
  }
}

Int64 TFormInput::ReadInt64() { return ReadIntBody(ReadValue()); }

Integer TFormInput::ReadInteger() {
  const TValueType t = ReadValue();
  // Refused by its tag, whatever the value. WriteInteger uses vaInt64 only for values that do not
  // fit 32 bits, so its smaller ones are read here without trouble.
  if (t == vaInt64) Error(String(SInvalidPropertyValue) + ": a 32-bit integer expected but vaInt64 found", Position() - 1);
  return static_cast<Integer>(ReadIntBody(t));
}

bool TFormInput::ReadBoolean() {
  const TValueType t = ReadValue();
  if (t != vaTrue && t != vaFalse)
    Error(String(SInvalidPropertyValue) + ": True or False expected but " + TagName(t) + " found", Position() - 1);
  return t == vaTrue;
}

Extended TFormInput::ReadExtendedBody() {
  Byte b[10];
  Read(b, 10);
  return BytesToExtended(b);
}

Extended TFormInput::ReadFloat() {
  const TValueType t = ReadValue();
  if (t == vaExtended) return ReadExtendedBody();
  // A whole number may be stored as an integer, so those tags count as numbers too; vaSingle,
  // vaCurrency and vaDate do not.
  if (IsIntTag(t)) return static_cast<Extended>(ReadIntBody(t));
  Error(String(SInvalidPropertyValue) + ": a number expected but " + TagName(t) + " found", Position() - 1);
}

float TFormInput::ReadSingle() {
  const TValueType t = ReadValue();
  if (t == vaSingle) {
    Byte b[4];
    Read(b, 4);
    return Load<float>(b);
  }
  if (IsIntTag(t)) return static_cast<float>(ReadIntBody(t));
  Error(String(SInvalidPropertyValue) + ": a number expected but " + TagName(t) + " found", Position() - 1);
}

Currency TFormInput::ReadCurrency() {
  const TValueType t = ReadValue();
  if (t == vaCurrency) {
    Byte b[8];
    Read(b, 8);
    return Load<std::int64_t>(b);
  }
  if (IsIntTag(t)) {
    const Int64 v = ReadIntBody(t);
    // A currency is held as a count of ten-thousandths, so 3 becomes 30000. The range is tested
    // before multiplying, as signed overflow is undefined. A vaCurrency body is already scaled.
    if (v > std::numeric_limits<Int64>::max() / 10000 || v < std::numeric_limits<Int64>::min() / 10000)
      Error(String(SInvalidPropertyValue) + ": currency out of range", Position());
    return v * 10000;
  }
  Error(String(SInvalidPropertyValue) + ": a number expected but " + TagName(t) + " found", Position() - 1);
}

TDateTime TFormInput::ReadDate() {
  const TValueType t = ReadValue();
  if (t == vaDate) {
    Byte b[8];
    Read(b, 8);
    return Load<double>(b);
  }
  if (IsIntTag(t)) return static_cast<TDateTime>(ReadIntBody(t));
  Error(String(SInvalidPropertyValue) + ": a date expected but " + TagName(t) + " found", Position() - 1);
}

String TFormInput::ReadIdent() {
  const TValueType t = ReadValue();
  // Four words are stored as a bare tag without text; this gives the word back, the reverse of
  // WriteIdent.
  switch (t) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: Error(String(SInvalidPropertyValue) + ": an identifier expected but " + TagName(t) + " found", Position() - 1);
  }
}

String TFormInput::ReadStringBody(TValueType tag) {
  Int64 n;
  const Int64 at = Position();
  // vaLString has a signed four-byte length, the short form a single byte. Errors about the length
  // point at the length itself.
  if (tag == vaLString) {
    Byte b[4];
    Read(b, 4);
    n = Load<std::int32_t>(b);
  } else {
    n = ReadByte();
  }
  CheckLength(n, 1, at);
  String s(static_cast<size_t>(n), '\0');
  Read(s.data(), static_cast<Integer>(n));
  return s;
}

WideString TFormInput::ReadWideBody(TValueType tag) {
  const Int64 at = Position();
  Byte b[4];
  Read(b, 4);
  const Int64 n = Load<std::int32_t>(b);
  // The length counts 16-bit units for vaWString but bytes for vaUTF8String, so a length of 5
  // means 10 bytes in the first and 5 in the second.
  if (tag == vaWString) {
    CheckLength(n, 2, at);
    WideString w(static_cast<size_t>(n), u'\0');
    Read(w.data(), static_cast<Integer>(n * 2));
    return w;
  }
  CheckLength(n, 1, at);
  String s(static_cast<size_t>(n), '\0');
  Read(s.data(), static_cast<Integer>(n));
  WideString w;
  if (!Utf8BytesToWide(s, w)) Error(String(SInvalidImage) + ": malformed UTF-8 string", at);
  return w;
}

String TFormInput::ReadString() {
  const TValueType t = ReadValue();
  switch (t) {
    case vaString:
    case vaLString: return ReadStringBody(t);
    case vaWString:
    // Wide text is brought to the ANSI code page, so a caller gets the same kind of string
    // whichever of the four tags was stored.
    case vaUTF8String: return win::WideToAnsi(ReadWideBody(t));
    default: Error(String(SInvalidPropertyValue) + ": a string expected but " + TagName(t) + " found", Position() - 1);
  }
}

WideString TFormInput::ReadWideString() {
  const TValueType t = ReadValue();
  switch (t) {
    case vaString:
    case vaLString: return win::AnsiToWide(ReadStringBody(t));
    case vaWString:
    case vaUTF8String: return ReadWideBody(t);
    default: Error(String(SInvalidPropertyValue) + ": a string expected but " + TagName(t) + " found", Position() - 1);
  }
}

std::vector<Byte> TFormInput::ReadBinaryBody() {
  const Int64 at = Position();
  Byte b[4];
  Read(b, 4);
  const Int64 n = Load<std::int32_t>(b);
  CheckLength(n, 1, at);
  std::vector<Byte> data(static_cast<size_t>(n));
  Read(data.data(), static_cast<Integer>(n));
  return data;
}

// Must know the body size of every tag, since an unread value gives no other hint where the next
// begins. A new tag needs a case here as well as a reader.
void TFormInput::SkipValue() {
  const TValueType t = ReadValue();
  switch (t) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList: {
      Nest nest(*this);
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    }
    case vaInt8: Skip(1); break;
    case vaInt16: Skip(2); break;
    case vaInt32:
    case vaSingle: Skip(4); break;
    case vaInt64:
    case vaCurrency:
    case vaDate: Skip(8); break;
    case vaExtended: Skip(10); break;
    case vaString:
    case vaIdent: {
      const Int64 at = Position();
      const Byte n = ReadByte();
      CheckLength(n, 1, at);
      Skip(n);
      break;
    }
    case vaLString:
    case vaUTF8String:
    case vaBinary:
    case vaWString: {
      Byte b[4];
      Read(b, 4);
      const Int64 n = Load<std::int32_t>(b);
      // Position() - 4 is where the length began, as its four bytes have just been read.
      CheckLength(n, t == vaWString ? 2 : 1, Position() - 4);
      Skip(t == vaWString ? n * 2 : n);
      break;
    }
    case vaSet:
      // A set is a run of short strings ended by an empty one: two names of 3 letters take 4 + 4 +
      // 1 = 9 bytes.
      for (Byte n; (n = ReadByte()) != 0;) Skip(n);
      break;
    case vaCollection: {
      Nest nest(*this);
      while (!EndOfList()) {
        // An item may carry an integer before its property list; it is optional, so the tag is
        // looked at without being taken.
        if (IsIntTag(NextValue())) SkipValue();
        CheckValue(vaList);
        Nest item(*this);
        while (!EndOfList()) SkipProperty();
        ReadListEnd();
      }
      ReadListEnd();
      break;
    }
  }
}

void TFormInput::SkipProperty() {
  // The name is a short string: its length byte tells how much to skip.
  Skip(ReadByte());
  SkipValue();
}

// An object is an optional prefix, class name, object name, a list of properties and a list of
// child objects, each list ending in vaNull. Pass false when the prefix and names have already
// been read; the children are always skipped with theirs.
void TFormInput::SkipComponent(bool skipHeader) {
  Nest nest(*this);
  if (skipHeader) {
    TFilerFlags flags;
    Integer pos;
    ReadPrefix(flags, pos);
    Skip(ReadByte());
    Skip(ReadByte());
  }
  while (!EndOfList()) SkipProperty();
  ReadListEnd();
  while (!EndOfList()) SkipComponent(true);
  ReadListEnd();
}

// --- TFormOutput ----------------------------------------------------------

TFormOutput::TFormOutput(TStream* stream, Integer bufSize)
    : stream_(stream), buf_(static_cast<size_t>(bufSize < 16 ? 16 : bufSize)) {}

TFormOutput::~TFormOutput() {
  // A failure to write the last bytes is lost here. Call FlushBuffer before destruction to learn
  // of it.
  try {
    FlushBuffer();
  } catch (...) {
  }
}

void TFormOutput::FlushBuffer() {
  const Integer n = len_;
  // Emptied before writing, so when the stream raises, the destructor does not write the same
  // bytes a second time.
  len_ = 0;
  if (n) stream_->WriteBuffer(buf_.data(), n);
}

void TFormOutput::Write(const void* buffer, Integer count) {
  if (count <= 0) return;
  const auto* src = static_cast<const Byte*>(buffer);
  const auto cap = static_cast<Integer>(buf_.size());
  // Flushes first, so bytes stay in order even when a large block goes straight to the stream.
  // With room for 4096 and 4000 in use, 200 bytes cause a flush and are then buffered; 5000 bytes
  // bypass the buffer.
  if (count > cap - len_) {
    FlushBuffer();
    if (count >= cap) {
      stream_->WriteBuffer(src, count);
      return;
    }
  }
  std::memcpy(buf_.data() + len_, src, static_cast<size_t>(count));
  len_ += count;
}

void TFormOutput::WriteSignature() { Write(kFilerSignature, 4); }

void TFormOutput::WritePrefix(TFilerFlags flags, Integer childPos) {
  // No flags, no byte: ReadPrefix then finds the class name at once. Flags with bits 3 give F3.
  if (flags.Empty()) return;
  WriteByte(static_cast<Byte>(0xF0 | flags.Bits()));
  if (flags.Contains(ffChildPos)) WriteInteger(childPos);
}

void TFormOutput::WriteObjectHeader(TFilerFlags flags, Integer childPos, std::string_view className,
                                    std::string_view objectName) {
  // The reader takes a byte from F0 up for a prefix, so the length byte of a class name must stay
  // below that. Checked before the prefix is written, so a refused class name leaves nothing
  // behind.
  if (className.size() > kMaxClassNameLength)
    throw EWriteError("Class name longer than " + std::to_string(kMaxClassNameLength) +
                      " characters: " + String(className.substr(0, 64)) + "...");
  WritePrefix(flags, childPos);
  WriteStr(className);
  WriteStr(objectName);
}

void TFormOutput::WriteStr(std::string_view s) {
  // The length has one byte only; a longer name raises before any of it is written.
  if (s.size() > 255) throw EWriteError("Name longer than 255 characters: " + String(s.substr(0, 64)) + "...");
  WriteByte(static_cast<Byte>(s.size()));
  Write(s.data(), static_cast<Integer>(s.size()));
}

// Picks the shortest form that holds the value: 127 takes 2 bytes with its tag, 128 takes 3, 40000
// takes 5 and 3000000000 takes 9.
void TFormOutput::WriteInteger(Int64 v) {
  if (v >= -128 && v <= 127) {
    WriteValue(vaInt8);
    WriteByte(static_cast<Byte>(v));
  } else if (v >= -32768 && v <= 32767) {
    const auto x = static_cast<std::int16_t>(v);
    WriteValue(vaInt16);
    Write(&x, 2);
  } else if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
    const auto x = static_cast<std::int32_t>(v);
    WriteValue(vaInt32);
    Write(&x, 4);
  } else {
    WriteValue(vaInt64);
    Write(&v, 8);
  }
}

void TFormOutput::WriteFloat(Extended v) {
  Byte b[10];
  ExtendedToBytes(v, b);
  WriteValue(vaExtended);
  Write(b, 10);
}

void TFormOutput::WriteSingle(float v) {
  WriteValue(vaSingle);
  Write(&v, 4);
}

void TFormOutput::WriteCurrency(Currency v) {
  WriteValue(vaCurrency);
  Write(&v, 8);
}

void TFormOutput::WriteDate(TDateTime v) {
  WriteValue(vaDate);
  Write(&v, 8);
}

void TFormOutput::WriteIdent(std::string_view ident) {
  if (win::SameAscii(ident, "False")) WriteValue(vaFalse);
  else if (win::SameAscii(ident, "True")) WriteValue(vaTrue);
  else if (win::SameAscii(ident, "Null")) WriteValue(vaNull);
  else if (win::SameAscii(ident, "nil")) WriteValue(vaNil);
  else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

void TFormOutput::WriteString(std::string_view s) {
  // 255 characters still fit the one-byte length; 256 take vaLString with four bytes.
  if (s.size() <= 255) {
    WriteValue(vaString);
    WriteByte(static_cast<Byte>(s.size()));
  } else {
    if (s.size() > static_cast<size_t>(std::numeric_limits<Integer>::max())) throw EWriteError(SWriteError);
    WriteValue(vaLString);
    const auto n = static_cast<std::int32_t>(s.size());
    Write(&n, 4);
  }
  Write(s.data(), static_cast<Integer>(s.size()));
}

void TFormOutput::WriteWideString(std::u16string_view s) {
  // Half the maximum, because the wide form writes twice as many bytes as units and that count
  // must fit an Integer.
  if (s.size() > static_cast<size_t>(std::numeric_limits<Integer>::max() / 2)) throw EWriteError(SWriteError);
  const String utf8 = WideToUtf8Bytes(s);
  // Takes the shorter form: three ASCII letters are 3 bytes against 6 and go out as UTF-8, three
  // Chinese characters are 9 against 6 and go out wide. A tie goes to vaWString, so an empty
  // string does too.
  if (utf8.size() < s.size() * 2) {
    WriteValue(vaUTF8String);
    const auto n = static_cast<std::int32_t>(utf8.size());
    Write(&n, 4);
    Write(utf8.data(), n);
  } else {
    WriteValue(vaWString);
    const auto n = static_cast<std::int32_t>(s.size());
    Write(&n, 4);
    Write(s.data(), n * 2);
  }
}

void TFormOutput::WriteBinary(const void* data, Integer count) {
  WriteValue(vaBinary);
  // The length is always written; with a count of 0, Write adds nothing after it.
  Write(&count, 4);
  Write(data, count);
}

}  // namespace vcl
