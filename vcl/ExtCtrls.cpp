/*
 * Implements the panel, paint box, radio group and splitter controls, and registers their
 * properties and mouse messages, with those of the bevel, in the class tables. Setters that affect
 * appearance store the value and call Invalidate, so drawing happens later in Paint; the panel's
 * also call Realign when the room for its children changes. The radio group uses ItemRect for both
 * drawing and hit testing, which keeps the two in step. The splitter keeps its drag state from
 * button down to button up and resizes its neighbour on each mouse move.
 */
#include "vcl/ExtCtrls.h"

#include <algorithm>

#include "vcl/ControlPaint.h"
#include "win/gdi.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/scopeexit.h"
#include "win/syscolor.h"

namespace vcl {

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

// --- TPanel ---

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TPanel::SetBevelOuter(TPanelBevel value) {
  bevelOuter_ = value;
  // The bevel takes part in Inset, so the aligned children have to be placed again as well as the
  // panel redrawn.
  Realign();
  Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel value) {
  bevelInner_ = value;
  Realign();
  Invalidate();
}

void TPanel::SetBorderWidth(Integer value) {
  borderWidth_ = std::max<Integer>(value, 0);
  Realign();
  Invalidate();
}

void TPanel::SetText(const String& value) {
  TWinControl::SetText(value);
  Invalidate();
}

Integer TPanel::Inset() const {
  // Each bevel other than bvNone takes one pixel and a single border two. With both bevels set, a
  // BorderWidth of 3 and bsSingle the inset is 1 + 1 + 3 + 2 = 7. These widths must agree with the
  // steps by which Paint shrinks its rectangle.
  return (bevelOuter_ != bvNone ? 1 : 0) + (bevelInner_ != bvNone ? 1 : 0) + borderWidth_ + (borderStyle_ == bsSingle ? 2 : 0);
}

void TPanel::AlignControls(TRect& rect) {
  const Integer d = Inset();
  // The rectangle is shrunk before the inherited code places the children in it, so they stay
  // clear of the bevels.
  rect = {rect.Left + d, rect.Top + d, rect.Right - d, rect.Bottom - d};
  TWinControl::AlignControls(rect);
}

void TPanel::SetBorderStyle(TFormBorderStyle value) {
  // A panel knows two border styles; every value other than bsSingle is stored as bsNone.
  borderStyle_ = value == bsSingle ? bsSingle : bsNone;
  Realign();
  Invalidate();
}

void TPanel::Paint() {
  TRect r{0, 0, Width(), Height()};
  // Draws one bevel and moves r inside it, so the calls must run from the outside in. bvSpace
  // draws nothing but still uses up its pixel.
  auto bevel = [&](TPanelBevel b) {
    if (b == bvNone) return;
    if (b != bvSpace) PaintEdge(r, b == bvRaised, false);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  };
  if (borderStyle_ == bsSingle) {
    PaintEdge(r, false, true);
    r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
  }
  bevel(bevelOuter_);
  bevel(bevelInner_);
  if (!Caption().empty())
    PaintText(Caption(), r, Font(), ColorToRGB(Font()->Color()), win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
}

// --- TPaintBox ---

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner), canvas_(new TCanvas) { SetBounds(0, 0, 105, 105); }

TPaintBox::~TPaintBox() { canvas_->Free(); }

void TPaintBox::Paint() {
  const PaintCanvas pc = CurrentPaint();
  if (!pc.dc || !onPaint_ || Width() <= 0 || Height() <= 0) return;
  const win::HDC mem = win::CreateCompatibleDC(pc.dc);
  // The bitmap is made compatible with the target DC, not with mem: a new memory DC holds a
  // monochrome bitmap, and one made from it would lose the colours.
  const win::HBITMAP picture = win::CreateCompatibleBitmap(pc.dc, Width(), Height());
  if (!mem || !picture) {
    if (mem) win::DeleteDC(mem);
    if (picture) win::DeleteObject(picture);
    return;
  }
  const win::HGDIOBJ old = win::SelectObject(mem, picture);
  // Starts the picture with what is already on the target, so that places the handler leaves
  // undrawn keep their background.
  win::BitBlt(mem, 0, 0, Width(), Height(), pc.dc, pc.origin.x, pc.origin.y, win::SRCCOPY);
  // Runs when Paint is left, even if the handler throws. The copy to the target needs the picture
  // still selected in mem, and the picture must be deselected before it can be deleted.
  const win::ScopeExit done([this, mem, picture, old, pc] {
    canvas_->SetHandle(0);
    win::BitBlt(pc.dc, pc.origin.x, pc.origin.y, Width(), Height(), mem, 0, 0, win::SRCCOPY);
    win::SelectObject(mem, old);
    win::DeleteObject(picture);
    win::DeleteDC(mem);
  });
  canvas_->SetHandle(mem);
  canvas_->SetPenPos({0, 0});
  onPaint_(this);
}

// --- TRadioGroup ---

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner), items_(new TStringList) {
  SetTabStop(true);
  // When the list shrinks past the chosen item the choice is dropped: with ItemIndex 3, going from
  // 4 items to 3 gives -1. Other changes keep the index, even if a different text now stands
  // there.
  items_->SetOnChange([this](TObject*) {
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    Invalidate();
  });
}

TRadioGroup::~TRadioGroup() { items_->Free(); }

void TRadioGroup::SetItemIndex(Integer value) {
  // While the form is loading, the items may not have been read yet, so a range check here could
  // reject a valid index.
  if (ComponentState().Contains(csLoading)) {
    itemIndex_ = value;
    return;
  }
  value = value >= 0 && value < items_->Count() ? value : -1;
  if (value == itemIndex_) return;
  itemIndex_ = value;
  Invalidate();
}

void TRadioGroup::SetColumns(Integer value) {
  columns_ = std::clamp<Integer>(value, 1, 16);
  Invalidate();
}

TRect TRadioGroup::ItemRect(Integer index) {
  const Integer count = items_->Count();
  if (index < 0 || index >= count) return {};
  // Rounds up, and choices fill a column from top to bottom before the next: 5 items in 2 columns
  // give (5 + 1) / 2 = 3 rows, so index 4 lands in column 1, row 1. The index check above ensures
  // that rows is at least 1.
  const Integer rows = (count + columns_ - 1) / columns_;
  // A negative font height is the character height, so -11 leaves 11 + 4 = 15 pixels for the
  // caption; a positive one falls back to 8 + 4.
  const Integer top = std::max<Integer>(-Font()->Height(), 8) + 4;
  const Integer height = std::max<Integer>(Height() - top - 4, 1);
  const Integer width = std::max<Integer>(Width() - 16, 1);
  const Integer column = index / rows, row = index % rows;
  // Multiplying before dividing spreads the remainder and leaves no gaps: a height of 100 in 3
  // rows puts the edges at 0, 33, 66 and 100 below top.
  const Integer y0 = top + height * row / rows, y1 = top + height * (row + 1) / rows;
  const Integer x0 = 8 + width * column / columns_, x1 = 8 + width * (column + 1) / columns_;
  return {x0, y0, x1, y1};
}

void TRadioGroup::Choose(Integer index) {
  // Choosing the current item again does nothing, so Click runs only on a change. It runs after
  // the index is set, so a handler reads the new ItemIndex; setting ItemIndex from code does not
  // call Click.
  if (index == itemIndex_ || index < 0 || index >= items_->Count()) return;
  SetItemIndex(index);
  Click();
}

void TRadioGroup::WMLButtonDownItem(TMessage& message) {
  const TPoint p{win::GET_X_LPARAM(message.LParam), win::GET_Y_LPARAM(message.LParam)};
  if (CanFocus()) SetFocus();
  for (Integer i = 0; i < items_->Count(); ++i) {
    const TRect r = ItemRect(i);
    // Right and bottom edges are excluded, so a point on the border of two choices belongs to just
    // one.
    if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) {
      Choose(i);
      break;
    }
  }
  DefaultHandler(message);
}

void TRadioGroup::KeyDown(Word& key, TShiftState shift) {
  // The inherited code gets the key first and may change it through the reference; the tests below
  // look at what is left.
  TGroupBox::KeyDown(key, shift);
  if (key == win::VK_UP || key == win::VK_LEFT) {
    // From no choice, up and down both go to item 0: max(-2, 0) and min(0, Count - 1). At either
    // end the index stays the same and Choose ignores it, as it does when there are no items.
    // Setting key to 0 marks it as handled.
    Choose(std::max<Integer>(itemIndex_ - 1, 0));
    key = 0;
  } else if (key == win::VK_DOWN || key == win::VK_RIGHT) {
    Choose(std::min<Integer>(itemIndex_ + 1, items_->Count() - 1));
    key = 0;
  }
}

void TRadioGroup::Paint() {
  TGroupBox::Paint();
  const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW),
                      light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
  for (Integer i = 0; i < items_->Count(); ++i) {
    const TRect r = ItemRect(i);
    // The button is a 12 pixel box centred in the row, its corners left out to look round; the
    // text starts 4 pixels to its right.
    const Integer box = 12, top = r.Top + (r.Height() - box) / 2, x = r.Left;
    PaintFill({x + 1, top + 1, x + box - 1, top + box - 1},
              win::GetSysColor(Enabled() ? win::COLOR_WINDOW : win::COLOR_BTNFACE));
    PaintFill({x + 3, top, x + box - 3, top + 1}, shadow);
    PaintFill({x, top + 3, x + 1, top + box - 3}, shadow);
    PaintFill({x + 3, top + box - 1, x + box - 3, top + box}, light);
    PaintFill({x + box - 1, top + 3, x + box, top + box - 3}, light);
    if (i == itemIndex_)
      PaintFill({x + 4, top + 4, x + box - 4, top + box - 4},
                win::GetSysColor(Enabled() ? win::COLOR_WINDOWTEXT : win::COLOR_GRAYTEXT));
    PaintText(items_->Strings(i), {x + box + 4, r.Top, r.Right, r.Bottom}, Font(),
              Enabled() ? ColorToRGB(Font()->Color()) : win::GetSysColor(win::COLOR_GRAYTEXT),
              win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE);
  }
}

// --- TSplitter ---

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
}

TControl* TSplitter::ResizeControl() const {
  TWinControl* parent = Parent();
  if (!parent || Align() == alNone || Align() == alClient) return nullptr;
  // The nearest control on the same side whose inner edge touches this one.
  TControl* best = nullptr;
  // If several controls touch the splitter, the last in the parent's order is taken.
  for (Integer i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || c->Align() != Align() || !c->Visible()) continue;
    bool touches = false;
    switch (Align()) {
      case alTop: touches = c->Top() + c->Height() == Top(); break;
      case alBottom: touches = c->Top() == Top() + Height(); break;
      case alLeft: touches = c->Left() + c->Width() == Left(); break;
      case alRight: touches = c->Left() == Left() + Width(); break;
      default: break;
    }
    if (touches) best = c;
  }
  return best;
}

Integer TSplitter::Along(const TMessage& message) const {
  // The cast to short keeps the sign, because coordinates can be negative while dragging. Adding
  // the splitter's own position makes the result independent of its movement: at Left 100 with x 2
  // it is 102, and after moving to 120 with the same x it is 122, a delta of 20.
  const Integer x = static_cast<short>(win::LOWORD(static_cast<win::DWORD>(message.LParam)));
  const Integer y = static_cast<short>(win::HIWORD(static_cast<win::DWORD>(message.LParam)));
  return Align() == alTop || Align() == alBottom ? Top() + y : Left() + x;
}

void TSplitter::WMLButtonDownSplit(TMessage& message) {
  TControl::WMLButtonDown(message);
  dragged_ = ResizeControl();
  if (!dragged_) return;
  startMouse_ = Along(message);
  startSize_ = Align() == alTop || Align() == alBottom ? dragged_->Height() : dragged_->Width();
}

void TSplitter::WMMouseMoveSplit(TMessage& message) {
  TControl::WMMouseMove(message);
  if (!dragged_) return;
  const bool vertical = Align() == alTop || Align() == alBottom;
  Integer delta = Along(message) - startMouse_;
  // A control at the bottom or right grows when the mouse moves up or left, so the direction is
  // reversed.
  if (Align() == alBottom || Align() == alRight) delta = -delta;
  // What the parent's client area has left beside the aligned controls.
  const TRect client = Parent()->ClientRect();
  Integer taken = 0;
  for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c == dragged_ || !c->Visible() || c->Align() == alNone || c->Align() == alClient) continue;
    if (vertical && (c->Align() == alTop || c->Align() == alBottom)) taken += c->Height();
    if (!vertical && (c->Align() == alLeft || c->Align() == alRight)) taken += c->Width();
  }
  // The splitter itself counts in taken, being aligned to the same side. In a client width of 400
  // with only a 3 pixel splitter beside the control and MinSize 30, room is 400 - 3 - 30 = 367.
  const Integer room = (vertical ? client.Bottom - client.Top : client.Right - client.Left) - taken - minSize_;
  // Worked out from the size at the start of the drag, so clamped moves do not add up to an error.
  // The minimum is applied last and wins when room is smaller.
  Integer size = startSize_ + delta;
  if (size > room) size = room;
  if (size < minSize_) size = minSize_;
  const Integer now = vertical ? dragged_->Height() : dragged_->Width();
  if (size == now) return;
  if (vertical) dragged_->SetBounds(dragged_->Left(), dragged_->Top(), dragged_->Width(), size);
  else dragged_->SetBounds(dragged_->Left(), dragged_->Top(), size, dragged_->Height());
}

void TSplitter::WMLButtonUpSplit(TMessage& message) {
  // The drag ends before the inherited code and the handler run, so neither finds it still active.
  // moved only records that a drag was under way; OnMoved fires even if the size stayed the same.
  const bool moved = dragged_ != nullptr;
  dragged_ = nullptr;
  TControl::WMLButtonUp(message);
  if (moved && onMoved_) onMoved_(this);
}

void TSplitter::Paint() {}

namespace {

void DeclareBevel(TMetaClass& meta) {
  using T = TBevel;
  Publish<T>(meta)
      .Property("Shape", &T::Shape, &T::SetShape).Default(bsBox)
      .Property("Style", &T::Style, &T::SetStyle).Default(bsLowered);
}

void DeclarePanel(TMetaClass& meta) {
  using T = TPanel;
  Publish<T>(meta)
      .Property("BevelInner", &T::BevelInner, &T::SetBevelInner).Default(bvNone)
      .Property("BevelOuter", &T::BevelOuter, &T::SetBevelOuter).Default(bvRaised)
      .Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0)
      .Property("BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsNone);
}

void DeclarePaintBox(TMetaClass& meta) {
  using T = TPaintBox;
  Publish<T>(meta).Property("OnPaint", &T::OnPaint, &T::SetOnPaint);
}

void DeclareRadioGroup(TMetaClass& meta) {
  using T = TRadioGroup;
  // TabStop defaults to true here because the constructor turns it on; the two must stay equal.
  Publish<T>(meta)
      .Property("Columns", &T::Columns, &T::SetColumns).Default(1)
      .Property("ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1)
      .Property("Items", &T::Items, &T::SetItems)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
  Messages<T>(meta).On(win::WM_LBUTTONDOWN, &T::WMLButtonDownItem);
}


void DeclareSplitter(TMetaClass& meta) {
  using T = TSplitter;
  Publish<T>(meta)
      .Property("Align", &T::Align, &T::SetAlign).Default(alLeft)  // what a new splitter has
      .Property("MinSize", &T::MinSize, &T::SetMinSize).Default(30)
      .Property("OnMoved", &T::OnMoved, &T::SetOnMoved);
  Messages<T>(meta)
      .On(win::WM_LBUTTONDOWN, &T::WMLButtonDownSplit)
      .On(win::WM_MOUSEMOVE, &T::WMMouseMoveSplit)
      .On(win::WM_LBUTTONUP, &T::WMLButtonUpSplit);
}

}  // namespace

KB_IMPLEMENT_CLASS(TBevel, DeclareBevel)
KB_IMPLEMENT_CLASS(TPanel, DeclarePanel)
KB_IMPLEMENT_CLASS(TSplitter, DeclareSplitter)
KB_IMPLEMENT_CLASS(TPaintBox, DeclarePaintBox)
KB_IMPLEMENT_CLASS(TRadioGroup, DeclareRadioGroup)

}  // namespace vcl
