// The window information demo: finds the desktop's windows by the filters
// chosen, shows them as a list and as a tree of parents and children, shows
// the selected window's values and, once the user has accepted a warning,
// changes its state, bounds and text.
#pragma once
#include "components/WinInfo.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

class TfrmWinInfoMain : public vcl::TForm {
  KB_CLASS(TfrmWinInfoMain, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TPanel* pnlSearchOptions = nullptr;
  vcl::TGroupBox* grbSearchFilters = nullptr;
  vcl::TCheckBox* chbKind = nullptr;
  vcl::TCheckBox* chbExact = nullptr;
  vcl::TCheckBox* chbClass = nullptr;
  vcl::TCheckBox* chbText = nullptr;
  vcl::TRadioGroup* rgrSearchKind = nullptr;
  vcl::TLabel* lblSearchClass = nullptr;
  vcl::TEdit* edtSearchClass = nullptr;
  vcl::TLabel* SearchText = nullptr;
  vcl::TEdit* edtSearchText = nullptr;
  vcl::TLabel* lblWindows = nullptr;
  vcl::TButton* btnRefresh = nullptr;
  vcl::TPageControl* pgcWindows = nullptr;
  vcl::TTabSheet* tshList = nullptr;
  vcl::TListView* lsvWindows = nullptr;
  vcl::TTabSheet* tshTree = nullptr;
  vcl::TTreeView* trvWindows = nullptr;
  vcl::TPanel* pnlSplit = nullptr;
  vcl::TPanel* pnlBottom = nullptr;
  vcl::TMemo* memDetails = nullptr;
  vcl::TPanel* pnlButtons = nullptr;
  vcl::TCheckBox* chbEdit = nullptr;
  vcl::TGroupBox* grbEdit = nullptr;
  vcl::TRadioGroup* rgrState = nullptr;
  vcl::TCheckBox* chbVisible = nullptr;
  vcl::TCheckBox* chbEnabled = nullptr;
  vcl::TCheckBox* chbStayOnTop = nullptr;
  vcl::TLabel* lblLeft = nullptr;
  vcl::TEdit* edtLeft = nullptr;
  vcl::TLabel* lblTop = nullptr;
  vcl::TEdit* edtTop = nullptr;
  vcl::TLabel* lblWidth = nullptr;
  vcl::TEdit* edtWidth = nullptr;
  vcl::TLabel* lblHeight = nullptr;
  vcl::TEdit* edtHeight = nullptr;
  vcl::TLabel* lblText = nullptr;
  vcl::TMemo* memText = nullptr;
  vcl::TButton* btnReset = nullptr;
  vcl::TButton* btnApply = nullptr;
  kb::TWindowInformation* cmpWindowInformation = nullptr;
  vcl::TImageList* imlWindows = nullptr;

  // Sets the component's filters from the controls and finds the windows anew.
  void eveRefresh(vcl::TObject* sender);
  // Shows the window of the selected row.
  void lsvWindowsChange(vcl::TObject* sender, vcl::TListItem* item, vcl::TItemChange change);
  // Shows the window of the chosen node (none for the root).
  void trvWindowsChange(vcl::TObject* sender, vcl::TTreeNode* node);
  // Asks once, then enables the edit controls for good.
  void chbEditClick(vcl::TObject* sender);
  // Writes the edit controls to the selected window.
  void btnApplyClick(vcl::TObject* sender);
  // Shows the selected window's values again.
  void btnResetClick(vcl::TObject* sender);
  // Lets signs and digits through; any other character beeps and is dropped.
  void edtKeyPress(vcl::TObject* sender, char& key);

  // Lists the component's windows in the list and the tree; none is selected after.
  void RefreshWindows();
  // The windows of the list whose parent is parentHandle, as first children of node.
  void AddChildWindows(vcl::TTreeNode* node, win::HWND parentHandle);
  // Selects the window (nil: none) and shows its values.
  void ShowWindowDetails(kb::TWindow* window);
  // Empties the values shown (the text memo keeps its text).
  void ClearWindowDetails();

  kb::TWindow* Selected() const { return FSelected; }
  bool EditConfirmed() const { return FEditConfirmed; }

 private:
  // Nothing on the form refers to a window object any more: the component's
  // next refresh may free them all.
  void ForgetWindows();

  bool FEditConfirmed = false;      // the user answered the editing warning with Yes
  kb::TWindow* FSelected = nullptr;  // the window shown, on which Apply acts; one of the component's list, or nil
};

extern TfrmWinInfoMain* frmWinInfoMain;

// The text's first 1025 characters at most, CR as a blank and LF dropped.
vcl::String SingleLineText(const vcl::String& text);
// The 32-bit value as eight upper-case hexadecimal digits.
vcl::String ValueToHex(vcl::Cardinal value);

}  // namespace kbdemo
