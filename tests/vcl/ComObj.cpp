/*
 * Checks the two COM helpers: the one that turns a failing HRESULT into an EOleSysError carrying a
 * message and the code, and the start-up and shut-down pair, watched through the driver's
 * per-thread count of initialisations.
 */
#include "vcl/ComObj.h"

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "win/driver.h"
#include "win/error.h"
#include "win/ole.h"
#include "win/process.h"

namespace {

using kbtest::SessionTest;
using namespace win;

TEST_F(SessionTest, OleCheckRaisesWithTheSystemsText) {
  EXPECT_NO_THROW(vcl::OleCheck(S_OK));
  // S_FALSE is not S_OK but still counts as success, so a check written as "not equal to S_OK"
  // would fail here.
  EXPECT_NO_THROW(vcl::OleCheck(S_FALSE));
  struct Case {
    HRESULT code;
    const char* message;
  } cases[] = {
      {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified"},
      {E_INVALIDARG, "The parameter is incorrect"},
      {E_FAIL, "Unspecified error"},
      {CO_E_NOTINITIALIZED, "CoInitialize has not been called"},
      {static_cast<HRESULT>(0x8000ABCD), "OLE error 8000ABCD"},
  };
  for (const Case& c : cases) {
    try {
      vcl::OleCheck(c.code);
      ADD_FAILURE() << "no exception for " << std::hex << c.code;
    } catch (const vcl::EOleSysError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_STREQ(e.ClassName(), "EOleSysError");
    }
  }
}

TEST_F(SessionTest, ComIsInitialisedForTheUnitsLifeOnly) {
  const DWORD gui = GetCurrentThreadId();
  vcl::InitComObj();
  EXPECT_EQ(driver::ComInitCount(gui), 1);
  vcl::DoneComObj();
  vcl::DoneComObj();  // once only
  EXPECT_EQ(driver::ComInitCount(gui), 0);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);  // someone else's
  driver::FailCall("CoInitialize", ERROR_ACCESS_DENIED);
  // This start-up fails while the count is already 1. A DoneComObj that took back a start that
  // never succeeded would bring it to 0.
  vcl::InitComObj();
  vcl::DoneComObj();
  EXPECT_EQ(driver::ComInitCount(gui), 1) << "a failed start-up takes back nothing";
}

}  // namespace
