// A session with a logging window class of the program's own and a hook that
// logs every WinEvent.
#pragma once
#include "MessageLog.h"
#include "SessionTest.h"
#include "win/activation.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/window.h"
#include "win/winpos.h"

namespace kbtest {

class WindowTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    win::WNDCLASSA wc;
    wc.lpfnWndProc = log.Proc();
    wc.lpszClassName = "TestWindow";
    ASSERT_NE(win::RegisterClassA(&wc), 0);
    hook = win::SetWinEventHook(win::EVENT_MIN, win::EVENT_MAX, 0, log.Hook(), 0, 0, 0);
  }

  win::HWND Make(win::DWORD style, win::RECT r = {10, 20, 210, 170}, win::HWND parent = 0, const char* text = "w",
                 win::UINT_PTR id = 0, win::DWORD exStyle = 0) {
    return win::CreateWindowExA(exStyle, "TestWindow", text, style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, static_cast<win::HMENU>(id), 0, nullptr);
  }

  // Delivers the queued events and messages, telling posted from sent.
  void Pump() { log.Pump(); }

  MessageLog log;
  win::HWINEVENTHOOK hook = 0;
};

}  // namespace kbtest
