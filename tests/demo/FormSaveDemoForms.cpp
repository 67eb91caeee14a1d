// Every form of the demonstration program, written by the form saver and
// read back into a new instance of its class: the reader meets no error and
// the form reads back to the same text. The forms are walked as the program
// holds them, so a form that is added is covered here too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "components/FormSave.h"
#include "vcl/Application.h"
#include "vcl/Form.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace vcl;

std::string Text(TCustomForm* form) {
  auto* saver = New<kb::TFormSaver>(form);
  TMemoryStream m;
  saver->SaveToStream(&m);
  saver->Free();
  std::string s(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
  return s.substr(s.find('\n') + 1);  // without the root's name
}

class DemoFormsSaved : public kbtest::AppTest {};

TEST_F(DemoFormsSaved, EachFormReadsBackWithoutAnError) {
  RegisterKnackboxDemoForms();
  std::vector<TClass> forms;
  for (const TClassSource& c : ProgramClasses())
    if (std::string(c.file).find("/demo/") != std::string::npos && c.cls->InheritsFrom(TCustomForm::StaticClass()))
      forms.push_back(c.cls);
  ASSERT_GE(forms.size(), 3u);
  for (TClass cls : forms) {
    SCOPED_TRACE(cls->name);
    auto* a = As<TCustomForm>(Application->CreateForm(cls));
    const std::string written = Text(a);
    auto* b = As<TCustomForm>(Application->CreateForm(cls));
    auto* saver = New<kb::TFormSaver>(b);
    std::vector<std::string> errors;
    saver->SetOnReadError([&](TReader*, const String& message, bool&) { errors.push_back(message); });
    saver->RegisterTypes();
    saver->ClearForm();
    TMemoryStream m;
    m.WriteBuffer(("object x: " + cls->name + "\r\n" + written).data(),
                  static_cast<Integer>(written.size() + cls->name.size() + 12));
    m.SetPosition(0);
    saver->LoadFromStream(&m);
    saver->Free();
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(Text(b), written);
  }
}

}  // namespace
