// TListView and its columns and rows (vcl/ComCtrls.h).
#include <algorithm>

#include "vcl/ComCtrls.h"
#include "vcl/ControlPaint.h"
#include "vcl/List.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/syscolor.h"

namespace vcl {

namespace {

void DeclareListColumn(TMetaClass& meta) {
  using T = TListColumn;
  Publish<T>(meta)
      .Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify)
      .Property("Caption", &T::Caption, &T::SetCaption)
      .Property("Width", &T::Width, &T::SetWidth).Default(50);
}

void DeclareListView(TMetaClass& meta) {
  using T = TListView;
  Publish<T>(meta)
      .Property("Columns", &T::Columns, &T::SetColumns)
      .Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true)
      .Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false)  // it has its own colour
      .Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false)
      .Property("RowSelect", &T::RowSelect, &T::SetRowSelect).Default(false)
      .Property("SmallImages", &T::SmallImages, &T::SetSmallImages)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true)
      .Property("ViewStyle", &T::ViewStyle, &T::SetViewStyle).Default(vsIcon)
      .Property("OnChange", &T::OnChange, &T::SetOnChange);
  Messages<T>(meta)
      .On(win::WM_LBUTTONDOWN, &T::WMLButtonDownRow)
      .On(win::WM_SETFOCUS, &T::WMFocusChanged)
      .On(win::WM_KILLFOCUS, &T::WMFocusChanged);
}

}  // namespace

KB_IMPLEMENT_CLASS(TListColumn, DeclareListColumn)
KB_IMPLEMENT_CLASS(TListColumns, nullptr)
KB_IMPLEMENT_CLASS(TListItem, nullptr)
KB_IMPLEMENT_CLASS(TListItems, nullptr)
KB_IMPLEMENT_CLASS(TListView, DeclareListView)

// --- Columns. ---

void TListColumn::SetCaption(const String& value) {
  caption_ = value;
  Changed(false);
}

void TListColumn::SetWidth(Integer value) {
  width_ = std::max<Integer>(value, 0);
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment value) {
  alignment_ = value;
  Changed(false);
}

void TListColumn::Assign(TPersistent* source) {
  if (auto* c = Cast<TListColumn>(source)) {
    caption_ = c->caption_;
    width_ = c->width_;
    alignment_ = c->alignment_;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

TListColumns::TListColumns(TListView* owner) : TCollection(TListColumn::StaticClass()), owner_(owner) {}

TPersistent* TListColumns::GetOwner() { return owner_; }

void TListColumns::Update(TCollectionItem*) { owner_->Redraw(); }

// --- Rows. ---

TListItem::TListItem(TListItems* owner) : owner_(owner), subItems_(new TStringList) {
  subItems_->SetOnChange([this](TObject*) { ListView()->ItemChanged(this, ctText); });
}

TListItem::~TListItem() { subItems_->Free(); }

TListView* TListItem::ListView() const { return owner_->Owner(); }

Integer TListItem::Index() const { return owner_->IndexOf(this); }

void TListItem::SetCaption(const String& value) {
  if (value == caption_) return;
  caption_ = value;
  ListView()->ItemChanged(this, ctText);
}

void TListItem::SetImageIndex(Integer value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  ListView()->ItemChanged(this, ctImage);
}

bool TListItem::Selected() const { return ListView()->Selected() == this; }

void TListItem::SetSelected(bool value) {
  if (value) ListView()->SetSelected(this);
  else if (Selected()) ListView()->SetSelected(nullptr);
}

void TListItem::Delete() { owner_->Delete(Index()); }

TListItems::~TListItems() {
  for (TListItem* item : items_) item->Free();
}

TListItem* TListItems::Item(Integer index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<size_t>(index)];
}

Integer TListItems::IndexOf(const TListItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

TListItem* TListItems::Add() {
  auto* item = new TListItem(this);
  items_.push_back(item);
  owner_->Redraw();
  return item;
}

void TListItems::Delete(Integer index) {
  TListItem* item = Item(index);
  owner_->ItemDeleting(item);
  items_.erase(std::find(items_.begin(), items_.end(), item));
  item->Free();
  owner_->SetTopIndex(owner_->TopIndex());
  owner_->Redraw();
}

void TListItems::Clear() {
  if (owner_->selected_) owner_->ItemDeleting(owner_->selected_);
  std::vector<TListItem*> gone;
  gone.swap(items_);
  for (TListItem* item : gone) item->Free();
  owner_->topIndex_ = 0;
  owner_->Redraw();
}

void TListItems::BeginUpdate() { ++updateCount_; }

void TListItems::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) owner_->Redraw();
}

// --- The view. ---

TListView::TListView(TComponent* owner)
    : TWinControl(owner), columns_(new TListColumns(this)), items_(new TListItems(this)) {
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  SetColor(clWindow);
}

TListView::~TListView() {
  selected_ = nullptr;
  items_->Free();
  columns_->Free();
}

void TListView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == smallImages_) {
    smallImages_ = nullptr;
    Redraw();
  }
}

void TListView::SetSmallImages(TCustomImageList* const& value) {
  if (value == smallImages_) return;
  if (smallImages_) smallImages_->RemoveFreeNotification(this);
  smallImages_ = value;
  if (value) value->FreeNotification(this);
  Redraw();
}

void TListView::SetViewStyle(TViewStyle value) {
  viewStyle_ = value;
  Redraw();
}

void TListView::SetRowSelect(bool value) {
  rowSelect_ = value;
  Redraw();
}

void TListView::SetHideSelection(bool value) {
  hideSelection_ = value;
  Redraw();
}

void TListView::Redraw() {
  if (items_->updateCount_ == 0) Invalidate();
}

void TListView::Change(TListItem* item, TItemChange change) {
  if (onChange_) onChange_(this, item, change);
}

void TListView::ItemChanged(TListItem* item, TItemChange change) {
  Redraw();
  Change(item, change);
}

void TListView::ItemDeleting(TListItem* item) {
  if (selected_ != item) return;
  selected_ = nullptr;
  Redraw();
  Change(item, ctState);
}

void TListView::SetSelected(TListItem* value) {
  if (value && value->ListView() != this) return;
  if (value == selected_) return;
  TListItem* old = selected_;
  selected_ = value;
  Redraw();
  if (old) Change(old, ctState);
  if (value && selected_ == value) {
    MakeVisible(value->Index());
    Change(value, ctState);
  }
}

void TListView::SetItemIndex(Integer value) {
  SetSelected(value >= 0 && value < items_->Count() ? items_->Item(value) : nullptr);
}

Integer TListView::RowHeight() {
  Integer h = std::max<Integer>(-Font()->Height(), 8) + 4;
  if (smallImages_) h = std::max<Integer>(h, smallImages_->Height() + 2);
  return h;
}

Integer TListView::HeaderHeight() { return viewStyle_ == vsReport ? std::max<Integer>(-Font()->Height(), 8) + 8 : 0; }

Integer TListView::VisibleRowCount() {
  return std::max<Integer>((ClientHeight() - 4 - HeaderHeight()) / RowHeight(), 1);
}

void TListView::SetTopIndex(Integer value) {
  value = std::clamp<Integer>(value, 0, std::max<Integer>(items_->Count() - VisibleRowCount(), 0));
  if (value == topIndex_) return;
  topIndex_ = value;
  Redraw();
}

void TListView::MakeVisible(Integer index) {
  if (index < topIndex_) SetTopIndex(index);
  else if (index >= topIndex_ + VisibleRowCount()) SetTopIndex(index - VisibleRowCount() + 1);
}

TRect TListView::ItemRect(Integer index) {
  const Integer top = 2 + HeaderHeight() + (index - topIndex_) * RowHeight();
  return {2, top, ClientWidth() - 2, top + RowHeight()};
}

TListItem* TListView::GetItemAt(Integer x, Integer y) {
  if (y < 2 + HeaderHeight() || x < 2 || x >= ClientWidth() - 2) return nullptr;
  const Integer row = topIndex_ + (y - 2 - HeaderHeight()) / RowHeight();
  return row < items_->Count() && row < topIndex_ + VisibleRowCount() + 1 ? items_->Item(row) : nullptr;
}

void TListView::WMLButtonDownRow(TMessage& message) {
  const Integer x = win::GET_X_LPARAM(message.LParam), y = win::GET_Y_LPARAM(message.LParam);
  if (CanFocus()) SetFocus();
  if (x >= ClientWidth() - 18 && items_->Count() > VisibleRowCount()) {
    // The scroll bar: a page up above its middle, a page down below.
    SetTopIndex(topIndex_ + (y < ClientHeight() / 2 ? -VisibleRowCount() : VisibleRowCount()));
  } else if (TListItem* item = GetItemAt(x, y)) {
    SetSelected(item);
  }
  TControl::WMLButtonDown(message);
}

void TListView::WMFocusChanged(TMessage& message) {
  if (message.Msg == win::WM_SETFOCUS) WMSetFocus(message);
  else DefaultHandler(message);
  Redraw();
}

void TListView::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  const Integer count = items_->Count();
  if (count == 0) return;
  const Integer at = ItemIndex();
  Integer to = at;
  switch (key) {
    case win::VK_UP: to = at <= 0 ? 0 : at - 1; break;
    case win::VK_DOWN: to = std::min(at + 1, count - 1); break;
    case win::VK_PRIOR: to = std::max<Integer>(at - VisibleRowCount(), 0); break;
    case win::VK_NEXT: to = std::min(at + VisibleRowCount(), count - 1); break;
    case win::VK_HOME: to = 0; break;
    case win::VK_END: to = count - 1; break;
    default: return;
  }
  key = 0;
  SetItemIndex(to);
}

void TListView::Paint() {
  const TRect client = ClientRect();
  PaintFill(client, ColorToRGB(Color()));
  PaintEdge({0, 0, Width(), Height()}, false, true);
  const bool scroll = items_->Count() > VisibleRowCount();
  const Integer right = client.Right - 2 - (scroll ? 16 : 0);
  const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
  const win::UINT line = win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX;
  auto alignOf = [](TAlignment a) {
    return a == taRightJustify ? win::DT_RIGHT : a == taCenter ? win::DT_CENTER : win::DT_LEFT;
  };
  // The header: one raised button per column, the last one reaching the edge.
  const Integer hh = HeaderHeight();
  Integer x = 2;
  if (hh) {
    PaintFill({2, 2, right, 2 + hh}, face);
    for (Integer c = 0; c < columns_->Count(); ++c) {
      TListColumn* col = columns_->Items(c);
      const TRect r{x, 2, std::min(x + col->Width(), right), 2 + hh};
      if (r.Left < right) {
        PaintEdge(r, true, false);
        PaintText(col->Caption(), {r.Left + 5, r.Top, r.Right - 5, r.Bottom}, Font(),
                  win::GetSysColor(win::COLOR_BTNTEXT), line | alignOf(col->Alignment()));
      }
      x += col->Width();
    }
    if (x < right) PaintEdge({x, 2, right, 2 + hh}, true, false);
  }
  const Integer rh = RowHeight();
  const bool showSelection = Focused() || !hideSelection_;
  for (Integer i = topIndex_; i < items_->Count(); ++i) {
    const TRect row = ItemRect(i);
    if (row.Top >= client.Bottom - 2) break;
    TListItem* item = items_->Item(i);
    const bool selected = item == selected_ && showSelection;
    const win::COLORREF back = Focused() ? win::GetSysColor(win::COLOR_HIGHLIGHT) : face;
    const win::COLORREF ink =
        selected && Focused() ? win::GetSysColor(win::COLOR_HIGHLIGHTTEXT) : ColorToRGB(Font()->Color());
    Integer cx = 2;
    const Integer columns = std::max<Integer>(columns_->Count(), 1);
    for (Integer c = 0; c < columns && cx < right; ++c) {
      const Integer w = columns_->Count() ? columns_->Items(c)->Width() : right - 2;
      const TRect cell{cx, row.Top, std::min(cx + w, right), std::min(row.Bottom, client.Bottom - 2)};
      Integer textLeft = cell.Left + 5;
      if (c == 0 && smallImages_) {
        if (item->ImageIndex() >= 0)
          smallImages_->Draw(CurrentPaint().dc, CurrentPaint().origin.x + cell.Left + 3,
                             CurrentPaint().origin.y + cell.Top + (rh - smallImages_->Height()) / 2, item->ImageIndex(),
                             Enabled());
        textLeft = cell.Left + 3 + smallImages_->Width() + 3;
      }
      const String text = c == 0 ? item->Caption()
                                 : c - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(c - 1) : String();
      const bool paintSelected = selected && (c == 0 || rowSelect_);
      if (paintSelected) PaintFill({c == 0 ? textLeft - 2 : cell.Left, cell.Top, cell.Right, cell.Bottom}, back);
      const TAlignment a = columns_->Count() ? columns_->Items(c)->Alignment() : taLeftJustify;
      PaintText(text, {textLeft, cell.Top, cell.Right - 5, cell.Bottom}, Font(),
                paintSelected ? ink : Enabled() ? ColorToRGB(Font()->Color()) : win::GetSysColor(win::COLOR_GRAYTEXT),
                line | alignOf(a));
      cx += w;
    }
  }
  if (scroll) {
    const TRect bar{right, 2 + hh, client.Right - 2, client.Bottom - 2};
    PaintFill(bar, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    const Integer visible = VisibleRowCount(), count = items_->Count();
    const Integer track = bar.Height();
    const Integer thumb = std::max<Integer>(track * visible / count, 8);
    const Integer top = bar.Top + (track - thumb) * topIndex_ / std::max<Integer>(count - visible, 1);
    PaintFill({bar.Left, top, bar.Right, top + thumb}, face);
    PaintEdge({bar.Left, top, bar.Right, top + thumb}, true, false);
  }
}

}  // namespace vcl
