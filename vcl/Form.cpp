/*
 * Carries a top-level window through its life: reading its resource, firing its events, showing
 * and closing it, running it as a modal dialog and freeing it. The flags creating_, constructed_,
 * showing_ and modal_ say which stage the form is in, and the setters and Close look at them
 * before they act. What arrives too early waits in the pending fields, which Loaded and
 * AfterConstruction apply. The show paths meet in SetVisible, which fires OnShow and then lets
 * ShowWindowNow place and create the window. Close either acts on the answer of OnClose itself or,
 * for a modal form, leaves a result for the loop in ShowModal to act on.
 */
#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/FormResource.h"
#include "vcl/Screen.h"
#include "vcl/SysUtils.h"
#include "win/activation.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/metrics.h"
#include "win/mouse.h"
#include "win/process.h"
#include "win/window.h"
#include "win/winpos.h"

namespace vcl {

namespace {

// Each Default repeats what a new form starts with, from Init or the field initialisers. A
// property missing from a resource keeps that starting value, so the two must change together.
void DeclareCustomForm(TMetaClass& meta) {
  Publish<TCustomForm>(meta)
      .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
      .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
      .Default(bsSizeable)
      .Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
      .Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
      // A form's colour is its own, clBtnFace when made: stored whatever it is.
      .Property("Color", &TCustomForm::Color, &TCustomForm::SetColor)
      .NoDefault()
      .Idents(ColorIdents())
      .Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)
      .Default(false)
      .Property("ParentColor", &TCustomForm::ParentColor, &TCustomForm::SetParentColor)
      .Default(false)
      .Property("ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont)
      .Default(false)
      .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition)
      .Default(poDesigned)
      .Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible)
      .Default(false)
      .Property("OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose)
      .Property("OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate)
      .Property("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy)
      .Property("OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow);
  Messages<TCustomForm>(meta)
      .On(win::WM_CLOSE, &TCustomForm::WMClose)
      .On(win::WM_SETFOCUS, &TCustomForm::WMSetFocus)
      .On(CM_RELEASE, &TCustomForm::CMRelease);
}

// Runs a handler whose exception the application reports instead of passing it on.
template <class F>
void Guarded(TObject* sender, F f) {
  try {
    f();
  } catch (const std::exception&) {
    // Without an application there is nobody to report to, so the exception goes on to the caller.
    // Exceptions not derived from std::exception always pass through.
    if (!Application) throw;
    Application->HandleException(sender);
  }
}

}  // namespace

KB_IMPLEMENT_CLASS(TCustomForm, DeclareCustomForm)
KB_IMPLEMENT_CLASS(TForm, nullptr)

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) { Init(); }

TCustomForm::TCustomForm(TComponent* owner, TCreateNew) : TWinControl(owner), createNew_(true) { Init(); }

// Shared by both constructors, so it runs before the derived class exists. Visible and the bounds
// are stored directly, so SetVisible with its OnShow and window work is not involved. The position
// is kept and the size becomes 320 by 240.
void TCustomForm::Init() {
  StoreVisible(false);
  SetParentColor(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  StoreBounds(Left(), Top(), 320, 240);
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  if (Screen) Screen->RemoveForm(this);
  // The application frees its forms without being told (DestroyComponents).
  if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

void TCustomForm::AfterConstruction() {
  TWinControl::AfterConstruction();
  if (!createNew_) {
    // While this is set, Visible and the client sizes that the resource sets are only noted. It is
    // cleared on failure too, or later calls of the setters would be noted and never applied.
    creating_ = true;
    try {
      ReadFormResource();
    } catch (...) {
      creating_ = false;
      throw;
    }
    creating_ = false;
  }
  // Set before OnCreate, because SetVisible refuses to show a form that is not constructed; a
  // handler of OnCreate may thus call Show.
  constructed_ = true;
  DoCreate();
  if (pendingVisible_) {
    const bool v = *pendingVisible_;
    // Emptied before SetVisible runs, since SetVisible may itself store a new pending value, which
    // a later reset would lose.
    pendingVisible_.reset();
    SetVisible(v);
  }
}

void TCustomForm::BeforeDestruction() {
  Destroying();
  activeControl_ = nullptr;
  if (Visible()) {
    // Stored directly instead of through SetVisible, which would raise if the form were destroyed
    // while its OnShow runs.
    StoreVisible(false);
    if (HandleAllocated()) win::ShowWindow(handle_, win::SW_HIDE);
  }
  // A form whose resource failed to load never had its OnCreate, so it gets no OnDestroy either.
  if (constructed_) DoDestroy();
  TWinControl::BeforeDestruction();
}

bool TCustomForm::ReadFormResource() {
  if (InitInheritedComponent(this, TForm::StaticClass())) return true;
  // TForm and TCustomForm themselves may come without a resource; a derived class without one is
  // an error, unless it was made with CreateNew and so never gets here.
  if (ClassType() != TForm::StaticClass() && ClassType() != TCustomForm::StaticClass())
    throw EResNotFound(Format(SResNotFound, {ClassName()}));
  return false;
}

void TCustomForm::DoCreate() {
  if (onCreate_) Guarded(this, [this] { onCreate_(this); });
}

void TCustomForm::DoDestroy() {
  if (onDestroy_) Guarded(this, [this] { onDestroy_(this); });
}

void TCustomForm::DoShow() {
  if (onShow_) Guarded(this, [this] { onShow_(this); });
}

// Not guarded as the other three events are: an exception in OnClose reaches the caller, so Close
// stops before acting, and in ShowModal it ends the modal loop.
void TCustomForm::DoClose(TCloseAction& action) {
  if (onClose_) onClose_(this, action);
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  // The base setters are called directly because creating_ is still set when the resource is being
  // read, and the form's own setters would only note the value again.
  if (pendingClientWidth_) TWinControl::SetClientWidth(*std::exchange(pendingClientWidth_, std::nullopt));
  if (pendingClientHeight_) TWinControl::SetClientHeight(*std::exchange(pendingClientHeight_, std::nullopt));
  // During AfterConstruction the value stays pending, so that OnCreate runs before the form shows.
  // Only a form loaded at another time becomes visible here.
  if (pendingVisible_ && !creating_) SetVisible(*std::exchange(pendingVisible_, std::nullopt));
}

void TCustomForm::SetClientWidth(Integer value) {
  if (creating_ || ComponentState().Contains(csLoading)) pendingClientWidth_ = value;
  else TWinControl::SetClientWidth(value);
}

void TCustomForm::SetClientHeight(Integer value) {
  if (creating_ || ComponentState().Contains(csLoading)) pendingClientHeight_ = value;
  else TWinControl::SetClientHeight(value);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  UpdateStyles();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (value == borderIcons_) return;
  borderIcons_ = value;
  UpdateStyles();
}

void TCustomForm::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  using namespace win;
  // Drops the extended style the base class chose; the border style alone decides it from here on.
  p.exStyle = 0;
  switch (borderStyle_) {
    case bsNone: p.style = WS_POPUP; break;
    case bsSingle: p.style = WS_CAPTION; break;
    case bsSizeable: p.style = WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      p.style = WS_POPUP | WS_CAPTION;
      p.exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      p.style = WS_CAPTION;
      p.exStyle = WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      p.style = WS_CAPTION | WS_THICKFRAME;
      p.exStyle = WS_EX_TOOLWINDOW;
      break;
  }
  p.style |= WS_CLIPSIBLINGS;
  if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
    p.style |= WS_SYSMENU;
    const bool boxes = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
    if (boxes && borderIcons_.Contains(biMinimize)) p.style |= WS_MINIMIZEBOX;
    if (boxes && borderIcons_.Contains(biMaximize)) p.style |= WS_MAXIMIZEBOX;
    // The platform does not show the help button beside minimize or maximize boxes. A bsSizeable
    // form with the default icons plus biHelp gets none; take away biMinimize and biMaximize and
    // it does. A bsDialog form never has the boxes, so biHelp is enough.
    if (borderIcons_.Contains(biHelp) && (borderStyle_ == bsDialog || !(p.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))))
      p.exStyle |= WS_EX_CONTEXTHELP;
  }
  if (!Enabled()) p.style |= WS_DISABLED;
}

win::HWND TCustomForm::OwnerWindow() { return Application ? Application->Handle() : 0; }

// --- Showing and closing. ---

void TCustomForm::SetVisible(bool value) {
  if (creating_ || ComponentState().Contains(csLoading)) {
    pendingVisible_ = value;
    return;
  }
  // Comes before the showing_ test, so a handler of OnShow may set Visible to True again; only a
  // real change raises.
  if (value == Visible()) return;
  if (showing_) throw EInvalidOperation(SVisibleChanged);
  if (value && !constructed_)
    throw EInvalidOperation("Form " + ClassName() + " was made without New or CreateForm and cannot show");
  // Stored before OnShow fires, so the handler already sees Visible as True, though the window is
  // shown only afterwards.
  StoreVisible(value);
  if (!value) {
    if (HandleAllocated()) win::ShowWindow(handle_, win::SW_HIDE);
    return;
  }
  showing_ = true;
  try {
    DoShow();
  } catch (...) {
    showing_ = false;
    throw;
  }
  showing_ = false;
  ShowWindowNow();
}

void TCustomForm::ShowWindowNow() {
  if (!placed_) {
    // Set at the first showing whatever Position is, so choosing poScreenCenter later no longer
    // moves the form, and a form the user moved stays put when shown again. On a 1024 by 768
    // screen a 320 by 240 form goes to 352, 264.
    placed_ = true;
    if (position_ == poScreenCenter || position_ == poDesktopCenter)
      SetBounds((win::GetSystemMetrics(win::SM_CXSCREEN) - Width()) / 2,
                (win::GetSystemMetrics(win::SM_CYSCREEN) - Height()) / 2, Width(), Height());
  }
  // The window is made after the bounds are settled and its visible children before it is shown,
  // so it appears in its final place with its controls.
  HandleNeeded();
  CreateVisibleChildren();
  win::ShowWindow(handle_, win::SW_SHOWNORMAL);
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || modal_) throw EInvalidOperation(SCannotShowModal);
  if (!Application) throw EInvalidOperation("A modal form needs the application's message loop");
  // A control that holds the mouse capture would go on receiving mouse input although its window
  // is about to be disabled.
  win::ReleaseCapture();
  modal_ = true;
  const win::HWND active = win::GetActiveWindow();
  // Runs before Show: the form's own window is still hidden and so is not disabled, though no
  // exception is named.
  const std::vector<win::HWND> disabled = DisableTaskWindows(0);
  auto restore = [&] {
    EnableTaskWindows(disabled);
    if (active && win::IsWindow(active)) win::SetActiveWindow(active);
    modal_ = false;
  };
  TModalResult result = mrNone;
  try {
    try {
      Show();
      // Cleared after Show, so a result left from an earlier run, or set in OnShow, does not end
      // the loop.
      modalResult_ = mrNone;
      do {
        try {
          Application->HandleMessage();
        } catch (const std::exception&) {
          Application->HandleException(this);
        }
        // When the application ends, the loop stops without asking CloseQuery or OnClose.
        // Otherwise CloseModal may set the result back to mrNone, and the loop goes on.
        if (Application->Terminated()) modalResult_ = mrCancel;
        else if (modalResult_ != mrNone) CloseModal();
      } while (modalResult_ == mrNone);
      result = modalResult_;
    } catch (...) {
      Hide();
      throw;
    }
    Hide();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

// Keeps the result when the form may close and resets it to mrNone when CloseQuery or OnClose
// refuses. Hiding is left to ShowModal. For caFree the release is only posted, so the form
// outlives the end of the loop, which still reads the result.
void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) modalResult_ = mrNone;
  else if (action == caFree) Release();
}

void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // For the main form every answer but caNone ends the application; it is not hidden, minimized or
  // released here.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize:
      if (HandleAllocated()) win::ShowWindow(handle_, win::SW_MINIMIZE);
      break;
    case caFree: Release(); break;
    default: break;
  }
}

// Posted and not done at once, because the caller is often a handler of this form or of one of its
// controls, which must return before the object goes.
void TCustomForm::Release() { win::PostMessageA(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::CMRelease(TMessage&) { Free(); }

// --- Focus and keys. ---

void TCustomForm::WMSetFocus(TMessage& message) {
  DefaultHandler(message);
  if (activeControl_ && activeControl_->CanFocus()) {
    win::SetFocus(activeControl_->Handle());
    return;
  }
  // The remembered control is hidden or disabled, so the first one in tab order takes over. With
  // none to be found, the focus stays on the form itself.
  activeControl_ = nullptr;
  if (TWinControl* c = FindNextControl(nullptr, true, true, false)) c->SetFocus();
}

void TCustomForm::SetActiveControl(TWinControl* value) {
  if (value && GetParentForm(value) != this) throw EInvalidOperation("Invalid active control");
  activeControl_ = value;
  // Moves the focus only when the form's own window has it. When another control has it, just the
  // remembered control changes.
  if (value && HandleAllocated() && win::GetFocus() == Handle() && value->CanFocus()) value->SetFocus();
}

void TCustomForm::FocusChanged(TWinControl* control) { activeControl_ = control; }

void TCustomForm::ControlRemoved(TControl* control) {
  // Walks up from the active control, so removing a panel that contains it clears the pointer as
  // well as removing the control itself.
  for (TControl* c = activeControl_; c; c = c->Parent())
    if (c == control) {
      activeControl_ = nullptr;
      return;
    }
}

bool TCustomForm::DialogKey(Word key, TShiftState shift) {
  if (key == win::VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    SelectNext(activeControl_, !shift.Contains(ssShift), true);
    return true;
  }
  return TWinControl::DialogKey(key, shift);
}

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TWinControl::GetChildren(proc, root);
  // Adds the components without a parent, such as non-visual ones, and only for the root being
  // written. Those with a parent are left to that parent, so they are not given twice.
  if (root != this) return;
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (TComponent* c = Components(i); !c->HasParent()) proc(c);
}

TCustomForm* GetParentForm(TControl* control) {
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  return Cast<TCustomForm>(control);
}

std::vector<win::HWND> DisableTaskWindows(win::HWND except) {
  std::vector<win::HWND> disabled;
  win::EnumThreadWindows(
      win::GetCurrentThreadId(),
      [&](win::HWND h, win::LPARAM) -> win::BOOL {
        if (h != except && win::IsWindowVisible(h) && win::IsWindowEnabled(h)) {
          win::EnableWindow(h, win::FALSE);
          // Only windows disabled here are listed. With two modal forms nested, the inner one
          // finds the outer one's windows already disabled and leaves them so when it ends.
          disabled.push_back(h);
        }
        return win::TRUE;
      },
      0);
  return disabled;
}

void EnableTaskWindows(const std::vector<win::HWND>& windows) {
  for (win::HWND h : windows)
    if (win::IsWindow(h)) win::EnableWindow(h, win::TRUE);
}

}  // namespace vcl
