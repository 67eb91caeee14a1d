/*
 * Tests the translation between session paths and host paths, first for single names in both
 * directions, then for whole paths through the drive table and the current folder. The name tests
 * need no files, since the conversion works on the text alone. The path tests set a current folder
 * and check both the result and the last error, which a successful call must leave untouched.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "SessionTest.h"
#include "win/codepage.h"
#include "win/error.h"
#include "win/path.h"

namespace {

using namespace win;
using kbtest::SessionTest;

TEST_F(SessionTest, EveryHostNameComesBackFromItsSessionName) {
  auto roundTrip = [](const std::string& host) {
    const std::u16string name = HostNameToWide(host);
    const auto back = WideNameToHost(name);
    EXPECT_TRUE(back && *back == host) << testing::PrintToString(host);
  };
  // Every name of one or two bytes, then longer ones mixing UTF-8 with stray bytes.
  for (int a = 1; a < 256; ++a) {
    // Zero and '/' are left out because a host name cannot hold them. That leaves 254 single bytes
    // and 254 * 254 pairs.
    if (a == '/') continue;
    roundTrip(std::string(1, static_cast<char>(a)));
    for (int b = 1; b < 256; ++b)
      if (b != '/') roundTrip({static_cast<char>(a), static_cast<char>(b)});
  }
  // A fixed seed gives the same names on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Valid characters, the private-use characters U+F03A and U+F0FF that also serve as carriers,
  // and broken UTF-8: a lone lead byte, a lone continuation byte, an encoded surrogate, a value
  // above U+10FFFF and an overlong '/'. Joined pieces can form new characters: "\xC3" followed by
  // "\x80" is a valid U+00C0.
  const std::string pieces[] = {"a", ":", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xEF\x80\xBA",
                                "\xEF\x83\xBF", "\xC3", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF"};
  for (int i = 0; i < 2000; ++i) {
    std::string host;
    for (int k = 0; k < 6; ++k) host += pieces[random() % std::size(pieces)];
    roundTrip(host);
  }
}

TEST_F(SessionTest, NamesNoHostFileCanHaveAreRefused) {
  // The explicit length keeps the zero inside the string. U+F000 and U+F02F would carry a zero and
  // a '/', which no host name can contain, and a surrogate without its partner is no character.
  const std::u16string bad[] = {u"",        std::u16string(u"a\0b", 3), u"a\uF000", u"a\uF02F",
                                u"a*",      u"a?",                      u"a:b",     u"a\\b",
                                u"a/b",     u"\x1F",                    u"a\xD800", u"\xDC00z"};
  for (const auto& name : bad) EXPECT_FALSE(WideNameToHost(name)) << WideToUtf8(name);
  // A carrier of a character that needs none stands for itself.
  EXPECT_EQ(WideNameToHost(u"\uF041"), std::optional<std::string>("\xEF\x81\x81"));
}

TEST_F(SessionTest, TheDriveTableMapsPathsOntoTheHost) {
  namespace fs = std::filesystem;
  const std::string c = session::ProfilePath() + "/drive_c";
  // This folder must exist to become the current one. The paths in the table need not, as the
  // translation does not ask for the file.
  fs::create_directories(c + "/work/here");
  ASSERT_TRUE(SetCurrentFolder(u"C:\\work\\here"));
  const struct {
    const char16_t* path;
    std::optional<std::string> host;
    DWORD error;
  } cases[] = {
      {u"C:\\x\\y.txt", c + "/x/y.txt", 0},
      {u"c:", c, 0},
      {u"C:/x//y/", c + "/x/y", 0},
      {u"C:\\a\\..\\..\\..\\b", c + "/b", 0},
      {u"Z:\\", "/", 0},
      {u"z:\\etc\\.\\passwd", "/etc/passwd", 0},
      {u"/tmp\\a/b", "/tmp/a/b", 0},
      {u"/..", "/", 0},
      {u"name.txt", c + "/work/here/name.txt", 0},
      {u"..\\there", c + "/work/there", 0},
      {u"\\top", c + "/top", 0},
      {u"C:rel", c + "/work/here/rel", 0},
      {u"Z:rel", "/rel", 0},
      {u"", c + "/work/here", 0},
      {u"C:\\a\uF03Ab", c + "/a:b", 0},
      {u"C:\\\U0001F600", c + "/\xF0\x9F\x98\x80", 0},
      {u"Q:\\x", std::nullopt, ERROR_PATH_NOT_FOUND},
      {u"\\\\server\\share", std::nullopt, ERROR_PATH_NOT_FOUND},
      {u"C:\\a:b", std::nullopt, ERROR_INVALID_NAME},
      {u"C:\\a*\\b", std::nullopt, ERROR_INVALID_NAME},
      {u"C:\\a\xDC00", std::nullopt, ERROR_INVALID_NAME},
  };
  for (const auto& k : cases) {
    // Rows that succeed expect 0 here, so this also shows that a good path sets no error.
    SetLastError(0);
    EXPECT_EQ(HostPathW(k.path), k.host) << WideToUtf8(k.path);
    EXPECT_EQ(GetLastError(), k.error) << WideToUtf8(k.path);
  }
  // 8-bit paths are in the session's code page.
  EXPECT_EQ(HostPathA("C:\\caf\xE9"), c + "/caf\xC3\xA9");
}

TEST_F(SessionTest, TheCurrentFolderMustBeAFolder) {
  namespace fs = std::filesystem;
  const std::string c = session::ProfilePath() + "/drive_c";
  std::ofstream(c + "/file.txt") << "x";
  // Sets a known folder first. The last check of the test shows that the refused changes did not
  // move it.
  ASSERT_TRUE(SetCurrentFolder(u"C:\\WINDOWS"));
  for (const char16_t* bad : {u"C:\\missing", u"C:\\file.txt", u"Q:\\"}) {
    SetLastError(0);
    EXPECT_FALSE(SetCurrentFolder(bad)) << WideToUtf8(bad);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << WideToUtf8(bad);
  }
  EXPECT_EQ(HostPathW(u"x"), c + "/WINDOWS/x");
}

TEST(Path, TheCurrentFolderStartsAsTheHosts) {
  // This test uses no fixture, so it starts and ends the session itself, and no earlier
  // SetCurrentFolder can affect the result.
  driver::StartSession();
  EXPECT_EQ(HostPathW(u"x\\y"), std::filesystem::current_path().string() + "/x/y");
  driver::EndSession();
}

}  // namespace
