/*
 * Checks text formatting, number conversion, case mapping, string order and file name handling,
 * mostly through tables of input and expected result. Calls meant to fail are run inside a try
 * block, and both the exception class and its message are compared. Formatting, numbers and name
 * splitting are plain tests, while case mapping, sort order and the disk checks derive from
 * SessionTest, because they depend on the session's code page or drives.
 */
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <vector>

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "win/session.h"

namespace {

using namespace vcl;

struct FormatCase {
  const char* format;
  String got;
  const char* want;
};
// Takes the expected text first, then the format and its arguments, which become a braced list and
// may be absent. Format runs while the table is being built, so an exception there ends the test
// before any row is compared.
#define F(want, fmt, ...) FormatCase{fmt, Format(fmt, {__VA_ARGS__}), want}

TEST(Format, Directives) {
  // Precision means minimum digits for integers, sign not counted: -42 with %.5d is "-00042". For
  // %e it counts all significant digits, so .3 gives "-1.23E-004". A -1 prints as wide as its
  // type, 8 hex digits or 16. An explicit index also moves the running one: after %1:s the next
  // plain %s takes argument 2. Each * uses up an argument before the value does, so 6, 3, 7 reads
  // as width, precision, value.
  const FormatCase cases[] = {
      F("42", "%d", 42),
      F("[   42][42   ]", "[%5d][%-5d]", 42, 42),
      F("-00042", "%.5d", -42),
      F("-12345", "%3d", -12345),
      F("-2147483648", "%d", INT_MIN),
      F("1099511627776", "%d", Int64{1} << 40),
      F("18446744073709551615", "%d", UINT64_MAX),
      F("4294967295", "%u", -1),
      F("FF BEEF", "%x %X", 255, 48879),
      F("FFFFFFFF", "%x", -1),
      F("FFFFFFFFFFFFFFFF", "%x", Int64{-1}),
      F("00FF", "%.4x", 255),
      F("7", "%D", 7),
      F("abc|  abc|abc  |ab", "%s|%5s|%-5s|%.2s", "abc", "abc", "abc", "abc"),
      F("xy", "%s%s", String("x"), 'y'),
      F("3.14", "%f", 3.14159),
      F("0.13 -0.13", "%.2f %.2f", 0.125, -0.125),  // half away from zero
      F("3", "%.0f", 2.5),
      F("0.000", "%.3f", 1e-4),
      F("   100.0|", "%8.1f|", 99.95),
      F("1.23450000000000E+003", "%e", 1234.5),
      F("-1.23E-004", "%.3e", -0.00012345),
      F("1,234,567.89", "%n", 1234567.891),
      F("1,000", "%.0n", 999.9),
      F("00001234", "%p", reinterpret_cast<const void*>(0x1234)),
      F("100%", "100%%"),
      F("b a", "%1:s %0:s", "a", "b"),
      F("b c", "%1:s %s", "a", "b", "c"),
      F("[   42]", "[%*d]", 5, 42),
      F("[007   ]", "[%-*.*d]", 6, 3, 7),
      F(" \rCursor position (10,-3)\r ", " \rCursor position (%d,%d)\r ", 10, -3),
      F("(0,0),(640,480)", "(%d,%d),(%d,%d)", 0, 0, 640, 480),
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.got, c.want) << "format " << c.format;
}

// Two failures are told apart: an argument of the wrong kind or an unreadable directive, and an
// argument that is not there. Kinds are not converted, so %f refuses the integer 42 and %x refuses
// 1.5. Indexes count from 0, so %2: asks for a third argument of two.
TEST(Format, BadFormatsAndArguments) {
  struct Bad {
    const char* format;
    std::function<String()> run;
    const char* message;
  };
  const char* invalid = "Format '%s' invalid or incompatible with argument";
  const Bad cases[] = {
      {"%d", [] { return Format("%d", {"text"}); }, invalid},
      {"%s", [] { return Format("%s", {42}); }, invalid},
      {"%f", [] { return Format("%f", {42}); }, invalid},
      {"%x", [] { return Format("%x", {1.5}); }, invalid},
      {"%p", [] { return Format("%p", {42}); }, invalid},
      {"%k", [] { return Format("%k", {42}); }, invalid},
      {"abc%", [] { return Format("abc%", {42}); }, invalid},
      {"%*d", [] { return Format("%*d", {"5", 42}); }, invalid},
      {"%99999999d", [] { return Format("%99999999d", {42}); }, invalid},
      {"%d %d", [] { return Format("%d %d", {42}); }, "No argument for format '%s'"},
      {"%2:d", [] { return Format("%2:d", {1, 2}); }, "No argument for format '%s'"},
  };
  for (const Bad& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.format << " raised nothing";
    } catch (const EConvertError& e) {
      // The expected message is itself made with Format, with the offending format put in as a
      // plain %s argument, so the percent signs inside it are not read again.
      EXPECT_EQ(e.Message(), Format(c.message, {c.format}));
    }
  }
}

TEST(IntegerText, StrToIntFollowsTheValSyntax) {
  // Hex may use all 32 bits and wraps into the sign: $FFFFFFFF is -1 and $80000000 is INT_MIN. A
  // decimal has to fit the signed range, and a minus sign before the hex prefix negates.
  const std::pair<const char*, Integer> good[] = {
      {"0", 0},          {"  12", 12},      {"+7", 7},       {"-2147483648", INT_MIN}, {"2147483647", INT_MAX},
      {"$FF", 255},      {"$ff", 255},      {"0x1f", 31},    {"x10", 16},              {"$FFFFFFFF", -1},
      {"$80000000", INT_MIN}, {"-$10", -16}, {"007", 7},
  };
  for (auto [text, value] : good) EXPECT_EQ(StrToInt(text), value) << text;
  // Leading blanks are allowed, but not a tab and nothing after the number. A prefix without
  // digits fails, and so does a hex number of more than 32 bits. StrToIntDef must fall back for
  // exactly these texts.
  const char* bad[] = {"", " ", "12 ", "1 2", "\t1", "2147483648", "-2147483649", "$", "x", "0x",
                       "$100000000", "1e3", "--1", "+-1", "12a", "99999999999999999999"};
  for (const char* text : bad) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "'" << text << "' was read";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + String(text) + "' is not a valid integer value");
    }
    EXPECT_EQ(StrToIntDef(text, -5), -5) << text;
  }
}

// The second argument of IntToHex is a minimum: 0xABCD with 2 still gives all four digits, and 0
// with 0 gives one.
TEST(IntegerText, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-1234), "-1234");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 8), "000000FF");
  EXPECT_EQ(IntToHex(0xABCDu, 2), "ABCD");
  EXPECT_EQ(IntToHex(0, 0), "0");
  EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
  EXPECT_EQ(IntToHex(SmallInt{-1}, 4), "FFFFFFFF");  // promoted to 32 bits, as the platform does
  EXPECT_EQ(IntToHex(Int64{-1}, 1), "FFFFFFFFFFFFFFFF");
}

class CaseMapping : public kbtest::SessionTest {};

// The literals are split after \xDF because a hex escape takes every hex digit that follows, and
// "e" is one.
TEST_F(CaseMapping, FollowsTheSessionCodePage) {
  // 1252: e acute, y diaeresis (whose capital is at 0x9F), sharp s and micro
  // sign (no capital in the code page), and the superscript three (not a letter).
  EXPECT_EQ(AnsiUpperCase("stra\xDF" "e \xE9\xFF\xB5\xB3"), "STRA\xDF" "E \xC9\x9F\xB5\xB3");
  EXPECT_EQ(AnsiLowerCase("\xC9\x9F ABC"), "\xE9\xFF abc");
  EXPECT_EQ(UpperCase("abc \xE9"), "ABC \xE9");  // ASCII only
  EXPECT_TRUE(AnsiSameText("\xC9t\xE9", "\xE9T\xC9"));
  EXPECT_FALSE(SameText("\xC9", "\xE9"));
  EXPECT_TRUE(SameText("Abc", "aBC"));

  // In 1251 the byte 0xB3 is a letter (Ukrainian i) with its capital at 0xB2.
  win::session::Options o;
  o.ansiCodePage = 1251;
  // From here the mapping follows code page 1251, so 0xB3, which upper-casing left alone above,
  // now becomes 0xB2.
  win::session::Start(o);
  EXPECT_EQ(AnsiUpperCase("\xB3\xE0"), "\xB2\xC0");
  EXPECT_EQ(AnsiLowerCase("\xB2"), "\xB3");
}

// Under the Ansi order punctuation comes before digits and digits before letters, and digits
// compare as text, so "10" precedes "2". Case only breaks ties: "a" precedes "A", but "ab" follows
// both.
TEST_F(CaseMapping, SortOrder) {
  std::vector<String> words = {"b", "B", "_x", "10", "A", "a", "ab", "2", " "};
  std::sort(words.begin(), words.end(), [](const String& x, const String& y) { return AnsiCompareStr(x, y) < 0; });
  EXPECT_EQ(words, (std::vector<String>{" ", "_x", "10", "2", "a", "A", "ab", "b", "B"}));
  EXPECT_EQ(AnsiCompareText("abc", "ABC"), 0);
  EXPECT_LT(AnsiCompareText("abc", "ABCD"), 0);
  EXPECT_GT(AnsiCompareText("b", "A"), 0);
  // Upper-cased, "a" is 0x41 and lies below "_" at 0x5F; the Ansi order above puts "_" first.
  EXPECT_LT(CompareText("a", "_"), 0);  // by bytes after ASCII upper-casing
  EXPECT_GT(CompareStr("a", "B"), 0);
}

TEST(FileNames, Parts) {
  struct Row {
    const char* name;
    const char* path;
    const char* dir;
    const char* file;
    const char* ext;
  };
  // Path and file name together give back the whole name in each row. The folder drops the path's
  // last separator, except for a root such as "C:\" or where it is doubled. The extension starts
  // at the last dot after the last separator, so the dot in "dir.d\file" does not count.
  const Row rows[] = {
      {"C:\\dir\\sub\\file.tar.gz", "C:\\dir\\sub\\", "C:\\dir\\sub", "file.tar.gz", ".gz"},
      {"C:\\file", "C:\\", "C:\\", "file", ""},
      {"C:file.txt", "C:", "C:", "file.txt", ".txt"},
      {"dir.d\\file", "dir.d\\", "dir.d", "file", ""},
      {"\\top", "\\", "\\", "top", ""},
      {"a\\\\b", "a\\\\", "a\\\\", "b", ""},
      {"/tmp/x.y", "/tmp/", "/tmp", "x.y", ".y"},
      {"name.", "", "", "name.", "."},
      {"", "", "", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ExtractFilePath(r.name), r.path) << r.name;
    EXPECT_EQ(ExtractFileDir(r.name), r.dir) << r.name;
    EXPECT_EQ(ExtractFileName(r.name), r.file) << r.name;
    EXPECT_EQ(ExtractFileExt(r.name), r.ext) << r.name;
  }
  EXPECT_EQ(ChangeFileExt("a.txt", ".bak"), "a.bak");
  EXPECT_EQ(ChangeFileExt("dir.d\\file", ".x"), "dir.d\\file.x");
  EXPECT_EQ(ChangeFileExt("a.txt", ""), "a");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(IncludeTrailingBackslash(""), "\\");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\a\\"), "C:\\a");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\a"), "C:\\a");
}

class FileNamesOnDisk : public kbtest::SessionTest {};

TEST_F(FileNamesOnDisk, ExistsThroughTheDriveTable) {
  const std::string drive = win::session::ProfilePath() + "/drive_c";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the first check.
  std::ofstream(drive + "/here.txt") << "x";
  EXPECT_TRUE(FileExists("C:\\here.txt"));
  EXPECT_TRUE(FileExists(drive + "/here.txt"));
  EXPECT_FALSE(FileExists("C:\\"));
  EXPECT_TRUE(DirectoryExists("C:\\"));
  EXPECT_FALSE(DirectoryExists("C:\\here.txt"));
  EXPECT_FALSE(FileExists("C:\\missing.txt"));
  EXPECT_FALSE(FileExists("Q:\\here.txt"));
  EXPECT_FALSE(FileExists(""));

  // A relative name is found in the current folder.
  char old[4096];
  // The current folder belongs to the whole process. It is saved here and put back at the end so
  // that later tests do not run inside the profile. The checks between are EXPECTs, which do not
  // leave the test early.
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(drive.c_str()), 0);
  EXPECT_TRUE(FileExists("here.txt"));
  EXPECT_TRUE(FileExists(".\\here.txt"));
  EXPECT_FALSE(FileExists("missing.txt"));
  ASSERT_EQ(chdir(old), 0);
}

}  // namespace
