// The WinEvent demo: logs the desktop's message boxes, foreground changes
// and window moves, follows the mouse and its cursor shape, and moves the
// Alt+Tab window to a chosen corner of the screen.
#pragma once
#include "components/WinEvent.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

// The component's web page, named at the end of the "More..." text.
inline constexpr const char* WinEventHomePage = "https://www.example.org/knackbox/winevent/";

class TfrmWinEventMain : public vcl::TForm {
  KB_CLASS(TfrmWinEventMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TPageControl* pgcMain = nullptr;
  vcl::TTabSheet* tshSystemAlert = nullptr;
  vcl::TLabel* lblSystemAlert = nullptr;
  vcl::TListView* lsvSystemAlert = nullptr;
  vcl::TTabSheet* tshForegroundWindow = nullptr;
  vcl::TLabel* lblForegroundWindow = nullptr;
  vcl::TListView* lsvForegroundWindow = nullptr;
  vcl::TTabSheet* tshMoveSize = nullptr;
  vcl::TLabel* lblMoveSize = nullptr;
  vcl::TListView* lsvMoveSize = nullptr;
  vcl::TTabSheet* tshLocationChange = nullptr;
  vcl::TLabel* lblLocationChange = nullptr;
  vcl::TLabel* lblLocationChangeCursor = nullptr;
  vcl::TPaintBox* pntLocationChange = nullptr;
  vcl::TTabSheet* tshNameChange = nullptr;
  vcl::TLabel* lblNameChange = nullptr;
  vcl::TLabel* lblNameChangeHandle = nullptr;
  vcl::TPaintBox* pntNameChange = nullptr;
  vcl::TTabSheet* tshAltTabWindow = nullptr;
  vcl::TLabel* lblAltTabWindow = nullptr;
  vcl::TGroupBox* grbAltTabPosition = nullptr;
  vcl::TRadioButton* rbtAltTabLeftTop = nullptr;
  vcl::TRadioButton* rbtAltTabRightTop = nullptr;
  vcl::TRadioButton* rbtAltTabDefault = nullptr;
  vcl::TRadioButton* rbtAltTabLeftBottom = nullptr;
  vcl::TRadioButton* rbtAltTabRightBottom = nullptr;
  vcl::TTabSheet* tshMore = nullptr;
  vcl::TPanel* pnlMore = nullptr;
  vcl::TMemo* memMore = nullptr;
  kb::TWinEvent* cmpWinEvent = nullptr;

  // Makes the component active: the hook is live from then on.
  void FormCreate(vcl::TObject* sender);
  // A row per message box: its kind, caption, text and buttons.
  void cmpWinEventSystemAlert(vcl::TObject* sender, kb::TSystemAlert alert, vcl::Integer mbHandle,
                              const vcl::String& boxCaption, const vcl::String& messageText,
                              vcl::TMsgDlgButtons buttons);
  // A row per foreground change: handle, class name, text.
  void cmpWinEventForegroundWindow(vcl::TObject* sender, vcl::Integer windowHandle);
  // "Start" and "End" rows of a window's move or size.
  void cmpWinEventMoveSizeStart(vcl::TObject* sender, vcl::Integer windowHandle);
  void cmpWinEventMoveSizeEnd(vcl::TObject* sender, vcl::Integer windowHandle);
  // The mouse moved: its position in the label, the line redrawn.
  void cmpWinEventObjectLocationChange(vcl::TObject* sender, vcl::Integer objectHandle, vcl::Integer objectId,
                                       vcl::Integer childId);
  // A line from the paint box's centre to the mouse.
  void pntLocationChangePaint(vcl::TObject* sender);
  // The cursor's shape changed: its handle in the label, the picture redrawn.
  void cmpWinEventObjectNameChange(vcl::TObject* sender, vcl::Integer objectHandle, vcl::Integer objectId,
                                   vcl::Integer childId);
  // The current cursor's image, stretched over the paint box.
  void pntNameChangePaint(vcl::TObject* sender);
  // Task switching started: the Alt+Tab window glides to the chosen corner.
  void cmpWinEventSwitchStart(vcl::TObject* sender, vcl::Integer windowHandle);

  // Appends a move/size row: the action, then the window's handle, class name, text and bounds.
  void AddMoveSizeItem(const vcl::String& action, vcl::Integer handle);
  // Moves the switching window from (x0, y0) to (x1, y1) in ten steps.
  void GlideWindow(vcl::Integer x0, vcl::Integer y0, vcl::Integer x1, vcl::Integer y1);

  // The cursor shape last shown on the "Name Change" page.
  win::HCURSOR CursorHandle() const { return FCursorHandle; }

 private:
  win::HCURSOR FCursorHandle = 0;   // the cursor shown on the "Name Change" page; 0 before the first change
  win::HWND FSwitchWindow = 0;      // the Alt+Tab window that GlideWindow moves
};

extern TfrmWinEventMain* frmWinEventMain;

// A handle as "$" and eight upper-case hexadecimal digits.
vcl::String HandleToHex(vcl::Integer handle);

}  // namespace kbdemo
