#include "demo/DSMain.h"

#include <cstdint>

#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"
#include "win/keyboard.h"

namespace kbdemo {

using namespace vcl;

TfrmDeskSetsMain* frmDeskSetsMain = nullptr;

namespace {

// A colour value kept as a list row's object.
TObject* AsObject(TColor color) {
  return reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(color)));
}
TColor FromObject(TObject* object) {
  return static_cast<TColor>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object)));
}

}  // namespace

void TfrmDeskSetsMain::FormCreate(TObject*) {
  for (std::uint32_t v = 0xFF000000u; v <= 0xFF000100u; ++v) {
    String ident;
    if (ColorToIdent(static_cast<TColor>(v), ident))
      lsbSystemColors->Items()->AddObject(ident.substr(2), AsObject(static_cast<TColor>(v)));
  }
  lsbSystemColors->SetItemIndex(0);
  rgrWallpaperStyle->SetItemIndex(cmpDesktopSettings->WallpaperStyle());
  udnWallpaperOffsetX->SetPosition(cmpDesktopSettings->WallpaperOffsetX());
  udnWallpaperOffsetY->SetPosition(cmpDesktopSettings->WallpaperOffsetY());
  edtWallpaperFile->SetText(cmpDesktopSettings->WallpaperFile());
  edtScreenSaverFile->SetText(cmpDesktopSettings->ScreenSaverFile());
}

TColor TfrmDeskSetsMain::SelectedColor() const {
  const Integer row = lsbSystemColors->ItemIndex();
  return row < 0 ? clNone : FromObject(lsbSystemColors->Items()->Objects(row));
}

void TfrmDeskSetsMain::ShowColors() {
  const TColor v = SelectedColor();
  pnlDefaultColor->SetColor(cmpDesktopSettings->DefaultColor(v));
  pnlCurrentColor->SetColor(cmpDesktopSettings->SystemColor(v));
}

void TfrmDeskSetsMain::lsbSystemColorsClick(TObject*) { ShowColors(); }

void TfrmDeskSetsMain::btnChangeColorClick(TObject*) {
  cldChangeColor->SetColor(pnlCurrentColor->Color());
  if (!cldChangeColor->Execute()) return;
  cmpDesktopSettings->SetSystemColor(SelectedColor(), cldChangeColor->Color());
  ShowColors();
}

void TfrmDeskSetsMain::btnRestoreColorsClick(TObject*) {
  cmpDesktopSettings->RestoreDefaultColors();
  ShowColors();
}

void TfrmDeskSetsMain::rgrWallpaperStyleClick(TObject*) {
  const Integer i = rgrWallpaperStyle->ItemIndex();
  if (i >= 0 && i <= kb::wpFit) cmpDesktopSettings->SetWallpaperStyle(static_cast<kb::TWallpaperStyle>(i));
}

void TfrmDeskSetsMain::udnWallpaperOffsetXChanging(TObject*, bool&, SmallInt newPosition) {
  cmpDesktopSettings->SetWallpaperOffsetX(newPosition);
}

void TfrmDeskSetsMain::udnWallpaperOffsetYChanging(TObject*, bool&, SmallInt newPosition) {
  cmpDesktopSettings->SetWallpaperOffsetY(newPosition);
}

void TfrmDeskSetsMain::edtWallpaperOffsetKeyDown(TObject* sender, Word& key, TShiftState) {
  TUpDown* upDown = As<TComponent>(sender)->Tag() == 1 ? udnWallpaperOffsetX : udnWallpaperOffsetY;
  if (key == win::VK_PRIOR) upDown->SetPosition(upDown->Position() + 10);
  else if (key == win::VK_NEXT) upDown->SetPosition(upDown->Position() - 10);
}

void TfrmDeskSetsMain::btnWallpaperFileClick(TObject*) {
  opdWallpaperFile->SetFileName(edtWallpaperFile->Text());
  if (!opdWallpaperFile->Execute()) return;
  edtWallpaperFile->SetText(opdWallpaperFile->FileName());
  cmpDesktopSettings->SetWallpaperFile(opdWallpaperFile->FileName());
}

void TfrmDeskSetsMain::btnScreenSaverFileClick(TObject*) {
  opdScreenSaverFile->SetFileName(edtScreenSaverFile->Text());
  if (!opdScreenSaverFile->Execute()) return;
  edtScreenSaverFile->SetText(opdScreenSaverFile->FileName());
  cmpDesktopSettings->SetScreenSaverFile(opdScreenSaverFile->FileName());
}

void TfrmDeskSetsMain::btnWallpaperFileClearClick(TObject*) {
  cmpDesktopSettings->SetWallpaperFile("");
  edtWallpaperFile->SetText("");
}

void TfrmDeskSetsMain::btnScreenSaverFileClearClick(TObject*) {
  cmpDesktopSettings->SetScreenSaverFile("");
  edtScreenSaverFile->SetText("");
}

void TfrmDeskSetsMain::btnScreenSaverRunClick(TObject*) { cmpDesktopSettings->RunScreenSaver(); }

namespace {

void DeclareDeskSetsMain(TMetaClass& meta) {
  using T = TfrmDeskSetsMain;
  Publish<T>(meta)
      .Field("grbSystemColors", &T::grbSystemColors)
      .Field("lsbSystemColors", &T::lsbSystemColors)
      .Field("lblDefaultColor", &T::lblDefaultColor)
      .Field("pnlDefaultColor", &T::pnlDefaultColor)
      .Field("lblCurrentColor", &T::lblCurrentColor)
      .Field("pnlCurrentColor", &T::pnlCurrentColor)
      .Field("btnChangeColor", &T::btnChangeColor)
      .Field("btnRestoreColors", &T::btnRestoreColors)
      .Field("grbWallpaper", &T::grbWallpaper)
      .Field("rgrWallpaperStyle", &T::rgrWallpaperStyle)
      .Field("grbWallpaperOffset", &T::grbWallpaperOffset)
      .Field("lblWallpaperOffsetX", &T::lblWallpaperOffsetX)
      .Field("edtWallpaperOffsetX", &T::edtWallpaperOffsetX)
      .Field("udnWallpaperOffsetX", &T::udnWallpaperOffsetX)
      .Field("lblWallpaperOffsetY", &T::lblWallpaperOffsetY)
      .Field("edtWallpaperOffsetY", &T::edtWallpaperOffsetY)
      .Field("udnWallpaperOffsetY", &T::udnWallpaperOffsetY)
      .Field("lblWallpaperFile", &T::lblWallpaperFile)
      .Field("edtWallpaperFile", &T::edtWallpaperFile)
      .Field("btnWallpaperFile", &T::btnWallpaperFile)
      .Field("btnWallpaperFileClear", &T::btnWallpaperFileClear)
      .Field("grbScreenSaver", &T::grbScreenSaver)
      .Field("lblScreenSaverFile", &T::lblScreenSaverFile)
      .Field("edtScreenSaverFile", &T::edtScreenSaverFile)
      .Field("btnScreenSaverFile", &T::btnScreenSaverFile)
      .Field("btnScreenSaverFileClear", &T::btnScreenSaverFileClear)
      .Field("btnScreenSaverRun", &T::btnScreenSaverRun)
      .Field("cmpDesktopSettings", &T::cmpDesktopSettings)
      .Field("cldChangeColor", &T::cldChangeColor)
      .Field("opdWallpaperFile", &T::opdWallpaperFile)
      .Field("opdScreenSaverFile", &T::opdScreenSaverFile)
      .Method("FormCreate", &T::FormCreate)
      .Method("lsbSystemColorsClick", &T::lsbSystemColorsClick)
      .Method("btnChangeColorClick", &T::btnChangeColorClick)
      .Method("btnRestoreColorsClick", &T::btnRestoreColorsClick)
      .Method("rgrWallpaperStyleClick", &T::rgrWallpaperStyleClick)
      .Method("udnWallpaperOffsetXChanging", &T::udnWallpaperOffsetXChanging)
      .Method("udnWallpaperOffsetYChanging", &T::udnWallpaperOffsetYChanging)
      .Method("edtWallpaperOffsetKeyDown", &T::edtWallpaperOffsetKeyDown)
      .Method("btnWallpaperFileClick", &T::btnWallpaperFileClick)
      .Method("btnWallpaperFileClearClick", &T::btnWallpaperFileClearClick)
      .Method("btnScreenSaverFileClick", &T::btnScreenSaverFileClick)
      .Method("btnScreenSaverFileClearClick", &T::btnScreenSaverFileClearClick)
      .Method("btnScreenSaverRunClick", &T::btnScreenSaverRunClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmDeskSetsMain, DeclareDeskSetsMain)

}  // namespace kbdemo
