// TControl and TGraphicControl: the visual components.
//
// A control sits in a parent (a TWinControl) at a place in the parent's
// client coordinates (Left, Top, Width, Height). A windowed control
// (TWinControl) owns a session window; a graphic control has none and lives
// in its parent's window, which hands it the mouse messages at its place.
//
// Every control receives messages through WndProc, which dispatches them to
// the handlers its class declares (vcl/Messages.h), else to
// DefaultHandler. Perform sends one message to it directly.
//
// Colour and font follow the parent while ParentColor and ParentFont are
// set; setting Color or a property of Font clears them. A control that
// follows its parent does not store its own value in a form stream.
//
// Align places a control against a side of its parent's client area (or
// over what is left of it); the parent redoes the places whenever its size,
// or the size, visibility or alignment of an aligned child, changes.
#pragma once
#include "vcl/Component.h"
#include "vcl/Event.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"
#include "vcl/ShiftState.h"
#include "vcl/TypInfo.h"

namespace vcl {

class TWinControl;
class TCustomForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

template <>
struct EnumInfo<TAlign> {
  static constexpr std::string_view name = "TAlign";
  static constexpr std::string_view names[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
};

// The result of a modal form or message box.
using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// A key event: the handler may set key to 0 to swallow the key.
using TKeyEvent = TEvent<void(TObject* sender, Word& key, TShiftState shift)>;

class TControl : public TComponent {
  KB_CLASS(TControl, TComponent)

 public:
  explicit TControl(TComponent* owner);

  // --- Place in the tree. ---
  TWinControl* Parent() const { return parent_; }
  // Leaves the old parent's controls and joins the new one's, on top.
  virtual void SetParent(TWinControl* value);

  // --- Geometry, in the parent's client coordinates. ---
  Integer Left() const { return left_; }
  void SetLeft(Integer value) { SetBounds(value, top_, width_, height_); }
  Integer Top() const { return top_; }
  void SetTop(Integer value) { SetBounds(left_, value, width_, height_); }
  Integer Width() const { return width_; }
  void SetWidth(Integer value) { SetBounds(left_, top_, value, height_); }
  Integer Height() const { return height_; }
  void SetHeight(Integer value) { SetBounds(left_, top_, width_, value); }
  virtual void SetBounds(Integer left, Integer top, Integer width, Integer height);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  // The client area as (0, 0, width, height).
  virtual TRect ClientRect();
  Integer ClientWidth() { return ClientRect().Right; }
  Integer ClientHeight() { return ClientRect().Bottom; }
  virtual void SetClientWidth(Integer value);
  virtual void SetClientHeight(Integer value);
  // The screen point of the client area's top-left corner. A graphic control
  // without a parent raises EInvalidOperation "Control '<name>' has no parent
  // window"; a windowed control asks its window (creating it).
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(const TPoint& p);
  TPoint ScreenToClient(const TPoint& p);

  // --- Appearance and state. ---
  const String& Caption() const { return text_; }
  void SetCaption(const String& value) { SetText(value); }
  const String& Text() const { return text_; }
  virtual void SetText(const String& value);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  virtual void Show();
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  TFont* Font() const { return font_; }
  void SetFont(TFont* value) { font_->Assign(value); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  const String& Hint() const { return hint_; }
  void SetHint(const String& value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { showHint_ = value; }

  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(const TNotifyEvent& handler) { onClick_ = handler; }
  // Fires OnClick.
  virtual void Click();

  // Asks for the control to be painted again (its window, or its part of
  // the parent's); nothing while no window stands for it.
  virtual void Invalidate();

  // On top of / below its siblings (a windowed control among the windowed
  // ones; a form among the top-level windows, which activates it).
  virtual void BringToFront();
  virtual void SendToBack();

  // Offered a navigation key (Enter, Escape, Tab) that the focused control
  // left alone; true when this control took it. A default or cancel button
  // answers Enter or Escape by clicking itself.
  virtual bool DialogKey(Word key, TShiftState shift) { return false; }

  // --- Messages. ---
  // Sends one message to this control and returns its result.
  win::LRESULT Perform(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
  // Every message the control receives comes here; the default dispatches.
  virtual void WndProc(TMessage& message);
  // The handler of the message by the class's table, else DefaultHandler.
  void Dispatch(TMessage& message);
  // What happens to a message that no handler takes; a graphic control
  // leaves it with result 0.
  virtual void DefaultHandler(TMessage& message) {}

  // --- Streaming: controls are written nested under their parents. ---
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;

  // The stored rules of Color and Font: stored while not following the parent.
  bool IsColorStored() const { return !parentColor_; }
  bool IsFontStored() const { return !parentFont_; }

  // The mouse handlers: a left click (button down and up over the control) fires Click.
  void WMLButtonDown(TMessage& message);
  void WMMouseMove(TMessage& message);
  void WMLButtonUp(TMessage& message);
  // The parent's font or colour changed (CM_PARENTFONTCHANGED, CM_PARENTCOLORCHANGED).
  void CMParentFontChanged(TMessage& message);
  void CMParentColorChanged(TMessage& message);

 protected:
  ~TControl() override;
  void Loaded() override;

  // The font or colour changed (by the control itself or from its parent).
  virtual void FontChanged();
  virtual void ColorChanged() {}
  // The parent's font or colour changed: follow it when Parent... is set.
  void ParentFontChanged();
  void ParentColorChanged();
  // Sends msg to every child control; a graphic control has none.
  virtual void NotifyControls(win::UINT msg) {}
  // Its place in the parent is to be painted again (before and after its
  // bounds change); a windowed control's own window moves with it instead.
  virtual void InvalidatePlace() { Invalidate(); }
  // Its size changed; a windowed control places its aligned children again.
  virtual void Resized() {}
  // Asks the parent to place its aligned children again.
  void RequestAlign();
  // Stores the bounds without moving anything (the window moved them already).
  void StoreBounds(Integer left, Integer top, Integer width, Integer height);
  // visible_, enabled_ and text_ as the window already shows them.
  void StoreVisible(bool value) { visible_ = value; }
  void StoreEnabled(bool value) { enabled_ = value; }
  void StoreText(const String& value) { text_ = value; }
  // The left button went down on the control, is still held and the cursor
  // is over the control: buttons look pressed.
  bool Pressed() const { return clicked_ && over_; }


 private:
  TWinControl* parent_ = nullptr;
  Integer left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  String text_;
  bool visible_ = true;
  bool enabled_ = true;
  TAlign align_ = alNone;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  TFont* font_;  // owned
  bool parentFont_ = true;
  bool followingParent_ = false;  // the font or colour is being taken from the parent
  String hint_;
  bool showHint_ = false;
  bool clicked_ = false;  // the left button went down on the control
  bool over_ = false;     // while clicked_: the cursor is over the control
  TNotifyEvent onClick_;

  // Paints the control again when Pressed() changed.
  void PressedChanged(bool was);

  friend class TWinControl;
};

// A control without a window of its own, drawn into its parent's.
class TGraphicControl : public TControl {
  KB_CLASS(TGraphicControl, TControl)

 public:
  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}

  // WM_PAINT, sent by the parent while it paints, with the painting canvas
  // moved to this control: Paint.
  void WMPaint(TMessage& message);

 protected:
  // Draws the control.
  virtual void Paint() {}
};

}  // namespace vcl
