// The file version demo: the ten standard version strings of a file, at
// first of the program's own, and a copy of them to the clipboard.
#pragma once
#include "components/FileVer.h"
#include "vcl/Dialogs.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

class TfrmFileVerMain : public vcl::TForm {
  KB_CLASS(TfrmFileVerMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TLabel* lblFileName = nullptr;
  vcl::TLabel* lblFileVersion = nullptr;
  vcl::TEdit* edtFileName = nullptr;
  vcl::TButton* btnFileName = nullptr;
  vcl::TMemo* memFileVersion = nullptr;
  vcl::TButton* btnCopy = nullptr;
  vcl::TButton* btnExit = nullptr;
  kb::TFileVersion* cmpFileVersion = nullptr;
  vcl::TOpenDialog* opdFileName = nullptr;

  // Reads the file the edit names and lists its ten strings, a label, a tab
  // and the value per line.
  void ShowVersionInfo();
  // Starts again with the program's own file.
  void FormShow(vcl::TObject* sender);
  // Chooses another file.
  void btnFileNameClick(vcl::TObject* sender);
  // The whole list to the clipboard.
  void btnCopyClick(vcl::TObject* sender);
  // Closes (hides) the form.
  void btnExitClick(vcl::TObject* sender);
};

extern TfrmFileVerMain* frmFileVerMain;

}  // namespace kbdemo
