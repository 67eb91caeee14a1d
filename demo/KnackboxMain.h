// The launcher: one button per component's demo form, and one for the
// product's web page.
#pragma once
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"

namespace kbdemo {

// The product's web page, opened by the last button.
inline constexpr const char* KnackboxHomePage = "https://www.example.org/knackbox/";

class TfrmKnackboxDemo : public vcl::TForm {
  KB_CLASS(TfrmKnackboxDemo, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TSpeedButton* sbtHotKeys = nullptr;
  vcl::TSpeedButton* sbtSysMouse = nullptr;
  vcl::TSpeedButton* sbtFSearch = nullptr;
  vcl::TSpeedButton* sbtFileVer = nullptr;
  vcl::TSpeedButton* sbtWinInfo = nullptr;
  vcl::TSpeedButton* sbtFoldMon = nullptr;
  vcl::TSpeedButton* sbtClipHist = nullptr;
  vcl::TSpeedButton* sbtFormSave = nullptr;
  vcl::TSpeedButton* sbtDeskSets = nullptr;
  vcl::TSpeedButton* sbtShutdown = nullptr;
  vcl::TSpeedButton* sbtWinEvent = nullptr;
  vcl::TBevel* bvlKnackbox = nullptr;
  vcl::TSpeedButton* sbtKnackbox = nullptr;

  // Each shows its demo form; a form that is not in the program yet is passed over.
  void sbtHotKeysClick(vcl::TObject* sender);
  void sbtSysMouseClick(vcl::TObject* sender);
  void sbtFSearchClick(vcl::TObject* sender);
  void sbtFileVerClick(vcl::TObject* sender);
  void sbtWinInfoClick(vcl::TObject* sender);
  void sbtFoldMonClick(vcl::TObject* sender);
  void sbtClipHistClick(vcl::TObject* sender);
  void sbtFormSaveClick(vcl::TObject* sender);
  void sbtDeskSetsClick(vcl::TObject* sender);
  void sbtShutdownClick(vcl::TObject* sender);
  void sbtWinEventClick(vcl::TObject* sender);
  // Opens the product's web page in the default browser.
  void sbtKnackboxClick(vcl::TObject* sender);
};

extern TfrmKnackboxDemo* frmKnackboxDemo;

}  // namespace kbdemo
