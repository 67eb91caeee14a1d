/*
 * Implements the standard controls, from labels and buttons to memos and combo boxes. Changes
 * reach the screen through Invalidate, after which Paint draws from the stored state. Messages
 * arrive at the handlers that the Declare functions register, and keys at KeyDown, which sets key
 * to 0 once it has used it. The list box and the combo box own row lists that report changes back
 * through a callback, while a memo's lines are a view on its text. Check boxes and radio buttons
 * send a user's click through their state setter, which then runs the inherited Click.
 */
#include "vcl/StdCtrls.h"

#include <algorithm>

#include "vcl/ControlPaint.h"
#include "vcl/Form.h"
#include "vcl/List.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/scopeexit.h"
#include "win/syscolor.h"
#include "win/types.h"

namespace vcl {

// --- TLabel ---

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 13); }

// --- TButton ---

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  // Matches the default published for TabStop below, so a stream that leaves the property out
  // still yields the declared value. The other controls that publish TabStop as true do the same.
  SetTabStop(true);
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  Invalidate();
}

void TButton::Click() {
  // The form gets the result before the inherited Click runs, so whatever that calls sees it set
  // and can still replace it.
  if (modalResult_ != mrNone)
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
  TWinControl::Click();
}

// Lets Enter press the default button and Escape the cancel button. True tells the caller that the
// key was used; a button that cannot take the focus leaves it alone.
bool TButton::DialogKey(Word key, TShiftState shift) {
  if (((default_ && key == win::VK_RETURN) || (cancel_ && key == win::VK_ESCAPE)) && CanFocus()) {
    Click();
    return true;
  }
  return false;
}

void TButton::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // The inherited KeyDown has run by now and may have changed key, so its outcome is what is
  // tested. Space counts only without any modifier key or mouse button held.
  if (key == win::VK_SPACE && shift.Empty()) {
    key = 0;
    Click();
  }
}

// --- TListBoxStrings ---

String TRowStrings::Get(Integer index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  return rows_[static_cast<size_t>(index)];
}

// The number of rows stays the same, so a repaint is enough and rowsChanged_ is not called.
void TRowStrings::Put(Integer index, const String& s) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  rows_[static_cast<size_t>(index)] = s;
  control_->Invalidate();
}

TObject* TRowStrings::GetObject(Integer index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  return objects_[static_cast<size_t>(index)];
}

// Stores the pointer alone. The object is not drawn, so nothing is repainted, and neither
// replacing nor deleting a row frees it.
void TRowStrings::PutObject(Integer index, TObject* obj) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  objects_[static_cast<size_t>(index)] = obj;
}

void TRowStrings::Insert(Integer index, const String& s) {
  // An index equal to the count is allowed here and appends, unlike in the other methods, which
  // need an existing row.
  if (index < 0 || index > GetCount()) ListIndexError(index);
  rows_.insert(rows_.begin() + index, s);
  // rows_ and objects_ run in parallel: each insertion, deletion or clearing has to touch both, or
  // later objects would belong to the wrong rows. A new row starts without an object.
  objects_.insert(objects_.begin() + index, nullptr);
  rowsChanged_();
}

void TRowStrings::Delete(Integer index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  rows_.erase(rows_.begin() + index);
  objects_.erase(objects_.begin() + index);
  rowsChanged_();
}

void TRowStrings::Clear() {
  rows_.clear();
  objects_.clear();
  rowsChanged_();
}

// The list is made while the list box is still being constructed; the callback just keeps the
// pointer until the rows first change.
TListBoxStrings::TListBoxStrings(TListBox* listBox) : TRowStrings(listBox, [listBox] { listBox->RowsChanged(); }) {}

// --- TListBox ---

namespace {
// Half of it lies above the first row, so rows start 2 pixels below the top edge.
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
  // Anything outside the rows, not just -1, means no selection.
  itemIndex_ = value >= 0 && value < items_->Count() ? value : -1;
  if (itemIndex_ != was) Invalidate();
}

void TListBox::SetItemHeight(Integer value) {
  // SetBounds and the mouse handler divide by the row height, so zero and negative values are
  // ignored.
  if (value <= 0) return;
  itemHeight_ = value;
  // Passing the present bounds through SetBounds again rounds the height to the new row size.
  SetBounds(Left(), Top(), Width(), Height());
}

void TListBox::SetIntegralHeight(bool value) {
  integralHeight_ = value;
  SetBounds(Left(), Top(), Width(), Height());
}

void TListBox::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  // Rounds down to whole rows plus the border: 97 pixels with rows of 13 give (97 - 4) / 13 = 7
  // rows, so 7 * 13 + 4 = 95. A height of the border or less is left as it is.
  if (integralHeight_ && height > kFrame) height = (height - kFrame) / itemHeight_ * itemHeight_ + kFrame;
  TWinControl::SetBounds(left, top, width, height);
}

void TListBox::WMLButtonDownRow(TMessage& message) {
  // The cast to short keeps the sign, as a mouse position can lie above the control.
  const Integer y = static_cast<short>(win::HIWORD(static_cast<win::DWORD>(message.LParam)));
  const Integer row = (y - kFrame / 2) / itemHeight_;
  // Integer division rounds towards zero, so y = 0 would also give row 0; the test on y keeps the
  // top border from counting as a row. A click below the last row leaves the selection alone.
  if (y >= kFrame / 2 && row < items_->Count()) SetItemIndex(row);
  if (CanFocus()) SetFocus();
  TControl::WMLButtonDown(message);
}

void TListBox::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  const Integer count = items_->Count();
  if (count == 0) return;
  if (key == win::VK_UP) {
    // With nothing selected (-1) both arrows choose the first row. At either end the selection
    // stays, but the key still counts as used.
    SetItemIndex(itemIndex_ <= 0 ? 0 : itemIndex_ - 1);
    key = 0;
  } else if (key == win::VK_DOWN) {
    SetItemIndex(itemIndex_ + 1 >= count ? count - 1 : itemIndex_ + 1);
    key = 0;
  }
}

namespace {

// The class registrations further down name these Declare functions, which list a class's
// published properties and message handlers.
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
  // The row handler takes the button message itself and passes it on to TControl::WMLButtonDown
  // when it is done.
  Messages<T>(meta).On(win::WM_LBUTTONDOWN, &T::WMLButtonDownRow);
}

void DeclareLabel(TMetaClass& meta) {
  using T = TLabel;
  Publish<T>(meta).Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
}

void DeclareCustomEdit(TMetaClass& meta) {
  using T = TCustomEdit;
  Publish<T>(meta)
      .Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false)  // it has its own colour
      .Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true)
      .Property("Text", &T::Text, &T::SetText)
      .Property("OnChange", &T::OnChange, &T::SetOnChange)
      .Property("OnKeyPress", &T::OnKeyPress, &T::SetOnKeyPress);
  // Gaining and losing the focus share one handler, since both change whether the caret is drawn.
  Messages<T>(meta)
      .On(win::WM_CHAR, &T::WMChar)
      .On(win::WM_LBUTTONDOWN, &T::WMLButtonDownField)
      .On(win::WM_SETFOCUS, &T::WMFocusChanged)
      .On(win::WM_KILLFOCUS, &T::WMFocusChanged);
}

void DeclareMemo(TMetaClass& meta) {
  using T = TMemo;
  Publish<T>(meta)
      .Property("Lines", &T::Lines, &T::SetLines)
      .Property("ScrollBars", &T::ScrollBars, &T::SetScrollBars).Default(ssNone)
      .Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
  // Takes the click before the edit's handler, so that the scroll bar is looked at first; the
  // method then calls WMLButtonDownField itself.
  Messages<T>(meta).On(win::WM_LBUTTONDOWN, &T::WMLButtonDownMemo);
}

void DeclareCheckBox(TMetaClass& meta) {
  using T = TCheckBox;
  Publish<T>(meta)
      .Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed).Default(false)
      .Property("Checked", &T::Checked, &T::SetChecked).Default(false)
      .Property("State", &T::State, &T::SetState).Default(cbUnchecked)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
}

void DeclareRadioButton(TMetaClass& meta) {
  using T = TRadioButton;
  Publish<T>(meta).Property("Checked", &T::Checked, &T::SetChecked).Default(false);
}

}  // namespace

// A class registered with nullptr adds no declarations of its own here.
KB_IMPLEMENT_CLASS(TGroupBox, nullptr)
KB_IMPLEMENT_CLASS(TCustomEdit, DeclareCustomEdit)
KB_IMPLEMENT_CLASS(TEdit, nullptr)
KB_IMPLEMENT_CLASS(TMemoStrings, nullptr)
KB_IMPLEMENT_CLASS(TMemo, DeclareMemo)
KB_IMPLEMENT_CLASS(TCheckBox, DeclareCheckBox)
KB_IMPLEMENT_CLASS(TRadioButton, DeclareRadioButton)
KB_IMPLEMENT_CLASS(TLabel, DeclareLabel)
KB_IMPLEMENT_CLASS(TButton, DeclareButton)
KB_IMPLEMENT_CLASS(TRowStrings, nullptr)
KB_IMPLEMENT_CLASS(TListBoxStrings, nullptr)
KB_IMPLEMENT_CLASS(TListBox, DeclareListBox)

// --- Painting of the controls above. ---

namespace {

win::COLORREF SysColor(int index) { return win::GetSysColor(index); }

// With DT_NOPREFIX an ampersand in typed text is shown as it stands. BoxCaption leaves the flag
// out, so there an ampersand underlines the next letter.
constexpr win::UINT kLine = win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX;

// A caption beside a check mark or radio dot: grey when disabled.
void BoxCaption(const String& text, const TRect& r, TFont* font, bool enabled) {
  // Disabled text is drawn twice, first in the highlight colour one pixel to the right and down,
  // then in grey on top, which makes it look engraved. The reverse order would cover the grey.
  if (!enabled) PaintText(text, {r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1}, font,
                          SysColor(win::COLOR_BTNHIGHLIGHT), win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE);
  PaintText(text, r, font, enabled ? ColorToRGB(font->Color()) : SysColor(win::COLOR_GRAYTEXT),
            win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE);
}

// The sunken white field of edits and memos.
void Field(TWinControl* c, bool enabled) {
  PaintFill({0, 0, c->Width(), c->Height()}, enabled ? ColorToRGB(c->Color()) : SysColor(win::COLOR_BTNFACE));
  PaintEdge({0, 0, c->Width(), c->Height()}, false, true);
}

}  // namespace

void TGroupBox::Paint() {
  // A negative font height is the character height in pixels: -11 gives 11 + 2 = 13, and the frame
  // starts at 13 / 2 = 6, halfway down the caption. A positive height falls back to 8 + 2.
  const Integer h = std::max<Integer>(-Font()->Height(), 8) + 2;
  const TRect frame{0, h / 2, Width(), Height()};
  PaintFrame({frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1}, SysColor(win::COLOR_BTNSHADOW));
  // The light frame lies one pixel right of and below the dark one, so together they look like a
  // groove.
  PaintFrame({frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom}, SysColor(win::COLOR_BTNHIGHLIGHT));
  if (Caption().empty()) return;
  const Integer w = PaintTextExtent(Caption(), Font(), win::DT_NOPREFIX).cx;
  // Clears the stretch of frame behind the caption, so it has to come after the frames and before
  // the text.
  PaintFill({6, 0, 6 + w + 4, h}, ColorToRGB(Color()));
  BoxCaption(Caption(), {8, 0, 8 + w + 2, h}, Font(), Enabled());
}

void TEdit::Paint() {
  Field(this, Enabled());
  const TRect r{4, 0, Width() - 3, Height()};
  PaintText(Text(), r, Font(), Enabled() ? ColorToRGB(Font()->Color()) : SysColor(win::COLOR_GRAYTEXT), kLine);
  if (Focused()) {
    // The caret stands after the last character, the one place where TypeChar edits. When the text
    // is wider than the field it stays at the right edge.
    const Integer x = std::min<Integer>(r.Left + PaintTextExtent(Text(), Font(), win::DT_NOPREFIX).cx, r.Right - 1);
    PaintFill({x, 3, x + 1, Height() - 3}, ColorToRGB(Font()->Color()));
  }
}

void TMemo::Paint() {
  Field(this, Enabled());
  const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  // Leaves out the 2-pixel border and, with a vertical bar, its 16 pixels.
  const Integer right = Width() - 2 - (vertical ? 16 : 0);
  const Integer lineHeight = std::max<Integer>(-Font()->Height(), 8) + 2;
  const std::vector<String> rows = Rows();
  const Integer count = static_cast<Integer>(rows.size());
  const win::COLORREF ink = Enabled() ? ColorToRGB(Font()->Color()) : SysColor(win::COLOR_GRAYTEXT);
  Integer y = 2;
  for (Integer i = topLine_; i < count && y < Height() - 2; ++i, y += lineHeight)
    PaintText(rows[static_cast<size_t>(i)], {4, y, right, std::min<Integer>(y + lineHeight, Height() - 2)}, Font(), ink,
              kLine);
  // The caret follows the last row and is drawn only while that row is scrolled into view. An
  // empty memo has no rows, so it then stands at the start of the first line.
  if (Focused() && !ReadOnly()) {
    const Integer last = std::max<Integer>(count - 1, 0);
    const Integer cy = 2 + (last - topLine_) * lineHeight;
    const Integer cx =
        std::min<Integer>(4 + (count ? PaintTextExtent(rows.back(), Font(), win::DT_NOPREFIX).cx : 0), right - 1);
    if (cy >= 2 && cy < Height() - 2)
      PaintFill({cx, cy, cx + 1, std::min<Integer>(cy + lineHeight, Height() - 2)}, ink);
  }
  if (vertical) {
    const TRect bar{right, 2, Width() - 2, Height() - 2};
    PaintFill(bar, SysColor(win::COLOR_BTNHIGHLIGHT));
    const Integer visible = std::max<Integer>(VisibleLines(), 1);
    if (count > visible) {
      const Integer track = bar.Height();
      const Integer thumb = std::max<Integer>(track * visible / count, 8);
      const Integer top = bar.Top + (track - thumb) * topLine_ / std::max<Integer>(count - visible, 1);
      PaintFill({bar.Left, top, bar.Right, top + thumb}, SysColor(win::COLOR_BTNFACE));
      PaintEdge({bar.Left, top, bar.Right, top + thumb}, true, false);
    }
  }
}

void TCheckBox::Paint() {
  const Integer box = 13, top = (Height() - box) / 2;
  const TRect r{0, top, box, top + box};
  // The grayed state has the same dull background as a disabled box, and its tick is grey too.
  PaintFill(r, Enabled() && state_ != cbGrayed ? SysColor(win::COLOR_WINDOW) : SysColor(win::COLOR_BTNFACE));
  PaintEdge(r, false, true);
  if (state_ != cbUnchecked) {
    // The tick: a short stroke down, a long one up.
    const win::COLORREF ink =
        Enabled() && state_ == cbChecked ? SysColor(win::COLOR_WINDOWTEXT) : SysColor(win::COLOR_GRAYTEXT);
    for (Integer i = 0; i < 7; ++i) {
      const Integer x = 3 + i, y = i < 3 ? top + 5 + i : top + 9 - (i - 2);
      PaintFill({x, y, x + 1, y + 3}, ink);
    }
  }
  BoxCaption(Caption(), {box + 4, 0, Width(), Height()}, Font(), Enabled());
  if (Focused()) {
    const Integer w = PaintTextExtent(Caption(), Font(), win::DT_NOPREFIX).cx;
    // The dotted rectangle surrounds the caption, not the box, and is cut off at the control's
    // right edge.
    PaintFocusRect({box + 2, 1, std::min<Integer>(Width(), box + 8 + w), Height() - 1});
  }
}

void TRadioButton::Paint() {
  const Integer box = 12, top = (Height() - box) / 2;
  // A round-looking well: a sunken square with its corners cut.
  PaintFill({1, top + 1, box - 1, top + box - 1},
            Enabled() ? SysColor(win::COLOR_WINDOW) : SysColor(win::COLOR_BTNFACE));
  // The four edge lines stop 3 pixels short of each corner, which gives the round look. Dark above
  // and left with light below and right makes the well look sunken.
  PaintFill({3, top, box - 3, top + 1}, SysColor(win::COLOR_BTNSHADOW));
  PaintFill({0, top + 3, 1, top + box - 3}, SysColor(win::COLOR_BTNSHADOW));
  PaintFill({3, top + box - 1, box - 3, top + box}, SysColor(win::COLOR_BTNHIGHLIGHT));
  PaintFill({box - 1, top + 3, box, top + box - 3}, SysColor(win::COLOR_BTNHIGHLIGHT));
  if (checked_)
    PaintFill({4, top + 4, box - 4, top + box - 4},
              Enabled() ? SysColor(win::COLOR_WINDOWTEXT) : SysColor(win::COLOR_GRAYTEXT));
  BoxCaption(Caption(), {box + 4, 0, Width(), Height()}, Font(), Enabled());
}

// --- TGroupBox ---

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

void TGroupBox::SetText(const String& value) {
  TWinControl::SetText(value);
  Invalidate();
}

// --- TCustomEdit ---

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomEdit::SetText(const String& value) {
  // Setting the same text again does nothing, so OnChange runs only for a real change. Typing ends
  // here as well and needs no notification of its own.
  if (value == Text()) return;
  TWinControl::SetText(value);
  Invalidate();
  Change();
}

void TCustomEdit::KeyDown(Word& key, TShiftState shift) {
  // Up and Down are offered to arrowKeysTarget_ first. If it returns true the key is used up and
  // the inherited KeyDown never sees it; otherwise the key goes the usual way.
  if ((key == win::VK_UP || key == win::VK_DOWN) && arrowKeysTarget_ && arrowKeysTarget_(key)) {
    key = 0;
    return;
  }
  TWinControl::KeyDown(key, shift);
}

void TCustomEdit::KeyPress(char& key) {
  if (onKeyPress_) onKeyPress_(this, key);
}

void TCustomEdit::Change() {
  if (onChange_) onChange_(this);
}

// Edits at the end of the text only: a backspace removes the last character and a printable one is
// appended.
void TCustomEdit::TypeChar(char key) {
  if (key == '\b') {
    if (!Text().empty()) SetText(Text().substr(0, Text().size() - 1));
  } else if (static_cast<unsigned char>(key) >= 32) {
    SetText(Text() + key);
  }
}

void TCustomEdit::WMChar(TMessage& message) {
  char key = static_cast<char>(message.WParam);
  // KeyPress gets the character by reference, so the handler can replace it, or set it to 0 to
  // swallow it. It runs for a read-only field too; only the edit itself is held back.
  KeyPress(key);
  if (key == 0 || readOnly_) return;
  TypeChar(key);
}

void TCustomEdit::WMLButtonDownField(TMessage& message) {
  if (CanFocus()) SetFocus();
  TControl::WMLButtonDown(message);
}

void TCustomEdit::WMFocusChanged(TMessage& message) {
  if (message.Msg == win::WM_SETFOCUS) WMSetFocus(message);
  else DefaultHandler(message);
  // The caret depends on Focused(), so the repaint is asked for once the focus message has been
  // handled.
  Invalidate();
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

// --- TMemoStrings ---

std::vector<String> TMemoStrings::Split() const {
  std::vector<String> lines;
  const String& t = memo_->Text();
  // An empty text has no lines at all; any other has one more than its breaks, so a text ending in
  // a break has an empty last line.
  if (t.empty()) return lines;
  String line;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      lines.push_back(line);
      line.clear();
      // A CR followed by LF is one break; a CR or an LF by itself counts as one too.
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      line += t[i];
    }
  }
  lines.push_back(line);
  return lines;
}

// Puts a break between lines, not after the last. Since the result is always joined with CR LF,
// changing one line also turns lone CR or LF breaks elsewhere into pairs.
void TMemoStrings::Join(const std::vector<String>& lines) {
  String t;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) t += "\r\n";
    t += lines[i];
  }
  memo_->SetText(t);
}

// The text is split anew on each call, so there is no second copy of the lines to keep in step
// with it.
String TMemoStrings::Get(Integer index) {
  const auto lines = Split();
  if (index < 0 || index >= static_cast<Integer>(lines.size())) ListIndexError(index);
  return lines[static_cast<size_t>(index)];
}

Integer TMemoStrings::GetCount() { return static_cast<Integer>(Split().size()); }

void TMemoStrings::Put(Integer index, const String& s) {
  auto lines = Split();
  if (index < 0 || index >= static_cast<Integer>(lines.size())) ListIndexError(index);
  lines[static_cast<size_t>(index)] = s;
  Join(lines);
}

void TMemoStrings::Insert(Integer index, const String& s) {
  auto lines = Split();
  // An index equal to the count appends a line.
  if (index < 0 || index > static_cast<Integer>(lines.size())) ListIndexError(index);
  lines.insert(lines.begin() + index, s);
  // A last empty line stays visible as the break before it.
  if (lines.size() == 1 && s.empty()) return;
  Join(lines);
}

void TMemoStrings::Delete(Integer index) {
  auto lines = Split();
  if (index < 0 || index >= static_cast<Integer>(lines.size())) ListIndexError(index);
  lines.erase(lines.begin() + index);
  Join(lines);
}

void TMemoStrings::Clear() { memo_->SetText(""); }

void TMemoStrings::SetTextStr(const String& text) {
  // The text of a list ends its last line with a break; the memo's does not.
  String t = text;
  // Takes off a single final break: a, CR LF, b, CR LF becomes two lines, while a text ending in
  // two breaks keeps one of them and so an empty last line.
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
  else if (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  memo_->SetText(t);
}

// --- TMemo ---

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(new TMemoStrings(this)) { SetBounds(0, 0, 185, 89); }

TMemo::~TMemo() { lines_->Free(); }

Integer TMemo::VisibleLines() {
  // Has to be the same line height as in Paint, or scrolling and drawing would disagree. A height
  // of 89 with 13-pixel lines gives 85 / 13 = 6.
  const Integer lineHeight = std::max<Integer>(-Font()->Height(), 8) + 2;
  return std::max<Integer>((Height() - 4) / lineHeight, 1);
}

// Turns the lines into the rows that are drawn, wrapping them to the width. Scrolling and painting
// both count in these rows, not in lines.
std::vector<String> TMemo::Rows() {
  std::vector<String> rows;
  // A horizontal scroll bar switches wrapping off whatever WordWrap says.
  const bool wrap = wordWrap_ && scrollBars_ != ssHorizontal && scrollBars_ != ssBoth;
  const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  const Integer room = Width() - 8 - (vertical ? 16 : 0);
  for (Integer i = 0; i < lines_->Count(); ++i) {
    String line = lines_->Strings(i);
    for (char& c : line)
      if (c == '\t') c = ' ';
    if (!wrap || room <= 0 || PaintTextExtent(line, Font(), win::DT_NOPREFIX).cx <= room) {
      rows.push_back(line);
      continue;
    }
    // Break before the last blank that still fits; a word wider than the room stands alone.
    while (!line.empty()) {
      // Tries the whole rest, then steps back one blank at a time until it fits. With room for 7
      // characters, aaa bbb ccc is too wide, the blank at 7 leaves aaa bbb, and the blank in front
      // of ccc is dropped before the next round.
      size_t fit = line.size();
      while (fit > 0 && PaintTextExtent(line.substr(0, fit), Font(), win::DT_NOPREFIX).cx > room) {
        const size_t blank = line.rfind(' ', fit - 1);
        fit = blank == String::npos || blank == 0 ? 0 : blank;
      }
      // At least one character is taken here, so the outer loop always moves forward.
      if (fit == 0) fit = std::min(line.find(' ') == String::npos ? line.size() : line.find(' ') + 1, line.size());
      rows.push_back(line.substr(0, fit));
      line.erase(0, fit);
      if (!line.empty() && line[0] == ' ') line.erase(0, 1);
    }
  }
  return rows;
}

void TMemo::SetTopLine(Integer value) {
  // The last useful top line puts the final row at the bottom: 20 rows with 6 visible give 14. If
  // all rows fit it is 0.
  const Integer last = std::max<Integer>(static_cast<Integer>(Rows().size()) - VisibleLines(), 0);
  value = std::clamp<Integer>(value, 0, last);
  if (value == topLine_) return;
  topLine_ = value;
  Invalidate();
}

void TMemo::TypeChar(char key) {
  if (key == '\r') SetText(Text() + "\r\n");
  else TCustomEdit::TypeChar(key);
  // The row count lies past the last valid top line, so the clamp scrolls to the end, where the
  // typed text appears.
  SetTopLine(static_cast<Integer>(Rows().size()));
}

void TMemo::KeyDown(Word& key, TShiftState shift) {
  // If the edit's KeyDown handed the key to arrowKeysTarget_, key is 0 by now and the switch
  // leaves it alone.
  TCustomEdit::KeyDown(key, shift);
  switch (key) {
    // The arrows scroll the view and do not move the caret. Values past either end are left to
    // SetTopLine to clamp.
    case win::VK_UP: SetTopLine(topLine_ - 1); break;
    case win::VK_DOWN: SetTopLine(topLine_ + 1); break;
    case win::VK_PRIOR: SetTopLine(topLine_ - VisibleLines()); break;
    case win::VK_NEXT: SetTopLine(topLine_ + VisibleLines()); break;
    default: return;
  }
  key = 0;
}

void TMemo::WMLButtonDownMemo(TMessage& message) {
  const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  const Integer x = win::GET_X_LPARAM(message.LParam), y = win::GET_Y_LPARAM(message.LParam);
  // The last 18 pixels are the 16 of the bar and the 2 of the border.
  if (vertical && x >= Width() - 18) {
    // The scroll bar: a page up above its middle, a page down below.
    SetTopLine(topLine_ + (y < Height() / 2 ? -VisibleLines() : VisibleLines()));
  }
  WMLButtonDownField(message);
}

// --- TCheckBox ---

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::SetText(const String& value) {
  TWinControl::SetText(value);
  Invalidate();
}

void TCheckBox::SetState(TCheckBoxState value) {
  if (value == state_) return;
  state_ = value;
  Invalidate();
  // A state read from the stream is stored and drawn but is not reported as a click.
  if (ComponentState().Contains(csLoading)) return;
  // While the flag is set, a call to Click goes straight to the inherited one and does not switch
  // the state again. The scope guard clears it even if a handler raises.
  changing_ = true;
  const win::ScopeExit reset([this] { changing_ = false; });
  // Runs for a state set by code as well, not just by the user.
  TWinControl::Click();
}

void TCheckBox::Click() {
  if (changing_) {
    TWinControl::Click();
    return;
  }
  // Goes round from unchecked to checked to grayed and back, leaving out grayed unless it is
  // allowed. SetState then makes the inherited Click call.
  switch (state_) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(allowGrayed_ ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
}

void TCheckBox::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == win::VK_SPACE && shift.Empty()) {
    key = 0;
    Click();
  }
}

// --- TRadioButton ---

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetText(const String& value) {
  TWinControl::SetText(value);
  Invalidate();
}

void TRadioButton::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  Invalidate();
  // Clearing a button ends here, so only the one being ticked clears its siblings and runs Click.
  // During loading the siblings are left for Loaded to sort out.
  if (!value || ComponentState().Contains(csLoading)) return;
  if (TWinControl* p = Parent())
    for (Integer i = 0; i < p->ControlCount(); ++i)
      if (auto* other = Cast<TRadioButton>(p->Controls(i)); other && other != this) other->SetChecked(false);
  changing_ = true;
  const win::ScopeExit reset([this] { changing_ = false; });
  TWinControl::Click();
}

// Buttons are told Loaded in reading order, and siblings still loading are skipped. If A and B are
// both ticked, A's turn leaves B alone and B's turn clears A; without the csLoading test A would
// win. The field is written directly, so no Click runs.
void TRadioButton::Loaded() {
  TWinControl::Loaded();
  // The stream may tick several; the last one read holds.
  if (checked_)
    if (TWinControl* p = Parent())
      for (Integer i = 0; i < p->ControlCount(); ++i)
        if (auto* other = Cast<TRadioButton>(p->Controls(i)); other && other != this && other->checked_ &&
            !other->ComponentState().Contains(csLoading))
          other->checked_ = false;
}

void TRadioButton::Click() {
  if (changing_) TWinControl::Click();
  else SetChecked(true);
}

void TRadioButton::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == win::VK_SPACE && shift.Empty()) {
    key = 0;
    Click();
  }
}

// --- TComboBoxStrings, TComboBox ---

TComboBoxStrings::TComboBoxStrings(TComboBox* comboBox)
    : TRowStrings(comboBox, [comboBox] { comboBox->RowsChanged(); }) {}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), items_(new TComboBoxStrings(this)) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

TComboBox::~TComboBox() { items_->Free(); }

void TComboBox::SetItemIndex(Integer value) {
  const Integer was = itemIndex_;
  itemIndex_ = value >= 0 && value < items_->Count() ? value : -1;
  // The dropped list keeps the chosen row in view.
  const Integer rows = std::min(items_->Count(), dropDownCount_);
  // Scrolls just far enough to show the chosen row. With 20 items, 8 shown and the top at 0,
  // choosing 12 moves the top to 12 - 8 + 1 = 5, so rows 5 to 12 are seen. The last step keeps the
  // top in range after the list has become shorter.
  if (itemIndex_ >= 0 && itemIndex_ < topIndex_) topIndex_ = itemIndex_;
  if (itemIndex_ >= topIndex_ + rows) topIndex_ = itemIndex_ - rows + 1;
  if (topIndex_ > items_->Count() - rows) topIndex_ = std::max<Integer>(items_->Count() - rows, 0);
  if (itemIndex_ != was) Invalidate();
}

Integer TComboBox::DroppedRows() {
  // At least one row, so that an empty list still drops down with a visible area.
  return std::max<Integer>(1, std::min(items_->Count(), dropDownCount_));
}

void TComboBox::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  // closedHeight_ is the height of the field alone and is taken over only while the list is
  // closed. SetDroppedDown calls the inherited SetBounds directly and leaves it as it is.
  if (!dropped_) closedHeight_ = height;
  TWinControl::SetBounds(left, top, width, height);
}

void TComboBox::SetDroppedDown(bool value) {
  if (value == dropped_) return;
  if (value) {
    dropped_ = true;
    // The list is part of the control itself, which grows downwards, so it has to lie above its
    // siblings to be seen.
    BringToFront();
    // The extra 2 pixels are the list's frame, one above and one below: a field of 21 with 8 rows
    // of 16 becomes 21 + 128 + 2 = 151 high.
    TWinControl::SetBounds(Left(), Top(), Width(), closedHeight_ + DroppedRows() * itemHeight_ + 2);
  } else {
    dropped_ = false;
    TWinControl::SetBounds(Left(), Top(), Width(), closedHeight_);
  }
  Invalidate();
}

void TComboBox::Change() {
  if (onChange_) onChange_(this);
}

// The way a user's choice is made, by mouse or arrow key: OnChange runs first, then Click, both
// with the new index set. Setting ItemIndex from code runs neither.
void TComboBox::Choose(Integer row) {
  if (row < 0 || row >= items_->Count()) return;
  SetItemIndex(row);
  Change();
  Click();
}

void TComboBox::WMLButtonDownCombo(TMessage& message) {
  if (CanFocus()) SetFocus();
  const Integer y = static_cast<short>(win::HIWORD(static_cast<win::DWORD>(message.LParam)));
  if (!dropped_) {
    SetDroppedDown(true);
    return;
  }
  // A click on a dropped row chooses it; a click on the field closes the list.
  const Integer row = y >= closedHeight_ ? (y - closedHeight_ - 1) / itemHeight_ : -1;
  // The list closes before the choice is reported, so handlers find the control at its normal
  // height. With a field of 21, rows of 16 and top row 5, y = 50 gives (50 - 21 - 1) / 16 = 1 and
  // so item 6. Choose turns down a row past the last item, as in an empty list.
  SetDroppedDown(false);
  if (row >= 0 && row < DroppedRows()) Choose(topIndex_ + row);
}

void TComboBox::WMKillFocusCombo(TMessage& message) {
  // Losing the focus closes the list without choosing anything.
  SetDroppedDown(false);
  DefaultHandler(message);
}

void TComboBox::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  const Integer count = items_->Count();
  // Escape is used up only when there is a list to close; otherwise key is left unchanged.
  if (key == win::VK_ESCAPE && dropped_) {
    SetDroppedDown(false);
    key = 0;
  } else if (key == win::VK_F4) {
    SetDroppedDown(!dropped_);
    key = 0;
  } else if ((key == win::VK_UP || key == win::VK_DOWN) && count > 0) {
    const Integer next = key == win::VK_UP ? std::max<Integer>(itemIndex_ - 1, 0)
                                           : std::min<Integer>(itemIndex_ + 1, count - 1);
    key = 0;
    // At either end the arrow is used up but nothing is chosen again, so OnChange does not repeat.
    if (next != itemIndex_) Choose(next);
  }
}

void TComboBox::Paint() {
  const Integer w = Width();
  const TRect field{0, 0, w, closedHeight_};
  PaintFill(field, ColorToRGB(Enabled() ? Color() : clBtnFace));
  PaintEdge(field, false, true);
  // The drop button on the right.
  const TRect button{w - 2 - 17, 2, w - 2, closedHeight_ - 2};
  PaintFill(button, win::GetSysColor(win::COLOR_BTNFACE));
  PaintEdge(button, !dropped_, true);
  const Integer cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
  // The arrow is four stacked lines, 7, 5, 3 and 1 pixels wide.
  for (Integer i = 0; i < 4; ++i)
    PaintFill({cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i}, win::GetSysColor(Enabled() ? win::COLOR_BTNTEXT : win::COLOR_GRAYTEXT));
  if (itemIndex_ >= 0) {
    // The field is highlighted only while closed; once dropped, the chosen row in the list carries
    // the highlight.
    const bool focused = Focused() && !dropped_;
    const TRect text{3, 3, button.Left - 1, closedHeight_ - 3};
    if (focused) PaintFill(text, win::GetSysColor(win::COLOR_HIGHLIGHT));
    PaintText(items_->Strings(itemIndex_), {text.Left + 1, text.Top, text.Right, text.Bottom}, Font(),
              focused ? win::GetSysColor(win::COLOR_HIGHLIGHTTEXT) : ColorToRGB(Font()->Color()),
              win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
  }
  if (!dropped_) return;
  const TRect list{0, closedHeight_, w, Height()};
  PaintFill(list, win::GetSysColor(win::COLOR_WINDOW));
  PaintFrame(list, win::GetSysColor(win::COLOR_WINDOWFRAME));
  // DroppedRows is 1 even for an empty list, so the item count has to be tested as well.
  for (Integer i = 0; i < DroppedRows() && topIndex_ + i < items_->Count(); ++i) {
    // The rows start one pixel below the field, inside the frame, the same offset that the mouse
    // handler subtracts.
    const TRect row{1, closedHeight_ + 1 + i * itemHeight_, w - 1, closedHeight_ + 1 + (i + 1) * itemHeight_};
    const bool chosen = topIndex_ + i == itemIndex_;
    if (chosen) PaintFill(row, win::GetSysColor(win::COLOR_HIGHLIGHT));
    PaintText(items_->Strings(topIndex_ + i), {row.Left + 2, row.Top, row.Right, row.Bottom}, Font(),
              chosen ? win::GetSysColor(win::COLOR_HIGHLIGHTTEXT) : ColorToRGB(Font()->Color()),
              win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
  }
}

namespace {

void DeclareComboBox(TMetaClass& meta) {
  using T = TComboBox;
  Publish<T>(meta)
      .Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false)  // it has its own colour
      .Property("Style", &T::Style, &T::SetStyle).Default(csDropDown)
      .Property("DropDownCount", &T::DropDownCount, &T::SetDropDownCount).Default(8)
      .Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight)
      .Property("Items", &T::Items, &T::SetItems)
      .Property("ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1)  // after the rows it chooses from
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true)
      .Property("OnChange", &T::OnChange, &T::SetOnChange);
  Messages<T>(meta)
      .On(win::WM_LBUTTONDOWN, &T::WMLButtonDownCombo)
      .On(win::WM_KILLFOCUS, &T::WMKillFocusCombo);
}

}  // namespace

KB_IMPLEMENT_CLASS(TComboBoxStrings, nullptr)
KB_IMPLEMENT_CLASS(TComboBox, DeclareComboBox)

}  // namespace vcl
