#include "demo/WEMain.h"

#include <vector>

#include "vcl/Screen.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"
#include "win/cursor.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/mouse.h"
#include "win/window.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace kbdemo {

using namespace vcl;

TfrmWinEventMain* frmWinEventMain = nullptr;

namespace {

String ClassNameOf(win::HWND hwnd) {
  std::vector<char> buffer(32768);
  const int n = win::GetClassNameA(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return String(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

String TextOf(win::HWND hwnd) {
  std::vector<char> buffer(32768);
  const int n = win::GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return String(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

win::HWND AsWindow(Integer handle) { return static_cast<win::HWND>(static_cast<Cardinal>(handle)); }

// A row of a list view: the caption, then the sub-items.
void AddRow(TListView* view, const std::vector<String>& cells) {
  TListItem* item = view->Items()->Add();
  item->SetCaption(cells.front());
  for (size_t i = 1; i < cells.size(); ++i) item->SubItems()->Add(cells[i]);
}

}  // namespace

String HandleToHex(Integer handle) { return "$" + IntToHex(handle, 8); }

void TfrmWinEventMain::FormCreate(TObject*) { cmpWinEvent->SetActive(true); }

void TfrmWinEventMain::cmpWinEventSystemAlert(TObject*, kb::TSystemAlert alert, Integer, const String& boxCaption,
                                              const String& messageText, TMsgDlgButtons buttons) {
  String kind;
  switch (alert) {
    case kb::saWarning: kind = "Warning"; break;
    case kb::saError: kind = "Error"; break;
    case kb::saQuestion: kind = "Question"; break;
    case kb::saCritical: kind = "Critical"; break;
    case kb::saSystem: kind = "System"; break;
    default: kind = "Unknown"; break;
  }
  static const std::pair<TMsgDlgBtn, const char*> kButtons[] = {
      {mbYes, "Yes, "},     {mbNo, "No, "},       {mbOK, "OK, "},         {mbCancel, "Cancel, "},
      {mbAbort, "Abort, "}, {mbRetry, "Retry, "}, {mbIgnore, "Ignore, "}, {mbHelp, "Help, "}};
  String text;
  for (const auto& [button, name] : kButtons)
    if (buttons.Contains(button)) text += name;
  // Without the final comma and space.
  if (text.size() >= 2) text.resize(text.size() - 2);
  AddRow(lsvSystemAlert, {kind, boxCaption, messageText, text});
}

void TfrmWinEventMain::cmpWinEventForegroundWindow(TObject*, Integer windowHandle) {
  const win::HWND h = AsWindow(windowHandle);
  AddRow(lsvForegroundWindow, {HandleToHex(windowHandle), ClassNameOf(h), TextOf(h)});
}

void TfrmWinEventMain::cmpWinEventMoveSizeStart(TObject*, Integer windowHandle) {
  AddMoveSizeItem("Start", windowHandle);
}

void TfrmWinEventMain::cmpWinEventMoveSizeEnd(TObject*, Integer windowHandle) { AddMoveSizeItem("End", windowHandle); }

void TfrmWinEventMain::AddMoveSizeItem(const String& action, Integer handle) {
  const win::HWND h = AsWindow(handle);
  win::RECT r{};
  win::GetWindowRect(h, &r);
  AddRow(lsvMoveSize, {action, HandleToHex(handle), ClassNameOf(h), TextOf(h),
                       Format("(%d,%d),(%d,%d)", {r.left, r.top, r.right, r.bottom})});
}

void TfrmWinEventMain::cmpWinEventObjectLocationChange(TObject*, Integer, Integer objectId, Integer) {
  if (objectId != win::OBJID_CURSOR) return;
  win::POINT p{};
  win::GetCursorPos(&p);
  lblLocationChangeCursor->SetCaption(Format(" \rCursor position (%d,%d)\r ", {p.x, p.y}));
  pntLocationChange->Invalidate();
}

void TfrmWinEventMain::pntLocationChangePaint(TObject*) {
  TCanvas* canvas = pntLocationChange->Canvas();
  canvas->Pen()->SetWidth(3);
  win::POINT p{};
  win::GetCursorPos(&p);
  const TPoint to = pntLocationChange->ScreenToClient({p.x, p.y});
  canvas->MoveTo(pntLocationChange->Width() / 2, pntLocationChange->Height() / 2);
  canvas->LineTo(to.X, to.Y);
}

void TfrmWinEventMain::cmpWinEventObjectNameChange(TObject*, Integer, Integer objectId, Integer) {
  win::CURSORINFO info;
  info.cbSize = 20;
  win::GetCursorInfo(&info);
  if (objectId != win::OBJID_CURSOR || info.hCursor == FCursorHandle) return;
  FCursorHandle = info.hCursor;
  pntNameChange->Invalidate();
  lblNameChangeHandle->SetCaption("Current cursor handle $" + IntToHex(static_cast<Integer>(FCursorHandle), 8));
}

void TfrmWinEventMain::pntNameChangePaint(TObject*) {
  if (!FCursorHandle) return;
  TCanvas* canvas = pntNameChange->Canvas();
  win::DrawIconEx(canvas->Handle(), 0, 0, FCursorHandle, pntNameChange->Width(), pntNameChange->Height(), 0,
                  canvas->Brush()->Handle(), win::DI_IMAGE);
}

void TfrmWinEventMain::cmpWinEventSwitchStart(TObject*, Integer windowHandle) {
  if (rbtAltTabDefault->Checked()) return;
  FSwitchWindow = AsWindow(windowHandle);
  win::RECT r{};
  win::GetWindowRect(FSwitchWindow, &r);
  const Integer w = r.right - r.left, h = r.bottom - r.top;
  const Integer sw = Screen->Width(), sh = Screen->Height();
  if (rbtAltTabLeftTop->Checked()) GlideWindow(r.left, r.top, 0, 0);
  else if (rbtAltTabLeftBottom->Checked()) GlideWindow(r.left, r.top, 0, sh - h);
  else if (rbtAltTabRightTop->Checked()) GlideWindow(r.left, r.top, sw - w, 0);
  else if (rbtAltTabRightBottom->Checked()) GlideWindow(r.left, r.top, sw - w, sh - h);
}

void TfrmWinEventMain::GlideWindow(Integer x0, Integer y0, Integer x1, Integer y1) {
  for (Integer i = 1; i <= 10; ++i)
    win::SetWindowPos(FSwitchWindow, 0, x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOCOPYBITS);
}

namespace {

void DeclareWinEventMain(TMetaClass& meta) {
  using T = TfrmWinEventMain;
  Publish<T>(meta)
      .Field("pgcMain", &T::pgcMain)
      .Field("tshSystemAlert", &T::tshSystemAlert)
      .Field("lblSystemAlert", &T::lblSystemAlert)
      .Field("lsvSystemAlert", &T::lsvSystemAlert)
      .Field("tshForegroundWindow", &T::tshForegroundWindow)
      .Field("lblForegroundWindow", &T::lblForegroundWindow)
      .Field("lsvForegroundWindow", &T::lsvForegroundWindow)
      .Field("tshMoveSize", &T::tshMoveSize)
      .Field("lblMoveSize", &T::lblMoveSize)
      .Field("lsvMoveSize", &T::lsvMoveSize)
      .Field("tshLocationChange", &T::tshLocationChange)
      .Field("lblLocationChange", &T::lblLocationChange)
      .Field("lblLocationChangeCursor", &T::lblLocationChangeCursor)
      .Field("pntLocationChange", &T::pntLocationChange)
      .Field("tshNameChange", &T::tshNameChange)
      .Field("lblNameChange", &T::lblNameChange)
      .Field("lblNameChangeHandle", &T::lblNameChangeHandle)
      .Field("pntNameChange", &T::pntNameChange)
      .Field("tshAltTabWindow", &T::tshAltTabWindow)
      .Field("lblAltTabWindow", &T::lblAltTabWindow)
      .Field("grbAltTabPosition", &T::grbAltTabPosition)
      .Field("rbtAltTabLeftTop", &T::rbtAltTabLeftTop)
      .Field("rbtAltTabRightTop", &T::rbtAltTabRightTop)
      .Field("rbtAltTabDefault", &T::rbtAltTabDefault)
      .Field("rbtAltTabLeftBottom", &T::rbtAltTabLeftBottom)
      .Field("rbtAltTabRightBottom", &T::rbtAltTabRightBottom)
      .Field("tshMore", &T::tshMore)
      .Field("pnlMore", &T::pnlMore)
      .Field("memMore", &T::memMore)
      .Field("cmpWinEvent", &T::cmpWinEvent)
      .Method("FormCreate", &T::FormCreate)
      .Method("cmpWinEventSystemAlert", &T::cmpWinEventSystemAlert)
      .Method("cmpWinEventForegroundWindow", &T::cmpWinEventForegroundWindow)
      .Method("cmpWinEventMoveSizeStart", &T::cmpWinEventMoveSizeStart)
      .Method("cmpWinEventMoveSizeEnd", &T::cmpWinEventMoveSizeEnd)
      .Method("cmpWinEventObjectLocationChange", &T::cmpWinEventObjectLocationChange)
      .Method("pntLocationChangePaint", &T::pntLocationChangePaint)
      .Method("cmpWinEventObjectNameChange", &T::cmpWinEventObjectNameChange)
      .Method("pntNameChangePaint", &T::pntNameChangePaint)
      .Method("cmpWinEventSwitchStart", &T::cmpWinEventSwitchStart);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmWinEventMain, DeclareWinEventMain)

}  // namespace kbdemo
