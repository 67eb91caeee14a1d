#include "demo/FSMain.h"

#include <utility>

#include "demo/BrowseFolder.h"
#include "vcl/Application.h"
#include "vcl/DateTime.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"
#include "win/codepage.h"
#include "win/message.h"
#include "win/scopeexit.h"
#include "win/shell.h"

namespace kbdemo {

using namespace vcl;

TfrmFSearchMain* frmFSearchMain = nullptr;

namespace {

WideString Widen(const String& text) { return win::AnsiToWide(text); }
String Narrow(const WideString& text) { return win::WideToAnsi(text); }

}  // namespace

void TfrmFSearchMain::SearchClick(TObject*) {
  // One search at a time: a click on Search while one runs (inside its
  // ProcessMessages) would run a second one inside the first.
  if (FSearching) return;
  FSearching = true;
  TListItems* rows = lsvResults->Items();
  rows->BeginUpdate();
  const win::ScopeExit end([this, rows] {
    rows->EndUpdate();
    FSearching = false;
  });
  rows->Clear();
  cmpFileSearch->SetSearchPath(Widen(edtSearchPath->Text()));
  cmpFileSearch->SetFolderMask(Widen(edtFolderMask->Text()));
  cmpFileSearch->SetFileMask(Widen(edtFileMask->Text()));
  const std::pair<TCheckBox*, kb::TSearchOption> options[] = {{chbFiles, kb::soFiles},
                                                              {chbFileAttributes, kb::soFileAttributes},
                                                              {chbFolders, kb::soFolders},
                                                              {chbFolderAttributes, kb::soFolderAttributes},
                                                              {chbRecurseSubfolders, kb::soRecurseSubfolders}};
  kb::TSearchOptions chosen;
  for (const auto& [box, option] : options)
    if (box->Checked()) chosen += kb::TSearchOptions{option};
  cmpFileSearch->SetOptions(chosen);
  auto attributes = [](const std::pair<TCheckBox*, kb::TAttribute> (&boxes)[8]) {
    kb::TAttributes set;
    for (const auto& [box, attribute] : boxes)
      if (box->Checked()) set += kb::TAttributes{attribute};
    return set;
  };
  const std::pair<TCheckBox*, kb::TAttribute> fileBoxes[8] = {
      {chbFileArchive, kb::atArchive},       {chbFileReadOnly, kb::atReadOnly},
      {chbFileHidden, kb::atHidden},         {chbFileSystem, kb::atSystem},
      {chbFileVolumeID, kb::atVolumeID},     {chbFileCompressed, kb::atCompressed},
      {chbFileOffline, kb::atOffline},       {chbFileTemporary, kb::atTemporary}};
  const std::pair<TCheckBox*, kb::TAttribute> folderBoxes[8] = {
      {chbFolderArchive, kb::atArchive},     {chbFolderReadOnly, kb::atReadOnly},
      {chbFolderHidden, kb::atHidden},       {chbFolderSystem, kb::atSystem},
      {chbFolderVolumeID, kb::atVolumeID},   {chbFolderCompressed, kb::atCompressed},
      {chbFolderOffline, kb::atOffline},     {chbFolderTemporary, kb::atTemporary}};
  cmpFileSearch->SetFileAttributes(attributes(fileBoxes));
  cmpFileSearch->SetFolderAttributes(attributes(folderBoxes));
  cmpFileSearch->Search();
}

void TfrmFSearchMain::btnAbortClick(TObject*) { cmpFileSearch->Abort(); }

void TfrmFSearchMain::chbFoldersClick(TObject*) { chbRecurseSubfolders->SetEnabled(chbFolders->Checked()); }

void TfrmFSearchMain::cmpFileSearchStarted(TObject*) {
  grbResults->SetCaption("Results (searching)");
  lblFolders->SetCaption("0");
  lblFiles->SetCaption("0");
}

void TfrmFSearchMain::cmpFileSearchFound(TObject* sender, const kb::TFileInfo& fileInfo, bool&) {
  TListItem* row = lsvResults->Items()->Add();
  row->SetImageIndex(fileInfo.IsFolder ? 0 : 1);
  row->SetCaption(Narrow(fileInfo.FolderPath + fileInfo.LongName));
  row->SubItems()->SetText(DateTimeToStr(fileInfo.CreationTime) + "\r" + DateTimeToStr(fileInfo.LastAccessTime) +
                           "\r" + DateTimeToStr(fileInfo.LastWriteTime) + "\r" + IntToStr(fileInfo.FileSize) + "\r" +
                           Narrow(fileInfo.AttributesText));
  auto* search = As<kb::TFileSearch>(sender);
  lblFolders->SetCaption(IntToStr(search->FolderCount()));
  lblFiles->SetCaption(IntToStr(search->FileCount()));
  Application->ProcessMessages();
}

void TfrmFSearchMain::cmpFileSearchFinished(TObject*) {
  grbResults->SetCaption(cmpFileSearch->Aborted() ? "Results (aborted)" : "Results (finished)");
}

int BrowseCallback(win::HWND wnd, win::UINT msg, win::LPARAM, win::LPARAM data) {
  if (msg == win::BFFM_INITIALIZED) win::SendMessageA(wnd, win::BFFM_SETSELECTIONA, 1, data);
  return 0;
}

void TfrmFSearchMain::btnSearchPathClick(TObject*) {
  String path = edtSearchPath->Text();
  if (BrowseForFolder(Handle(), "Specify search path", BrowseCallback, path)) edtSearchPath->SetText(path);
}

namespace {

void DeclareFSearchMain(TMetaClass& meta) {
  using T = TfrmFSearchMain;
  Publish<T>(meta)
      .Field("pnlControls", &T::pnlControls)
      .Field("grbOptions", &T::grbOptions)
      .Field("chbFiles", &T::chbFiles)
      .Field("chbFileAttributes", &T::chbFileAttributes)
      .Field("chbFolders", &T::chbFolders)
      .Field("chbFolderAttributes", &T::chbFolderAttributes)
      .Field("chbRecurseSubfolders", &T::chbRecurseSubfolders)
      .Field("grbFileAttributes", &T::grbFileAttributes)
      .Field("chbFileArchive", &T::chbFileArchive)
      .Field("chbFileReadOnly", &T::chbFileReadOnly)
      .Field("chbFileHidden", &T::chbFileHidden)
      .Field("chbFileSystem", &T::chbFileSystem)
      .Field("chbFileVolumeID", &T::chbFileVolumeID)
      .Field("chbFileCompressed", &T::chbFileCompressed)
      .Field("chbFileOffline", &T::chbFileOffline)
      .Field("chbFileTemporary", &T::chbFileTemporary)
      .Field("grbFolderAttributes", &T::grbFolderAttributes)
      .Field("chbFolderArchive", &T::chbFolderArchive)
      .Field("chbFolderReadOnly", &T::chbFolderReadOnly)
      .Field("chbFolderHidden", &T::chbFolderHidden)
      .Field("chbFolderSystem", &T::chbFolderSystem)
      .Field("chbFolderVolumeID", &T::chbFolderVolumeID)
      .Field("chbFolderCompressed", &T::chbFolderCompressed)
      .Field("chbFolderOffline", &T::chbFolderOffline)
      .Field("chbFolderTemporary", &T::chbFolderTemporary)
      .Field("lblSearchPath", &T::lblSearchPath)
      .Field("edtSearchPath", &T::edtSearchPath)
      .Field("btnSearchPath", &T::btnSearchPath)
      .Field("lblFolderMask", &T::lblFolderMask)
      .Field("edtFolderMask", &T::edtFolderMask)
      .Field("lblFileMask", &T::lblFileMask)
      .Field("edtFileMask", &T::edtFileMask)
      .Field("grbResults", &T::grbResults)
      .Field("lblFoldersCaption", &T::lblFoldersCaption)
      .Field("lblFilesCaption", &T::lblFilesCaption)
      .Field("lblFolders", &T::lblFolders)
      .Field("lblFiles", &T::lblFiles)
      .Field("btnSearch", &T::btnSearch)
      .Field("btnAbort", &T::btnAbort)
      .Field("lsvResults", &T::lsvResults)
      .Field("cmpFileSearch", &T::cmpFileSearch)
      .Field("imlResults", &T::imlResults)
      .Method("SearchClick", &T::SearchClick)
      .Method("btnAbortClick", &T::btnAbortClick)
      .Method("btnSearchPathClick", &T::btnSearchPathClick)
      .Method("chbFoldersClick", &T::chbFoldersClick)
      .Method("cmpFileSearchStarted", &T::cmpFileSearchStarted)
      .Method("cmpFileSearchFound", &T::cmpFileSearchFound)
      .Method("cmpFileSearchFinished", &T::cmpFileSearchFinished);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmFSearchMain, DeclareFSearchMain)

}  // namespace kbdemo
