#include "demo/SMMain.h"

#include <cstdint>

#include "vcl/Cursors.h"
#include "vcl/Screen.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"
#include "win/cursor.h"
#include "win/gdi.h"
#include "win/keyboard.h"
#include "win/module.h"
#include "win/window.h"

namespace kbdemo {

using namespace vcl;

TfrmSysMouseMain* frmSysMouseMain = nullptr;

namespace {

// The rows of the combo boxes carry a cursor handle or a cursor number as their object.
TObject* AsObject(std::intptr_t value) { return reinterpret_cast<TObject*>(value); }
std::intptr_t FromObject(TObject* object) { return reinterpret_cast<std::intptr_t>(object); }

}  // namespace

kb::TSystemCursorIndex TfrmSysMouseMain::Selected() const {
  const Integer row = lsbSystemCursors->ItemIndex();
  return static_cast<kb::TSystemCursorIndex>(row >= 0 && row < kb::kSystemCursorCount ? row : 0);
}

void TfrmSysMouseMain::FormCreate(TObject*) {
  lsbSystemCursors->SetItemIndex(0);
  for (int i = 0; i < kb::kSystemCursorCount; ++i) {
    const auto index = static_cast<kb::TSystemCursorIndex>(i);
    cmbSystemCursors->Items()->AddObject(cmpSystemMouse->SystemCursorName(index),
                                         AsObject(static_cast<std::intptr_t>(cmpSystemMouse->DefaultCursor(index))));
  }
  for (Integer cursor = -2; cursor >= -32; --cursor) {
    String name;
    if (CursorToIdent(cursor, name)) cmbVCLCursors->Items()->AddObject(name, AsObject(cursor));
  }
  UpdateCursorInfo();
}

void TfrmSysMouseMain::UpdateCursorInfo() {
  const kb::TSystemCursorIndex i = Selected();
  FDefaultCursor = cmpSystemMouse->DefaultCursor(i);
  FCurrentCursor = cmpSystemMouse->SystemCursor(i);
  cmbSystemCursors->SetItemIndex(
      cmbSystemCursors->Items()->IndexOfObject(AsObject(static_cast<std::intptr_t>(FCurrentCursor))));
  const TCursor vcl = cmpSystemMouse->SystemVCLCursor(i);
  cmbVCLCursors->SetItemIndex(vcl == crNone ? -1 : cmbVCLCursors->Items()->IndexOfObject(AsObject(vcl)));
  pntDefaultCursor->Invalidate();
  pntCurrentCursor->Invalidate();
}

void TfrmSysMouseMain::lsbSystemCursorsClick(TObject*) { UpdateCursorInfo(); }

void TfrmSysMouseMain::PaintCursor(TPaintBox* box, win::HCURSOR cursor) {
  win::DrawIconEx(box->Canvas()->Handle(), (box->Width() - 32) / 2, (box->Height() - 32) / 2, cursor, 32, 32, 0, 0,
                  win::DI_NORMAL | win::DI_DEFAULTSIZE);
}

void TfrmSysMouseMain::pntDefaultCursorPaint(TObject*) { PaintCursor(pntDefaultCursor, FDefaultCursor); }
void TfrmSysMouseMain::pntCurrentCursorPaint(TObject*) { PaintCursor(pntCurrentCursor, FCurrentCursor); }

void TfrmSysMouseMain::cmbSystemCursorsClick(TObject*) {
  const Integer row = cmbSystemCursors->ItemIndex();
  if (row < 0) return;
  cmpSystemMouse->SetSystemCursor(Selected(),
                                  static_cast<win::HCURSOR>(FromObject(cmbSystemCursors->Items()->Objects(row))));
  UpdateCursorInfo();
}

void TfrmSysMouseMain::cmbVCLCursorsClick(TObject*) {
  const Integer row = cmbVCLCursors->ItemIndex();
  if (row < 0) return;
  cmpSystemMouse->SetSystemVCLCursor(Selected(), static_cast<TCursor>(FromObject(cmbVCLCursors->Items()->Objects(row))));
  UpdateCursorInfo();
}

void TfrmSysMouseMain::btnSetQKCursorsClick(TObject*) {
  for (int i = 0; i < kb::kSystemCursorCount; ++i) {
    const auto index = static_cast<kb::TSystemCursorIndex>(i);
    cmpSystemMouse->SetSystemCursor(index,
                                    win::LoadCursorA(win::HInstance, cmpSystemMouse->SystemCursorName(index).c_str()));
  }
  UpdateCursorInfo();
}

void TfrmSysMouseMain::btnRestoreDefaultCursorsClick(TObject*) {
  cmpSystemMouse->RestoreSystemCursors();
  UpdateCursorInfo();
}

void TfrmSysMouseMain::FormKeyDown(TObject*, Word& key, TShiftState) {
  if (key == win::VK_ESCAPE) cmpSystemMouse->SetClipping(kb::clipNone);
}

void TfrmSysMouseMain::btnClipByRectClick(TObject*) {
  cmpSystemMouse->SetClipping(kb::clipByRect);
  const Integer w = Screen->Width(), h = Screen->Height();
  cmpSystemMouse->SetClipRect(TRect{w / 4, h / 4, w * 3 / 4, h * 3 / 4});
}

void TfrmSysMouseMain::btnClipByFormBoundsClick(TObject*) { cmpSystemMouse->SetClipping(kb::clipByFormBounds); }
void TfrmSysMouseMain::btnClipByFormClientClick(TObject*) { cmpSystemMouse->SetClipping(kb::clipByFormClient); }

void TfrmSysMouseMain::btnClipByControlBoundsClick(TObject* sender) {
  cmpSystemMouse->SetClipping(kb::clipByControlBounds);
  cmpSystemMouse->SetClipControl(As<TControl>(sender));
}

void TfrmSysMouseMain::btnClipByWindowClick(TObject*) {
  cmpSystemMouse->SetClipping(kb::clipByWindowBounds);
  cmpSystemMouse->SetClipWindow(static_cast<Integer>(win::FindWindowA("Shell_TrayWnd", nullptr)));
}

TButton* TfrmSysMouseMain::NextButton(TObject* sender) {
  Integer n = As<TComponent>(sender)->Tag() + 1;
  if (n > 4) n = 1;
  return As<TButton>(FindComponent("btn" + IntToStr(n)));
}

void TfrmSysMouseMain::btnPositionClick(TObject* sender) {
  TButton* target = NextButton(sender);
  if (rgrPositionMode->ItemIndex() == 0) cmpSystemMouse->MoveToControl(target);
  else cmpSystemMouse->SetMouseControl(target);
}

void TfrmSysMouseMain::btnMoveToStartButtonClick(TObject*) {
  const win::HWND start = win::FindWindowExA(win::FindWindowA("Shell_TrayWnd", nullptr), 0, "Button", nullptr);
  if (rgrPositionMode->ItemIndex() == 0) cmpSystemMouse->MoveToWindow(start);
  else cmpSystemMouse->SetMouseWindow(start);
}

namespace {

void DeclareSysMouseMain(TMetaClass& meta) {
  using T = TfrmSysMouseMain;
  Publish<T>(meta)
      .Field("pgcMain", &T::pgcMain)
      .Field("tshCursors", &T::tshCursors)
      .Field("lsbSystemCursors", &T::lsbSystemCursors)
      .Field("lblDefaultCursor", &T::lblDefaultCursor)
      .Field("pnlDefaultCursor", &T::pnlDefaultCursor)
      .Field("pntDefaultCursor", &T::pntDefaultCursor)
      .Field("lblCurrentCursor", &T::lblCurrentCursor)
      .Field("pnlCurrentCursor", &T::pnlCurrentCursor)
      .Field("pntCurrentCursor", &T::pntCurrentCursor)
      .Field("lblSystemCursors", &T::lblSystemCursors)
      .Field("cmbSystemCursors", &T::cmbSystemCursors)
      .Field("lblVCLCursors", &T::lblVCLCursors)
      .Field("cmbVCLCursors", &T::cmbVCLCursors)
      .Field("btnRestoreDefaultCursors", &T::btnRestoreDefaultCursors)
      .Field("btnSetQKCursors", &T::btnSetQKCursors)
      .Field("tshClipping", &T::tshClipping)
      .Field("lblClipInfo", &T::lblClipInfo)
      .Field("btnClipByRect", &T::btnClipByRect)
      .Field("btnClipByFormBounds", &T::btnClipByFormBounds)
      .Field("btnClipByFormClient", &T::btnClipByFormClient)
      .Field("btnClipByControlBounds", &T::btnClipByControlBounds)
      .Field("btnClipByWindow", &T::btnClipByWindow)
      .Field("tshPosition", &T::tshPosition)
      .Field("lblPositionInfo", &T::lblPositionInfo)
      .Field("rgrPositionMode", &T::rgrPositionMode)
      .Field("btnMoveToStartButton", &T::btnMoveToStartButton)
      .Field("grbButtons", &T::grbButtons)
      .Field("btn1", &T::btn1)
      .Field("btn2", &T::btn2)
      .Field("btn3", &T::btn3)
      .Field("btn4", &T::btn4)
      .Field("cmpSystemMouse", &T::cmpSystemMouse)
      .Method("FormCreate", &T::FormCreate)
      .Method("FormKeyDown", &T::FormKeyDown)
      .Method("lsbSystemCursorsClick", &T::lsbSystemCursorsClick)
      .Method("pntDefaultCursorPaint", &T::pntDefaultCursorPaint)
      .Method("pntCurrentCursorPaint", &T::pntCurrentCursorPaint)
      .Method("cmbSystemCursorsClick", &T::cmbSystemCursorsClick)
      .Method("cmbVCLCursorsClick", &T::cmbVCLCursorsClick)
      .Method("btnSetQKCursorsClick", &T::btnSetQKCursorsClick)
      .Method("btnRestoreDefaultCursorsClick", &T::btnRestoreDefaultCursorsClick)
      .Method("btnClipByRectClick", &T::btnClipByRectClick)
      .Method("btnClipByFormBoundsClick", &T::btnClipByFormBoundsClick)
      .Method("btnClipByFormClientClick", &T::btnClipByFormClientClick)
      .Method("btnClipByControlBoundsClick", &T::btnClipByControlBoundsClick)
      .Method("btnClipByWindowClick", &T::btnClipByWindowClick)
      .Method("btnPositionClick", &T::btnPositionClick)
      .Method("btnMoveToStartButtonClick", &T::btnMoveToStartButtonClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmSysMouseMain, DeclareSysMouseMain)

}  // namespace kbdemo
