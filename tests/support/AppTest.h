// The fixture of the windowing classes' tests: a fresh session with the
// class library's Screen and Application, whose forms go before the session
// ends. And what those tests share: form resources from text forms, and
// reading a message box as another program would.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "SessionTest.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/FormConvert.h"
#include "vcl/Stream.h"
#include "vcl/Writer.h"
#include "win/ascii.h"
#include "win/resource.h"
#include "win/window.h"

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

// An application test with one empty form (left and top 100, of the given
// size) for controls placed on it.
class FormTest : public AppTest {
 protected:
  explicit FormTest(vcl::Integer width = 300, vcl::Integer height = 300) : width_(width), height_(height) {}
  void SetUp() override {
    AppTest::SetUp();
    form = vcl::New<vcl::TForm>(vcl::Application, vcl::CreateNew);
    form->SetBounds(100, 100, width_, height_);
  }
  // A new control of the form, placed on it.
  template <class T>
  T* Place(vcl::Integer left, vcl::Integer top, vcl::Integer width, vcl::Integer height) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
  }
  vcl::TForm* form = nullptr;

 private:
  vcl::Integer width_, height_;
};

// Registers a text form as the program's form resource of its root class
// ("object frmMain: TfrmMain" gives TFRMMAIN).
inline void RegisterFormResource(std::string_view text) {
  const size_t colon = text.find(':');
  size_t end = text.find_first_of("\r\n", colon);
  std::string cls(text.substr(colon + 1, end - colon - 1));
  cls.erase(0, cls.find_first_not_of(' '));
  cls.erase(cls.find_last_not_of(' ') + 1);
  cls = win::UpperAscii(cls);
  vcl::TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<vcl::Integer>(text.size()));
  in.SetPosition(0);
  vcl::ObjectTextToBinary(&in, &out);
  ASSERT_TRUE(win::RegisterResource(0, win::RT_RCDATA, cls.c_str(),
                                    std::string_view(reinterpret_cast<const char*>(out.Memory()),
                                                     static_cast<size_t>(out.Size()))));
}

// The text with each "\n" as the CRLF that text forms use.
inline std::string Crlf(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

// The text form of a component written as a root, with "\n" line ends.
inline std::string TextForm(vcl::TComponent* c) {
  vcl::TMemoryStream bin, text;
  vcl::TWriter(&bin, 1024).WriteRootComponent(c);
  bin.SetPosition(0);
  vcl::ObjectBinaryToText(&bin, &text);
  std::string s(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  std::erase(s, '\r');
  return s;
}

// What a message box shows, read through its windows.
struct BoxContents {
  std::string caption;
  std::string text;          // of the first "Static" with text
  bool icon = false;         // a "Static" without text
  std::vector<int> buttons;  // the ids of its "Button" children, in z-order
};

inline std::string WindowText(win::HWND h) {
  char buffer[1024] = {};
  win::GetWindowTextA(h, buffer, sizeof buffer);
  return buffer;
}

inline BoxContents ReadBox(win::HWND box) {
  BoxContents b;
  b.caption = WindowText(box);
  for (win::HWND c = win::FindWindowExA(box, 0, nullptr, nullptr); c; c = win::FindWindowExA(box, c, nullptr, nullptr)) {
    char cls[64] = {};
    win::GetClassNameA(c, cls, sizeof cls);
    if (std::string(cls) == "Button") {
      b.buttons.push_back(win::GetWindowLongA(c, win::GWL_ID));
    } else if (std::string(cls) == "Static") {
      const std::string t = WindowText(c);
      if (t.empty()) b.icon = true;
      else if (b.text.empty()) b.text = t;
    }
  }
  return b;
}

}  // namespace kbtest
