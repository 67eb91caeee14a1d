#include "demo/FRMSMain.h"

#include "vcl/TypInfo.h"
#include "win/message.h"

namespace kbdemo {

using namespace vcl;

TfrmFormSaveMain* frmFormSaveMain = nullptr;

void TfrmFormSaveMain::btnSaveClick(TObject*) {
  if (svdDFM->Execute()) cmpFormSaver->SaveToDFM(svdDFM->FileName());
}

void TfrmFormSaveMain::btnLoadClick(TObject*) {
  if (opdDFM->Execute()) win::PostMessageA(Handle(), kLoadFormMessage, 0, 0);
}

void TfrmFormSaveMain::WMLoadForm(TMessage&) {
  // The load frees the dialog too: its file name is taken first.
  const String fileName = opdDFM->FileName();
  cmpFormSaver->LoadFromDFM(fileName);
}

void TfrmFormSaveMain::btnSaveDataClick(TObject*) {
  if (svdData->Execute()) cmpFormSaver->SaveComponentToFile(svdData->FileName(), grbData);
}

void TfrmFormSaveMain::btnLoadDataClick(TObject*) {
  if (opdData->Execute()) cmpFormSaver->LoadComponentFromFile(opdData->FileName(), grbData);
}

void TfrmFormSaveMain::cmpFormSaverReadError(TReader*, const String& message, bool& handled) {
  handled = true;
  ShowMessage(message);
}

namespace {

void DeclareFormSaveMain(TMetaClass& meta) {
  using T = TfrmFormSaveMain;
  Publish<T>(meta)
      .Field("pnlControls", &T::pnlControls)
      .Field("btnSave", &T::btnSave)
      .Field("btnLoad", &T::btnLoad)
      .Field("btnSaveData", &T::btnSaveData)
      .Field("btnLoadData", &T::btnLoadData)
      .Field("pnlData", &T::pnlData)
      .Field("grbData", &T::grbData)
      .Field("lblEdit", &T::lblEdit)
      .Field("lblMemo", &T::lblMemo)
      .Field("lblData", &T::lblData)
      .Field("edtEdit", &T::edtEdit)
      .Field("memMemo", &T::memMemo)
      .Field("grbCheckBoxes", &T::grbCheckBoxes)
      .Field("chbFirst", &T::chbFirst)
      .Field("chbSecond", &T::chbSecond)
      .Field("chbThird", &T::chbThird)
      .Field("rgrRadioGroup", &T::rgrRadioGroup)
      .Field("cmpFormSaver", &T::cmpFormSaver)
      .Field("opdDFM", &T::opdDFM)
      .Field("svdDFM", &T::svdDFM)
      .Field("opdData", &T::opdData)
      .Field("svdData", &T::svdData)
      .Method("btnSaveClick", &T::btnSaveClick)
      .Method("btnLoadClick", &T::btnLoadClick)
      .Method("btnSaveDataClick", &T::btnSaveDataClick)
      .Method("btnLoadDataClick", &T::btnLoadDataClick)
      .Method("cmpFormSaverReadError", &T::cmpFormSaverReadError);
  Messages<T>(meta).On(kLoadFormMessage, &T::WMLoadForm);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmFormSaveMain, DeclareFormSaveMain)

}  // namespace kbdemo
