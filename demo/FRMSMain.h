// The form saver demo: sample controls in a group box, saved and loaded as
// a whole form or as the group box alone, in text form files.
#pragma once
#include "components/FormSave.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Messages.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

// The message by which the form loads itself after the click that asked for it.
inline constexpr unsigned kLoadFormMessage = 0x0400 + 1;

class TfrmFormSaveMain : public vcl::TForm {
  KB_CLASS(TfrmFormSaveMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TPanel* pnlControls = nullptr;
  vcl::TButton* btnSave = nullptr;
  vcl::TButton* btnLoad = nullptr;
  vcl::TButton* btnSaveData = nullptr;
  vcl::TButton* btnLoadData = nullptr;
  vcl::TPanel* pnlData = nullptr;
  vcl::TGroupBox* grbData = nullptr;
  vcl::TLabel* lblEdit = nullptr;
  vcl::TLabel* lblMemo = nullptr;
  vcl::TLabel* lblData = nullptr;
  vcl::TEdit* edtEdit = nullptr;
  vcl::TMemo* memMemo = nullptr;
  vcl::TGroupBox* grbCheckBoxes = nullptr;
  vcl::TCheckBox* chbFirst = nullptr;
  vcl::TCheckBox* chbSecond = nullptr;
  vcl::TCheckBox* chbThird = nullptr;
  vcl::TRadioGroup* rgrRadioGroup = nullptr;
  kb::TFormSaver* cmpFormSaver = nullptr;
  vcl::TOpenDialog* opdDFM = nullptr;
  vcl::TSaveDialog* svdDFM = nullptr;
  vcl::TOpenDialog* opdData = nullptr;
  vcl::TSaveDialog* svdData = nullptr;

  void btnSaveClick(vcl::TObject* sender);
  // Asks for the file, then posts the load to the form: loading frees the
  // button whose click is still running.
  void btnLoadClick(vcl::TObject* sender);
  // Loads the whole form from the file chosen in opdDFM.
  void WMLoadForm(vcl::TMessage& message);
  void btnSaveDataClick(vcl::TObject* sender);
  void btnLoadDataClick(vcl::TObject* sender);
  // Shows each read error and goes on reading.
  void cmpFormSaverReadError(vcl::TReader* reader, const vcl::String& message, bool& handled);
};

extern TfrmFormSaveMain* frmFormSaveMain;

}  // namespace kbdemo
