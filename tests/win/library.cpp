/*
 * Checks loading modules by name and looking up their exported functions. Loads are counted per
 * module and each has to be matched by a FreeLibrary, but a module that came with the program
 * remains when the count is 0. Failures are told apart by the last error, which is reset before
 * each refused call in the tables.
 */
#include "win/library.h"

#include "SessionTest.h"
#include "win/driver_shell.h"
#include "win/error.h"
#include "win/shell.h"

namespace {

using kbtest::SessionTest;
using namespace win;

TEST_F(SessionTest, LoadLibraryFindsTheSessionsModulesByName) {
  const HMODULE shell = LoadLibraryA("shell32.dll");
  ASSERT_NE(shell, 0u);
  EXPECT_EQ(LoadLibraryA("SHELL32"), shell) << "case-insensitive, .dll implied";
  EXPECT_EQ(LoadLibraryA("Shell32.DLL"), shell);
  // Three spellings gave one handle, and each call counted as a load of its own.
  EXPECT_EQ(driver::ModuleLoads("shell32.dll"), 3);
  struct Case {
    const char* name;
    DWORD error;
  } refused[] = {{"nosuch.dll", ERROR_MOD_NOT_FOUND}, {"shell32.exe", ERROR_MOD_NOT_FOUND}, {"", ERROR_INVALID_PARAMETER},
                 {nullptr, ERROR_INVALID_PARAMETER}};
  for (const Case& c : refused) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(c.name), 0u) << (c.name ? c.name : "null");
    EXPECT_EQ(GetLastError(), c.error);
  }
  // Gives back the three loads from above, one by one.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FreeLibrary(shell));
  EXPECT_EQ(driver::ModuleLoads("shell32.dll"), 0);
  EXPECT_TRUE(FreeLibrary(shell)) << "loaded with the program, it stays";
  EXPECT_FALSE(FreeLibrary(0x1234));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SessionTest, GetProcAddressAnswersExportsByExactName) {
  const HMODULE shell = LoadLibraryA("shell32.dll");
  const FARPROC reg = GetProcAddress(shell, "SHChangeNotifyRegister");
  const FARPROC dereg = GetProcAddress(shell, "SHChangeNotifyDeregister");
  // The lookup returns the address of the very function the program links to, so calling through
  // the pointer is the same as calling it directly.
  EXPECT_EQ(reg, reinterpret_cast<FARPROC>(&SHChangeNotifyRegister));
  EXPECT_EQ(dereg, reinterpret_cast<FARPROC>(&SHChangeNotifyDeregister));
  FreeLibrary(shell);
  // Still callable after the module was given back.
  using Deregister = BOOL (*)(ULONG);
  // No registration has this number, so FALSE is the expected answer; what counts is that the call
  // goes through.
  EXPECT_FALSE(reinterpret_cast<Deregister>(dereg)(12345));

  // The handle is still accepted after FreeLibrary, so the first three rows fail on the name
  // alone.
  struct Case {
    HMODULE module;
    const char* name;
    DWORD error;
  } refused[] = {
      {shell, "shchangenotifyregister", ERROR_PROC_NOT_FOUND},
      {shell, "SHChangeNotifyRegisterX", ERROR_PROC_NOT_FOUND},
      {shell, reinterpret_cast<const char*>(std::uintptr_t{2}), ERROR_PROC_NOT_FOUND},  // an ordinal
      {0, "SHChangeNotifyRegister", ERROR_INVALID_HANDLE},
      {0x4444, "SHChangeNotifyRegister", ERROR_INVALID_HANDLE},
  };
  for (const Case& c : refused) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(c.module, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }

  // Hiding comes last because it changes the answers for this module from here on.
  driver::HideExport("shell32.dll", "SHChangeNotifyDeregister");
  EXPECT_EQ(GetProcAddress(shell, "SHChangeNotifyDeregister"), nullptr);
  EXPECT_EQ(GetProcAddress(shell, "SHChangeNotifyRegister"), reg) << "the other one stays";
}

}  // namespace
