/*
 * Checks that COM initialisation is counted for each thread and that FormatMessageA gives the
 * expected texts for system errors and HRESULTs. SystemText folds success and failure into one
 * string, so a single table can hold both outcomes.
 */
#include "win/ole.h"

#include <string>

#include "SessionTest.h"
#include "win/driver.h"
#include "win/error.h"

namespace {

using kbtest::SessionTest;
using namespace win;

TEST_F(SessionTest, CoInitializeCountsPerThread) {
  const DWORD gui = GetCurrentThreadId();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // S_FALSE is a success too: it raises the count to 2 and needs its own CoUninitialize.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(driver::ComInitCount(gui), 2);
  int marker = 0;
  // A non-null argument is refused before anything is counted.
  EXPECT_EQ(CoInitialize(&marker), E_INVALIDARG);
  EXPECT_EQ(driver::ComInitCount(gui), 2);

  const auto other = driver::StartProgram("other.exe");
  driver::RunAs(other.tid, [] { EXPECT_EQ(CoInitialize(nullptr), S_OK) << "another thread starts afresh"; });
  EXPECT_EQ(driver::ComInitCount(other.tid), 1);
  // Ending the thread clears its count without a CoUninitialize.
  driver::EndThread(other.tid);
  EXPECT_EQ(driver::ComInitCount(other.tid), 0);

  CoUninitialize();
  CoUninitialize();
  CoUninitialize();  // one too many: nothing
  EXPECT_EQ(driver::ComInitCount(gui), 0);
  // S_OK rather than S_FALSE shows that the surplus call did not push the count below zero.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
}

// Gives the message text, or the last error in angle brackets, such as "<122>" for
// ERROR_INSUFFICIENT_BUFFER. The size must not exceed the 256 bytes of the local buffer.
std::string SystemText(DWORD code, DWORD size = 256, DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS) {
  char buffer[256] = "junk";
  const DWORD n = FormatMessageA(flags, nullptr, code, 0, buffer, size, nullptr);
  return n ? std::string(buffer, n) : "<" + std::to_string(GetLastError()) + ">";
}

TEST_F(SessionTest, FormatMessageGivesTheSystemsTextOfErrorsAndResults) {
  struct Case {
    DWORD code;
    std::string text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), "The system cannot find the file specified.\r\n"},
      {static_cast<DWORD>(E_INVALIDARG), "The parameter is incorrect.\r\n"},
      {static_cast<DWORD>(E_FAIL), "Unspecified error\r\n"},
      {static_cast<DWORD>(E_OUTOFMEMORY), "Not enough storage is available to complete this operation.\r\n"},
      {0x8000ABCD, "<" + std::to_string(ERROR_MR_MID_NOT_FOUND) + ">"},
      {0x0000ABCD, "<" + std::to_string(ERROR_MR_MID_NOT_FOUND) + ">"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemText(c.code), c.text) << std::hex << c.code;
  // The text has 17 characters, the line end 2 and the terminator 1, so 20 bytes are needed and 19
  // fail.
  EXPECT_EQ(SystemText(ERROR_ACCESS_DENIED, 19), "<" + std::to_string(ERROR_INSUFFICIENT_BUFFER) + ">");
  EXPECT_EQ(SystemText(ERROR_ACCESS_DENIED, 20), "Access is denied.\r\n") << "just fits with its terminator";
  // With this flag the text comes from the source argument, which is null here.
  EXPECT_EQ(SystemText(ERROR_ACCESS_DENIED, 256, FORMAT_MESSAGE_FROM_STRING),
            "<" + std::to_string(ERROR_INVALID_PARAMETER) + ">");
  EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), E_INVALIDARG);
}

}  // namespace
