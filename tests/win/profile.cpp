// Profile files: GetPrivateProfileStringA and WritePrivateProfileStringA on
// system.ini in the Windows folder and on files named by path.
#include "win/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SessionTest.h"
#include "win/driver.h"
#include "win/error.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

// Each test works on the system.ini of the session's own profile, where drive_c stands for drive
// C. The bare name "system.ini" given to the calls leads to the same file.
class Profile : public kbtest::SessionTest {
 protected:
  fs::path SystemIni() const { return fs::path(session::ProfilePath()) / "drive_c" / "WINDOWS" / "system.ini"; }
  void Put(const std::string& text) {
    // Binary mode keeps the line ends as given, and the stream closes on return, so the text is in
    // the file before a call reads it.
    std::ofstream f(SystemIni(), std::ios::binary);
    f << text;
  }
  std::string Contents() const {
    std::ifstream f(SystemIni(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The value read with a buffer of size bytes.
  static std::string Read(const char* section, const char* key, const char* def = "dflt", DWORD size = 256,
                          DWORD* result = nullptr) {
    // The filler is not NUL, so a terminator that the call failed to write would show up in the
    // lists compared below.
    std::string buffer(size, '\x7F');
    const DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, "system.ini");
    if (result) *result = n;
    // For a list the returned count leaves out the final NUL, so one more byte is taken.
    // "boot\0Other\0\0" returns 11 and gives 12 bytes here.
    return buffer.substr(0, n + (!section || !key ? 1 : 0));
  }
};

TEST_F(Profile, ReadsEntriesAsTheFileHoldsThem) {
  Put("; the boot section\r\n"
      "[boot]\r\n"
      "  SCRNSAVE.EXE  =  C:\\WINDOWS\\sea.scr  \r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Empty=\r\n"
      "NoValue\r\n"
      ";Commented=1\r\n"
      "[ Other ]\r\n"
      "scrnsave.exe=other\r\n");
  // A line without an equals sign reads as an empty value, not as the default. Quotes come off but
  // keep the spaces inside them, while a default loses its trailing spaces.
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    std::string expected;
  } cases[] = {
      {"boot", "SCRNSAVE.EXE", "", "C:\\WINDOWS\\sea.scr"},
      {"BOOT", "scrnsave.exe", "", "C:\\WINDOWS\\sea.scr"},
      {"boot", "Quoted", "", "  spaced  "},
      {"boot", "Empty", "dflt", ""},
      {"boot", "NoValue", "dflt", ""},
      {"boot", "Commented", "dflt", "dflt"},
      {"boot", "Missing", "with spaces   ", "with spaces"},
      {"boot", "Missing", nullptr, ""},
      {"other", "SCRNSAVE.EXE", "", "other"},
      {"missing", "SCRNSAVE.EXE", "dflt", "dflt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key, c.def), c.expected) << c.section << " " << c.key;
  // The length is given because a string built from a plain literal would end at the first NUL.
  EXPECT_EQ(Read(nullptr, nullptr), std::string("boot\0Other\0\0", 12));
  EXPECT_EQ(Read("boot", nullptr), std::string("SCRNSAVE.EXE\0Quoted\0Empty\0NoValue\0\0", 35));
}

TEST_F(Profile, CutsWhatDoesNotFit) {
  Put("[boot]\r\nSCRNSAVE.EXE=abcdefgh\r\n[second]\r\n");
  DWORD n = 0;
  // Five bytes hold four characters and the NUL, so the count is size - 1.
  EXPECT_EQ(Read("boot", "SCRNSAVE.EXE", "", 5, &n), "abcd");
  EXPECT_EQ(n, 4u);
  // A cut list ends in two NULs, so the count is size - 2: "boot", NUL and "s" make 6 of the 8
  // bytes.
  EXPECT_EQ(Read(nullptr, nullptr, "", 8, &n), std::string("boot\0s\0", 7));
  EXPECT_EQ(n, 6u);
  char one[1] = {'x'};
  EXPECT_EQ(GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "", one, 1, "system.ini"), 0u);
  EXPECT_EQ(one[0], 0);
}

TEST_F(Profile, AMissingFileGivesTheDefault) {
  EXPECT_EQ(Read("boot", "SCRNSAVE.EXE", "none"), "none");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Writing changes the one entry and keeps every other line as it was.
TEST_F(Profile, WritesKeepTheRestOfTheFile) {
  // The steps build on each other: each expected file is the state that the next step starts from,
  // so their order matters.
  const std::string start = "; kept\r\n[boot]\r\nshell=Explorer.exe\r\n\r\n[drivers]\r\nwave=mmdrv.dll\r\n";
  struct Step {
    const char* section;
    const char* key;
    const char* value;
    // A new entry goes after the section's last entry, before the blank line, and a changed one
    // keeps the file's spelling of its name. A null value removes the entry, a null key the whole
    // section.
    std::string file;  // after the step
  } steps[] = {
      {"boot", "SCRNSAVE.EXE", "C:\\a.scr",
       "; kept\r\n[boot]\r\nshell=Explorer.exe\r\nSCRNSAVE.EXE=C:\\a.scr\r\n\r\n[drivers]\r\nwave=mmdrv.dll\r\n"},
      {"BOOT", "scrnsave.exe", "",
       "; kept\r\n[boot]\r\nshell=Explorer.exe\r\nSCRNSAVE.EXE=\r\n\r\n[drivers]\r\nwave=mmdrv.dll\r\n"},
      {"new", "key", "v",
       "; kept\r\n[boot]\r\nshell=Explorer.exe\r\nSCRNSAVE.EXE=\r\n\r\n[drivers]\r\nwave=mmdrv.dll\r\n[new]\r\nkey=v\r\n"},
      {"boot", "shell", nullptr, "; kept\r\n[boot]\r\nSCRNSAVE.EXE=\r\n\r\n[drivers]\r\nwave=mmdrv.dll\r\n[new]\r\nkey=v\r\n"},
      {"drivers", nullptr, nullptr, "; kept\r\n[boot]\r\nSCRNSAVE.EXE=\r\n\r\n[new]\r\nkey=v\r\n"},
  };
  Put(start);
  for (const Step& s : steps) {
    EXPECT_TRUE(WritePrivateProfileStringA(s.section, s.key, s.value, "system.ini")) << s.section;
    // The key is null in the last step, and streaming a null char pointer is undefined, hence the
    // empty string.
    EXPECT_EQ(Contents(), s.file) << s.section << " " << (s.key ? s.key : "");
  }
  EXPECT_EQ(Read("boot", "SCRNSAVE.EXE", "dflt"), "") << "an empty entry is still an entry";
  // A file that did not exist is made.
  fs::remove(SystemIni());
  EXPECT_TRUE(WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", "x.scr", "system.ini"));
  EXPECT_EQ(Contents(), "[boot]\r\nSCRNSAVE.EXE=x.scr\r\n");
  // A full path names the file itself.
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", "C:\\other.ini"));
  char buffer[8] = {};
  EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer, sizeof buffer, "C:\\other.ini"), 1u);
  EXPECT_STREQ(buffer, "v");
}

TEST_F(Profile, RefusesWhatWouldChangeOtherEntries) {
  Put("[boot]\r\nshell=Explorer.exe\r\n");
  // Each of these texts would be read back as something else: a line break starts a new line, an
  // equals sign ends the key early, and a bracket opens or closes a section name.
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"boot", "SCRNSAVE.EXE", "a.scr\r\nshell=evil.exe"},
      {"boot", "a=b", "v"},
      {"boot", "[x]", "v"},
      {"boot", "", "v"},
      {"bo]ot", "k", "v"},
      {"bo\not", "k", "v"},
      {nullptr, "k", "v"},
  };
  for (const Case& c : cases) {
    // Clearing the error first keeps the code left by the case before from passing for this one.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, "system.ini")) << (c.key ? c.key : "");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(Contents(), "[boot]\r\nshell=Explorer.exe\r\n");
  // A missing file is made, but a missing folder is not.
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", "C:\\No Folder\\x.ini"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
