#include "vcl/Control.h"

#include <algorithm>
#include <limits>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/SysUtils.h"
#include "vcl/WinControl.h"
#include "win/message.h"
#include "win/mouse.h"
#include "win/paint.h"
#include "win/session.h"

namespace vcl {

namespace {

void DeclareControl(TMetaClass& meta) {
  Publish<TControl>(meta)
      .Property("Left", &TControl::Left, &TControl::SetLeft)
      .Property("Top", &TControl::Top, &TControl::SetTop)
      .Property("Width", &TControl::Width, &TControl::SetWidth)
      .Property("Height", &TControl::Height, &TControl::SetHeight)
      .Property("Align", &TControl::Align, &TControl::SetAlign)
      .Default(alNone)
      .Property("Caption", &TControl::Caption, &TControl::SetCaption)
      .Property("Color", &TControl::Color, &TControl::SetColor)
      .Default(clWindow)
      .Idents(ColorIdents())
      .Stored(&TControl::IsColorStored)
      .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled)
      .Default(true)
      .Property("Font", &TControl::Font, &TControl::SetFont)
      .Stored(&TControl::IsFontStored)
      .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
      .Default(true)
      .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
      .Default(true)
      .Property("Hint", &TControl::Hint, &TControl::SetHint)
      .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Default(false)
      .Property("Visible", &TControl::Visible, &TControl::SetVisible)
      .Default(true)
      .Property("OnClick", &TControl::OnClick, &TControl::SetOnClick);
  Messages<TControl>(meta)
      .On(win::WM_LBUTTONDOWN, &TControl::WMLButtonDown)
      .On(win::WM_MOUSEMOVE, &TControl::WMMouseMove)
      .On(win::WM_LBUTTONUP, &TControl::WMLButtonUp)
      .On(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged)
      .On(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged);
}

}  // namespace

KB_IMPLEMENT_CLASS(TControl, DeclareControl)
namespace {
void DeclareGraphicControl(TMetaClass& meta) { Messages<TGraphicControl>(meta).On(win::WM_PAINT, &TGraphicControl::WMPaint); }
}  // namespace

KB_IMPLEMENT_CLASS(TGraphicControl, DeclareGraphicControl)

void TGraphicControl::WMPaint(TMessage& message) {
  Paint();
  message.Result = 0;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(new TFont()) {
  // Changes made directly to the font object, not only through SetFont, reach FontChanged this
  // way.
  font_->SetOnChange([this](TObject*) { FontChanged(); });
}

TControl::~TControl() {
  detail::ReleaseMouseCapture(this);
  detail::ForgetMouseControl(this);
  if (parent_) parent_->RemoveControl(this);
  font_->Free();
}

void TControl::SetParent(TWinControl* value) {
  if (value == parent_) return;
  if (value == this) throw EInvalidOperation("A control cannot have itself as its parent");
  for (TWinControl* p = value; p; p = p->Parent())
    if (p == this) throw EInvalidOperation("A control cannot have one of its children as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (value) value->InsertControl(this);
}

void TControl::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  StoreBounds(left, top, width, height);
}

void TControl::StoreBounds(Integer left, Integer top, Integer width, Integer height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool resized = width != width_ || height != height_;
  InvalidatePlace();  // where it was
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  InvalidatePlace();
  if (resized) Resized();
  RequestAlign();
}

TRect TControl::ClientRect() { return {0, 0, width_, height_}; }

namespace {
// outer - inner + value, held to the integers (a frame added to the largest width).
Integer Outer(Integer outer, Integer inner, Integer value) {
  const Int64 v = Int64{outer} - inner + value;
  return static_cast<Integer>(std::clamp<Int64>(v, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}
}  // namespace

void TControl::SetClientWidth(Integer value) { SetWidth(Outer(width_, ClientWidth(), value)); }
void TControl::SetClientHeight(Integer value) { SetHeight(Outer(height_, ClientHeight(), value)); }

// Climbs the parents, adding each offset: a parent origin of (100, 50) with Left 8 and Top 10
// gives (108, 60).
TPoint TControl::ClientOrigin() {
  if (!parent_) throw EInvalidOperation(Format(SParentRequired, {Name()}));
  TPoint p = parent_->ClientOrigin();
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& p) {
  const TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) {
  const TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetText(const String& value) {
  if (value == text_) return;
  text_ = value;
  Invalidate();
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  if (!value) Invalidate();
  visible_ = value;
  if (value) Invalidate();
  RequestAlign();
}

void TControl::Show() { SetVisible(true); }

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Invalidate();
}

void TControl::SetAlign(TAlign value) {
  if (value == align_) return;
  align_ = value;
  RequestAlign();
}

void TControl::SetColor(TColor value) {
  if (value == color_ && !parentColor_) return;
  color_ = value;
  if (!followingParent_) parentColor_ = false;
  ColorChanged();
  Invalidate();
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (value == parentColor_) return;
  parentColor_ = value;
  if (value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  // While its properties are read, the stream has the say; Loaded follows the parent.
  if (!parentColor_ || !parent_ || ComponentState().Contains(csReading)) return;
  followingParent_ = true;
  SetColor(parent_->color_);
  followingParent_ = false;
}

void TControl::SetParentFont(bool value) {
  if (value == parentFont_) return;
  parentFont_ = value;
  if (value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_ || ComponentState().Contains(csReading)) return;
  followingParent_ = true;
  font_->Assign(parent_->font_);
  followingParent_ = false;
}

void TControl::FontChanged() {
  if (!followingParent_) parentFont_ = false;
  Invalidate();
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TControl::CMParentFontChanged(TMessage&) { ParentFontChanged(); }
void TControl::CMParentColorChanged(TMessage&) { ParentColorChanged(); }

void TControl::Click() {
  if (onClick_) onClick_(this);
}

// The end of the list is the top and its start the bottom, so the order of controls_ is the
// stacking order.
void TControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.push_back(this);
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.insert(list.begin(), this);
}

win::LRESULT TControl::Perform(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

void TControl::Dispatch(TMessage& message) {
  if (!DispatchTo(this, message)) DefaultHandler(message);
}

namespace {

// The right and bottom edges are outside: with a width of 75, x from 0 to 74 counts. The
// coordinates are signed, since a captured mouse left of or above the control gives negative ones.
bool Over(TControl* c, const TMessage& message) {
  const TRect r = c->ClientRect();
  const int x = win::GET_X_LPARAM(message.LParam), y = win::GET_Y_LPARAM(message.LParam);
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

void TControl::Invalidate() {
  if (visible_ && parent_ && parent_->HandleAllocated()) {
    const win::RECT r{left_, top_, left_ + width_, top_ + height_};
    win::InvalidateRect(parent_->Handle(), &r, win::TRUE);
  }
}

void TControl::PressedChanged(bool was) {
  if (Pressed() != was) Invalidate();
}

void TControl::WMLButtonDown(TMessage& message) {
  DefaultHandler(message);
  detail::SetMouseCapture(this);
  // Taken before the flags change, so that PressedChanged can compare the old look with the new.
  const bool was = Pressed();
  clicked_ = over_ = true;
  PressedChanged(was);
}

void TControl::WMMouseMove(TMessage& message) {
  DefaultHandler(message);
  if (!clicked_) return;
  const bool was = Pressed();
  // Only over_ follows the cursor; clicked_ stays set, so dragging off releases the look and
  // dragging back presses it again.
  over_ = Over(this, message);
  PressedChanged(was);
}

// The state is reset and the repaint requested before Click, because the handler may destroy the
// control or open another window. A release without a press on this control stops before that.
void TControl::WMLButtonUp(TMessage& message) {
  DefaultHandler(message);
  detail::ReleaseMouseCapture(this);
  if (!clicked_) return;
  const bool was = Pressed();
  clicked_ = over_ = false;
  PressedChanged(was);
  if (Over(this, message)) Click();  // may free the control
}

TComponent* TControl::GetParentComponent() const { return parent_; }

// A parent that is not a windowed control is ignored.
void TControl::SetParentComponent(TComponent* value) {
  if (auto* w = Cast<TWinControl>(value)) SetParent(w);
}

// Takes the parent's font and colour again once reading is over, as the parent's values may have
// been read after this control joined it.
void TControl::Loaded() {
  TComponent::Loaded();
  ParentFontChanged();
  ParentColorChanged();
  RequestAlign();
}

void TControl::RequestAlign() {
  if (align_ != alNone && parent_) parent_->Realign();
}


}  // namespace vcl
