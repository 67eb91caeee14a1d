// The fixture of the windowing classes' tests: a fresh session with the
// class library's Screen and Application, whose forms go before the session
// ends.
#pragma once
#include "SessionTest.h"
#include "vcl/Application.h"

namespace kbtest {

class AppTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    vcl::InitApplication();
  }
  void TearDown() override {
    vcl::DoneApplication();
    win::driver::ClearScript();
    SessionTest::TearDown();
  }
};

}  // namespace kbtest
