// Form resources: a form class reads the resource named after it, and those
// of its base classes first. TRESFORMMAIN comes from the build
// (tests/vcl/forms/ResFormMain.dfm through kb_form_resources); the others
// are registered here.
#include "vcl/FormResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Exception.h"
#include "vcl/FormConvert.h"
#include "vcl/TypInfo.h"
#include "win/resource.h"

// Feeds binary form images to InitInheritedComponent and checks the components that come out.
// RegisterText turns form text into an image and registers it under a resource name, while
// RegisterTestFormResources, run before each test, supplies the rest. Caption setters, Loaded
// overrides and the event handler append to the shared g_log, so the tests can compare the exact
// order of reading. SetUp clears that log, and a test that looks at a later phase clears it again
// itself.
void RegisterTestFormResources();

namespace {

using namespace vcl;

std::vector<std::string> g_log;

class TResButton : public TComponent {
  KB_CLASS(TResButton, TComponent)
 public:
  using TComponent::TComponent;
  const String& Caption() const { return caption_; }
  // Logs Name() as it is at the time of the call, so the expected "btnGo.Caption=Go" also shows
  // that a component is named before its properties are read.
  void SetCaption(const String& v) {
    caption_ = v;
    g_log.push_back(Name() + ".Caption=" + v);
  }
  const TNotifyEvent& OnGo() const { return onGo_; }
  void SetOnGo(const TNotifyEvent& v) { onGo_ = v; }

 protected:
  void Loaded() override {
    TComponent::Loaded();
    g_log.push_back(Name() + ".Loaded");
  }

 private:
  String caption_;
  TNotifyEvent onGo_;
};

// What stands for the form class: its own resource is never looked for.
class TResFormBase : public TResButton {
  KB_CLASS(TResFormBase, TResButton)
 public:
  // Made without an owner, so each test has to free its form itself.
  TResFormBase() : TResButton(nullptr) {}
};

class TResFormMain : public TResFormBase {
  KB_CLASS(TResFormMain, TResFormBase)
 public:
  Integer Count() const { return count_; }
  void SetCount(Integer v) { count_ = v; }
  // Takes one TObject*, as TNotifyEvent does, so a resource can bind OnGo to it by its published
  // name.
  void resMainGo(TObject* sender) { g_log.push_back("Go " + As<TComponent>(sender)->Name()); }
  TResButton* btnGo = nullptr;
  TResButton* btnStop = nullptr;

 private:
  Integer count_ = 0;
};

class TResFormDerived : public TResFormMain {
  KB_CLASS(TResFormDerived, TResFormMain)
 public:
  TResButton* btnMore = nullptr;
};

class TResFormBare : public TResFormBase {
  KB_CLASS(TResFormBare, TResFormBase)
};

class TResFormBroken : public TResFormBase {
  KB_CLASS(TResFormBroken, TResFormBase)
};

void DeclareButton(TMetaClass& meta) {
  Publish<TResButton>(meta)
      .Property("Caption", &TResButton::Caption, &TResButton::SetCaption)
      .Property("OnGo", &TResButton::OnGo, &TResButton::SetOnGo);
}
void DeclareMain(TMetaClass& meta) {
  Publish<TResFormMain>(meta)
      .Property("Count", &TResFormMain::Count, &TResFormMain::SetCount)
      .Field("btnGo", &TResFormMain::btnGo)
      .Field("btnStop", &TResFormMain::btnStop)
      .Method("resMainGo", &TResFormMain::resMainGo);
}
void DeclareDerived(TMetaClass& meta) { Publish<TResFormDerived>(meta).Field("btnMore", &TResFormDerived::btnMore); }

KB_IMPLEMENT_CLASS(TResButton, DeclareButton)
KB_IMPLEMENT_CLASS(TResFormBase, nullptr)
KB_IMPLEMENT_CLASS(TResFormMain, DeclareMain)
KB_IMPLEMENT_CLASS(TResFormDerived, DeclareDerived)
KB_IMPLEMENT_CLASS(TResFormBare, nullptr)
KB_IMPLEMENT_CLASS(TResFormBroken, nullptr)

void RegisterText(const char* name, const std::string& text) {
  // The ASSERT_TRUE below returns from this helper only; the calling test goes on and is marked as
  // failed.
  TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  in.SetPosition(0);
  ObjectTextToBinary(&in, &out);
  ASSERT_TRUE(win::RegisterResource(
      0, win::RT_RCDATA, name, std::string_view(reinterpret_cast<const char*>(out.Memory()), out.Size())));
}

class FormResource : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestFormResources();
    g_log.clear();
  }
};

TEST_F(FormResource, AFormReadsTheResourceNamedAfterItsClass) {
  auto* f = new TResFormMain;
  // The second argument is where the walk up the base classes stops; that class is not read.
  EXPECT_TRUE(InitInheritedComponent(f, TResFormBase::StaticClass()));
  EXPECT_EQ(f->Name(), "resMain");
  EXPECT_EQ(f->Caption(), "From the resource");
  EXPECT_EQ(f->Count(), 3);
  ASSERT_NE(f->btnGo, nullptr);
  ASSERT_NE(f->btnStop, nullptr);
  EXPECT_EQ(f->btnGo->Owner(), f);
  EXPECT_EQ(f->btnStop->Caption(), "Stop");
  // Properties are logged parent first, and Loaded runs only once the whole resource has been
  // read.
  EXPECT_EQ(g_log, (std::vector<std::string>{"resMain.Caption=From the resource", "btnGo.Caption=Go",
                                             "btnStop.Caption=Stop", "resMain.Loaded", "btnGo.Loaded",
                                             "btnStop.Loaded"}));
  g_log.clear();
  // Both events are bound to the form's resMainGo, so only the sender tells the two log entries
  // apart.
  f->btnGo->OnGo()(f->btnGo);
  f->OnGo()(f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Go btnGo", "Go resMain"}));
  f->Free();
}

TEST_F(FormResource, ADerivedFormReadsItsBasesResourceFirst) {
  RegisterText("TResFormDerived",
               "inherited resMain: TResFormDerived\n  Count = 4\n  inherited btnGo: TResButton\n"
               "    Caption = 'Go on'\n  end\n  object btnMore: TResButton\n    Caption = 'More'\n  end\nend\n");
  auto* f = new TResFormDerived;
  EXPECT_TRUE(InitInheritedComponent(f, TResFormBase::StaticClass()));
  EXPECT_EQ(f->Count(), 4);
  // btnGo and btnStop come from the base's resource and btnMore from the derived one; "inherited
  // btnGo" changes the existing button and adds none.
  EXPECT_EQ(f->ComponentCount(), 3);
  ASSERT_NE(f->btnMore, nullptr);
  EXPECT_EQ(f->btnGo->Caption(), "Go on");
  EXPECT_EQ(f->btnStop->Caption(), "Stop");
  // Each resource ends with its own round of Loaded. The second one names resMain, btnGo and
  // btnMore, so btnStop, absent from it, gets Loaded once while resMain and btnGo get it twice.
  EXPECT_EQ(g_log, (std::vector<std::string>{"resMain.Caption=From the resource", "btnGo.Caption=Go",
                                             "btnStop.Caption=Stop", "resMain.Loaded", "btnGo.Loaded",
                                             "btnStop.Loaded", "btnGo.Caption=Go on", "btnMore.Caption=More",
                                             "resMain.Loaded", "btnGo.Loaded", "btnMore.Loaded"}));
  f->Free();
}

TEST_F(FormResource, WithoutAResourceNothingIsRead) {
  auto* f = new TResFormBare;
  EXPECT_FALSE(InitInheritedComponent(f, TResFormBase::StaticClass()));
  EXPECT_EQ(f->Name(), "");
  EXPECT_TRUE(g_log.empty());
  // The root ancestor's own resource is never read.
  RegisterText("TResFormBase", "object resBase: TResFormBase\n  Caption = 'base'\nend\n");
  EXPECT_FALSE(InitInheritedComponent(f, TResFormBase::StaticClass()));
  EXPECT_EQ(f->Caption(), "");
  f->Free();
}

TEST_F(FormResource, ABrokenResourceIsAReadError) {
  // The image is 4 signature bytes, a length byte of 14, the 14 letters of the class name and a
  // name length of 3 with no letters after it. That makes 4 + 1 + 14 + 1 = 20 bytes, the offset in
  // the message.
  ASSERT_TRUE(win::RegisterResource(0, win::RT_RCDATA, "TRESFORMBROKEN", "TPF0\x0ETResFormBroken\x03"));
  auto* f = new TResFormBroken;
  try {
    InitInheritedComponent(f, TResFormBase::StaticClass());
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error: unexpected end of stream at offset 20");
  }
  f->Free();
}

}  // namespace
