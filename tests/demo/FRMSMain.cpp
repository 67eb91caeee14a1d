// The form saver demo form: the whole form saved and loaded back, the data
// group saved and loaded beside itself, read errors one box each, and a
// file that cannot be loaded.
#include "demo/FRMSMain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"
#include "win/activation.h"
#include "win/commdlg.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/window.h"

void RegisterKnackboxDemoForms();

namespace {

using namespace kbdemo;
namespace driver = win::driver;
using Strings = std::vector<std::string>;

class FormSaveDemo : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterKnackboxDemoForms();
    vcl::Application->SetTitle("Quillon Knackbox Demo");
    vcl::Application->CreateForm(frmKnackboxDemo);
    vcl::Application->CreateForm(frmFormSaveMain);
    form = frmFormSaveMain;
    form->Show();
    driver::ProcessMessages();
    drive = win::session::ProfilePath() + "/drive_c/";
  }
  void TearDown() override {
    AppTest::TearDown();
    frmKnackboxDemo = nullptr;
    frmFormSaveMain = nullptr;
  }
  // Clicks button and answers its file dialog with name (OK), or cancels
  // it; then reads and closes the message boxes that follow, when boxes.
  void Through(vcl::TButton* button, const char* name, std::string* caption = nullptr, Strings* boxes = nullptr,
               int count = 0) {
    driver::Then([=] {
      const win::HWND dialog = win::GetForegroundWindow();
      if (caption) *caption = kbtest::WindowText(dialog) + "|" +
                              kbtest::WindowText(win::GetDlgItem(dialog, win::kFileTypeStaticId));
      if (name) win::SetWindowTextA(win::GetDlgItem(dialog, win::kFileNameEditId), name);
    });
    driver::ThenClick(name ? win::IDOK : win::IDCANCEL);
    if (boxes) ExpectBoxes(*boxes, count);
    driver::ClickWindow(button->Handle());
    driver::ProcessMessages();
  }
  // The text of each message box shown until the script ends, each closed with OK.
  void ExpectBoxes(Strings& seen, int count) {
    for (int i = 0; i < count; ++i) {
      driver::Then([&seen] {
        const kbtest::BoxContents box = kbtest::ReadBox(win::GetForegroundWindow());
        seen.push_back(box.caption + "|" + box.text);
      });
      driver::ThenClick(win::IDOK);
    }
  }
  std::string File(const std::string& name) const {
    std::ifstream in(drive + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  Strings Names(vcl::TComponent* c) const {
    Strings names;
    for (vcl::Integer i = 0; i < c->ComponentCount(); ++i) names.push_back(c->Components(i)->Name());
    return names;
  }
  TfrmFormSaveMain* form = nullptr;
  std::string drive;
};

TEST_F(FormSaveDemo, TheFormSavedAndLoadedBackLooksAndWorksAsSaved) {
  EXPECT_EQ(form->Caption(), "Quillon Form Saver Demo");
  EXPECT_EQ(form->Width(), 398);
  EXPECT_EQ(form->Height(), 365);
  form->edtEdit->SetText("Changed text");
  form->chbSecond->SetChecked(true);
  form->rgrRadioGroup->SetItemIndex(2);
  std::string shown;
  Through(form->btnSave, "C:\\form", &shown);  // the default extension is added
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(shown, "Save As|Form files of the IDE (*.dfm)");
  const std::string saved = File("form.dfm");
  ASSERT_EQ(saved.rfind("object frmFormSaveMain: TfrmFormSaveMain\r\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("Text = 'Changed text'"), std::string::npos);
  EXPECT_EQ(saved.find("cmpFormSaver"), std::string::npos);  // the saver is not written

  // Saving over it asks first; No keeps the dialog open, then Cancel.
  Strings asked;
  driver::Then([] {
    win::SetWindowTextA(win::GetDlgItem(win::GetForegroundWindow(), win::kFileNameEditId), "C:\\form.dfm");
  });
  driver::ThenClick(win::IDOK);
  driver::Then([&] { asked.push_back(kbtest::ReadBox(win::GetForegroundWindow()).text); });
  driver::ThenClick(win::IDNO);
  driver::ThenClick(win::IDCANCEL);
  driver::ClickWindow(form->btnSave->Handle());
  driver::ProcessMessages();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(asked, Strings{"C:\\form.dfm already exists.\nDo you want to replace it?"});

  form->edtEdit->SetText("Other text");
  form->chbSecond->SetChecked(false);
  kb::TFormSaver* saver = form->cmpFormSaver;
  vcl::TButton* oldLoad = form->btnLoad;
  Through(form->btnLoad, "C:\\form.dfm");
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  // The load ran after the click, from the posted message: new controls
  // with the saved contents, the same saver, every field bound again.
  EXPECT_EQ(form->cmpFormSaver, saver);
  EXPECT_NE(form->btnLoad, oldLoad);
  EXPECT_EQ(form->Name(), "frmFormSaveMain");
  EXPECT_EQ(form->edtEdit->Text(), "Changed text");
  EXPECT_TRUE(form->chbSecond->Checked());
  EXPECT_EQ(form->rgrRadioGroup->ItemIndex(), 2);
  EXPECT_EQ(form->memMemo->Lines()->Text(), "Some\r\nmultiline\r\ntext\r\n");
  EXPECT_EQ(form->Components(form->ComponentCount() - 1), saver);
  // The loaded buttons work: saving again writes the same file.
  std::remove((drive + "form.dfm").c_str());
  Through(form->btnSave, "C:\\form.dfm");
  EXPECT_EQ(File("form.dfm"), saved);
}

TEST_F(FormSaveDemo, AFileThatCannotBeLoadedIsReportedAndTheFormStays) {
  // The open dialog takes a name that does not exist, as long as its folder does.
  Strings seen;
  Through(form->btnLoad, "C:\\missing.dfm", nullptr, &seen, 1);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].substr(0, seen[0].find('|')), "Quillon Knackbox Demo");  // the application's handler
  EXPECT_NE(seen[0].find("missing.dfm"), std::string::npos) << seen[0];
  // The controls were not cleared before the file failed to open.
  EXPECT_NE(form->FindComponent("btnLoad"), nullptr);
  EXPECT_EQ(form->edtEdit->Text(), "Some text");
  // A folder that does not exist is refused by the dialog itself.
  seen.clear();
  driver::Then([] {
    win::SetWindowTextA(win::GetDlgItem(win::GetForegroundWindow(), win::kFileNameEditId), "C:\\nowhere\\x.dfm");
  });
  driver::ThenClick(win::IDOK);
  ExpectBoxes(seen, 1);
  driver::ThenClick(win::IDCANCEL);
  driver::ClickWindow(form->btnLoad->Handle());
  driver::ProcessMessages();
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "Open|C:\\nowhere\\x.dfm\nPath does not exist.\nCheck the path and try again.");
}

TEST_F(FormSaveDemo, TheDataGroupLoadsBesideItselfAndEachReadErrorHasItsBox) {
  Through(form->btnSaveData, "C:\\data.dfm");
  const std::string data = File("data.dfm");
  ASSERT_EQ(data.rfind("object grbData: TGroupBox\r\n", 0), 0u) << data;
  EXPECT_EQ(data.find("btnSave"), std::string::npos);  // only the group box and what it holds

  const size_t before = static_cast<size_t>(form->ComponentCount());
  form->grbData->SetCaption("Changed");
  Through(form->btnLoadData, "C:\\data.dfm");
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(form->grbData->Caption(), "Data");  // its own properties again
  // Each control read is added under a new name: class name without its T, and a counter.
  const Strings names = Names(form);
  ASSERT_EQ(names.size(), before + 10);
  EXPECT_EQ(form->FindComponent("Label2") != nullptr, true);
  EXPECT_EQ(form->FindComponent("Label4") != nullptr, true);
  EXPECT_EQ(form->FindComponent("Edit2") != nullptr, true);
  EXPECT_EQ(form->FindComponent("CheckBox4") != nullptr, true);
  EXPECT_EQ(form->FindComponent("RadioGroup2") != nullptr, true);
  EXPECT_EQ(form->edtEdit->Name(), "edtEdit");

  // A file with two properties the reader does not know: one box for each, then the rest loads.
  std::string damaged = data;
  damaged.insert(damaged.find("  object lblEdit"), "  Nothing = 1\r\n");
  damaged.insert(damaged.find("    Text = 'Some text'"), "    Neither = 2\r\n");
  std::ofstream(drive + "damaged.dfm", std::ios::binary) << damaged;
  Strings seen;
  Through(form->btnLoadData, "C:\\damaged.dfm", nullptr, &seen, 2);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(seen, (Strings{"Quillon Knackbox Demo|Error reading grbData.Nothing: Property Nothing does not exist",
                           "Quillon Knackbox Demo|Error reading Edit3.Neither: Property Neither does not exist"}));
  EXPECT_EQ(Names(form).size(), before + 20);

  // Cancelling changes nothing.
  Through(form->btnLoadData, nullptr);
  Through(form->btnSaveData, nullptr);
  Through(form->btnLoad, nullptr);
  EXPECT_EQ(Names(form).size(), before + 20);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
}

}  // namespace
