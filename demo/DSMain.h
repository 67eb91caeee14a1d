// The desktop settings demo: a system colour picked from a list, shown as
// it was at start-up and as it is now, changed with the colour dialog or
// put back; the wallpaper's style, offsets and file; the screen saver's
// file, and starting it.
#pragma once
#include "components/DeskSets.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

class TfrmDeskSetsMain : public vcl::TForm {
  KB_CLASS(TfrmDeskSetsMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TGroupBox* grbSystemColors = nullptr;
  vcl::TListBox* lsbSystemColors = nullptr;
  vcl::TLabel* lblDefaultColor = nullptr;
  vcl::TPanel* pnlDefaultColor = nullptr;
  vcl::TLabel* lblCurrentColor = nullptr;
  vcl::TPanel* pnlCurrentColor = nullptr;
  vcl::TButton* btnChangeColor = nullptr;
  vcl::TButton* btnRestoreColors = nullptr;
  vcl::TGroupBox* grbWallpaper = nullptr;
  vcl::TRadioGroup* rgrWallpaperStyle = nullptr;
  vcl::TGroupBox* grbWallpaperOffset = nullptr;
  vcl::TLabel* lblWallpaperOffsetX = nullptr;
  vcl::TEdit* edtWallpaperOffsetX = nullptr;
  vcl::TUpDown* udnWallpaperOffsetX = nullptr;
  vcl::TLabel* lblWallpaperOffsetY = nullptr;
  vcl::TEdit* edtWallpaperOffsetY = nullptr;
  vcl::TUpDown* udnWallpaperOffsetY = nullptr;
  vcl::TLabel* lblWallpaperFile = nullptr;
  vcl::TEdit* edtWallpaperFile = nullptr;
  vcl::TButton* btnWallpaperFile = nullptr;
  vcl::TButton* btnWallpaperFileClear = nullptr;
  vcl::TGroupBox* grbScreenSaver = nullptr;
  vcl::TLabel* lblScreenSaverFile = nullptr;
  vcl::TEdit* edtScreenSaverFile = nullptr;
  vcl::TButton* btnScreenSaverFile = nullptr;
  vcl::TButton* btnScreenSaverFileClear = nullptr;
  vcl::TButton* btnScreenSaverRun = nullptr;
  kb::TDesktopSettings* cmpDesktopSettings = nullptr;
  vcl::TColorDialog* cldChangeColor = nullptr;
  vcl::TOpenDialog* opdWallpaperFile = nullptr;
  vcl::TOpenDialog* opdScreenSaverFile = nullptr;

  // Fills the colour list from the colour identifiers and reads the
  // wallpaper and screen-saver settings.
  void FormCreate(vcl::TObject* sender);
  // The swatches of the selected row: its start-up colour and its colour now.
  void ShowColors();
  // The colour value stored with the selected row.
  vcl::TColor SelectedColor() const;
  void lsbSystemColorsClick(vcl::TObject* sender);
  void btnChangeColorClick(vcl::TObject* sender);
  void btnRestoreColorsClick(vcl::TObject* sender);
  void rgrWallpaperStyleClick(vcl::TObject* sender);
  // Each stores the position its up-down is about to show.
  void udnWallpaperOffsetXChanging(vcl::TObject* sender, bool& allowChange, vcl::SmallInt newPosition);
  void udnWallpaperOffsetYChanging(vcl::TObject* sender, bool& allowChange, vcl::SmallInt newPosition);
  // Page Up and Page Down step the edit's up-down by 10.
  void edtWallpaperOffsetKeyDown(vcl::TObject* sender, vcl::Word& key, vcl::TShiftState shift);
  void btnWallpaperFileClick(vcl::TObject* sender);
  void btnWallpaperFileClearClick(vcl::TObject* sender);
  void btnScreenSaverFileClick(vcl::TObject* sender);
  void btnScreenSaverFileClearClick(vcl::TObject* sender);
  void btnScreenSaverRunClick(vcl::TObject* sender);
};

extern TfrmDeskSetsMain* frmDeskSetsMain;

}  // namespace kbdemo
