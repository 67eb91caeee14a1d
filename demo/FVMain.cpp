#include "demo/FVMain.h"

#include "vcl/Application.h"
#include "vcl/Clipboard.h"
#include "vcl/TypInfo.h"

namespace kbdemo {

using namespace vcl;

TfrmFileVerMain* frmFileVerMain = nullptr;

void TfrmFileVerMain::ShowVersionInfo() {
  kb::TFileVersion* v = cmpFileVersion;
  v->SetFileName(edtFileName->Text());
  const struct {
    const char* label;
    String (kb::TCustomFileVersion::*value)() const;
  } lines[] = {{"Original file name", &kb::TCustomFileVersion::OriginalFilename},
               {"File description", &kb::TCustomFileVersion::FileDescription},
               {"File version", &kb::TCustomFileVersion::FileVersion},
               {"Products name", &kb::TCustomFileVersion::ProductName},
               {"Products version", &kb::TCustomFileVersion::ProductVersion},
               {"Internal name", &kb::TCustomFileVersion::InternalName},
               {"Legal copyrights", &kb::TCustomFileVersion::LegalCopyright},
               {"Legal trademarks", &kb::TCustomFileVersion::LegalTrademarks},
               {"CompanyName", &kb::TCustomFileVersion::CompanyName},
               {"Comments", &kb::TCustomFileVersion::Comments}};
  TStrings* memo = memFileVersion->Lines();
  memo->Clear();
  for (const auto& line : lines) memo->Add(String(line.label) + "\t" + (v->*line.value)());
}

void TfrmFileVerMain::FormShow(TObject*) {
  edtFileName->SetText(Application->ExeName());
  ShowVersionInfo();
}

void TfrmFileVerMain::btnFileNameClick(TObject*) {
  opdFileName->SetFileName(edtFileName->Text());
  if (!opdFileName->Execute()) return;
  edtFileName->SetText(opdFileName->FileName());
  cmpFileVersion->SetFileName(opdFileName->FileName());
  ShowVersionInfo();
}

void TfrmFileVerMain::btnCopyClick(TObject*) { Clipboard()->SetAsText(memFileVersion->Text()); }

void TfrmFileVerMain::btnExitClick(TObject*) { Close(); }

namespace {

void DeclareFileVerMain(TMetaClass& meta) {
  using T = TfrmFileVerMain;
  Publish<T>(meta)
      .Field("lblFileName", &T::lblFileName)
      .Field("lblFileVersion", &T::lblFileVersion)
      .Field("edtFileName", &T::edtFileName)
      .Field("btnFileName", &T::btnFileName)
      .Field("memFileVersion", &T::memFileVersion)
      .Field("btnCopy", &T::btnCopy)
      .Field("btnExit", &T::btnExit)
      .Field("cmpFileVersion", &T::cmpFileVersion)
      .Field("opdFileName", &T::opdFileName)
      .Method("FormShow", &T::FormShow)
      .Method("btnFileNameClick", &T::btnFileNameClick)
      .Method("btnCopyClick", &T::btnCopyClick)
      .Method("btnExitClick", &T::btnExitClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmFileVerMain, DeclareFileVerMain)

}  // namespace kbdemo
