// The standard controls: TLabel, TButton, TListBox, TGroupBox, TEdit,
// TMemo, TCheckBox, TRadioButton and TComboBox.
//
// A label is a graphic control showing its caption. A button is a windowed
// control that a click, or Enter (Default) or Escape (Cancel) on its form,
// clicks: it gives its form its ModalResult, then fires OnClick. A list box
// shows rows of text, one of which may be selected (ItemIndex, -1 for
// none); a click on a row or the arrow keys select it, and any change of
// the rows drops the selection.
#pragma once
#include <functional>
#include <vector>

#include "vcl/Control.h"
#include "vcl/Strings.h"
#include "vcl/WinControl.h"

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

template <>
struct EnumInfo<TAlignment> {
  static constexpr std::string_view name = "TAlignment";
  static constexpr std::string_view names[] = {"taLeftJustify", "taRightJustify", "taCenter"};
};

// A typed character: the handler may set key to 0 to swallow it.
using TKeyPressEvent = TEvent<void(TObject* sender, char& key)>;

class TLabel : public TGraphicControl {
  KB_CLASS(TLabel, TGraphicControl)

 public:
  explicit TLabel(TComponent* owner);

  // How each line of the caption stands between the sides.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
  }
  void SetText(const String& value) override {
    TGraphicControl::SetText(value);
    Invalidate();
  }

 protected:
  void Paint() override;

 private:
  TAlignment alignment_ = taLeftJustify;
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

// The rows of a list or combo box, each with an object beside it (not
// owned). A change of a row's text repaints the control; inserting,
// deleting or clearing rows tells it through rowsChanged.
class TRowStrings : public TStrings {
  KB_CLASS(TRowStrings, TStrings)

 public:
  TRowStrings(TControl* control, std::function<void()> rowsChanged)
      : control_(control), rowsChanged_(std::move(rowsChanged)) {}

  void Insert(Integer index, const String& s) override;
  void Delete(Integer index) override;
  void Clear() override;

 protected:
  String Get(Integer index) override;
  Integer GetCount() override { return static_cast<Integer>(rows_.size()); }
  void Put(Integer index, const String& s) override;
  // The object kept with a row (not owned); nil for none.
  TObject* GetObject(Integer index) override;
  void PutObject(Integer index, TObject* obj) override;

 private:
  TControl* control_;
  std::function<void()> rowsChanged_;
  std::vector<String> rows_;
  std::vector<TObject*> objects_;  // one per row, beside rows_; not owned
};

// The rows of a list box.
class TListBoxStrings : public TRowStrings {
  KB_CLASS(TListBoxStrings, TRowStrings)

 public:
  explicit TListBoxStrings(TListBox* listBox);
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

// A frame with a caption around a group of controls.
class TGroupBox : public TWinControl {
  KB_CLASS(TGroupBox, TWinControl)

 public:
  explicit TGroupBox(TComponent* owner);
  void SetText(const String& value) override;

 protected:
  void Paint() override;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

template <>
struct EnumInfo<TScrollStyle> {
  static constexpr std::string_view name = "TScrollStyle";
  static constexpr std::string_view names[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
};

// The text field of TEdit and TMemo. A typed character (WM_CHAR) goes to
// KeyPress and OnKeyPress first, which may swallow it (key 0); then, unless
// the field is read-only, a printable character is added at the end and
// Backspace takes the last character away. Every change of Text fires OnChange.
class TCustomEdit : public TWinControl {
  KB_CLASS(TCustomEdit, TWinControl)

 public:
  explicit TCustomEdit(TComponent* owner);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  void SetText(const String& value) override;

  const TKeyPressEvent& OnKeyPress() const { return onKeyPress_; }
  void SetOnKeyPress(const TKeyPressEvent& handler) { onKeyPress_ = handler; }
  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }
  // A control that steers the field by its Up and Down keys (an up-down
  // whose associate it is): it sees those keys first and answers whether it
  // took them. Empty: none.
  void SetArrowKeysTarget(std::function<bool(Word key)> target) { arrowKeysTarget_ = std::move(target); }

  void WMChar(TMessage& message);
  void WMLButtonDownField(TMessage& message);
  void WMFocusChanged(TMessage& message);

 protected:
  // Up and Down go to the arrow keys' target first.
  void KeyDown(Word& key, TShiftState shift) override;
  // Fires OnKeyPress.
  virtual void KeyPress(char& key);
  // Fires OnChange.
  virtual void Change();
  // The character the user typed, after KeyPress left it.
  virtual void TypeChar(char key);

 private:
  bool readOnly_ = false;
  TKeyPressEvent onKeyPress_;
  TNotifyEvent onChange_;
  std::function<bool(Word key)> arrowKeysTarget_;  // sees Up and Down first; empty: none
};

class TEdit : public TCustomEdit {
  KB_CLASS(TEdit, TCustomEdit)

 public:
  explicit TEdit(TComponent* owner);

 protected:
  void Paint() override;
};

class TMemo;

// The lines of a memo: a view of its text, whose lines are separated by
// CR LF (CR or LF alone break a line too). An empty text has no lines.
class TMemoStrings : public TStrings {
  KB_CLASS(TMemoStrings, TStrings)

 public:
  explicit TMemoStrings(TMemo* memo) : memo_(memo) {}

  void Insert(Integer index, const String& s) override;
  void Delete(Integer index) override;
  void Clear() override;

 protected:
  String Get(Integer index) override;
  Integer GetCount() override;
  void Put(Integer index, const String& s) override;
  void SetTextStr(const String& text) override;

 private:
  std::vector<String> Split() const;
  void Join(const std::vector<String>& lines);

  TMemo* memo_;
};

// A text field of several lines. Enter types a line break; Up and Down, the
// scroll bar and Page Up and Page Down scroll it.
class TMemo : public TCustomEdit {
  KB_CLASS(TMemo, TCustomEdit)

 public:
  explicit TMemo(TComponent* owner);

  TStrings* Lines() const { return lines_; }
  void SetLines(TStrings* const& value) { lines_->Assign(value); }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    Invalidate();
  }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { wordWrap_ = value; }
  // The first row shown (with WordWrap a long line takes several rows).
  Integer TopLine() const { return topLine_; }
  void SetTopLine(Integer value);
  // The rows that fit.
  Integer VisibleLines();
  // The text as shown: one row per line, long lines broken between words
  // when WordWrap is set and there is no horizontal scroll bar.
  std::vector<String> Rows();

  void WMLButtonDownMemo(TMessage& message);

 protected:
  ~TMemo() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void TypeChar(char key) override;
  void Paint() override;

 private:
  TMemoStrings* lines_;  // owned
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  Integer topLine_ = 0;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

template <>
struct EnumInfo<TCheckBoxState> {
  static constexpr std::string_view name = "TCheckBoxState";
  static constexpr std::string_view names[] = {"cbUnchecked", "cbChecked", "cbGrayed"};
};

// A box the user ticks and clears: a click or Space toggles it; every
// change of State, by the user or by the program, fires OnClick.
class TCheckBox : public TWinControl {
  KB_CLASS(TCheckBox, TWinControl)

 public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState value);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value) { allowGrayed_ = value; }
  void SetText(const String& value) override;

  // The user's click: the next state (unchecked, checked, grayed when allowed).
  void Click() override;

 protected:
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  bool changing_ = false;  // SetState is firing OnClick
};

// One of a group of choices: checking it clears the other radio buttons of
// its parent. Becoming checked fires OnClick.
class TRadioButton : public TWinControl {
  KB_CLASS(TRadioButton, TWinControl)

 public:
  explicit TRadioButton(TComponent* owner);

  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  void SetText(const String& value) override;

  // The user's click checks it.
  void Click() override;

 protected:
  void Loaded() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;

 private:
  bool checked_ = false;
  bool changing_ = false;  // SetChecked is firing OnClick
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

template <>
struct EnumInfo<TComboBoxStyle> {
  static constexpr std::string_view name = "TComboBoxStyle";
  static constexpr std::string_view names[] = {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                               "csOwnerDrawVariable"};
};

class TComboBox;

// The rows of a combo box.
class TComboBoxStrings : public TRowStrings {
  KB_CLASS(TComboBoxStrings, TRowStrings)

 public:
  explicit TComboBoxStrings(TComboBox* comboBox);
};

// A field showing the chosen row (ItemIndex, -1 for none) with a button that
// drops the list of rows down below it. The user's choice (a click on a
// dropped row, Up and Down on the closed box) fires OnChange and then
// OnClick; setting ItemIndex in code fires neither. Any change of the rows
// drops the choice. Every style shows as a drop-down list: the text is the
// chosen row's. The dropped list shows DropDownCount rows from the one
// TopIndex names, which follows the chosen row.
class TComboBox : public TWinControl {
  KB_CLASS(TComboBox, TWinControl)

 public:
  explicit TComboBox(TComponent* owner);

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value) { style_ = value; }
  TStrings* Items() const { return items_; }
  void SetItems(TStrings* const& value) { items_->Assign(value); }
  Integer ItemIndex() const { return itemIndex_; }
  // A value outside the rows chooses none.
  void SetItemIndex(Integer value);
  Integer ItemHeight() const { return itemHeight_; }
  void SetItemHeight(Integer value) { itemHeight_ = value > 0 ? value : itemHeight_; }
  // The most rows the dropped list shows.
  Integer DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(Integer value) { dropDownCount_ = value > 0 ? value : 1; }
  // Drops the list down or closes it.
  bool DroppedDown() const { return dropped_; }
  void SetDroppedDown(bool value);
  // The first row the dropped list shows.
  Integer TopIndex() const { return topIndex_; }
  // The height of the closed box, which the control keeps while closed.
  Integer ClosedHeight() const { return closedHeight_; }

  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }

  void SetBounds(Integer left, Integer top, Integer width, Integer height) override;

  void WMLButtonDownCombo(TMessage& message);
  void WMKillFocusCombo(TMessage& message);

 protected:
  ~TComboBox() override;
  // Up and Down choose the row before or after; Escape closes the list; F4 drops it.
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;
  // Fires OnChange.
  virtual void Change();

 private:
  // The user chose row: it becomes ItemIndex, then OnChange and OnClick fire.
  void Choose(Integer row);
  void RowsChanged() {
    itemIndex_ = -1;
    topIndex_ = 0;
    Invalidate();
  }
  // The rows the dropped list shows.
  Integer DroppedRows();

  TComboBoxStrings* items_;  // owned
  TComboBoxStyle style_ = csDropDown;
  Integer itemIndex_ = -1;
  Integer itemHeight_ = 13;
  Integer dropDownCount_ = 8;
  Integer closedHeight_ = 21;
  Integer topIndex_ = 0;
  bool dropped_ = false;
  TNotifyEvent onChange_;

  friend class TComboBoxStrings;
};

}  // namespace vcl
