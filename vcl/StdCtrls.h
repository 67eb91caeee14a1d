// The standard controls: TLabel, TButton and TListBox.
//
// A label is a graphic control showing its caption. A button is a windowed
// control that a click, or Enter (Default) or Escape (Cancel) on its form,
// clicks: it gives its form its ModalResult, then fires OnClick. A list box
// shows rows of text, one of which may be selected (ItemIndex, -1 for
// none); a click on a row or the arrow keys select it, and any change of
// the rows drops the selection.
#pragma once
#include <vector>

#include "vcl/Control.h"
#include "vcl/Strings.h"
#include "vcl/WinControl.h"

namespace vcl {

class TLabel : public TGraphicControl {
  KB_CLASS(TLabel, TGraphicControl)

 public:
  explicit TLabel(TComponent* owner);

 protected:
  void Paint() override;
};

class TButton : public TWinControl {
  KB_CLASS(TButton, TWinControl)

 public:
  explicit TButton(TComponent* owner);

  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }

  // Sets the form's ModalResult when the button has one, then fires OnClick.
  void Click() override;
  // Enter for a default button, Escape for a cancel button, when it can take the focus.
  bool DialogKey(Word key, TShiftState shift) override;

 protected:
  // Space clicks the focused button.
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

class TListBox;

// The rows of a list box.
class TListBoxStrings : public TStrings {
  KB_CLASS(TListBoxStrings, TStrings)

 public:
  explicit TListBoxStrings(TListBox* listBox) : listBox_(listBox) {}

  void Insert(Integer index, const String& s) override;
  void Delete(Integer index) override;
  void Clear() override;

 protected:
  String Get(Integer index) override;
  Integer GetCount() override { return static_cast<Integer>(rows_.size()); }
  void Put(Integer index, const String& s) override;

 private:
  TListBox* listBox_;
  std::vector<String> rows_;
};

class TListBox : public TWinControl {
  KB_CLASS(TListBox, TWinControl)

 public:
  explicit TListBox(TComponent* owner);

  TStrings* Items() const { return items_; }
  void SetItems(TStrings* const& value) { items_->Assign(value); }
  // The selected row; -1 for none. A value outside the rows selects none.
  Integer ItemIndex() const { return itemIndex_; }
  void SetItemIndex(Integer value);
  Integer ItemHeight() const { return itemHeight_; }
  void SetItemHeight(Integer value);
  // The height keeps to whole rows (plus the frame).
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool value);

  void SetBounds(Integer left, Integer top, Integer width, Integer height) override;

  // A click on a row selects it.
  void WMLButtonDownRow(TMessage& message);

 protected:
  ~TListBox() override;
  void Paint() override;
  // Up and Down move the selection.
  void KeyDown(Word& key, TShiftState shift) override;

 private:
  // The rows changed: the selection goes.
  void RowsChanged() {
    itemIndex_ = -1;
    Invalidate();
  }

  TListBoxStrings* items_;  // owned
  Integer itemIndex_ = -1;
  Integer itemHeight_ = 13;
  bool integralHeight_ = false;

  friend class TListBoxStrings;
};

}  // namespace vcl
