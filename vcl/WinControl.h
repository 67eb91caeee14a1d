// TWinControl: a control with a session window of its own.
//
// The window is made on demand (Handle, HandleNeeded), under the parent's
// window, which is made first; its window class is registered under the
// control's class name (a TButton's window is of class "TButton"), so that
// window enumeration sees what it would see on the platform. A windowed
// control that needs its window while it has no parent raises
// EInvalidOperation "Control '<name>' has no parent window". Besides, a
// visible control gets its window once it shows: when its parent's window
// is visible (a form shows, a hidden panel is shown, the control joins a
// shown parent or is shown in one). A hidden control gets one only when
// asked. Changing the parent takes the window down; the next use makes a
// new one under the new parent.
//
// Every message of the window goes to WndProc, then to the handler that the
// class declares for it (vcl/Messages.h), else to the session's default
// window procedure. An exception that escapes the handling of a message is
// handed to the application's HandleException, as the platform does, so the
// message loop goes on.
//
// The control keeps its properties (bounds, text, visibility, enabling) and
// follows its window when something else changes them (the user moves the
// window, another program sets its text or hides it).
//
// Keys: the focused control hears WM_KEYDOWN and WM_SYSKEYDOWN. Its form sees
// the key first when the form's KeyPreview is set, then the control
// (KeyDown, OnKeyDown); either may swallow it by setting it to 0. Enter,
// Escape and Tab that nobody swallowed go to the form's DialogKey: the
// controls are offered them (a default button takes Enter, a cancel button
// Escape), and Tab moves the focus to the next control in tab order.
#pragma once
#include <vector>

#include "vcl/Control.h"
#include "win/types.h"

namespace vcl {

class TWinControl : public TControl {
  KB_CLASS(TWinControl, TControl)

 public:
  explicit TWinControl(TComponent* owner);

  // The window, made first if need be (see above; EOSError when the session
  // refuses to make it).
  win::HWND Handle();
  bool HandleAllocated() const { return handle_ != 0; }
  void HandleNeeded();

  // The child controls: the graphic ones, then the windowed ones, each bottom
  // to top; the list-index error outside.
  Integer ControlCount() const { return static_cast<Integer>(controls_.size() + winControls_.size()); }
  TControl* Controls(Integer index) const;
  // The topmost visible child control whose bounds hold pos (client
  // coordinates): the graphic ones, and first the windowed ones when
  // allowWinControls; a disabled one only when allowDisabled. Nil when none.
  TControl* ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls = false) const;

  // The place among the parent's windowed children for the Tab key; -1
  // without a parent. A value outside the range is kept within it.
  Integer TabOrder() const;
  void SetTabOrder(Integer value);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);

  // The control and all its parents are visible and enabled, up to a form.
  bool CanFocus() const;
  bool Focused() const;
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // when the control cannot take the focus.
  virtual void SetFocus();
  // The windowed descendant after (goForward) or before current in tab
  // order, wrapping around; with checkTabStop only those with TabStop, with
  // checkParent only direct children; nil when none can take the focus.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent);
  // Gives the focus to that control.
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  const TKeyEvent& OnKeyDown() const { return onKeyDown_; }
  void SetOnKeyDown(const TKeyEvent& handler) { onKeyDown_ = handler; }

  void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
  TRect ClientRect() override;
  TPoint ClientOrigin() override;
  void SetText(const String& value) override;
  void SetVisible(bool value) override;
  void SetEnabled(bool value) override;
  void BringToFront() override;
  void SendToBack() override;
  // Offers the key to every child control in turn.
  bool DialogKey(Word key, TShiftState shift) override;

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  // Its window, when it has one.
  void Invalidate() override;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;

  // Message handlers.
  void WMSetText(TMessage& message);
  void WMShowWindow(TMessage& message);
  void WMEnable(TMessage& message);
  void WMWindowPosChanged(TMessage& message);
  void WMKeyDown(TMessage& message);
  void WMSetFocus(TMessage& message);
  // Paints the background in Color, then Paint, then the graphic children.
  void WMPaint(TMessage& message);

 protected:
  ~TWinControl() override;
  void BeforeDestruction() override;
  void Loaded() override;

  // What the window is made with.
  struct TCreateParams {
    String caption;          // its text
    win::DWORD style = 0;    // WS_ styles
    win::DWORD exStyle = 0;  // WS_EX_ styles
    Integer x = 0, y = 0, width = 0, height = 0;
    String className;        // the window class, registered on first use
  };
  // A child window at the control's bounds, with WS_VISIBLE, WS_DISABLED
  // and WS_TABSTOP by the control's state, of the class named after the
  // control's class.
  virtual void CreateParams(TCreateParams& params);
  // The window a top-level window is owned by; 0 by default.
  virtual win::HWND OwnerWindow() { return 0; }
  // Makes the window, and those of the visible windowed descendants when it shows.
  void CreateHandle();
  // Makes the window alone.
  void CreateWnd();
  // Makes the windows of the visible windowed descendants.
  void CreateVisibleChildren();
  // Makes the window when the control is visible in a parent whose window is.
  void UpdateShowing();
  // Takes the windows of the children, then its own, down.
  void DestroyHandle();
  // Gives a live window the styles CreateParams gives now.
  void UpdateStyles();

  // Fires OnKeyDown.
  virtual void KeyDown(Word& key, TShiftState shift);
  // The key seen by the form (KeyPreview), then by this control; true when
  // one of them swallowed it.
  bool DoKeyDown(Word& key, TShiftState shift);

  // Places the aligned children within rect, which shrinks by each one
  // placed against a side.
  virtual void AlignControls(TRect& rect);
  // Redoes the places of the aligned children now.
  void Realign();

  // Draws the control; painting calls it.
  virtual void Paint() {}

  // The graphic children first, then the windowed ones.
  void NotifyControls(win::UINT msg) override;
  void InvalidatePlace() override {}
  void Resized() override { Realign(); }

 private:
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // Hands a mouse message at the place of a graphic child (or to the one
  // that holds the mouse) to that child; false when there is none.
  bool IsControlMouseMsg(TMessage& message);
  // Reads the bounds back from the window after it moved or changed size.
  void UpdateBounds();
  // Sorts the windowed children by the tab orders read from a form stream.
  void FixupTabList();
  void AddTabOrderList(std::vector<TWinControl*>& list);
  // The sibling window just above this control's place, or HWND_TOP.
  win::HWND PrecedingWindow() const;
  void Unbind();

  win::HWND handle_ = 0;
  std::vector<TControl*> controls_;        // graphic children, bottom first
  std::vector<TWinControl*> winControls_;  // windowed children, bottom first
  std::vector<TWinControl*> tabList_;      // windowed children in tab order
  Integer tabOrder_ = -1;                  // the tab order read from a form stream, applied by the parent's Loaded
  bool tabStop_ = false;
  int aligning_ = 0;                       // AlignControls is running
  TKeyEvent onKeyDown_;

  friend class TControl;
  friend class TCustomForm;
  friend struct ControlWindows;
  friend win::LRESULT ControlWindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
};

// The windowed control of this program that owns the window; nil for a
// window of another program or one that no control owns.
TWinControl* FindControl(win::HWND handle);

namespace detail {
// The mouse goes to control until it lets go: a windowed control takes it
// for its window, a graphic one through its parent's window.
void SetMouseCapture(TControl* control);
// Lets go of the mouse when control holds it.
void ReleaseMouseCapture(TControl* control);
// When the loop goes idle: the control under the cursor (windowed or
// graphic, enabled or not) gets CM_MOUSEENTER, the one it left CM_MOUSELEAVE.
void MouseIdle();
// A control goes: it is no longer the one under the cursor.
void ForgetMouseControl(TControl* control);
}  // namespace detail

}  // namespace vcl
