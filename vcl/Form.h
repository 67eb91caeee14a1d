// TCustomForm and TForm: the top-level windows of the program.
//
// Making a form: New<TForm1>(owner) or Application->CreateForm(form1). The
// constructors make a form without contents; once the derived class is
// whole (AfterConstruction), a class derived from TForm reads its form
// resource (the resource named after the class, in capitals), then OnCreate
// runs, then the form shows when its resource made it visible. An exception
// in OnCreate or OnDestroy goes to the application's HandleException and the
// form is still made (destroyed). A form made with the CreateNew tag reads
// no resource.
//
// A form starts hidden. Showing it (Visible, Show) fires OnShow on each
// change from hidden to visible, places it (Position: poScreenCenter and
// poDesktopCenter centre it on the screen the first time it shows; the
// other positions leave it where its bounds say), makes its window and
// activates it. Close asks OnClose what to do: caHide (the default) hides a
// form, caFree frees it soon (Release), caMinimize minimizes it, caNone
// keeps it; closing the main form ends the application's loop instead.
// The close box and Alt+F4 close the form the same way.
//
// ShowModal shows the form with every other window of the program disabled
// and runs a message loop until ModalResult becomes non-zero (a button, a
// handler or the close box sets it; the close box gives mrCancel), then
// hides the form and gives the result.
//
// The form remembers which of its controls had the focus (ActiveControl)
// and gives it back when it is activated again; the first time, the first
// control in tab order takes it.
#pragma once
#include <optional>

#include "vcl/WinControl.h"
#include "vcl/WindowState.h"

namespace vcl {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };

template <>
struct EnumInfo<TFormBorderStyle> {
  static constexpr std::string_view name = "TFormBorderStyle";
  static constexpr std::string_view names[] = {"bsNone",   "bsSingle",     "bsSizeable",
                                               "bsDialog", "bsToolWindow", "bsSizeToolWin"};
};
template <>
struct EnumInfo<TBorderIcon> {
  static constexpr std::string_view name = "TBorderIcon";
  static constexpr std::string_view names[] = {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
};
template <>
struct EnumInfo<TPosition> {
  static constexpr std::string_view name = "TPosition";
  static constexpr std::string_view names[] = {"poDesigned",     "poDefault",       "poDefaultPosOnly",
                                               "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                                               "poMainFormCenter",  "poOwnerFormCenter"};
};
template <>
struct EnumInfo<TCloseAction> {
  static constexpr std::string_view name = "TCloseAction";
  static constexpr std::string_view names[] = {"caNone", "caHide", "caFree", "caMinimize"};
};

using TCloseEvent = TEvent<void(TObject* sender, TCloseAction& action)>;

// Tag of the constructor that makes a form without reading its resource.
struct TCreateNew {};
inline constexpr TCreateNew CreateNew{};

class TCustomForm : public TWinControl {
  KB_CLASS(TCustomForm, TWinControl)

 public:
  explicit TCustomForm(TComponent* owner);
  TCustomForm(TComponent* owner, TCreateNew);

  // Reads the form resource, fires OnCreate and shows the form when asked (see above).
  void AfterConstruction() override;
  // Marks the form destroying, hides it and fires OnDestroy.
  void BeforeDestruction() override;

  // Visible, then on top of the other windows and active.
  void Show() override;
  void SetVisible(bool value) override;
  // Raises EInvalidOperation "Cannot make a visible window modal" for a
  // visible, disabled or already modal form.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }
  // See above; a modal form only gets ModalResult mrCancel.
  void Close();
  // Frees the form once the messages in hand are handled.
  void Release();

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  // Client size; while the form is read it takes effect when the reading ends.
  void SetClientWidth(Integer value) override;
  void SetClientHeight(Integer value) override;
  // The control that has (or last had) the focus on this form; nil when none.
  TWinControl* ActiveControl() const { return activeControl_; }
  // nil forgets it; a control of this form becomes it, and takes the focus
  // when the form has it. A control of another form raises EInvalidOperation.
  void SetActiveControl(TWinControl* value);

  const TNotifyEvent& OnCreate() const { return onCreate_; }
  void SetOnCreate(const TNotifyEvent& handler) { onCreate_ = handler; }
  const TNotifyEvent& OnDestroy() const { return onDestroy_; }
  void SetOnDestroy(const TNotifyEvent& handler) { onDestroy_ = handler; }
  const TNotifyEvent& OnShow() const { return onShow_; }
  void SetOnShow(const TNotifyEvent& handler) { onShow_ = handler; }
  const TCloseEvent& OnClose() const { return onClose_; }
  void SetOnClose(const TCloseEvent& handler) { onClose_ = handler; }

  // Tab moves the focus; the rest goes to the controls.
  bool DialogKey(Word key, TShiftState shift) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  // Message handlers.
  void WMClose(TMessage& message);
  void WMSetFocus(TMessage& message);
  void CMRelease(TMessage& message);

 protected:
  ~TCustomForm() override;
  void Loaded() override;
  void CreateParams(TCreateParams& params) override;
  win::HWND OwnerWindow() override;

  // Reads the form resource into the form; false when the class has none.
  virtual bool ReadFormResource();
  // Fire OnCreate, OnDestroy, OnShow, OnClose.
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoClose(TCloseAction& action);
  // Whether the form may close now; the default says yes.
  virtual bool CloseQuery() { return true; }

 private:
  void Init();
  void ShowWindowNow();
  void CloseModal();
  // The focus went to control on this form, or it leaves the form.
  void FocusChanged(TWinControl* control);
  void ControlRemoved(TControl* control);

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  TModalResult modalResult_ = mrNone;
  TWinControl* activeControl_ = nullptr;
  bool createNew_ = false;         // made without its resource
  bool creating_ = false;          // its resource is being read
  bool constructed_ = false;       // AfterConstruction has run
  bool showing_ = false;           // OnShow runs: Visible may not change
  bool modal_ = false;             // ShowModal runs
  bool placed_ = false;            // shown once: its position was applied
  std::optional<bool> pendingVisible_;   // Visible read from the resource, applied after OnCreate
  std::optional<Integer> pendingClientWidth_, pendingClientHeight_;  // read from the resource
  TNotifyEvent onCreate_, onDestroy_, onShow_;
  TCloseEvent onClose_;

  friend class TWinControl;
};

class TForm : public TCustomForm {
  KB_CLASS(TForm, TCustomForm)

 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
  TForm(TComponent* owner, TCreateNew tag) : TCustomForm(owner, tag) {}
};

// The form a control stands on (itself for a form); nil when its topmost
// parent is no form.
TCustomForm* GetParentForm(TControl* control);

// Disables every visible, enabled top-level window of the calling thread
// but except, for a modal loop; the windows it disabled.
std::vector<win::HWND> DisableTaskWindows(win::HWND except);
// Enables those of the windows that still exist.
void EnableTaskWindows(const std::vector<win::HWND>& windows);

}  // namespace vcl
