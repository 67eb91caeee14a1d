// The registry: keys and string values of the current user, kept in the
// profile's registry file.
#include "win/registry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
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

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Any old content is replaced, and the stream closes on return, so the session can read the new
// bytes at once.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

class Registry : public kbtest::SessionTest {
 protected:
  // The path follows the running session, so it changes when a test starts a session on another
  // profile.
  fs::path File() const { return fs::path(session::ProfilePath()) / "registry.txt"; }
  // Missing parent keys are made along the way, and an existing key is simply opened. A failure is
  // reported but does not stop the test, and the handle returned is then not usable.
  HKEY Create(const char* path, DWORD access = KEY_ALL_ACCESS) {
    HKEY key = 0;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &key, &disposition),
              static_cast<LONG>(ERROR_SUCCESS));
    return key;
  }
  static LONG Set(HKEY key, const char* name, const std::string& text) {
    // The size counts the terminating NUL, so "12345" is passed as 6 bytes.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }
  // The value's text; "<error n>" when it cannot be read.
  static std::string Get(HKEY key, const char* name) {
    char buffer[512] = {};
    DWORD size = sizeof buffer, type = 0;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (r != ERROR_SUCCESS) return "<error " + std::to_string(r) + ">";
    // The size that comes back must include the NUL as well: "ab" has to report 3. This also
    // checks that values stored without a terminator get one.
    EXPECT_EQ(size, std::string(buffer).size() + 1) << name;
    return buffer;
  }
};

TEST_F(Registry, KeysAndValuesLastInTheProfileFileAcrossSessions) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path profile = fs::temp_directory_path() / ("kb-registry-" + std::to_string(::getpid()));
  fs::remove_all(profile);
  session::Options options;
  options.profile = profile.string();
  driver::StartSession(options);
  HKEY key = Create("Control Panel\\Desktop");
  EXPECT_EQ(Set(key, "Wallpaper", "C:\\Pictures\\\"sea\".bmp"), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(Set(key, "Two\nLines", "tab\there \xE9"), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(Set(key, nullptr, "the default"), static_cast<LONG>(ERROR_SUCCESS));
  // Names match in any case. The entry keeps its first spelling and its place in the file, and
  // only its text is replaced.
  EXPECT_EQ(Set(key, "WALLPAPER", "C:\\sea.bmp"), static_cast<LONG>(ERROR_SUCCESS)) << "the same value, by another case";
  RegCloseKey(key);
  // The session is still running here, so changes must reach the file as they are made. Control
  // characters are written as \x and two digits, quotes and backslashes are escaped, and the byte
  // E9 stays as it is. The parent key has a line of its own, and the default value has an empty
  // name.
  EXPECT_EQ(ReadFile(profile / "registry.txt"),
            "Knackbox registry 1\n"
            "[\"Control Panel\"]\n"
            "[\"Control Panel\\\\Desktop\"]\n"
            "\"Wallpaper\"=sz:\"C:\\\\sea.bmp\"\n"
            "\"Two\\x0ALines\"=sz:\"tab\\x09here \xE9\"\n"
            "\"\"=sz:\"the default\"\n");

  // The second session starts on the same folder, so what it finds must come from the file.
  driver::StartSession(options);
  HKEY again = 0;
  // Another case and a trailing backslash still lead to the same key.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "control panel\\DESKTOP\\", 0, KEY_READ, &again),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(Get(again, "wallpaper"), "C:\\sea.bmp");
  EXPECT_EQ(Get(again, "Two\nLines"), "tab\there \xE9");
  EXPECT_EQ(Get(again, ""), "the default");
  DWORD disposition = 0;
  HKEY same = 0;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ, nullptr, &same,
                            &disposition),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // The session ends before its folder is removed, and a plain one is started so that the test
  // does not finish without a session.
  driver::EndSession();
  fs::remove_all(profile);
  driver::StartSession();
}

TEST_F(Registry, QueriesGiveTheSizeAndRefuseTooSmallBuffers) {
  HKEY key = Create("Software\\Test");
  ASSERT_EQ(Set(key, "Name", "12345"), static_cast<LONG>(ERROR_SUCCESS));
  DWORD type = 0, size = 0;
  // Without a buffer the call succeeds and gives the size needed, 5 characters and the NUL.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 6u);
  char small[4] = {};
  size = sizeof small;
  // A buffer that is too small is an error, yet the size is still set to the 6 bytes needed, so a
  // caller can try again with enough room.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), nullptr),
            static_cast<LONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Get(key, "Missing"), "<error 2>");
  // Data without a terminator, and with one inside, end at the first NUL.
  const char raw[] = {'a', 'b', 0, 'c'};
  ASSERT_EQ(RegSetValueExA(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), 4), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(Get(key, "Raw"), "ab");
  // Only 2 of the 3 bytes are passed, so neither the "z" nor the literal's NUL may be read.
  ASSERT_EQ(RegSetValueExA(key, "Cut", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("xyz"), 2),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(Get(key, "Cut"), "xy");
}

TEST_F(Registry, RefusesBadKeysHandlesRightsAndTypes) {
  HKEY reader = Create("Software\\Test", KEY_READ);
  HKEY closed = Create("Software\\Closed");
  ASSERT_EQ(RegCloseKey(closed), static_cast<LONG>(ERROR_SUCCESS));
  const std::string longName(kMaxKeyNameLength + 1, 'k');
  HKEY out = 0;
  // The calls run while this array is being filled, from top to bottom, and the loop below only
  // compares their results. The lines that use the closed handle therefore need the RegCloseKey
  // above to have come first.
  struct Case {
    const char* what;
    LONG result;
    LONG expected;
  } cases[] = {
      {"a path from the root", RegCreateKeyExA(HKEY_CURRENT_USER, "\\Software", 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr),
       ERROR_BAD_PATHNAME},
      {"an empty name", RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\\\Test", 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr),
       ERROR_BAD_PATHNAME},
      {"a name too long", RegCreateKeyExA(HKEY_CURRENT_USER, longName.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr),
       ERROR_INVALID_PARAMETER},
      {"a missing key", RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nothing", 0, KEY_READ, &out), ERROR_FILE_NOT_FOUND},
      {"another hive", RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &out), ERROR_INVALID_HANDLE},
      {"a closed key", Set(closed, "v", "x"), ERROR_INVALID_HANDLE},
      {"closing it again", RegCloseKey(closed), ERROR_INVALID_HANDLE},
      {"writing a key opened to read", Set(reader, "v", "x"), ERROR_ACCESS_DENIED},
      {"a subkey of a key opened to read",
       RegCreateKeyExA(reader, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr), ERROR_ACCESS_DENIED},
      {"a number", RegSetValueExA(Create("Software\\Test"), "n", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
       ERROR_NOT_SUPPORTED},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  HKEY test = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &test), static_cast<LONG>(ERROR_SUCCESS));
  // A refusal must also leave no trace, so the value and the subkey that were denied are looked
  // for through a new handle.
  EXPECT_EQ(Get(test, "v"), "<error 2>") << "nothing was written";
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test\\Sub", 0, KEY_READ, &out), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

// A registry file the session cannot read as one is never written over.
TEST_F(Registry, ADamagedFileIsKeptAndChangesAreRefused) {
  // The first text has a wrong opening line. The other two open correctly but then hold a value of
  // type dword and a key line without its closing bracket.
  for (const std::string& damaged : {std::string("not a registry\n"), std::string("Knackbox registry 1\n\"x\"=dword:1\n"),
                                    std::string("Knackbox registry 1\n[\"Unclosed\n")}) {
    driver::StartSession();
    // The file is put in place after the session starts but before its first registry call, so
    // that call is the one that meets the damage.
    WriteFile(File(), damaged);
    HKEY key = 0;
    // The Create helper is not used, as it expects success.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              static_cast<LONG>(ERROR_REGISTRY_CORRUPT))
        << damaged;
    // The predefined root key needs no opening, so the write gets as far as the damaged file
    // instead of failing on a bad handle.
    EXPECT_EQ(Set(HKEY_CURRENT_USER, "v", "x"), static_cast<LONG>(ERROR_REGISTRY_CORRUPT));
    EXPECT_EQ(ReadFile(File()), damaged);
  }
}

// The file is written whole or not at all: a write that fails half way
// leaves the old file, and the registry as it was.
TEST_F(Registry, AFailedWriteLeavesTheOldFileAndTheOldValue) {
  HKEY key = Create("Control Panel\\Desktop");
  ASSERT_EQ(Set(key, "Wallpaper", "C:\\old.bmp"), static_cast<LONG>(ERROR_SUCCESS));
  const std::string before = ReadFile(File());

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write fails with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Both changes outgrow the 16 spare bytes: the new value is 200 characters in place of 11 in the
  // file, and the new key's line takes 42.
  small.rlim_cur = before.size() + 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The results are only stored here and checked after the limit is lifted. The limit holds for
  // the whole process, and a failed ASSERT at this point would return with it still in force.
  const LONG result = Set(key, "Wallpaper", std::string(200, 'w'));
  const LONG created = RegCreateKeyExA(HKEY_CURRENT_USER, "A Key With A Long Enough Name To Fail", 0, nullptr, 0,
                                       KEY_ALL_ACCESS, nullptr, &key, nullptr);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, static_cast<LONG>(ERROR_REGISTRY_IO_FAILED));
  EXPECT_EQ(created, static_cast<LONG>(ERROR_REGISTRY_IO_FAILED));
  EXPECT_EQ(ReadFile(File()), before);
  // Searching backwards from position 0 can match only at the start of the name, so npos means
  // that no file beginning with ".registry" was left behind.
  for (const auto& entry : fs::directory_iterator(File().parent_path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".registry", 0), std::string::npos) << "left " << entry.path();
  HKEY desktop = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &desktop),
            static_cast<LONG>(ERROR_SUCCESS));
  // The same session still runs, so this shows that the value in memory went back too, not just
  // the file.
  EXPECT_EQ(Get(desktop, "Wallpaper"), "C:\\old.bmp");
  HKEY none = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A Key With A Long Enough Name To Fail", 0, KEY_READ, &none),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // Once writing works again, so does the registry.
  EXPECT_EQ(Set(Create("Control Panel\\Desktop"), "Wallpaper", "C:\\new.bmp"),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_NE(ReadFile(File()).find("new.bmp"), std::string::npos);
}

// What a write cut short by a crash leaves (a partial new file beside the
// registry file) is not the registry: the next session reads the old file.
TEST_F(Registry, AnInterruptedWriteLeavesTheOldFileInForce) {
  const fs::path profile = fs::temp_directory_path() / ("kb-registry-cut-" + std::to_string(::getpid()));
  fs::remove_all(profile);
  session::Options options;
  options.profile = profile.string();
  driver::StartSession(options);
  ASSERT_EQ(Set(Create("Control Panel\\Desktop"), "Wallpaper", "C:\\kept.bmp"), static_cast<LONG>(ERROR_SUCCESS));
  driver::EndSession();
  // The leftover has a name of the kind looked for in the test above, and its text breaks off
  // inside a key name, so reading it as the registry would lose the wallpaper.
  WriteFile(profile / ".registry.txt.Ab12Cd", "Knackbox registry 1\n[\"Control Panel\\\\Desk");

  driver::StartSession(options);
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_ALL_ACCESS, &key),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(Get(key, "Wallpaper"), "C:\\kept.bmp");
  // The leftover must not stop later writes either, which is why the key was opened with full
  // access.
  EXPECT_EQ(Set(key, "Wallpaper", "C:\\next.bmp"), static_cast<LONG>(ERROR_SUCCESS));
  driver::EndSession();
  fs::remove_all(profile);
  driver::StartSession();
}

}  // namespace
