// The fixture every session test derives from: a fresh session with a fresh
// temporary profile and a virtual clock, ended after the test. A message
// loop that waits with no scripted action left fails the test.
#pragma once
#include <gtest/gtest.h>

#include "win/driver.h"

namespace kbtest {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::driver::StartSession(Options());
    win::driver::OnStall([](const std::string& what) { ADD_FAILURE() << "stalled: " << what; });
  }
  void TearDown() override { win::driver::EndSession(); }
  // Override to start the session otherwise.
  virtual win::session::Options Options() { return {}; }
};

}  // namespace kbtest
