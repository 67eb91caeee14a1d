#include "vcl/StdCtrls.h"

#include "vcl/Form.h"
#include "vcl/List.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/types.h"

namespace vcl {

// --- TLabel ---

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 13); }

// --- TButton ---

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  Invalidate();
}

void TButton::Click() {
  if (modalResult_ != mrNone)
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
  TWinControl::Click();
}

bool TButton::DialogKey(Word key, TShiftState shift) {
  if (((default_ && key == win::VK_RETURN) || (cancel_ && key == win::VK_ESCAPE)) && CanFocus()) {
    Click();
    return true;
  }
  return false;
}

void TButton::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == win::VK_SPACE && shift.Empty()) {
    key = 0;
    Click();
  }
}

// --- TListBoxStrings ---

String TListBoxStrings::Get(Integer index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  return rows_[static_cast<size_t>(index)];
}

void TListBoxStrings::Put(Integer index, const String& s) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  rows_[static_cast<size_t>(index)] = s;
  listBox_->Invalidate();
}

void TListBoxStrings::Insert(Integer index, const String& s) {
  if (index < 0 || index > GetCount()) ListIndexError(index);
  rows_.insert(rows_.begin() + index, s);
  listBox_->RowsChanged();
}

void TListBoxStrings::Delete(Integer index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  rows_.erase(rows_.begin() + index);
  listBox_->RowsChanged();
}

void TListBoxStrings::Clear() {
  rows_.clear();
  listBox_->RowsChanged();
}

// --- TListBox ---

namespace {
constexpr Integer kFrame = 4;  // the border above and below the rows
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner), items_(new TListBoxStrings(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TListBox::~TListBox() { items_->Free(); }

void TListBox::SetItemIndex(Integer value) {
  const Integer was = itemIndex_;
  itemIndex_ = value >= 0 && value < items_->Count() ? value : -1;
  if (itemIndex_ != was) Invalidate();
}

void TListBox::SetItemHeight(Integer value) {
  if (value <= 0) return;
  itemHeight_ = value;
  SetBounds(Left(), Top(), Width(), Height());
}

void TListBox::SetIntegralHeight(bool value) {
  integralHeight_ = value;
  SetBounds(Left(), Top(), Width(), Height());
}

void TListBox::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  if (integralHeight_ && height > kFrame) height = (height - kFrame) / itemHeight_ * itemHeight_ + kFrame;
  TWinControl::SetBounds(left, top, width, height);
}

void TListBox::WMLButtonDownRow(TMessage& message) {
  const Integer y = static_cast<short>(win::HIWORD(static_cast<win::DWORD>(message.LParam)));
  const Integer row = (y - kFrame / 2) / itemHeight_;
  if (y >= kFrame / 2 && row < items_->Count()) SetItemIndex(row);
  if (CanFocus()) SetFocus();
  TControl::WMLButtonDown(message);
}

void TListBox::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  const Integer count = items_->Count();
  if (count == 0) return;
  if (key == win::VK_UP) {
    SetItemIndex(itemIndex_ <= 0 ? 0 : itemIndex_ - 1);
    key = 0;
  } else if (key == win::VK_DOWN) {
    SetItemIndex(itemIndex_ + 1 >= count ? count - 1 : itemIndex_ + 1);
    key = 0;
  }
}

namespace {

void DeclareButton(TMetaClass& meta) {
  using T = TButton;
  Publish<T>(meta)
      .Property("Cancel", &T::Cancel, &T::SetCancel).Default(false)
      .Property("Default", &T::Default, &T::SetDefault).Default(false)
      .Property("ModalResult", &T::ModalResult, &T::SetModalResult).Default(0)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
}

void DeclareListBox(TMetaClass& meta) {
  using T = TListBox;
  Publish<T>(meta)
      .Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false)  // it has its own colour
      .Property("IntegralHeight", &T::IntegralHeight, &T::SetIntegralHeight).Default(false)
      .Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight)
      .Property("Items", &T::Items, &T::SetItems)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
  Messages<T>(meta).On(win::WM_LBUTTONDOWN, &T::WMLButtonDownRow);
}

}  // namespace

KB_IMPLEMENT_CLASS(TLabel, nullptr)
KB_IMPLEMENT_CLASS(TButton, DeclareButton)
KB_IMPLEMENT_CLASS(TListBoxStrings, nullptr)
KB_IMPLEMENT_CLASS(TListBox, DeclareListBox)

}  // namespace vcl
