// The binary component stream, byte by byte: the value tags, the "TPF0"
// signature, the prefix of inherited, positioned and inline objects, and the
// buffered driver that reads and writes them on a TStream. It knows no
// classes; TReader, TWriter and the form conversions stand on it.
//
// Layout of one object: [prefix] class name, object name (short strings),
// its properties (name, value) up to a vaNull, its children up to a vaNull.
// Numbers are little-endian. Short strings are a length byte and the bytes.
#pragma once
#include <string_view>
#include <vector>

#include "vcl/Set.h"
#include "vcl/Stream.h"

namespace vcl {

enum TValueType : Byte {
  vaNull,        // end of a list; as a value, Null
  vaList,        // values up to a vaNull
  vaInt8,        // 1 byte, signed
  vaInt16,       // 2 bytes
  vaInt32,       // 4 bytes
  vaExtended,    // 10-byte extended float
  vaString,      // length byte, bytes
  vaIdent,       // length byte, the identifier
  vaFalse,
  vaTrue,
  vaBinary,      // 4-byte length, bytes
  vaSet,         // short strings up to an empty one
  vaLString,     // 4-byte length, bytes
  vaNil,
  vaCollection,  // items, each [order integer] vaList properties vaNull; then vaNull
  vaSingle,      // 4-byte float
  vaCurrency,    // 8-byte integer, value times 10000
  vaDate,        // 8-byte double
  vaWString,     // 4-byte length in characters, UTF-16 characters
  vaInt64,       // 8 bytes
  vaUTF8String,  // 4-byte length in bytes, UTF-8
};
inline constexpr int kValueTypeCount = vaUTF8String + 1;

enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

inline constexpr char kFilerSignature[4] = {'T', 'P', 'F', '0'};

// The longest class name an object can have: its length byte comes first
// where there is no prefix, and a byte of 0xF0 or more is taken for one.
inline constexpr size_t kMaxClassNameLength = 239;

// How deep lists, collections and objects may nest in one image; deeper input
// is refused rather than walked on the machine stack.
inline constexpr int kMaxFormNesting = 200;

// Reads the binary stream through a buffer. Every failure raises EReadError
// naming what is wrong and the stream offset; a length is checked against the
// bytes the stream holds before anything is allocated for it.
class TFormInput {
 public:
  explicit TFormInput(TStream* stream, Integer bufSize = 4096);
  // Gives the unread buffered bytes back: the stream then stands just after
  // what was read.
  ~TFormInput();
  TFormInput(const TFormInput&) = delete;
  TFormInput& operator=(const TFormInput&) = delete;

  TStream* Stream() const { return stream_; }
  // The stream offset of the next byte.
  Int64 Position() const { return origin_ + pos_; }
  // Seeks the stream to Position() and empties the buffer.
  void FlushBuffer();
  // Goes back (or on) to a stream offset, as after a failed value.
  void SetPosition(Int64 pos);

  void Read(void* buffer, Integer count);
  Byte ReadByte();
  void Skip(Int64 count);

  // The next tag, read or only looked at; an unknown tag is an error.
  TValueType ReadValue();
  TValueType NextValue();
  bool EndOfList();
  void ReadListEnd() { CheckValue(vaNull); }
  void CheckValue(TValueType expected);

  void ReadSignature();
  void ReadPrefix(TFilerFlags& flags, Integer& childPos);
  // A short string: class, object, property and set element names.
  String ReadStr();

  // Values with their tag, accepting the tags that can stand for them.
  Int64 ReadInt64();      // any integer tag
  Integer ReadInteger();  // 8, 16 and 32-bit tags
  bool ReadBoolean();
  Extended ReadFloat();   // extended or an integer
  float ReadSingle();     // single or an integer
  Currency ReadCurrency();// currency or an integer (whole units)
  TDateTime ReadDate();   // date or an integer
  String ReadIdent();     // identifier, False, True, nil, Null
  // Any string kind; wide ones are converted through the session's code page.
  String ReadString();
  WideString ReadWideString();

  // The payloads that follow a tag already read.
  Int64 ReadIntBody(TValueType tag);
  Extended ReadExtendedBody();
  String ReadStringBody(TValueType tag);      // vaString, vaLString, vaIdent: the bytes
  WideString ReadWideBody(TValueType tag);    // vaWString, vaUTF8String
  std::vector<Byte> ReadBinaryBody();

  // Skip one value, one property (name and value), or one object with its
  // children (skipHeader: also its prefix and names).
  void SkipValue();
  void SkipProperty();
  void SkipComponent(bool skipHeader);

  // Counts one level of nesting for as long as it lives; too deep raises.
  class Nest {
   public:
    explicit Nest(TFormInput& in);
    ~Nest() { --in_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    TFormInput& in_;
  };

  // Raises EReadError "<what> at offset <at>".
  [[noreturn]] void Error(std::string_view what, Int64 at) const;
  [[noreturn]] void Error(std::string_view what) const { Error(what, Position()); }

 private:
  bool Fill();                 // reads more into the buffer; false at the end of the stream
  Int64 Remaining() const { return size_ - Position(); }
  void CheckLength(Int64 length, Int64 unit, Int64 at);

  TStream* stream_;
  std::vector<Byte> buf_;  // buffered bytes; buf_[0] is stream offset origin_
  Integer pos_ = 0;        // next unread byte in buf_
  Integer end_ = 0;        // bytes of buf_ that hold data
  Int64 origin_ = 0;       // stream offset of buf_[0]
  Int64 size_ = 0;         // the stream's size, taken once
  int depth_ = 0;          // current nesting, see Nest
};

// Writes the binary stream through a buffer. FlushBuffer hands the bytes to
// the stream; the destructor flushes what is left but cannot report a
// failure, so writers call FlushBuffer when they are done.
class TFormOutput {
 public:
  explicit TFormOutput(TStream* stream, Integer bufSize = 4096);
  ~TFormOutput();
  TFormOutput(const TFormOutput&) = delete;
  TFormOutput& operator=(const TFormOutput&) = delete;

  TStream* Stream() const { return stream_; }
  void FlushBuffer();

  void Write(const void* buffer, Integer count);
  void WriteByte(Byte b) {
    if (len_ == static_cast<Integer>(buf_.size())) FlushBuffer();
    buf_[static_cast<size_t>(len_++)] = b;
  }
  void WriteValue(TValueType tag) { WriteByte(tag); }
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }

  void WriteSignature();
  void WritePrefix(TFilerFlags flags, Integer childPos);
  // An object's prefix, class name and name. A class name longer than
  // kMaxClassNameLength raises EWriteError before anything is written.
  void WriteObjectHeader(TFilerFlags flags, Integer childPos, std::string_view className,
                         std::string_view objectName);
  // A short string; longer than 255 bytes raises EWriteError.
  void WriteStr(std::string_view s);

  // The smallest integer tag that holds the value.
  void WriteInteger(Int64 value);
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  void WriteFloat(Extended value);
  void WriteSingle(float value);
  void WriteCurrency(Currency value);
  void WriteDate(TDateTime value);
  // False, True, nil and Null get their own tags; others are vaIdent.
  void WriteIdent(std::string_view ident);
  // vaString up to 255 bytes, else vaLString.
  void WriteString(std::string_view s);
  // UTF-8 when that is shorter than UTF-16, else vaWString.
  void WriteWideString(std::u16string_view s);
  void WriteBinary(const void* data, Integer count);

 private:
  TStream* stream_;
  std::vector<Byte> buf_;  // pending bytes
  Integer len_ = 0;        // how many of buf_ are pending
};

// UTF-16 and UTF-8 as the stream stores wide strings. An unpaired surrogate
// is kept as its own three-byte sequence, so nothing is lost either way.
String WideToUtf8Bytes(std::u16string_view s);
// Returns false on a malformed sequence.
bool Utf8BytesToWide(std::string_view s, WideString& out);

// The 10-byte extended float, little-endian.
void ExtendedToBytes(Extended value, Byte out[10]);
Extended BytesToExtended(const Byte in[10]);

}  // namespace vcl
