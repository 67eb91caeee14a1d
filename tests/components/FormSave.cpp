/*
 * Checks that a saver component writes a live form to a file or stream and rebuilds it from there,
 * in text and in binary. The fixture builds a sample form with nested controls, non-visual
 * components, a collection and events, and keeps its text as the reference for later loads. The
 * saver leaves its form while it works and comes back as the last component, also after an error,
 * so component order recurs in the checks. Stored classes must be registered before the form is
 * cleared. The closing test exchanges files with an external converter and is skipped where that
 * is not built.
 */
#include "components/FormSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AppTest.h"
#include "components/HotKeys.h"
#include "vcl/Exception.h"
#include "vcl/FileStream.h"
#include "vcl/Form.h"
#include "vcl/FormConvert.h"
#include "vcl/StdCtrls.h"
#include "win/session.h"

namespace {

using namespace kb;
using vcl::Integer;
using vcl::TComponent;
using vcl::TMemoryStream;
using vcl::TObject;
namespace fs = std::filesystem;

std::vector<std::string> g_log;  // the sample form's handlers, as they ran

// A container control: the class library has none of its own yet.
class TSamplePanel : public vcl::TWinControl {
  KB_CLASS(TSamplePanel, vcl::TWinControl)
 public:
  explicit TSamplePanel(TComponent* owner) : vcl::TWinControl(owner) {}
};

// A component whose writing fails: it stands for any error while a form is written.
class TFailingComponent : public TComponent {
  KB_CLASS(TFailingComponent, TComponent)
 public:
  using TComponent::TComponent;

 protected:
  // The final true declares that there is data to write, so the throwing lambda runs in whichever
  // format and by whichever operation the form is saved.
  void DefineProperties(vcl::TFiler* filer) override {
    filer->DefineProperty(
        "Data", nullptr, [](vcl::TWriter*) { throw vcl::EWriteError("cannot write"); }, true);
  }
};

// The form the saver sits on: nested controls, non-visual components, a
// collection and events.
class TfrmSample : public vcl::TForm {
  KB_CLASS(TfrmSample, vcl::TForm)
 public:
  explicit TfrmSample(TComponent* owner) : vcl::TForm(owner, vcl::CreateNew) {}

  void btnOKClick(TObject*) { g_log.push_back("btnOKClick"); }
  void FormShow(TObject*) { g_log.push_back("FormShow"); }
  void KeyPressed(TObject*, vcl::Word key, vcl::TShiftState) { g_log.push_back("KeyPressed " + std::to_string(key)); }

  // SetUp does not assign these fields: declared in DeclareSampleForm, they are filled when a
  // component of the same name joins the form and go back to null when it leaves. Tests use this
  // to see the saver leave and return.
  TSamplePanel* pnlTop = nullptr;
  vcl::TButton* btnOK = nullptr;
  TFormSaver* cmpFormSaver = nullptr;
};

// Publishes the names that stored text refers to. A method missing here could not be resolved from
// a line such as OnClick = btnOKClick, and a field name has to equal the component's name to be
// filled.
void DeclareSampleForm(vcl::TMetaClass& meta) {
  vcl::Publish<TfrmSample>(meta)
      .Field("pnlTop", &TfrmSample::pnlTop)
      .Field("btnOK", &TfrmSample::btnOK)
      .Field("cmpFormSaver", &TfrmSample::cmpFormSaver)
      .Method("btnOKClick", &TfrmSample::btnOKClick)
      .Method("FormShow", &TfrmSample::FormShow)
      .Method("KeyPressed", &TfrmSample::KeyPressed);
}

KB_IMPLEMENT_CLASS(TSamplePanel, nullptr)
KB_IMPLEMENT_CLASS(TFailingComponent, nullptr)
KB_IMPLEMENT_CLASS(TfrmSample, DeclareSampleForm)

template <class T>
T* Make(TComponent* owner, const char* name, vcl::TWinControl* parent = nullptr) {
  // The owner decides who frees the component and where it is listed; the parent decides where a
  // control is shown, so pnlTop's children are still owned by the form. For a class that is no
  // control the parent is ignored at compile time.
  T* c = vcl::New<T>(owner);
  c->SetName(name);
  if constexpr (std::is_base_of_v<vcl::TControl, T>)
    if (parent) c->SetParent(parent);
  return c;
}

std::string Bytes(TMemoryStream& m) { return std::string(reinterpret_cast<const char*>(m.Memory()), m.Size()); }

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FormSaveTest : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_log.clear();
    form_ = vcl::New<TfrmSample>(vcl::Application);
    form_->SetName("frmSample");
    form_->SetCaption("Sample");
    form_->SetOnShow(vcl::TNotifyEvent(form_, &TfrmSample::FormShow));
    auto* panel = Make<TSamplePanel>(form_, "pnlTop", form_);
    panel->SetBounds(0, 0, 300, 40);
    auto* ok = Make<vcl::TButton>(form_, "btnOK", panel);
    ok->SetCaption("&OK");
    ok->SetDefault(true);
    ok->SetOnClick(vcl::TNotifyEvent(form_, &TfrmSample::btnOKClick));
    Make<vcl::TLabel>(form_, "lblName", panel)->SetCaption("Name:");
    saver_ = Make<TFormSaver>(form_, "cmpFormSaver");  // not last: the operations put it there
    auto* list = Make<vcl::TListBox>(form_, "lsbNames", form_);
    list->Items()->Add("one");
    // The apostrophe needs quoting in the text format, so the round trip covers that too.
    list->Items()->Add("it's");
    auto* keys = Make<THotKeys>(form_, "cmpHotKeys");
    keys->AddKey('A', vcl::TShiftState{vcl::ssCtrl});
    keys->AddKey(vcl::Word{0x70}, vcl::TShiftState{});
    keys->SetOnHotKey(THotKeyEvent(form_, &TfrmSample::KeyPressed));
    // One handler sits on the component and one on the second key, so events are stored both for a
    // component and for an item of its collection.
    vcl::As<TKeyData>(keys->Keys()->Items(1))->SetOnHotKey(THotKeyEvent(form_, &TfrmSample::KeyPressed));
    // Taken when the contents are complete. Saving also moves the saver to the end of the
    // component list, which is why later name lists show it last.
    original_ = Text();
    dir_ = win::session::ProfilePath() + "/drive_c/";
  }

  // The form as text.
  std::string Text() {
    // Saves as text whatever format a test has set and restores that format afterwards, so it can
    // be called between other steps.
    const TDataFormat format = saver_->DataFormat();
    saver_->SetDataFormat(dfText);
    TMemoryStream m;
    saver_->SaveToStream(&m);
    saver_->SetDataFormat(format);
    return Bytes(m);
  }

  // The names of the form's components, in order.
  std::string Names() const {
    std::string s;
    // A component without a name shows up as two spaces in a row, as in the case of the name that
    // is no identifier.
    for (Integer i = 0; i < form_->ComponentCount(); ++i) s += (i ? " " : "") + form_->Components(i)->Name();
    return s;
  }

  TfrmSample* form_ = nullptr;
  TFormSaver* saver_ = nullptr;
  std::string original_;
  std::string dir_;  // the host folder of C:\ .
};

TEST_F(FormSaveTest, EveryOperationRoundTripsTheFormInBothFormats) {
  TMemoryStream stream;
  // The length 14 is needed because the header holds zero bytes, at which a plain literal would
  // end: 3 bytes, the 10 letters of the class name in capitals and a closing zero.
  const std::string text = "object frmSample: TfrmSample", resource("\xFF\x0A\x00TFRMSAMPLE\x00", 14), bare = "TPF0";
  const struct {
    const char* name;
    std::function<void(TFormSaver*)> save, load;
    std::string binStart;  // how a dfBinary file begins
  } ops[] = {
      {"DFM", [](TFormSaver* s) { s->SaveToDFM("C:\\form.dfm"); }, [](TFormSaver* s) { s->LoadFromDFM("C:\\form.dfm"); },
       resource},
      {"File", [](TFormSaver* s) { s->SaveToFile("C:\\form.dfm"); },
       [](TFormSaver* s) { s->LoadFromFile("C:\\form.dfm"); }, bare},
      {"Stream",
       [&](TFormSaver* s) {
         stream.Clear();
         s->SaveToStream(&stream);
         std::ofstream(dir_ + "form.dfm", std::ios::binary) << Bytes(stream);
       },
       [&](TFormSaver* s) {
         stream.SetPosition(0);
         s->LoadFromStream(&stream);
         EXPECT_EQ(stream.Position(), stream.Size());
       },
       bare},
  };
  for (const auto& op : ops) {
    for (TDataFormat format : {dfText, dfBinary}) {
      SCOPED_TRACE(std::string(op.name) + (format == dfText ? " text" : " binary"));
      saver_->SetDataFormat(format);
      op.save(saver_);
      const std::string file = ReadHostFile(dir_ + "form.dfm");
      // Text begins the same from each operation; in binary SaveToDFM puts a resource header in
      // front, while SaveToFile and SaveToStream begin with TPF0.
      const std::string& start = format == dfText ? text : op.binStart;
      EXPECT_EQ(file.substr(0, start.size()), start);
      EXPECT_EQ(file.find("cmpFormSaver"), std::string::npos) << "the saver is not written";
      EXPECT_EQ(form_->Components(form_->ComponentCount() - 1), saver_) << "the saver is put back last";

      // The reader finds the classes of what the forms held when they were
      // registered; LoadFromDFM registers them before AutoClear clears.
      saver_->SetAutoClear(true);
      if (std::string(op.name) != "DFM") {
        saver_->RegisterTypes();
        saver_->ClearForm();
        // ClearForm frees the other components but spares the saver it was called on.
        EXPECT_EQ(Names(), "cmpFormSaver");
      }
      form_->SetCaption("changed");
      op.load(saver_);
      EXPECT_EQ(Text(), original_);
      // The label now precedes the button, though SetUp created the button first: the file lists
      // the panel's children in that order. The text stays the same because it follows the panel's
      // children, not the order of creation.
      EXPECT_EQ(Names(), "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver");
      EXPECT_EQ(form_->cmpFormSaver, saver_);
      ASSERT_NE(form_->btnOK, nullptr);
      EXPECT_EQ(form_->btnOK->Parent(), form_->pnlTop) << "nested as it was";
      EXPECT_EQ(form_->btnOK->Owner(), form_);
      auto* keys = vcl::As<THotKeys>(form_->FindComponent("cmpHotKeys"));
      ASSERT_EQ(keys->Keys()->Count(), 2);
      g_log.clear();
      form_->btnOK->Click();
      keys->OnHotKey()(keys, 1, {});
      vcl::As<TKeyData>(keys->Keys()->Items(1))->OnHotKey()(keys, 2, {});
      EXPECT_EQ(g_log, (std::vector<std::string>{"btnOKClick", "KeyPressed 1", "KeyPressed 2"}));
    }
  }
}

TEST_F(FormSaveTest, LoadingIntoTheLiveFormGivesTakenNamesNewOnes) {
  saver_->SaveToDFM("C:\\form.dfm");
  saver_->LoadFromDFM("C:\\form.dfm");
  // AutoClear is off, so the five old components stay. Each stored one finds its name taken and is
  // named after its class without the T plus a number, starting at 2 here: btnOK comes back as
  // Button2.
  EXPECT_EQ(Names(),
            "pnlTop btnOK lblName lsbNames cmpHotKeys SamplePanel2 Label2 Button2 ListBox2 HotKeys2 cmpFormSaver");
  EXPECT_EQ(form_->Name(), "frmSample") << "the form takes the stored name, its own not counting";
  // The new controls stand where the stored ones did, beside the old ones.
  auto* panel2 = vcl::As<TSamplePanel>(form_->FindComponent("SamplePanel2"));
  EXPECT_EQ(vcl::As<vcl::TButton>(form_->FindComponent("Button2"))->Parent(), panel2);
  EXPECT_EQ(form_->btnOK->Parent(), form_->pnlTop);
  saver_->LoadFromDFM("C:\\form.dfm");
  // The file still holds the first names, and Button2 is now taken as well.
  EXPECT_EQ(form_->FindComponent("Button3") != nullptr, true) << Names();

  // AutoClear: only the stored components, under their stored names.
  saver_->SetAutoClear(true);
  saver_->LoadFromDFM("C:\\form.dfm");
  EXPECT_EQ(Names(), "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver");
  EXPECT_EQ(Text(), original_);
}

TEST_F(FormSaveTest, TheFormTakesTheStoredNameUnlessAnotherFormBearsIt) {
  auto* other = vcl::New<vcl::TForm>(vcl::Application, vcl::CreateNew);
  other->SetName("frmOther");
  for (const char* stored : {"frmFree", "frmOther"}) {
    std::ofstream(dir_ + "form.dfm", std::ios::binary | std::ios::trunc)
        << "object " << stored << ": TfrmSample\r\nend\r\n";
    saver_->LoadFromDFM("C:\\form.dfm");
  }
  // A form whose stored name is taken gets that name with _1 appended, unlike a component, which
  // would be named after its class.
  EXPECT_EQ(form_->Name(), "frmOther_1");
  EXPECT_EQ(other->Name(), "frmOther");
}

TEST_F(FormSaveTest, OneComponentReadBackIntoItselfKeepsItsNameAndGainsItsChildrenAnew) {
  saver_->SaveComponentToFile("C:\\panel.txt", form_->pnlTop);
  const std::string file = ReadHostFile(dir_ + "panel.txt");
  EXPECT_EQ(file.substr(0, file.find('\r')), "object pnlTop: TSamplePanel");
  EXPECT_NE(file.find("OnClick = btnOKClick"), std::string::npos) << "events are named relative to the form";

  // The panel's own name does not count as taken when it is read into itself, but its children are
  // created anew beside the old ones and have to yield: they become Label2 and Button2.
  EXPECT_EQ(saver_->LoadComponentFromFile("C:\\panel.txt", form_->pnlTop), form_->pnlTop);
  EXPECT_EQ(Names(), "pnlTop btnOK lblName lsbNames cmpHotKeys cmpFormSaver Label2 Button2");
  EXPECT_EQ(form_->pnlTop->ControlCount(), 4);

  // Into a component of another name: the stored one when free, else class name and counter.
  auto* other = Make<TSamplePanel>(form_, "pnlOther", form_);
  saver_->LoadComponentFromFile("C:\\panel.txt", other);
  // pnlTop is still in use, so the class name with a number is chosen; once pnlTop is freed, the
  // same file gives the component its stored name.
  EXPECT_EQ(other->Name(), "SamplePanel2");
  form_->pnlTop->Free();
  saver_->LoadComponentFromFile("C:\\panel.txt", other);
  EXPECT_EQ(other->Name(), "pnlTop");
}

TEST_F(FormSaveTest, AnEmptyStoredNameLeavesTheNameAlone) {
  TMemoryStream m;
  // The text names a class but no instance, so the stored name is empty; the caption shows that
  // the rest was read.
  const std::string text = "object TButton\r\n  Caption = 'x'\r\nend\r\n";
  m.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  m.SetPosition(0);
  saver_->LoadComponentFromStream(&m, form_->btnOK);
  EXPECT_EQ(form_->btnOK->Name(), "btnOK");
  EXPECT_EQ(form_->btnOK->Caption(), "x");
}

TEST_F(FormSaveTest, WithoutAComponentTheComponentOperationsDoNothing) {
  TMemoryStream m;
  m.WriteBuffer(original_.data(), static_cast<Integer>(original_.size()));
  m.SetPosition(0);
  EXPECT_EQ(saver_->LoadComponentFromStream(&m, nullptr), nullptr);
  // The null component is noticed before anything is read, so the position stays and, in the next
  // call, a missing file raises nothing.
  EXPECT_EQ(m.Position(), 0);
  EXPECT_EQ(saver_->LoadComponentFromFile("C:\\missing.dfm", nullptr), nullptr);
  saver_->SaveComponentToStream(&m, nullptr);
  EXPECT_EQ(m.Size(), static_cast<vcl::Int64>(original_.size()));
  std::ofstream(dir_ + "kept.dfm") << "old";
  saver_->SaveComponentToFile("C:\\kept.dfm", nullptr);
  EXPECT_EQ(ReadHostFile(dir_ + "kept.dfm"), "old") << "no file is emptied";
  EXPECT_EQ(Text(), original_);
}

TEST_F(FormSaveTest, WithoutAFormOwner) {
  // No owner: the whole-form operations do nothing (LoadFromDFM registers the classes all the same).
  auto* lone = vcl::New<TFormSaver>(nullptr);
  // Removed so that finding it again below can be put down to LoadFromDFM, which registers classes
  // even when the saver has no owner to load into.
  vcl::UnRegisterClass(THotKeys::StaticClass());
  lone->SaveToDFM("C:\\lone.dfm");
  lone->SaveToFile("C:\\lone.dfm");
  EXPECT_FALSE(fs::exists(dir_ + "lone.dfm"));
  // lone.dfm does not exist, yet no open error is raised: without an owner the load stops before
  // that.
  lone->LoadFromDFM("C:\\lone.dfm");
  EXPECT_EQ(vcl::GetClass("THotKeys"), THotKeys::StaticClass());
  lone->LoadFromFile("C:\\lone.dfm");
  lone->ClearForm();
  TMemoryStream m;
  lone->SaveToStream(&m);
  lone->LoadFromStream(&m);
  EXPECT_EQ(m.Size(), 0);
  lone->Free();

  // A form without an owner, saved by a saver on no form, read into
  // another: what is read belongs to the form read into.
  auto* loneForm = vcl::New<vcl::TForm>(nullptr, vcl::CreateNew);
  Make<vcl::TButton>(loneForm, "btnLone", loneForm)->SetCaption("lone");
  auto* lone2 = vcl::New<TFormSaver>(nullptr);
  TMemoryStream image;
  lone2->SaveComponentToStream(&image, loneForm);
  auto* into = vcl::New<vcl::TForm>(nullptr, vcl::CreateNew);
  image.SetPosition(0);
  lone2->LoadComponentFromStream(&image, into);
  auto* btn = vcl::As<vcl::TButton>(into->FindComponent("btnLone"));
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->Parent(), into);
  EXPECT_EQ(btn->Caption(), "lone");
  into->Free();
  loneForm->Free();
  lone2->Free();

  // An owner that is no form: an invalid cast before anything is freed or written.
  auto* holder = vcl::New<TComponent>(nullptr);
  auto* saver = Make<TFormSaver>(holder, "cmpSaver");
  // Created after the saver, so finding the saver at index 1 below shows that it was taken out and
  // put back although the save failed.
  auto* other = Make<TComponent>(holder, "cmpOther");
  EXPECT_THROW(saver->ClearForm(), vcl::EInvalidCast);
  EXPECT_EQ(holder->ComponentCount(), 2);
  std::ofstream(dir_ + "kept.dfm") << "old";
  EXPECT_THROW(saver->SaveToDFM("C:\\kept.dfm"), vcl::EInvalidCast);
  EXPECT_EQ(ReadHostFile(dir_ + "kept.dfm"), "old");
  EXPECT_EQ(holder->Components(1), saver) << "put back, last";
  EXPECT_EQ(other->Owner(), holder);
  holder->Free();
}

TEST_F(FormSaveTest, AFailedSaveKeepsTheOldFileAndPutsTheSaverBack) {
  saver_->SaveToDFM("C:\\form.dfm");
  const std::string good = ReadHostFile(dir_ + "form.dfm");
  // Added after the good save, so the file on disk does not hold it, and each save in the loop
  // below has to fail on it.
  auto* failing = Make<TFailingComponent>(form_, "cmpFailing");
  const std::function<void()> saves[] = {
      [&] { saver_->SaveToDFM("C:\\form.dfm"); },
      [&] { saver_->SaveToFile("C:\\form.dfm"); },
      [&] { saver_->SaveComponentToFile("C:\\form.dfm", form_); },
  };
  for (TDataFormat format : {dfText, dfBinary}) {
    saver_->SetDataFormat(format);
    for (const auto& save : saves) {
      EXPECT_THROW(save(), vcl::EWriteError);
      // The old content must survive byte for byte, so a save may not empty its target before the
      // form has been written completely.
      EXPECT_EQ(ReadHostFile(dir_ + "form.dfm"), good);
      EXPECT_EQ(form_->Components(form_->ComponentCount() - 1), saver_);
      EXPECT_EQ(form_->cmpFormSaver, saver_);
    }
  }
  failing->Free();
  // A file that cannot be created at all names the file.
  try {
    saver_->SaveToDFM("C:\\no such folder\\form.dfm");
    ADD_FAILURE() << "no error";
  } catch (const vcl::EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"C:\\no such folder\\form.dfm\". No such file or directory");
  }
}

TEST_F(FormSaveTest, SaveToDFMLeavesTheFormWithoutAnActiveControl) {
  form_->SetActiveControl(form_->btnOK);
  TMemoryStream m;
  saver_->SaveToStream(&m);
  EXPECT_EQ(form_->ActiveControl(), form_->btnOK) << "the stream saves leave it";
  saver_->SaveToDFM("C:\\form.dfm");
  // Not restored after the save: a caller that needs the active control back has to set it again.
  EXPECT_EQ(form_->ActiveControl(), nullptr);
}

TEST_F(FormSaveTest, TheSaverIsOutOfItsFormWhileItReads) {
  saver_->SaveToDFM("C:\\form.dfm");
  std::string seen;
  saver_->SetOnReadError([&](vcl::TReader* reader, const vcl::String& message, bool& handled) {
    seen = message;
    // While reading, the saver has no owner and the form's published field for it is null, so a
    // handler must not reach the saver through the form.
    EXPECT_EQ(saver_->Owner(), nullptr);
    EXPECT_EQ(form_->cmpFormSaver, nullptr);
    EXPECT_NE(vcl::Cast<TFormReader>(reader), nullptr);
    handled = false;
  });
  std::string text = ReadHostFile(dir_ + "form.dfm");
  // Placed ahead of the first child, the line belongs to the form itself, so the message names
  // frmSample.
  text.insert(text.find("  object pnlTop"), "  Nothing = 1\r\n");
  std::ofstream(dir_ + "form.dfm", std::ios::binary) << text;
  EXPECT_THROW(saver_->LoadFromDFM("C:\\form.dfm"), vcl::EReadError);
  EXPECT_EQ(seen, "Error reading frmSample.Nothing: Property Nothing does not exist");
  EXPECT_EQ(form_->cmpFormSaver, saver_);
  EXPECT_EQ(form_->Components(form_->ComponentCount() - 1), saver_);
  EXPECT_EQ(form_->Name(), "frmSample");
}

TEST_F(FormSaveTest, AComponentReadUnderTheSaversNameTakesAnother) {
  // A file from elsewhere holds a component of the saver's name: the saver keeps it.
  saver_->SetAutoClear(true);
  std::ofstream(dir_ + "form.dfm", std::ios::binary)
      << "object frmSample: TfrmSample\r\n  object cmpFormSaver: TButton\r\n  end\r\nend\r\n";
  // The saver is out of the form during the read, so its name looks free then; still the button
  // must end with a generated name and the form's field must point to the saver.
  saver_->LoadFromDFM("C:\\form.dfm");
  EXPECT_EQ(Names(), "Button2 cmpFormSaver");
  EXPECT_EQ(form_->cmpFormSaver, saver_);
}

TEST_F(FormSaveTest, LoadsReadTheirFormatFromWhereTheStreamStands) {
  for (TDataFormat format : {dfText, dfBinary}) {
    SCOPED_TRACE(format);
    saver_->SetDataFormat(format);
    TMemoryStream m;
    m.WriteBuffer("pad", 3);
    saver_->SaveToStream(&m);
    m.SetPosition(3);
    saver_->SetAutoClear(true);  // the stream loads never clear
    if (format == dfText) {
      saver_->LoadFromStream(&m);
      EXPECT_EQ(Names(), "pnlTop btnOK lblName lsbNames cmpHotKeys SamplePanel2 Label2 Button2 ListBox2 HotKeys2 "
                         "cmpFormSaver");
    } else {
      // The binary load copies the whole stream's size from where it stands.
      EXPECT_THROW(saver_->LoadFromStream(&m), vcl::EReadError);
      // With 3 bytes of padding the binary load asks for 3 more than are left, and the saver must
      // be back even so.
      EXPECT_EQ(form_->Components(form_->ComponentCount() - 1), saver_);
    }
  }
}

TEST_F(FormSaveTest, AutoClearKeepsTheFormWhenTheFileCannotBeOpenedOrParsed) {
  saver_->SetAutoClear(true);
  const std::string all = Names();
  // AutoClear comes after opening and parsing, so a file that fails at either step costs the form
  // nothing.
  EXPECT_THROW(saver_->LoadFromDFM("C:\\missing.dfm"), vcl::EFOpenError);
  EXPECT_EQ(Names(), all);
  std::ofstream(dir_ + "broken.dfm", std::ios::binary) << "object frmSample: TfrmSample\r\n  Left = \r\n";
  EXPECT_THROW(saver_->LoadFromDFM("C:\\broken.dfm"), vcl::EParserError);
  EXPECT_EQ(Names(), all);
  EXPECT_EQ(form_->Components(form_->ComponentCount() - 1), saver_);
}

TEST_F(FormSaveTest, TheSaversSettingsAreAlwaysStored) {
  TMemoryStream m;
  saver_->SaveComponentToStream(&m, saver_);
  // The test changed neither setting, yet both are written, so a stored saver does not depend on
  // default values.
  EXPECT_EQ(Bytes(m), "object cmpFormSaver: TFormSaver\r\n  DataFormat = dfText\r\n  AutoClear = False\r\nend\r\n");
}

// One damage done to a saved file: a text line replaced, inserted, or the
// file's bytes changed.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  // Replaces the first occurrence. A missing one is reported as a failure, since the case would
  // otherwise run on an undamaged file.
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST_F(FormSaveTest, DamagedFilesGoToOnReadErrorOrFailAsAWhole) {
  // Each case runs twice, with a handler that accepts errors and one that refuses them. An empty
  // offered list means that the load fails as a whole and the handler is never asked.
  const struct {
    const char* damage;
    TDataFormat format;
    bool dfm;  // LoadFromDFM with AutoClear; else ClearForm and LoadFromFile
    // Works on the bytes of the saved file. In binary a name follows its length byte, so the
    // replacement for btnOK keeps five characters; the literal is split after \x05 because b would
    // otherwise be taken as a hex digit. Cutting 14 bytes removes the start of the resource
    // header, the part spelled out in the round-trip test.
    std::function<std::string(const std::string&)> change;
    std::vector<std::string> offered;  // OnReadError's messages when it leaves Handled True
    std::string error;                 // how the load ends when it sets Handled False (or always)
    // Reading goes component by component: in the unknown property case a refused error leaves
    // pnlTop, lblName and btnOK, drops the half-read lsbNames and never reaches cmpHotKeys. An
    // accepted one loses just the bad value, or the whole component when its class is unknown.
    std::string kept, keptUnhandled;   // the form's components after each
  } cases[] = {
      {"unknown property", dfText, true,
       [](const std::string& s) { return Replace(s, "    ItemHeight = 13\r\n", "    ItemHeight = 13\r\n    Nothing = 1\r\n"); },
       {"Error reading lsbNames.Nothing: Property Nothing does not exist"},
       "EReadError: Error reading lsbNames.Nothing: Property Nothing does not exist",
       "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver", "pnlTop lblName btnOK cmpFormSaver"},
      {"unknown class", dfText, true,
       [](const std::string& s) { return Replace(s, "lsbNames: TListBox", "lsbNames: TNoSuchBox"); },
       {"Class TNoSuchBox not found"}, "EReadError: Class TNoSuchBox not found",
       "pnlTop lblName btnOK cmpHotKeys cmpFormSaver", "pnlTop lblName btnOK cmpFormSaver"},
      {"bad value", dfText, true,
       [](const std::string& s) { return Replace(s, "ItemHeight = 13", "ItemHeight = 'x'"); },
       {"Error reading lsbNames.ItemHeight: Invalid property value: an integer expected but vaString found at offset 541"},
       "EReadError: Error reading lsbNames.ItemHeight: Invalid property value: an integer expected but vaString "
       "found at offset 541",
       "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver", "pnlTop lblName btnOK cmpFormSaver"},
      {"unresolved method", dfText, true,
       [](const std::string& s) { return Replace(s, "OnHotKey = KeyPressed\r\n  end", "OnHotKey = Missing\r\n  end"); },
       {"Error reading cmpHotKeys.OnHotKey: Method Missing not found"},
       "EReadError: Error reading cmpHotKeys.OnHotKey: Method Missing not found",
       "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver", "pnlTop lblName btnOK lsbNames cmpFormSaver"},
      {"two errors, each offered", dfText, true,
       [](const std::string& s) {
         // The form's caption is read first and the label later, so the two messages come in this
         // order; if the first is refused, no child is kept.
         return Replace(Replace(s, "Caption = 'Sample'", "Caption = 1"), "lblName: TLabel", "lblName: TNoLabel");
       },
       {"Error reading frmSample.Caption: Invalid property value: a string expected but vaInt8 found at offset 65",
        "Class TNoLabel not found"},
       "EReadError: Error reading frmSample.Caption: Invalid property value: a string expected but vaInt8 found at "
       "offset 65",
       "pnlTop btnOK lsbNames cmpHotKeys cmpFormSaver", "cmpFormSaver"},
      {"syntax error", dfText, true,
       [](const std::string& s) { return Replace(s, "Caption = 'Sample'", "Caption = 'Sample"); }, {},
       "EParserError: Invalid string constant on line 6",
       // A file that does not parse fails before AutoClear: the form stays whole.
       "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver", "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver"},
      {"resource expected", dfBinary, true, [](const std::string& s) { return s.substr(14); }, {},
       "EReadError: Invalid stream format: no RCDATA resource header at offset 0",
       "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver", "pnlTop lblName btnOK lsbNames cmpHotKeys cmpFormSaver"},
      {"truncated binary", dfBinary, false, [](const std::string& s) { return s.substr(0, s.size() / 2); }, {},
       "EReadError: Stream read error: unexpected end of stream at offset 343", "cmpFormSaver", "cmpFormSaver"},
      {"name that is no identifier", dfBinary, false,
       [](const std::string& s) { return Replace(s, "\x05" "btnOK", "\x05" "1tnOK"); },
       {"Error reading 1tnOK: '1tnOK' is not a valid component name"},
       "EReadError: Error reading 1tnOK: '1tnOK' is not a valid component name",
       "pnlTop lblName  lsbNames cmpHotKeys cmpFormSaver", "cmpFormSaver"},
      {"wrong signature", dfBinary, false, [](const std::string& s) { return Replace(s, "TPF0", "TPF1"); }, {},
       "EReadError: Invalid stream format: no TPF0 signature at offset 0", "cmpFormSaver", "cmpFormSaver"},
  };
  // Done while the form is whole: ClearForm below empties it, and the loads need the classes of
  // what it held.
  saver_->RegisterTypes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    for (bool handled : {true, false}) {
      SCOPED_TRACE(handled ? "Handled True" : "Handled False");
      // The whole form again, saved and damaged.
      saver_->SetOnReadError({});
      saver_->SetDataFormat(dfText);
      // The form is rebuilt from the reference text, whatever the previous pass left. The stream
      // load never clears, so leftovers would take the stored names.
      saver_->ClearForm();
      TMemoryStream good;
      good.WriteBuffer(original_.data(), static_cast<Integer>(original_.size()));
      good.SetPosition(0);
      saver_->LoadFromStream(&good);
      ASSERT_EQ(Text(), original_);
      saver_->SetDataFormat(c.format);
      saver_->SetAutoClear(c.dfm);
      if (c.dfm) saver_->SaveToDFM("C:\\form.dfm");
      else saver_->SaveToFile("C:\\form.dfm");
      const std::string damaged = c.change(ReadHostFile(dir_ + "form.dfm"));
      std::ofstream(dir_ + "form.dfm", std::ios::binary | std::ios::trunc) << damaged;

      std::vector<std::string> offered;
      // Captures offered and handled by reference, and both end with this pass; the next pass
      // therefore drops the handler before it loads anything.
      saver_->SetOnReadError([&](vcl::TReader*, const vcl::String& message, bool& h) {
        offered.push_back(message);
        EXPECT_TRUE(h) << "Handled starts True";
        h = handled;
      });
      std::string error;
      try {
        if (c.dfm) {
          saver_->LoadFromDFM("C:\\form.dfm");
        } else {
          // LoadFromFile does not clear, so the form is emptied first, and a load that fails as a
          // whole leaves nothing but the saver.
          saver_->ClearForm();
          saver_->LoadFromFile("C:\\form.dfm");
        }
      } catch (const vcl::Exception& e) {
        error = std::string(e.ClassName()) + ": " + e.Message();
      }
      std::vector<std::string> expected = c.offered;
      // A refused error ends the load, so of two messages the second is never offered.
      if (!handled && expected.size() > 1) expected.resize(1);
      EXPECT_EQ(offered, expected);
      // The load ends quietly when there were messages and each was accepted; otherwise the
      // exception must match the expected class and text.
      EXPECT_EQ(error, handled && !c.offered.empty() ? "" : c.error);
      EXPECT_EQ(Names(), handled ? c.kept : c.keptUnhandled);
      EXPECT_EQ(form_->Components(form_->ComponentCount() - 1), saver_);
      EXPECT_EQ(form_->Name(), "frmSample");
    }
  }
}

// Free Pascal's Classes unit (tests/vcl/oracle/fpcconv.pas) as a black box:
// it reads what the saver writes, and the saver reads what it writes.
class FormSaveOracle : public FormSaveTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so the sample form is not built and the test body
    // does not run.
    if (!fs::exists(kOracle)) GTEST_SKIP() << "fpc is not installed, so " << kOracle << " was not built";
    FormSaveTest::SetUp();
  }
  // Converts the file C:\name with the oracle into C:\out; its output.
  std::string Theirs(const char* mode, const std::string& name) {
    // Output goes to the one file out, which the next call overwrites; a test may load it as
    // C:\out until then. The single quotes keep paths with spaces whole.
    const std::string cmd = kOracle.string() + " " + mode + " '" + dir_ + name + "' '" + dir_ + "out' 2>'" + dir_ +
                            "err'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "fpcconv " << mode << ": " << ReadHostFile(dir_ + "err");
    return ReadHostFile(dir_ + "out");
  }
  static std::string Ours(void (*convert)(vcl::TStream*, vcl::TStream*), const std::string& input) {
    TMemoryStream in, out;
    in.WriteBuffer(input.data(), static_cast<Integer>(input.size()));
    in.SetPosition(0);
    convert(&in, &out);
    return Bytes(out);
  }

  const fs::path kOracle = fs::path(KB_BINARY_DIR) / "fpc-oracle" / "fpcconv";
};

TEST_F(FormSaveOracle, TheyReadWhatTheSaverWritesAndTheSaverReadsWhatTheyWrite) {
  saver_->SaveToDFM("C:\\text.dfm");
  const std::string text = ReadHostFile(dir_ + "text.dfm");
  saver_->SetDataFormat(dfBinary);
  saver_->SaveToDFM("C:\\res.dfm");
  saver_->SaveToFile("C:\\bin.dfm");
  const std::string res = ReadHostFile(dir_ + "res.dfm"), bin = ReadHostFile(dir_ + "bin.dfm");

  // The same form must give equal bytes both ways: their conversion of the saver's text against
  // the saver's own binary, bare and with the resource header.
  EXPECT_EQ(Theirs("text2bin", "text.dfm"), bin);
  EXPECT_EQ(Theirs("text2res", "text.dfm"), res);
  // Their text is laid out their way; it stands for the same image.
  EXPECT_EQ(Ours(vcl::ObjectTextToBinary, Theirs("bin2text", "bin.dfm")), bin);
  EXPECT_EQ(Ours(vcl::ObjectTextToBinary, Theirs("res2text", "res.dfm")), bin);

  // What they write, the saver loads into the form as it was.
  saver_->SetAutoClear(true);
  // The returned text is not needed: the load takes the file itself. The saver still has dfBinary
  // set from above, which matches the resource format.
  Theirs("text2res", "text.dfm");
  saver_->LoadFromDFM("C:\\out");
  EXPECT_EQ(Text(), original_);
  saver_->SetDataFormat(dfText);
  Theirs("bin2text", "bin.dfm");
  saver_->LoadFromDFM("C:\\out");
  EXPECT_EQ(Text(), original_);
}

}  // namespace
