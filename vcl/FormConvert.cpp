/*
 * Converts one component image between its binary stream form and indented text, with or without a
 * resource header around the binary. BinaryToText walks a TFormInput recursively and appends to
 * one string, while TextToBinary walks the parser's tokens recursively and writes tags and
 * payloads as it recognises them. Both mirror the stream layout: an object is a header, a property
 * list and a child list, and a value may hold further values or properties. Results are built in
 * memory first, so a conversion that raises leaves the output stream unwritten. The resource
 * functions add or read the header around the same conversions.
 */
#include "vcl/FormConvert.h"

#include <cmath>
#include <limits>
#include <cstring>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/ascii.h"

namespace vcl {
namespace {

// --- binary to text -------------------------------------------------------

class BinaryToText {
 public:
  explicit BinaryToText(TFormInput& in) : in_(in) {}

  // Prints one object and its children, indented two spaces per level. A positioned object at
  // level 1 starts as "  object Button1: TButton [2]". Taking the Nest first bounds the recursion
  // before more input is read.
  void Object(int level) {
    TFormInput::Nest nest(in_);
    TFilerFlags flags;
    Integer pos;
    in_.ReadPrefix(flags, pos);
    const String cls = in_.ReadStr();
    const String name = in_.ReadStr();
    Indent(level);
    if (flags.Contains(ffInherited)) out += "inherited ";
    else if (flags.Contains(ffInline)) out += "inline ";
    else out += "object ";
    // An object without a name prints its class alone, with no colon; TextToBinary::Object reads a
    // lone symbol back as the class.
    if (!name.empty()) {
      out += name;
      out += ": ";
    }
    out += cls;
    if (flags.Contains(ffChildPos)) {
      out += " [";
      out += std::to_string(pos);
      out += ']';
    }
    out += "\r\n";
    while (!in_.EndOfList()) Property(level + 1);
    // EndOfList leaves the vaNull unread, so it has to be consumed here; otherwise the child loop
    // below would see it and take the child list for empty.
    in_.ReadListEnd();
    while (!in_.EndOfList()) Object(level + 1);
    in_.ReadListEnd();
    Indent(level);
    out += "end\r\n";
  }

  String out;

 private:
  void Indent(int level) { out.append(static_cast<size_t>(level) * 2, ' '); }
  void NewLine(int level) {
    out += "\r\n";
    Indent(level);
  }

  void Property(int level) {
    Indent(level);
    out += in_.ReadStr();
    out += " = ";
    Value(level);
    out += "\r\n";
  }

  // Appends a value starting on the current line; level is that of the line it starts on. No line
  // break follows the value, since Property and the list loop place their own.
  void Value(int level) {
    const TValueType t = in_.ReadValue();
    switch (t) {
      case vaList: {
        TFormInput::Nest nest(in_);
        out += '(';
        while (!in_.EndOfList()) {
          NewLine(level + 1);
          Value(level + 1);
        }
        in_.ReadListEnd();
        out += ')';
        break;
      }
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64: out += std::to_string(in_.ReadIntBody(t)); break;
      case vaExtended: AppendTextFloat(out, in_.ReadExtendedBody()); break;
      case vaSingle: {
        float f;
        in_.Read(&f, 4);
        // The suffixes s, c and d keep the stored type in the text: TextToBinary::Float picks the
        // tag from them, and a number without a suffix becomes vaExtended.
        AppendTextFloat(out, f);
        out += 's';
        break;
      }
      case vaCurrency: {
        Int64 c;
        in_.Read(&c, 8);
        // The raw scaled integer is printed without dividing by 10000, so an amount of 2.25
        // appears as 22500c.
        AppendTextFloat(out, static_cast<Extended>(c));
        out += 'c';
        break;
      }
      case vaDate: {
        double d;
        in_.Read(&d, 8);
        AppendTextFloat(out, d);
        out += 'd';
        break;
      }
      case vaString:
      case vaLString: AppendTextString(out, in_.ReadStringBody(t), (level + 1) * 2); break;
      case vaWString:
      case vaUTF8String: AppendTextWideString(out, in_.ReadWideBody(t), (level + 1) * 2); break;
      case vaIdent: out += in_.ReadStr(); break;
      case vaFalse: out += "False"; break;
      case vaTrue: out += "True"; break;
      case vaNil: out += "nil"; break;
      // Reached for a property's own value; inside a list EndOfList has already taken this tag as
      // the end.
      case vaNull: out += "Null"; break;
      case vaBinary: {
        const std::vector<Byte> data = in_.ReadBinaryBody();
        AppendTextBinary(out, data.data(), data.size(), (level + 1) * 2);
        break;
      }
      case vaSet: {
        out += '[';
        // The set ends at an empty string rather than at a vaNull tag. The first flag puts commas
        // between elements, so an empty set prints as [].
        for (bool first = true;; first = false) {
          const String s = in_.ReadStr();
          if (s.empty()) break;
          if (!first) out += ", ";
          out += s;
        }
        out += ']';
        break;
      }
      case vaCollection: {
        TFormInput::Nest nest(in_);
        out += '<';
        while (!in_.EndOfList()) {
          NewLine(level + 1);
          out += "item";
          // The order integer is optional, so the tag is looked at without being consumed; when it
          // is not an integer, it is left for the vaList check below.
          const TValueType order = in_.NextValue();
          if (order == vaInt8 || order == vaInt16 || order == vaInt32 || order == vaInt64) {
            out += " [";
            out += std::to_string(in_.ReadInt64());
            out += ']';
          }
          out += "\r\n";
          in_.CheckValue(vaList);
          while (!in_.EndOfList()) Property(level + 2);
          in_.ReadListEnd();
          Indent(level + 1);
          out += "end";
        }
        in_.ReadListEnd();
        out += '>';
        break;
      }
    }
  }

  TFormInput& in_;
};

void ConvertBinaryToText(TFormInput& in, TStream* output) {
  in.ReadSignature();
  BinaryToText conv(in);
  conv.Object(0);
  // Moves the input stream back from the buffer's read-ahead to just after the object, before the
  // output is written.
  in.FlushBuffer();
  output->WriteBuffer(conv.out.data(), static_cast<Integer>(conv.out.size()));
}

// --- text to binary -------------------------------------------------------

class TextToBinary {
 public:
  TextToBinary(TParser& p, TFormOutput& out) : p_(p), out_(out) {}

  // Expects the object's keyword as the current token and leaves the token after its "end"
  // current. Property and Value keep the same convention, which lets the loops here test the
  // current token directly.
  void Object() {
    Nest nest(*this);
    const bool isInherited = p_.TokenSymbolIs("INHERITED");
    const bool isInline = p_.TokenSymbolIs("INLINE");
    if (!isInherited && !isInline) p_.CheckTokenSymbol("OBJECT");
    p_.NextToken();
    p_.CheckToken(toSymbol);
    std::string_view cls = p_.TokenText(), name;
    // The first symbol counts as the class until a colon shows it was the name: "object TButton"
    // gives an unnamed object, "object Button1: TButton" a named one.
    if (p_.NextToken() == ':') {
      p_.NextToken();
      p_.CheckToken(toSymbol);
      name = cls;
      cls = p_.TokenText();
      p_.NextToken();
    }
    TFilerFlags flags;
    Integer pos = -1;
    if (p_.Token() == '[') {
      p_.NextToken();
      pos = Order();
      flags.Include(ffChildPos);
    }
    if (isInherited) flags.Include(ffInherited);
    if (isInline) flags.Include(ffInline);
    // A longer class name's length byte would read as an object prefix.
    if (cls.size() > kMaxClassNameLength)
      p_.Error("Class name longer than " + std::to_string(kMaxClassNameLength) + " characters");
    if (name.size() > 255) p_.Error("Name longer than 255 characters");
    out_.WriteObjectHeader(flags, pos, cls, name);
    // Properties must come before children. Once a nested object has been read, the second loop
    // accepts just another object or "end", so a later property fails the keyword check in Object.
    while (!(p_.TokenSymbolIs("END") || p_.TokenSymbolIs("OBJECT") || p_.TokenSymbolIs("INHERITED") ||
             p_.TokenSymbolIs("INLINE")))
      Property();
    out_.WriteListEnd();
    while (!p_.TokenSymbolIs("END")) Object();
    out_.WriteListEnd();
    p_.NextToken();
  }

 private:
  struct Nest {
    explicit Nest(TextToBinary& c) : c_(c) {
      // Counts first and then compares, so 200 levels pass and the 201st raises.
      if (++c_.depth_ > kMaxFormNesting) c_.p_.Error("Nesting deeper than " + std::to_string(kMaxFormNesting) + " levels");
    }
    ~Nest() { --c_.depth_; }
    TextToBinary& c_;
  };

  // A name as a short string; the parser reports one that is too long.
  void Str(std::string_view s) {
    if (s.size() > 255) p_.Error("Name longer than 255 characters");
    out_.WriteStr(s);
  }

  // "[n]" after its '['; the token after the ']' becomes current.
  Integer Order() {
    p_.CheckToken(toInteger);
    const Int64 v = p_.TokenInt();
    // Compared as 64 bits before the narrowing cast, so 2147483648 is reported instead of wrapping
    // to a negative position.
    if (v < INT32_MIN || v > INT32_MAX) p_.Error(String("'") + p_.TokenString() + "' is not a valid integer value");
    p_.NextToken();
    p_.CheckToken(']');
    p_.NextToken();
    return static_cast<Integer>(v);
  }

  void Property() {
    p_.CheckToken(toSymbol);
    String name(p_.TokenText());
    p_.NextToken();
    // A dotted name such as Font.Name is joined into one string and stored as one short string, so
    // the 255-byte limit applies to the whole path.
    while (p_.Token() == '.') {
      p_.NextToken();
      p_.CheckToken(toSymbol);
      name += '.';
      name += p_.TokenText();
      p_.NextToken();
    }
    Str(name);
    p_.CheckToken('=');
    p_.NextToken();
    Value(false);
  }

  // Writes one value and leaves the token after it current. inList is true for elements of a
  // parenthesised list, where a Null would be read as the list's end.
  void Value(bool inList) {
    switch (p_.Token()) {
      case toSymbol: {
        const String ident = p_.TokenComponentIdent();
        if (ident.size() > 255) p_.Error("Name longer than 255 characters");
        // Null is the end of a list in the stream: it cannot stand inside one.
        if (inList && win::SameAscii(ident, "null")) p_.Error(SInvalidProperty);
        out_.WriteIdent(ident);
        return;  // TokenComponentIdent has moved on
      }
      case toString:
      case toWString: {
        bool wide = p_.Token() == toWString;
        WideString w = p_.TokenWideString();
        while (p_.NextToken() == '+') {
          p_.NextToken();
          // The token is already known to be no string here; CheckToken is called to raise the
          // parser's usual error for a missing string.
          if (p_.Token() != toString && p_.Token() != toWString) p_.CheckToken(toString);
          wide = wide || p_.Token() == toWString;
          w += p_.TokenWideString();
        }
        // One wide piece makes the whole concatenation wide, since the joined text is stored under
        // a single tag.
        if (wide) {
          out_.WriteWideString(w);
        } else {
          String s(w.size(), '\0');
          // Keeps the low byte of each unit, which relies on toString tokens holding units no
          // greater than 255.
          for (size_t i = 0; i < w.size(); ++i) s[i] = static_cast<char>(w[i]);
          out_.WriteString(s);
        }
        return;  // the '+' loop has moved on
      }
      case toInteger: out_.WriteInteger(p_.TokenInt()); break;
      case toFloat: Float(); break;
      case '[': {
        p_.NextToken();
        out_.WriteValue(vaSet);
        // "[]" skips the loop and stores just the tag and the terminator. After a comma another
        // symbol is required, so "[a,]" is refused.
        if (p_.Token() != ']') {
          for (;;) {
            p_.CheckToken(toSymbol);
            Str(p_.TokenText());
            if (p_.NextToken() == ']') break;
            p_.CheckToken(',');
            p_.NextToken();
          }
        }
        // A zero length byte is the empty short string that ends the set.
        out_.WriteByte(0);
        break;
      }
      case '(': {
        Nest nest(*this);
        p_.NextToken();
        // Elements follow one another without separators; a comma between them reaches the default
        // case and is refused.
        out_.WriteListBegin();
        while (p_.Token() != ')') Value(true);
        out_.WriteListEnd();
        break;
      }
      case '{': {
        // The bytes are collected first because the stream stores their length ahead of them.
        std::vector<Byte> data;
        p_.HexToBinary(data);
        if (data.size() > static_cast<size_t>(INT32_MAX)) p_.Error(SInvalidBinary);
        out_.WriteBinary(data.data(), static_cast<Integer>(data.size()));
        break;
      }
      case '<': {
        Nest nest(*this);
        p_.NextToken();
        out_.WriteValue(vaCollection);
        while (p_.Token() != '>') {
          p_.CheckTokenSymbol("item");
          p_.NextToken();
          if (p_.Token() == '[') {
            p_.NextToken();
            // The order must precede the vaList tag, because the reader recognises it by finding
            // an integer tag there.
            out_.WriteInteger(Order());
          }
          out_.WriteListBegin();
          while (!p_.TokenSymbolIs("end")) Property();
          out_.WriteListEnd();
          p_.NextToken();
        }
        out_.WriteListEnd();
        break;
      }
      default: p_.Error(SInvalidProperty);
    }
    // Cases that break still stand on the last token of their value, such as the ')' of a list;
    // those that have moved on return instead.
    p_.NextToken();
  }

  void Float() {
    const Extended v = p_.TokenFloat();
    // A value its type cannot hold is refused: it would print as INF, which
    // no parser reads back.
    const auto fits = [&](Extended limit) { return !(v > limit || v < -limit); };
    switch (p_.FloatType()) {
      case 's':
      case 'S':
        // Checked before narrowing: 1e39s is refused because a float reaches only about 3.4e38. A
        // NaN passes, as both comparisons in fits are false for it.
        if (!fits(std::numeric_limits<float>::max())) p_.Error(SInvalidProperty);
        out_.WriteSingle(static_cast<float>(v));
        break;
      case 'c':
      case 'C': {
        // The text holds the currency's scaled integer: 1.5 is written 15000c.
        const Extended r = std::nearbyint(v);
        // Phrased as "not within range" so that a NaN, which fails both comparisons, is refused
        // too.
        if (!(r >= -9223372036854775807.0L && r <= 9223372036854775807.0L)) p_.Error(SInvalidProperty);
        out_.WriteCurrency(static_cast<Currency>(r));
        break;
      }
      case 'd':
      case 'D':
        if (!fits(std::numeric_limits<double>::max())) p_.Error(SInvalidProperty);
        out_.WriteDate(static_cast<TDateTime>(v));
        break;
      default: out_.WriteFloat(v);
    }
  }

  TParser& p_;
  TFormOutput& out_;
  int depth_ = 0;  // nesting of objects, lists and collections
};

}  // namespace

void ObjectBinaryToText(TStream* input, TStream* output) {
  TFormInput in(input);
  ConvertBinaryToText(in, output);
}

void ObjectTextToBinary(TStream* input, TStream* output) {
  TMemoryStream image;
  {
    TParser parser(input);
    TFormOutput out(&image, 64 * 1024);
    out.WriteSignature();
    TextToBinary(parser, out).Object();
    // Flushed explicitly because the destructor cannot report a failure, and image must be
    // complete before it is copied to the output.
    out.FlushBuffer();
  }
  output->WriteBuffer(image.Memory(), static_cast<Integer>(image.Size()));
}

// Writes the header that ReadResourceHeader expects: a three-byte type, the upper-cased name with
// its terminator, two further bytes and the size. It takes the name's length plus 10 bytes, so
// TFORM1 gives 16.
void WriteResourceHeader(TStream* output, std::string_view className, Integer size) {
  String h;
  h += '\xFF';
  h += '\x0A';
  // Appended as a character, since a string literal holding just a zero would append nothing.
  h += '\0';
  h += win::UpperAscii(className);
  h += '\0';
  h += '\x30';
  h += '\x10';
  h.append(reinterpret_cast<const char*>(&size), 4);
  output->WriteBuffer(h.data(), static_cast<Integer>(h.size()));
}

// Leaves the input at the first byte of the image and returns the image's size, after checking
// that this many bytes remain in the stream.
Integer ReadResourceHeader(TFormInput& in) {
  const Int64 at = in.Position();
  Byte b[3];
  in.Read(b, 3);
  if (b[0] != 0xFF || b[1] != 10 || b[2] != 0) in.Error(String(SInvalidImage) + ": no RCDATA resource header", at);
  // n counts the name bytes before the current one, so 255 characters pass and the 256th raises.
  for (int n = 0; in.ReadByte() != 0; ++n)
    if (n >= 255) in.Error(String(SInvalidImage) + ": resource name longer than 255 characters", at);
  Byte tail[6];
  in.Read(tail, 6);
  Integer size;
  // The size follows two bytes that are read but not examined; memcpy avoids an unaligned access.
  std::memcpy(&size, tail + 2, 4);
  if (size < 0 || size > in.Stream()->Size() - in.Position())
    in.Error(String(SInvalidImage) + ": resource size " + std::to_string(size) + " runs past the end of the stream",
             in.Position() - 4);
  return size;
}

void ObjectResourceToText(TStream* input, TStream* output) {
  TFormInput in(input);
  // The returned size is not needed: the object's own list ends decide where reading stops.
  ReadResourceHeader(in);
  ConvertBinaryToText(in, output);
}

void ObjectTextToResource(TStream* input, TStream* output) {
  TMemoryStream image;
  ObjectTextToBinary(input, &image);
  // Writing left the position at the end of the image, and the class name is read from its start.
  image.SetPosition(0);
  String cls;
  {
    TFormInput in(&image);
    in.ReadSignature();
    TFilerFlags flags;
    Integer pos;
    // The prefix has to be consumed before ReadStr, because the class name follows it.
    in.ReadPrefix(flags, pos);
    cls = in.ReadStr();
  }
  // The header carries the class name and the image size, so it can be written only once the whole
  // image exists.
  WriteResourceHeader(output, cls, static_cast<Integer>(image.Size()));
  output->WriteBuffer(image.Memory(), static_cast<Integer>(image.Size()));
}

}  // namespace vcl
