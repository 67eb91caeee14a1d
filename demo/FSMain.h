// The file search demo: searches a folder tree by masks, options and
// attribute filters, counts and lists every folder and file found, and
// aborts on request.
#pragma once
#include "components/FSearch.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"
#include "win/types.h"

namespace kbdemo {

class TfrmFSearchMain : public vcl::TForm {
  KB_CLASS(TfrmFSearchMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TPanel* pnlControls = nullptr;
  vcl::TGroupBox* grbOptions = nullptr;
  vcl::TCheckBox* chbFiles = nullptr;
  vcl::TCheckBox* chbFileAttributes = nullptr;
  vcl::TCheckBox* chbFolders = nullptr;
  vcl::TCheckBox* chbFolderAttributes = nullptr;
  vcl::TCheckBox* chbRecurseSubfolders = nullptr;
  vcl::TGroupBox* grbFileAttributes = nullptr;
  vcl::TCheckBox* chbFileArchive = nullptr;
  vcl::TCheckBox* chbFileReadOnly = nullptr;
  vcl::TCheckBox* chbFileHidden = nullptr;
  vcl::TCheckBox* chbFileSystem = nullptr;
  vcl::TCheckBox* chbFileVolumeID = nullptr;
  vcl::TCheckBox* chbFileCompressed = nullptr;
  vcl::TCheckBox* chbFileOffline = nullptr;
  vcl::TCheckBox* chbFileTemporary = nullptr;
  vcl::TGroupBox* grbFolderAttributes = nullptr;
  vcl::TCheckBox* chbFolderArchive = nullptr;
  vcl::TCheckBox* chbFolderReadOnly = nullptr;
  vcl::TCheckBox* chbFolderHidden = nullptr;
  vcl::TCheckBox* chbFolderSystem = nullptr;
  vcl::TCheckBox* chbFolderVolumeID = nullptr;
  vcl::TCheckBox* chbFolderCompressed = nullptr;
  vcl::TCheckBox* chbFolderOffline = nullptr;
  vcl::TCheckBox* chbFolderTemporary = nullptr;
  vcl::TLabel* lblSearchPath = nullptr;
  vcl::TEdit* edtSearchPath = nullptr;
  vcl::TButton* btnSearchPath = nullptr;
  vcl::TLabel* lblFolderMask = nullptr;
  vcl::TEdit* edtFolderMask = nullptr;
  vcl::TLabel* lblFileMask = nullptr;
  vcl::TEdit* edtFileMask = nullptr;
  vcl::TGroupBox* grbResults = nullptr;
  vcl::TLabel* lblFoldersCaption = nullptr;
  vcl::TLabel* lblFilesCaption = nullptr;
  vcl::TLabel* lblFolders = nullptr;
  vcl::TLabel* lblFiles = nullptr;
  vcl::TButton* btnSearch = nullptr;
  vcl::TButton* btnAbort = nullptr;
  vcl::TListView* lsvResults = nullptr;
  kb::TFileSearch* cmpFileSearch = nullptr;
  vcl::TImageList* imlResults = nullptr;

  // Copies the settings into the component and runs a search; refused while one runs.
  void SearchClick(vcl::TObject* sender);
  // Stops the running search.
  void btnAbortClick(vcl::TObject* sender);
  // Chooses the search path in the shell's folder browser.
  void btnSearchPathClick(vcl::TObject* sender);
  // "Recurse subfolders" is usable only with "Search for folders" ticked.
  void chbFoldersClick(vcl::TObject* sender);
  void cmpFileSearchStarted(vcl::TObject* sender);
  // A row per folder or file found, the counters, and a look at the queue.
  void cmpFileSearchFound(vcl::TObject* sender, const kb::TFileInfo& fileInfo, bool& abort);
  void cmpFileSearchFinished(vcl::TObject* sender);

  // A search is running now.
  bool Searching() const { return FSearching; }

 private:
  bool FSearching = false;  // SearchClick is inside Search
};

extern TfrmFSearchMain* frmFSearchMain;

// The folder browser's callback: on BFFM_INITIALIZED it selects the path
// passed as data; 0 for every message.
int BrowseCallback(win::HWND wnd, win::UINT msg, win::LPARAM lParam, win::LPARAM data);

}  // namespace kbdemo
