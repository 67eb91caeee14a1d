#include "demo/KnackboxMain.h"

#include "demo/CHMain.h"
#include "demo/FMMain.h"
#include "demo/DSMain.h"
#include "demo/FRMSMain.h"
#include "demo/FSMain.h"
#include "demo/FVMain.h"
#include "demo/HKMain.h"
#include "demo/SMMain.h"
#include "demo/WEMain.h"
#include "demo/WIMain.h"
#include "demo/WSDMain.h"
#include "vcl/TypInfo.h"
#include "win/shellexec.h"
#include "win/winpos.h"

namespace kbdemo {

using vcl::TObject;

// CreateForm in KnackboxDemo sets it, and KnackboxDemo puts it back to null once DoneApplication
// has run.
TfrmKnackboxDemo* frmKnackboxDemo = nullptr;

namespace {
// The launcher is made before the hot keys form, so that form's pointer can still be null while
// the launcher exists; a null form is passed over.
void ShowForm(vcl::TForm* form) {
  if (form) form->Show();
}
}  // namespace

void TfrmKnackboxDemo::sbtHotKeysClick(TObject*) { ShowForm(frmHotKeysMain); }
// The demo forms below join the program as their components do.
void TfrmKnackboxDemo::sbtSysMouseClick(TObject*) { ShowForm(frmSysMouseMain); }
void TfrmKnackboxDemo::sbtFSearchClick(TObject*) { ShowForm(frmFSearchMain); }
void TfrmKnackboxDemo::sbtFileVerClick(TObject*) { ShowForm(frmFileVerMain); }
void TfrmKnackboxDemo::sbtWinInfoClick(TObject*) { ShowForm(frmWinInfoMain); }
void TfrmKnackboxDemo::sbtFoldMonClick(TObject*) { ShowForm(frmFoldMonMain); }
void TfrmKnackboxDemo::sbtClipHistClick(TObject*) { ShowForm(frmClipHistMain); }
void TfrmKnackboxDemo::sbtFormSaveClick(TObject*) { ShowForm(frmFormSaveMain); }
void TfrmKnackboxDemo::sbtDeskSetsClick(TObject*) { ShowForm(frmDeskSetsMain); }
void TfrmKnackboxDemo::sbtShutdownClick(TObject*) { ShowForm(frmShutdownMain); }
void TfrmKnackboxDemo::sbtWinEventClick(TObject*) { ShowForm(frmWinEventMain); }

void TfrmKnackboxDemo::sbtKnackboxClick(TObject*) {
  win::ShellExecute(Handle(), "open", KnackboxHomePage, nullptr, nullptr, win::SW_SHOWDEFAULT);
}

namespace {

// Ties each name to a member pointer. A control or handler added to the class needs its own entry
// here before it can be found by name.
void DeclareLauncher(vcl::TMetaClass& meta) {
  using T = TfrmKnackboxDemo;
  vcl::Publish<T>(meta)
      .Field("sbtHotKeys", &T::sbtHotKeys)
      .Field("sbtSysMouse", &T::sbtSysMouse)
      .Field("sbtFSearch", &T::sbtFSearch)
      .Field("sbtFileVer", &T::sbtFileVer)
      .Field("sbtWinInfo", &T::sbtWinInfo)
      .Field("sbtFoldMon", &T::sbtFoldMon)
      .Field("sbtClipHist", &T::sbtClipHist)
      .Field("sbtFormSave", &T::sbtFormSave)
      .Field("sbtDeskSets", &T::sbtDeskSets)
      .Field("sbtShutdown", &T::sbtShutdown)
      .Field("sbtWinEvent", &T::sbtWinEvent)
      .Field("bvlKnackbox", &T::bvlKnackbox)
      .Field("sbtKnackbox", &T::sbtKnackbox)
      .Method("sbtHotKeysClick", &T::sbtHotKeysClick)
      .Method("sbtSysMouseClick", &T::sbtSysMouseClick)
      .Method("sbtFSearchClick", &T::sbtFSearchClick)
      .Method("sbtFileVerClick", &T::sbtFileVerClick)
      .Method("sbtWinInfoClick", &T::sbtWinInfoClick)
      .Method("sbtFoldMonClick", &T::sbtFoldMonClick)
      .Method("sbtClipHistClick", &T::sbtClipHistClick)
      .Method("sbtFormSaveClick", &T::sbtFormSaveClick)
      .Method("sbtDeskSetsClick", &T::sbtDeskSetsClick)
      .Method("sbtShutdownClick", &T::sbtShutdownClick)
      .Method("sbtWinEventClick", &T::sbtWinEventClick)
      .Method("sbtKnackboxClick", &T::sbtKnackboxClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmKnackboxDemo, DeclareLauncher)

}  // namespace kbdemo
