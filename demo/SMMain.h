// The system mouse demo: replacing each of the thirteen system cursors
// (with another system cursor, a class library cursor, or all at once with
// the program's own set) and putting them back; confining the cursor; and
// moving it to buttons of the form or to the task bar's Start button, at
// once or in a glide.
#pragma once
#include "components/SysMouse.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"
#include "win/types.h"

namespace kbdemo {

class TfrmSysMouseMain : public vcl::TForm {
  KB_CLASS(TfrmSysMouseMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TPageControl* pgcMain = nullptr;
  vcl::TTabSheet* tshCursors = nullptr;
  vcl::TListBox* lsbSystemCursors = nullptr;
  vcl::TLabel* lblDefaultCursor = nullptr;
  vcl::TPanel* pnlDefaultCursor = nullptr;
  vcl::TPaintBox* pntDefaultCursor = nullptr;
  vcl::TLabel* lblCurrentCursor = nullptr;
  vcl::TPanel* pnlCurrentCursor = nullptr;
  vcl::TPaintBox* pntCurrentCursor = nullptr;
  vcl::TLabel* lblSystemCursors = nullptr;
  vcl::TComboBox* cmbSystemCursors = nullptr;
  vcl::TLabel* lblVCLCursors = nullptr;
  vcl::TComboBox* cmbVCLCursors = nullptr;
  vcl::TButton* btnRestoreDefaultCursors = nullptr;
  vcl::TButton* btnSetQKCursors = nullptr;
  vcl::TTabSheet* tshClipping = nullptr;
  vcl::TLabel* lblClipInfo = nullptr;
  vcl::TButton* btnClipByRect = nullptr;
  vcl::TButton* btnClipByFormBounds = nullptr;
  vcl::TButton* btnClipByFormClient = nullptr;
  vcl::TButton* btnClipByControlBounds = nullptr;
  vcl::TButton* btnClipByWindow = nullptr;
  vcl::TTabSheet* tshPosition = nullptr;
  vcl::TLabel* lblPositionInfo = nullptr;
  vcl::TRadioGroup* rgrPositionMode = nullptr;
  vcl::TButton* btnMoveToStartButton = nullptr;
  vcl::TGroupBox* grbButtons = nullptr;
  vcl::TButton* btn1 = nullptr;
  vcl::TButton* btn2 = nullptr;
  vcl::TButton* btn3 = nullptr;
  vcl::TButton* btn4 = nullptr;
  kb::TSystemMouse* cmpSystemMouse = nullptr;

  // Fills the two cursor lists and shows the first cursor.
  void FormCreate(vcl::TObject* sender);
  // Esc releases the clip.
  void FormKeyDown(vcl::TObject* sender, vcl::Word& key, vcl::TShiftState shift);
  void lsbSystemCursorsClick(vcl::TObject* sender);
  void pntDefaultCursorPaint(vcl::TObject* sender);
  void pntCurrentCursorPaint(vcl::TObject* sender);
  // The chosen system cursor's default copy, or the chosen library cursor,
  // replaces the selected system cursor.
  void cmbSystemCursorsClick(vcl::TObject* sender);
  void cmbVCLCursorsClick(vcl::TObject* sender);
  // The program's own cursor set replaces all thirteen.
  void btnSetQKCursorsClick(vcl::TObject* sender);
  void btnRestoreDefaultCursorsClick(vcl::TObject* sender);
  void btnClipByRectClick(vcl::TObject* sender);
  void btnClipByFormBoundsClick(vcl::TObject* sender);
  void btnClipByFormClientClick(vcl::TObject* sender);
  void btnClipByControlBoundsClick(vcl::TObject* sender);
  void btnClipByWindowClick(vcl::TObject* sender);
  // To the next numbered button, gliding or at once as the move mode says.
  void btnPositionClick(vcl::TObject* sender);
  void btnMoveToStartButtonClick(vcl::TObject* sender);

  // The selected cursor's default and current handles into the boxes, and
  // the combo boxes' rows that hold them.
  void UpdateCursorInfo();
  // The numbered button after the one clicked (4 is followed by 1).
  vcl::TButton* NextButton(vcl::TObject* sender);

  win::HCURSOR DefaultCursorShown() const { return FDefaultCursor; }
  win::HCURSOR CurrentCursorShown() const { return FCurrentCursor; }

 private:
  // The selected row of the cursor list as a cursor index.
  kb::TSystemCursorIndex Selected() const;
  void PaintCursor(vcl::TPaintBox* box, win::HCURSOR cursor);

  win::HCURSOR FDefaultCursor = 0;  // drawn by the "Default" box; not owned
  win::HCURSOR FCurrentCursor = 0;  // drawn by the "Current" box; not owned
};

extern TfrmSysMouseMain* frmSysMouseMain;

}  // namespace kbdemo
