// The form image conversions: round trips over the fixture forms, the exact
// bytes and spellings of each value kind, and bad input.
#include "vcl/FormConvert.h"

#include <gtest/gtest.h>

#include <functional>

#include "FormFixtures.h"
#include "vcl/Exception.h"

namespace {

using namespace vcl;
using formfixtures::Crlf;
using formfixtures::Fixtures;

// Copies the stream's whole content, wherever its position stands.
std::string Bytes(TMemoryStream& m) { return std::string(reinterpret_cast<const char*>(m.Memory()), m.Size()); }

void Fill(TMemoryStream& m, const std::string& s) {
  m.WriteBuffer(s.data(), static_cast<Integer>(s.size()));
  // Writing leaves the position at the end, so it goes back to the start for the converter to read
  // from there.
  m.SetPosition(0);
}

// Runs one conversion over an input that holds exactly one image. Tests with two images in a
// stream, or with bad input, call the converters directly, since they need the streams afterwards.
std::string Convert(void (*convert)(TStream*, TStream*), const std::string& input) {
  TMemoryStream in, out;
  Fill(in, input);
  convert(&in, &out);
  EXPECT_EQ(in.Position(), in.Size()) << "the whole image is read";
  return Bytes(out);
}

// Binary results are compared as hex so that a failed check prints something readable.
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string h;
  for (unsigned char c : s) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h;
}

// "54 50 46 30" or "5450" -> bytes; spaces are ignored.
std::string Unhex(const std::string& h) {
  std::string s;
  // -1 means that no first digit is waiting. A digit left without a partner at the end is dropped.
  int high = -1;
  for (char c : h) {
    if (c == ' ') continue;
    // Setting bit 32 turns a capital letter into a small one, so F and f both give 15; digits are
    // handled before that.
    const int v = c <= '9' ? c - '0' : (c | 32) - 'a' + 10;
    if (high < 0) {
      high = v;
    } else {
      // For 7F, high is 7 and v is 15, which gives 0x7F.
      s += static_cast<char>(high << 4 | v);
      high = -1;
    }
  }
  return s;
}

// The binary image of "object A: T" with the one property P.
std::string ImageWithValue(const std::string& valueBytes) {
  // After the signature come the class name T, the object name A and the property name P, each
  // behind a length byte. The two closing zeros end the property list and the list of child
  // objects.
  return "TPF0" + Unhex("01 54 01 41 01 50") + valueBytes + Unhex("00 00");
}

TEST(FormConvert, TextToBinaryToTextGivesTheTextBack) {
  for (const auto& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    const std::string text = Crlf(f.text);
    const std::string bin = Convert(ObjectTextToBinary, text);
    ASSERT_EQ(bin.substr(0, 4), "TPF0");
    // The text comes back unchanged only because the fixtures are already in the spelling that the
    // converter writes.
    EXPECT_EQ(Convert(ObjectBinaryToText, bin), text);
  }
}

TEST(FormConvert, ResourceFormWrapsTheBinaryImage) {
  for (const auto& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    const std::string text = Crlf(f.text);
    const std::string bin = Convert(ObjectTextToBinary, text);
    const std::string res = Convert(ObjectTextToResource, text);
    // The root class name, from the text's first line, in capitals.
    const std::string first = text.substr(0, text.find('\r'));
    // With a name, as in object A: T, the class follows the colon; without one, as in object T, it
    // follows the first space.
    const size_t colon = first.find(": ");
    std::string cls = colon != std::string::npos ? first.substr(colon + 2) : first.substr(first.find(' ') + 1);
    // Cuts off what may follow the class name, such as a position in brackets.
    cls = cls.substr(0, cls.find(' '));
    // toupper is undefined for negative values, so the char is made unsigned first.
    for (char& c : cls) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto size = static_cast<std::uint32_t>(bin.size());
    // The name ends with a zero byte, and the last four bytes hold the size of the binary image
    // alone, without this header.
    const std::string header = Unhex("FF 0A 00") + cls + std::string(1, '\0') + Unhex("30 10") +
                               std::string(reinterpret_cast<const char*>(&size), 4);
    EXPECT_EQ(Hex(res.substr(0, header.size())), Hex(header));
    EXPECT_EQ(res.substr(header.size()), bin);
    EXPECT_EQ(Convert(ObjectResourceToText, res), text);
  }
}

// A string with characters beyond ASCII is stored as UTF-16 or UTF-8, whichever is shorter, and a
// tie goes to UTF-16. #200 takes two bytes in both, so it gets tag 12; 'a'#300 takes four bytes in
// UTF-16 but three in UTF-8, so it gets tag 14; #12354 takes two against three and gets tag 12.
TEST(FormConvert, EachValueKindHasItsBytes) {
  struct Case {
    const char* value;
    // The value alone in hex, tag byte first; ImageWithValue adds the rest. In the last case, 0E
    // opens the collection, 02 03 is the index 3, 01 opens the item, 01 41 02 01 is A = 1, and the
    // two zeros close the item and the collection.
    std::string bytes;
  };
  const std::string x256(256, 'x');
  // An integer takes the smallest signed width that holds it, low byte first: 127 fits one byte
  // with tag 02, while 128 needs two with tag 03. $FF is 255 and also takes two, because a single
  // FF byte would read back as -1.
  const Case cases[] = {
      {"0", "02 00"},
      {"127", "02 7F"},
      {"-128", "02 80"},
      {"128", "03 80 00"},
      {"-32769", "04 FF 7F FF FF"},
      {"2147483648", "13 00 00 00 80 00 00 00 00"},
      {"$FF", "03 FF 00"},
      {"1.5", "05 00 00 00 00 00 00 00 C0 FF 3F"},
      {"-2", "02 FE"},
      {"1.5s", "0F 00 00 C0 3F"},
      {"15000c", "10 98 3A 00 00 00 00 00 00"},
      {"2.5d", "11 00 00 00 00 00 00 04 40"},
      {"'ab'", "06 02 61 62"},
      {"''", "06 00"},
      {"#200", "12 01 00 00 00 C8 00"},                // UTF-8 is not shorter
      {"'a'#300", "14 03 00 00 00 61 C4 AC"},        // UTF-8 is shorter
      {"#12354", "12 01 00 00 00 42 30"},
      {"True", "09"},
      {"false", "08"},
      {"NIL", "0D"},
      {"Null", "00"},
      {"alClient", "07 08" + Hex("alClient")},
      {"Form2.Edit1", "07 0B" + Hex("Form2.Edit1")},
      {"[]", "0B 00"},
      {"[a, bc]", "0B 01 61 02 62 63 00"},
      {"()", "01 00"},
      {"(1 'a' (nil))", "01 02 01 06 01 61 01 0D 00 00"},
      {"{}", "0A 00 00 00 00"},
      {"{0aFf}", "0A 02 00 00 00 0A FF"},
      {"<>", "0E 00"},
      {"<item end>", "0E 01 00 00"},
      {"<item [3] A = 1 end>", "0E 02 03 01 01 41 02 01 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string bin = Convert(ObjectTextToBinary, std::string("object A: T\n  P = ") + c.value + "\nend\n");
    EXPECT_EQ(Hex(bin), Hex(ImageWithValue(Unhex(c.bytes))));
  }
  // 8-bit strings past 255 bytes take the long form.
  const std::string bin = Convert(ObjectTextToBinary, "object A: T\n  P = '" + x256 + "'\nend\n");
  // 256 no longer fits a length byte, so tag 0C is followed by a four-byte length, 00 01 00 00.
  EXPECT_EQ(Hex(bin), Hex(ImageWithValue(Unhex("0C 00 01 00 00") + x256)));
}

TEST(FormConvert, ObjectHeadersCarryTheirPrefix) {
  // The prefix byte is F0 plus flags: 1 for inherited, 2 for a position, 4 for inline. An inline
  // object with a position is therefore F6, and the position follows as an ordinary integer value,
  // so [1000] becomes 03 E8 03. A plain object has no prefix byte at all.
  const struct {
    const char* header;
    const char* bytes;
  } cases[] = {
      {"object A: T", "01 54 01 41"},
      {"object T", "01 54 00"},
      {"object A: T [2]", "F2 02 02 01 54 01 41"},
      {"inherited A: T", "F1 01 54 01 41"},
      {"inline A: T [-1]", "F6 02 FF 01 54 01 41"},
      {"INHERITED A: T [1000]", "F3 03 E8 03 01 54 01 41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    const std::string bin = Convert(ObjectTextToBinary, std::string(c.header) + "\nend\n");
    EXPECT_EQ(Hex(bin), Hex("TPF0" + Unhex(c.bytes) + Unhex("00 00")));
  }
}

// The text of P's value in the image.
std::string ValueText(const std::function<void(TFormOutput&)>& write) {
  TMemoryStream m;
  {
    // The output object buffers what it is given, so it is flushed, and gone at the end of this
    // block, before the stream is read.
    TFormOutput out(&m);
    out.Write("TPF0", 4);
    // The literal is split because a hex escape takes every hex digit after it: joined up, \x01A
    // would be the single byte 1A.
    out.Write("\x01T\x01" "A\x01P", 6);
    write(out);
    // The first end closes the property list, the second the list of child objects.
    out.WriteListEnd();
    out.WriteListEnd();
    out.FlushBuffer();
  }
  m.SetPosition(0);
  const std::string text = Convert(ObjectBinaryToText, Bytes(m));
  const std::string head = "object A: T\r\n  P = ", tail = "\r\nend\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // Cuts away the fixed lines around the value, whose form the two checks above have confirmed.
  return text.substr(head.size(), text.size() - head.size() - tail.size());
}

TEST(FormConvert, ValuesAreSpelledAsTheTextFormWritesThem) {
  struct Case {
    std::function<void(TFormOutput&)> write;
    const char* text;
  };
  // The inner lambda holds v by value, because it is stored and called after flt has returned.
  const auto flt = [](Extended v) { return [v](TFormOutput& o) { o.WriteFloat(v); }; };
  // One character more than the 64 that fit on a line of text, so the string must wrap; the 33
  // bytes below are likewise one more than a line of 32.
  const std::string x65(65, 'x');
  const std::vector<Byte> bytes33(33, 0xAB);
  // Floats are written with at most 15 significant digits, and in exponent form from 1E15 up and
  // for 0.00001. The single 0.1 shows its own rounding error within those 15 digits. In strings,
  // quotes and control characters become # codes while 7F stays quoted; the character E9 stays
  // quoted in an 8-bit string but becomes #233 in a wide one.
  const Case cases[] = {
      {flt(1.5L), "1.5"},
      {flt(0.1L), "0.1"},
      {flt(100), "100"},
      {flt(0), "0"},
      {flt(-2.5E-10L), "-2.5E-10"},
      {flt(1.0L / 3), "0.333333333333333"},
      {flt(2.0L / 3), "0.666666666666667"},
      {flt(0.0001L), "0.0001"},
      {flt(0.00001L), "1E-5"},
      {flt(123456789012345.0L), "123456789012345"},
      {flt(1E15L), "1E15"},
      {flt(1.25E300L), "1.25E300"},
      {[](TFormOutput& o) { o.WriteSingle(0.1f); }, "0.100000001490116s"},
      {[](TFormOutput& o) { o.WriteCurrency(15000); }, "15000c"},
      {[](TFormOutput& o) { o.WriteCurrency(12345678901234567); }, "1.23456789012346E16c"},
      {[](TFormOutput& o) { o.WriteDate(36526.25); }, "36526.25d"},
      {[](TFormOutput& o) { o.WriteString("caf\xE9\x7F"); }, "'caf\xE9\x7F'"},
      {[](TFormOutput& o) { o.WriteString("'\x1F'"); }, "#39#31#39"},
      {[](TFormOutput& o) { o.WriteWideString(u"\u00E9t\u00E9"); }, "#233't'#233"},
      {[](TFormOutput& o) { o.WriteWideString(u"a'b\x7F"); }, "'a'#39'b\x7F'"},
      {[&](TFormOutput& o) { o.WriteString(x65); },
       "\r\n    'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +\r\n    'x'"},
      {[&](TFormOutput& o) { o.WriteBinary(bytes33.data(), 33); },
       "{\r\n    ABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABAB\r\n    AB}"},
      {[](TFormOutput& o) { o.WriteInteger(-5); }, "-5"},
      {[](TFormOutput& o) {
         // Writes 7 in eight bytes by hand, a width the text converter doesn't choose for so small
         // a number; the text shows no trace of the width.
         o.WriteValue(vaInt64);
         const Int64 v = 7;
         o.Write(&v, 8);
       },
       "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueText(c.write), c.text);
  }
}

TEST(FormConvert, TextVariantsComeBackInTheirOneSpelling) {
  // Going through binary drops how a value was spelled: $10 and 16 are the same integer, joined
  // strings become one, and a doubled quote comes back as #39. Sixteen hex F digits fill all 64
  // bits, which reads as -1.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"'it''s'", "'it'#39's'"},
      {"'a' + 'b' +\n #10", "'ab'#10"},
      {"'a' + #300", "'a'#300"},
      {"$10", "16"},
      {"$FFFFFFFFFFFFFFFF", "-1"},
      {"TRUE", "True"},
      {"NIL", "nil"},
      {"1.50", "1.5"},
      {"1e3", "1000"},
      {"1.5S", "1.5s"},
      {"( 1\n\n  2 )", "(\r\n    1\r\n    2)"},
      {"[ a ,b ]", "[a, b]"},
      {"{ 0a\n ff }", "{\r\n    0AFF}"},
      {"<item\nA=1 end>", "<\r\n    item\r\n      A = 1\r\n    end>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::string bin = Convert(ObjectTextToBinary, std::string("object A: T\r\n  P = ") + c.in + "\r\nend\r\n");
    EXPECT_EQ(Convert(ObjectBinaryToText, bin), std::string("object A: T\r\n  P = ") + c.out + "\r\nend\r\n");
  }
  // Keywords in any case, dotted names with spaces, bare LF line ends.
  const std::string bin = Convert(ObjectTextToBinary, "OBJECT a : T\n Font . Name = 'x'\n Object b: U\n END\nEnd\n");
  EXPECT_EQ(Convert(ObjectBinaryToText, bin), "object a: T\r\n  Font.Name = 'x'\r\n  object b: U\r\n  end\r\nend\r\n");
}

TEST(FormConvert, ConversionsReadOneImageAndWriteAtTheOutputsPosition) {
  const std::string a = "object A: T\r\n  P = 1\r\nend\r\n", b = "object B: U\r\nend\r\n";
  // Two binary images back to back: each conversion takes exactly one.
  TMemoryStream bins, texts;
  Fill(bins, Convert(ObjectTextToBinary, a) + Convert(ObjectTextToBinary, b));
  texts.WriteBuffer("XY", 2);
  // The output position is after XY, so the text is added there and what was written before it
  // stays.
  ObjectBinaryToText(&bins, &texts);
  // However far ahead the converter reads, it must leave the input just behind its own image, or
  // the next call would start in the wrong place.
  EXPECT_EQ(bins.Position(), static_cast<Int64>(Convert(ObjectTextToBinary, a).size()));
  ObjectBinaryToText(&bins, &texts);
  EXPECT_EQ(bins.Position(), bins.Size());
  EXPECT_EQ(Bytes(texts), "XY" + a + b);
  // Two text images: the first conversion stops after its "end".
  TMemoryStream text, bin;
  Fill(text, a + b);
  ObjectTextToBinary(&text, &bin);
  EXPECT_EQ(Bytes(bin), Convert(ObjectTextToBinary, a));
  // Starts at the second object with whatever line end the first call left before it.
  ObjectTextToBinary(&text, &bin);
  EXPECT_EQ(Bytes(bin), Convert(ObjectTextToBinary, a) + Convert(ObjectTextToBinary, b));
}

TEST(FormConvert, SkippingMovesOverWholeValuesAndObjects) {
  for (const auto& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    TMemoryStream m;
    Fill(m, Convert(ObjectTextToBinary, Crlf(f.text)));
    TFormInput in(&m);
    in.ReadSignature();
    // No ReadPrefix comes first, so the skip has to take the prefix itself, then the names, the
    // properties and all children, down to the last byte.
    in.SkipComponent(true);
    EXPECT_EQ(in.Position(), m.Size());
  }
  // Skip the root's properties one by one, then its first child with all it
  // holds: the next object is the form's last component.
  TMemoryStream m;
  // The class names, the count of 18 properties and the last component below all belong to the
  // first fixture, so changing or reordering the fixtures breaks this part.
  Fill(m, Convert(ObjectTextToBinary, Crlf(Fixtures()[0].text)));
  TFormInput in(&m);
  in.ReadSignature();
  TFilerFlags flags;
  Integer pos;
  // The parts must be read in the order they are stored: prefix, class name, object name,
  // properties, children.
  in.ReadPrefix(flags, pos);
  EXPECT_EQ(in.ReadStr(), "TfrmMain");
  EXPECT_EQ(in.ReadStr(), "frmMain");
  int props = 0;
  for (; !in.EndOfList(); ++props) in.SkipProperty();
  EXPECT_EQ(props, 18);
  // EndOfList only looks at the closing byte; this call consumes it, which leaves the stream at
  // the first child.
  in.ReadListEnd();
  in.SkipComponent(true);
  in.ReadPrefix(flags, pos);
  EXPECT_EQ(in.ReadStr(), "THotKeys");
  EXPECT_EQ(in.ReadStr(), "cmpHotKeys");
}

TEST(FormConvertErrors, BadBinaryIsAReadErrorNamingWhatAndWhere) {
  // These are ten bytes, so the value's tag stands at offset 10 and its length or content starts
  // at 11, which explains most offsets below.
  const std::string head = "TPF0" + Unhex("01 54 01 41 01 50");  // object A: T, property P
  // An unknown tag or a bad length is reported where it stands, a truncated read where the stream
  // ends. 300 list tags fail at offset 210: the ten bytes of head and 200 allowed levels come
  // first. The length 1073741824 counts two-byte characters, so its size in bytes would no longer
  // fit a signed 32-bit integer.
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "Invalid stream format: no TPF0 signature at offset 0"},
      {"TPF1" + head.substr(4), "Invalid stream format: no TPF0 signature at offset 0"},
      {"TPF0", "Stream read error: unexpected end of stream at offset 4"},
      {Unhex("5450463001"), "Stream read error: unexpected end of stream at offset 5"},
      {"TPF0" + Unhex("F8 01 54 01 41 00 00"), "Invalid stream format: unknown object prefix 248 at offset 4"},
      {head + Unhex("63"), "Invalid stream format: unknown value tag 99 at offset 10"},
      {head + Unhex("04 01 02"), "Stream read error: unexpected end of stream at offset 13"},
      {head + Unhex("0C FF FF FF 7F"),
       "Invalid stream format: length 2147483647 runs past the end of the stream at offset 11"},
      {head + Unhex("0C FF FF FF FF 00 00"),
       "Invalid stream format: length -1 runs past the end of the stream at offset 11"},
      {head + Unhex("12 00 00 00 40 00 00"),
       "Invalid stream format: length 1073741824 runs past the end of the stream at offset 11"},
      {head + Unhex("0A 10 00 00 00 01 02"),
       "Invalid stream format: length 16 runs past the end of the stream at offset 11"},
      {head + Unhex("14 02 00 00 00 FF FE 00 00"), "Invalid stream format: malformed UTF-8 string at offset 11"},
      {head + Unhex("0E 06 00"), "Invalid stream format: vaList expected but vaString found at offset 11"},
      {head + std::string(300, '\x01'), "Invalid stream format: nested deeper than 200 levels at offset 210"},
      {head + Unhex("02 01 00"), "Stream read error: unexpected end of stream at offset 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    TMemoryStream in, out;
    Fill(in, c.bytes);
    try {
      ObjectBinaryToText(&in, &out);
      // Reached only if nothing was thrown. An exception of another type isn't caught here and
      // fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // An error can turn up at the very end of an image, so the converter must hold back its output
    // until the whole image has been read.
    EXPECT_EQ(out.Size(), 0) << "nothing is written from a bad image";
  }
}

TEST(FormConvertErrors, BadResourceHeaders) {
  const std::string image = Convert(ObjectTextToBinary, "object A: T\nend\n");
  // The size field stands at offset 7, behind three type bytes, the name T with its zero and two
  // more bytes. 255 is far more than the ten bytes of image that follow it.
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {image, "Invalid stream format: no RCDATA resource header at offset 0"},
      {Unhex("FF 0E 00 54 00 30 10 09 00 00 00") + image,
       "Invalid stream format: no RCDATA resource header at offset 0"},
      {Unhex("FF 0A 00 54 00 30 10 FF 00 00 00") + image,
       "Invalid stream format: resource size 255 runs past the end of the stream at offset 7"},
      {Unhex("FF 0A 00") + std::string(300, 'A'),
       "Invalid stream format: resource name longer than 255 characters at offset 0"},
      {Unhex("FF 0A 00 54"), "Stream read error: unexpected end of stream at offset 4"},
  };
  for (const auto& c : cases) {
    // One case is over 300 bytes long, so only its first 16 are shown.
    SCOPED_TRACE(Hex(c.bytes.substr(0, 16)));
    TMemoryStream in, out;
    Fill(in, c.bytes);
    try {
      ObjectResourceToText(&in, &out);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(FormConvertErrors, BadTextIsAParserErrorNamingWhatAndWhere) {
  // The brackets are balanced, so the depth of 300 is the only thing wrong with the text.
  const std::string deep = std::string(300, '(') + std::string(300, ')');
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "OBJECT expected on line 1"},
      {"\n\nthing A: T\nend\n", "OBJECT expected on line 3"},
      {"object A: T\n  P 1\nend\n", "'=' expected on line 2"},
      {"object A: T\n  P = 'abc\nend\n", "Invalid string constant on line 2"},
      {"object A: T\n  P = #\nend\n", "Invalid string constant on line 2"},
      {"object A: T\n  P = #65536\nend\n", "Invalid string constant on line 2"},
      {"object A: T\n  P = {0A1}\nend\n", "Invalid binary value on line 2"},
      {"object A: T\n  P = {\n0G}\nend\n", "Invalid binary value on line 3"},
      {"object A: T\n  P = {0A", "Invalid binary value on line 2"},
      {"object A: T\n  P = 99999999999999999999\nend\n",
       "'99999999999999999999' is not a valid integer value on line 2"},
      {"object A: T\n  P = -\nend\n", "'-' is not a valid integer value on line 2"},
      {"object A: T\n  P = 1.2.3\nend\n", "'1.2.3' is not a valid floating point value on line 2"},
      {"object A: T\n  P = 1e99999c\nend\n", "'1e99999' is not a valid floating point value on line 2"},
      {"object A: T\n  P = 1e30c\nend\n", "Invalid property value on line 2"},
      {"object A: T\n  P = -1e39s\nend\n", "Invalid property value on line 2"},
      {"object A: T\n  P = 1e309d\nend\n", "Invalid property value on line 2"},
      {"object A: T\n  P = (1 2\n", "Invalid property value on line 3"},
      {"object A: T\n  P = [a b]\nend\n", "',' expected on line 2"},
      {"object A: T\n  P = [1]\nend\n", "Identifier expected on line 2"},
      {"object A: T\n  P = <foo>\nend\n", "item expected on line 2"},
      {"object A: T\n  P = (Null)\nend\n", "Invalid property value on line 2"},
      {"object A: T\n  P = 'a' + 1\nend\n", "String expected on line 2"},
      {"object A: T\n  P = =\nend\n", "Invalid property value on line 2"},
      {"object A: T [x]\nend\n", "Number expected on line 1"},
      {"object A: T [1\nend\n", "']' expected on line 2"},
      {"object A: T [3000000000]\nend\n", "'3000000000' is not a valid integer value on line 1"},
      {"object A: T\n  P = 1\n", "Identifier expected on line 3"},
      {"object A: T\nobject", "Identifier expected on line 2"},
      {"object A: T\n  P = " + deep + "\nend\n", "Nesting deeper than 200 levels on line 2"},
      {"object A: T\n  " + std::string(256, 'N') + " = 1\nend\n", "Name longer than 255 characters on line 2"},
      // A class name's length byte of 0xF0 or more would be read as an object prefix.
      {"object A: T" + std::string(239, 'C') + "\nend\n", "Class name longer than 239 characters on line 2"},
      {"object T" + std::string(254, 'C') + "\nend\n", "Class name longer than 239 characters on line 2"},
      {"object A: T\n  object B: T" + std::string(245, 'C') + " [1]\n  end\nend\n",
       "Class name longer than 239 characters on line 3"},
      {"inherited A: T" + std::string(239, 'C') + "\nend\n", "Class name longer than 239 characters on line 2"},
  };
  // Some numbers are well formed but too large for the type their suffix asks for: 1e39 exceeds a
  // single and 1e309 a double, so these are invalid property values and not malformed numbers.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    TMemoryStream in, out;
    Fill(in, c.text);
    try {
      ObjectTextToBinary(&in, &out);
      ADD_FAILURE() << "no error";
    } catch (const EParserError& e) {
      // Bad text raises EParserError with a line number, where bad binary raises EReadError with
      // an offset.
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(out.Size(), 0) << "nothing is written from a bad text";
  }
}

TEST(FormConvert, TheLongestClassNameReadsBack) {
  // 239 characters: the length byte 0xEF is still no prefix.
  const std::string text = Crlf(("object A: T" + std::string(238, 'C') + "\n  P = 1\n  object T" +
                                 std::string(238, 'D') + "\n  end\nend\n").c_str());
  // Both the root and the unnamed child carry a class name of T and 238 more letters, so the limit
  // is tried at both levels.
  const std::string bin = Convert(ObjectTextToBinary, text);
  // Index 4 is the first byte after the signature. Without the cast, a signed char would make 0xEF
  // negative and the check would fail.
  EXPECT_EQ(static_cast<unsigned char>(bin[4]), 0xEF);
  EXPECT_EQ(Convert(ObjectBinaryToText, bin), text);
}

}  // namespace
