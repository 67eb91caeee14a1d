/*
 * Checks how resources are registered and looked up by module, type and name, how bad handles are
 * answered, and how modules are named and found. Lookups go through one helper that finds, loads,
 * locks and measures a resource, so a table of cases can compare plain strings. The module test
 * compares file names and handles after registering the same library under different spellings.
 */
#include "win/resource.h"

#include <cstring>
#include <string>

#include "SessionTest.h"
#include "win/error.h"
#include "win/module.h"

namespace {

using namespace win;
using kbtest::SessionTest;

// Returns the bytes, or a marker telling whether finding or locking failed. The length comes from
// SizeofResource, since the data may contain null bytes.
std::string Read(HMODULE module, const char* name, const char* type) {
  const HRSRC r = FindResourceA(module, name, type);
  if (!r) return "<none>";
  const HGLOBAL g = LoadResource(module, r);
  const char* p = static_cast<const char*>(LockResource(g));
  return p ? std::string(p, SizeofResource(module, r)) : "<unlocked>";
}

TEST_F(SessionTest, ResourcesByModuleTypeAndName) {
  // The explicit length 6 keeps the null in the middle and the byte after it; built from the bare
  // literal, the string would stop after four characters.
  ASSERT_TRUE(RegisterResource(0, RT_RCDATA, "TFRMMAIN", std::string("TPF0\0\x01", 6)));
  ASSERT_TRUE(RegisterResource(HInstance, RT_RCDATA, MAKEINTRESOURCEA(5), "five"));
  ASSERT_TRUE(RegisterResource(HInstance, "CUSTOM", "Glyph", "g"));
  const HMODULE lib = RegisterModule("C:\\WINDOWS\\system32\\other.dll");
  // Same type and name as the program's entry, to show that a lookup stays within the module asked
  // for.
  ASSERT_TRUE(RegisterResource(lib, RT_RCDATA, "TFRMMAIN", "other"));

  struct Case {
    HMODULE module;
    const char* name;
    const char* type;
    std::string bytes;
    DWORD error;
  } cases[] = {
      {HInstance, "TFRMMAIN", RT_RCDATA, std::string("TPF0\0\x01", 6), 0},
      {0, "tFrmMain", RT_RCDATA, std::string("TPF0\0\x01", 6), 0},  // names without case; 0 is the program
      {HInstance, MAKEINTRESOURCEA(5), RT_RCDATA, "five", 0},
      {HInstance, "#5", "#10", "five", 0},  // numbers as "#n"
      {HInstance, "glyph", "custom", "g", 0},
      {lib, "TFRMMAIN", RT_RCDATA, "other", 0},
      {HInstance, "TFRMOTHER", RT_RCDATA, "<none>", ERROR_RESOURCE_NAME_NOT_FOUND},
      {HInstance, "TFRMMAIN", RT_BITMAP, "<none>", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {0x12340000, "TFRMMAIN", RT_RCDATA, "<none>", ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(Read(c.module, c.name, c.type), c.bytes) << (IS_INTRESOURCE(c.name) ? "#" : c.name);
    // For rows with error 0 only the bytes count; the last error is not looked at.
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
}

TEST_F(SessionTest, ResourceHandlesAreChecked) {
  RegisterResource(0, RT_RCDATA, "ONE", "1");
  const HRSRC r = FindResourceA(0, "ONE", RT_RCDATA);
  ASSERT_NE(r, 0u);
  EXPECT_EQ(LoadResource(0, r + 1), 0u);
  EXPECT_EQ(SizeofResource(0, 0x12345678), 0u);
  EXPECT_EQ(LockResource(0x12345678), nullptr);
  EXPECT_EQ(LockResource(0), nullptr);
  EXPECT_EQ(FindResourceA(0, nullptr, RT_RCDATA), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(RegisterResource(0, RT_RCDATA, "", "x"));
  // Registering again (an init function run twice) keeps one entry.
  const void* before = LockResource(LoadResource(0, r));
  EXPECT_TRUE(RegisterResource(0, RT_RCDATA, "one", "1"));
  // "one" and "ONE" are the same entry. Both the handle and the data address must survive, so that
  // pointers taken before the second registration stay good.
  EXPECT_EQ(FindResourceA(0, "ONE", RT_RCDATA), r);
  EXPECT_EQ(LockResource(LoadResource(0, r)), before);
}

TEST_F(SessionTest, ModuleFileNames) {
  char buf[512];
  const DWORD n = GetModuleFileNameA(0, buf, sizeof buf);
  ASSERT_GT(n, 3u);
  EXPECT_EQ(std::string(buf, 3), "Z:\\") << "the host executable, as a Windows path";
  EXPECT_EQ(std::strlen(buf), n);
  EXPECT_EQ(GetModuleFileNameA(HInstance, buf, sizeof buf), n);
  char small[4];
  // "Z:\\" and its null fill the four bytes exactly. A name that is cut short returns the buffer
  // size, not the length of the text, and sets the last error.
  EXPECT_EQ(GetModuleFileNameA(0, small, sizeof small), 4u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(small, "Z:\\");
  EXPECT_EQ(GetModuleFileNameA(0x5000, buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

  EXPECT_EQ(GetModuleHandleA(nullptr), HInstance);
  const HMODULE shell = RegisterModule("C:\\WINDOWS\\system32\\shell32.dll");
  EXPECT_EQ(GetModuleHandleA("SHELL32"), shell);
  EXPECT_EQ(GetModuleHandleA("shell32.dll"), shell);
  EXPECT_EQ(RegisterModule("c:\\windows\\SYSTEM32\\shell32.dll"), shell);
  // 20 characters of folder and 11 of file name; the null is not counted.
  EXPECT_EQ(GetModuleFileNameA(shell, buf, sizeof buf), 31u);
  EXPECT_EQ(GetModuleHandleA("nothing.dll"), 0u);
}

}  // namespace
