#include "vcl/ComCtrls.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "vcl/ControlPaint.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/SysUtils.h"
#include "vcl/List.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/syscolor.h"

namespace vcl {

namespace {

// The combination of Shift, Ctrl and Alt in shift, as an invalid-key member.
THKInvalidKey Category(TShiftState shift) {
  // Shift counts 1, Ctrl 2 and Alt 4, and the table must keep that order: Ctrl+Alt gives 6,
  // hcCtrlAlt.
  const int bits = (shift.Contains(ssShift) ? 1 : 0) | (shift.Contains(ssCtrl) ? 2 : 0) | (shift.Contains(ssAlt) ? 4 : 0);
  constexpr THKInvalidKey byBits[] = {hcNone,    hcShift,    hcCtrl,    hcShiftCtrl,
                                      hcAlt,     hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt};
  return byBits[bits];
}

bool IsModifierKey(Word key) {
  switch (key) {
    case win::VK_SHIFT: case win::VK_CONTROL: case win::VK_MENU:
    case win::VK_LSHIFT: case win::VK_RSHIFT: case win::VK_LCONTROL:
    case win::VK_RCONTROL: case win::VK_LMENU: case win::VK_RMENU:
      return true;
    default:
      return false;
  }
}

}  // namespace

THotKey::THotKey(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 19);
  SetTabStop(true);
  SetColor(clWindow);
  SetHotKey(0);
}

void THotKey::SetHotKey(TShortCut value) {
  hotKey_ = value;
  const String text = value ? ShortCutToText(value) : String("None");
  // Leaves the text alone when it would not change.
  if (Text() != text) SetText(text);
}

TShortCut THotKey::Combine(Word key, TShiftState shift) const {
  TShiftState held;
  for (TShiftStateItem m : {ssShift, ssCtrl, ssAlt})
    if (shift.Contains(m)) held.Include(m);
  // An invalid combination is replaced by Modifiers, not added to: with hcShift invalid and
  // Modifiers holding hkAlt, Shift+F becomes Alt+F.
  if (invalidKeys_.Contains(Category(held))) {
    held = {};
    if (modifiers_.Contains(hkShift)) held.Include(ssShift);
    if (modifiers_.Contains(hkCtrl)) held.Include(ssCtrl);
    if (modifiers_.Contains(hkAlt)) held.Include(ssAlt);
  }
  return ShortCut(key, held);
}

void THotKey::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // A key of 0 was used up by the inherited handling. A modifier pressed alone is not recorded; it
  // arrives in shift with the next key.
  if (key == 0 || IsModifierKey(key)) return;
  const bool bare = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  // Without modifiers these keep their key value and are not recorded; Ctrl+Tab, say, goes on to
  // Combine.
  if (bare && (key == win::VK_RETURN || key == win::VK_ESCAPE || key == win::VK_TAB)) return;
  if (bare && (key == win::VK_BACK || key == win::VK_DELETE)) SetHotKey(0);
  else SetHotKey(Combine(key, shift));
  // Marks the key as handled for the caller, whether it set or cleared the hot key.
  key = 0;
}

namespace {

void DeclareHotKey(TMetaClass& meta) {
  using T = THotKey;
  Publish<T>(meta)
      .Property("Caption", &T::Caption, &T::SetCaption).Stored(false)  // the text of HotKey
      .Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false)  // it has its own colour
      .Property("HotKey", &T::HotKey, &T::SetHotKey).Default(0)
      .Property("InvalidKeys", &T::InvalidKeys, &T::SetInvalidKeys).Default(THKInvalidKeys{hcNone, hcShift})
      .Property("Modifiers", &T::Modifiers, &T::SetModifiers).Default(THKModifiers{hkAlt})
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
}

void DeclareTabSheet(TMetaClass& meta) {
  using T = TTabSheet;
  Publish<T>(meta).Property("PageControl", &T::PageControl, &T::SetPageControl);
}

void DeclarePageControl(TMetaClass& meta) {
  using T = TPageControl;
  Publish<T>(meta)
      .Property("ActivePage", &T::ActivePage, &T::SetActivePage)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true)
      .Property("OnChange", &T::OnChange, &T::SetOnChange);
  Messages<T>(meta).On(win::WM_LBUTTONDOWN, &T::WMLButtonDownTab);
}

}  // namespace

KB_IMPLEMENT_CLASS(THotKey, DeclareHotKey)
KB_IMPLEMENT_CLASS(TTabSheet, DeclareTabSheet)
KB_IMPLEMENT_CLASS(TPageControl, DeclarePageControl)

// --- TTabSheet ---

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {}

TTabSheet::~TTabSheet() {
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* const& value) {
  if (value != pageControl_) SetParent(value);
}

Integer TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetParent(TWinControl* value) {
  TPageControl* old = pageControl_;
  TWinControl::SetParent(value);
  if (Parent() == old) return;
  if (old) old->RemovePage(this);
  pageControl_ = Cast<TPageControl>(Parent());
  if (pageControl_) pageControl_->InsertPage(this);
}

void TTabSheet::SetText(const String& value) {
  TWinControl::SetText(value);
  if (pageControl_) pageControl_->Invalidate();
}

// --- TPageControl ---

namespace {
constexpr Integer kTabHeight = 20;
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
}

TTabSheet* TPageControl::Pages(Integer index) const {
  if (index < 0 || index >= PageCount()) ListIndexError(index);
  return pages_[static_cast<size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
  pages_.push_back(page);
  LayoutPages();
  if (!activePage_) activePage_ = page;
  else page->SetVisible(false);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  const size_t at = static_cast<size_t>(it - pages_.begin());
  pages_.erase(it);
  if (activePage_ == page) {
    activePage_ = nullptr;
    if (!pages_.empty() && !ComponentState().Contains(csDestroying))
      SetActivePage(pages_[std::min(at, pages_.size() - 1)]);
  }
  Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* const& value) {
  if (value && value->pageControl_ != this) return;
  activePage_ = value;
  // The new page shows before the old one hides, so the focus has a place.
  if (value) value->SetVisible(true);
  for (TTabSheet* p : pages_)
    if (p != value) p->SetVisible(false);
  if (value) value->BringToFront();
  Invalidate();
}

void TPageControl::SetActivePageIndex(Integer value) {
  SetActivePage(value >= 0 && value < PageCount() ? pages_[static_cast<size_t>(value)] : nullptr);
}

TRect TPageControl::TabRect(Integer index) {
  if (index < 0 || index >= PageCount()) return {};
  // Each tab fits its caption; when the row is wider than the control, the
  // tabs share its width in proportion.
  std::vector<Integer> widths;
  Integer total = 0;
  for (TTabSheet* p : pages_) {
    widths.push_back(PaintTextExtent(p->Caption(), Font(), win::DT_NOPREFIX).cx + 10);
    total += widths.back();
  }
  const Integer room = static_cast<Integer>(std::max<Int64>(Int64{Width()} - 6, 1));
  Integer x = 2;
  for (Integer i = 0; i < index; ++i)
    x += total > room ? widths[static_cast<size_t>(i)] * room / total : widths[static_cast<size_t>(i)];
  const Integer w =
      total > room ? widths[static_cast<size_t>(index)] * room / total : widths[static_cast<size_t>(index)];
  return {x, 2, x + w, kTabHeight + 2};
}

TRect TPageControl::DisplayRect() {
  // In 64 bits: the control may be as wide as the integers go.
  const auto less = [](Integer a, Integer b) {
    return static_cast<Integer>(std::max<Int64>(Int64{a} - b, std::numeric_limits<Integer>::min()));
  };
  return {4, kTabHeight + 6, std::max<Integer>(less(Width(), 4), 4),
          std::max<Integer>(less(Height(), 4), kTabHeight + 6)};
}

void TPageControl::AlignControls(TRect& rect) {
  rect = DisplayRect();
  TWinControl::AlignControls(rect);
}

void TPageControl::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  TWinControl::SetBounds(left, top, width, height);
  LayoutPages();
}

void TPageControl::LayoutPages() {
  if (ComponentState().Contains(csLoading)) return;
  const TRect d = DisplayRect();
  for (TTabSheet* p : pages_) p->SetBounds(d.Left, d.Top, d.Width(), d.Height());
}

void TPageControl::Loaded() {
  TWinControl::Loaded();
  LayoutPages();
  SetActivePage(activePage_ ? activePage_ : pages_.empty() ? nullptr : pages_.front());
}

void TPageControl::Change() {
  if (onChange_) onChange_(this);
}

void TPageControl::WMLButtonDownTab(TMessage& message) {
  const Integer x = win::GET_X_LPARAM(message.LParam), y = win::GET_Y_LPARAM(message.LParam);
  for (Integer i = 0; i < PageCount(); ++i) {
    const TRect r = TabRect(i);
    if (x >= r.Left && x < r.Right && y >= r.Top - 2 && y < r.Bottom) {
      if (pages_[static_cast<size_t>(i)] != activePage_) {
        SetActivePage(pages_[static_cast<size_t>(i)]);
        Change();
      }
      if (CanFocus()) SetFocus();
      break;
    }
  }
  DefaultHandler(message);
}

void TPageControl::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key != win::VK_LEFT && key != win::VK_RIGHT) return;
  const Integer i = ActivePageIndex() + (key == win::VK_LEFT ? -1 : 1);
  key = 0;
  if (i < 0 || i >= PageCount()) return;
  SetActivePage(pages_[static_cast<size_t>(i)]);
  Change();
}

void TPageControl::Paint() {
  const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
  const TRect d = DisplayRect();
  PaintEdge({d.Left - 4, d.Top - 4, d.Right + 4, d.Bottom + 4}, true, true);
  const Integer active = ActivePageIndex();
  for (Integer i = 0; i < PageCount(); ++i) {
    TRect r = TabRect(i);
    if (i == active) r = {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2};
    PaintFill(r, face);
    const win::COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT),
                        dark = win::GetSysColor(win::COLOR_BTNSHADOW);
    PaintFill({r.Left, r.Top + 2, r.Left + 1, r.Bottom}, light);
    PaintFill({r.Left + 2, r.Top, r.Right - 2, r.Top + 1}, light);
    PaintFill({r.Left + 1, r.Top + 1, r.Left + 2, r.Top + 2}, light);
    PaintFill({r.Right - 2, r.Top + 2, r.Right - 1, r.Bottom}, dark);
    PaintFill({r.Right - 1, r.Top + 2, r.Right, r.Bottom}, win::GetSysColor(win::COLOR_3DDKSHADOW));
    PaintText(pages_[static_cast<size_t>(i)]->Caption(), {r.Left, r.Top + 1, r.Right, r.Bottom}, Font(),
              ColorToRGB(Font()->Color()), win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    if (i == active && Focused()) PaintFrame({r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 2}, dark);
  }
}

// --- TUpDown ---

namespace {

void DeclareUpDown(TMetaClass& meta) {
  using T = TUpDown;
  Publish<T>(meta)
      .Property("Associate", &T::Associate, &T::SetAssociate)
      .Property("Min", &T::Min, &T::SetMin).Default(0)
      .Property("Max", &T::Max, &T::SetMax).Default(100)
      .Property("Increment", &T::Increment, &T::SetIncrement).Default(1)
      .Property("Position", &T::Position, &T::SetPosition).Default(0)
      .Property("ArrowKeys", &T::ArrowKeys, &T::SetArrowKeys).Default(true)
      .Property("Thousands", &T::Thousands, &T::SetThousands).Default(true)
      .Property("Wrap", &T::Wrap, &T::SetWrap).Default(false)
      .Property("OnChanging", &T::OnChanging, &T::SetOnChanging);
  Messages<T>(meta).On(win::WM_LBUTTONDOWN, &T::WMLButtonDownArrow);
}

}  // namespace

KB_IMPLEMENT_CLASS(TUpDown, DeclareUpDown)

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 17, 21); }

TUpDown::~TUpDown() { Hook(associate_, false); }

void TUpDown::Hook(TWinControl* edit, bool on) {
  auto* field = Cast<TCustomEdit>(edit);
  if (!field) return;
  if (!on) {
    field->SetArrowKeysTarget(nullptr);
    return;
  }
  field->SetArrowKeysTarget([this](Word key) {
    if (!arrowKeys_) return false;
    Step(key == win::VK_UP);
    return true;
  });
}

void TUpDown::SetAssociate(TWinControl* const& value) {
  if (value == associate_) return;
  if (value && (value == this || Cast<TCustomForm>(value)))
    throw EInvalidOperation("An up-down cannot steer " + value->Name());
  if (associate_) {
    Hook(associate_, false);
    associate_->RemoveFreeNotification(this);
  }
  associate_ = value;
  if (!associate_) return;
  associate_->FreeNotification(this);
  Hook(associate_, true);
  if (!ComponentState().Contains(csLoading)) UpdateAssociate();
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == associate_) associate_ = nullptr;
}

void TUpDown::Loaded() {
  TWinControl::Loaded();
  UpdateAssociate();
}

void TUpDown::SetMin(SmallInt value) {
  min_ = value;
  if (!ComponentState().Contains(csLoading) && position_ < min_) SetPosition(min_);
}

void TUpDown::SetMax(SmallInt value) {
  max_ = value;
  if (!ComponentState().Contains(csLoading) && position_ > max_) SetPosition(max_);
}

void TUpDown::SetThousands(bool value) {
  thousands_ = value;
  if (!ComponentState().Contains(csLoading)) UpdateAssociate();
}

String TUpDown::PositionText() const {
  String digits = IntToStr(position_ < 0 ? -static_cast<Integer>(position_) : position_);
  if (thousands_)
    for (Integer i = static_cast<Integer>(digits.size()) - 3; i > 0; i -= 3)
      digits.insert(static_cast<size_t>(i), 1, FormatSettings.ThousandSeparator);
  return position_ < 0 ? "-" + digits : digits;
}

bool TUpDown::CanChange(SmallInt newPosition) {
  bool allow = true;
  if (onChanging_) onChanging_(this, allow, newPosition);
  return allow;
}

void TUpDown::SetPosition(Integer value) {
  if (value < -32768 || value > 32767) throw ERangeError("Range check error");
  if (ComponentState().Contains(csLoading)) {
    position_ = static_cast<SmallInt>(value);
    return;
  }
  const SmallInt low = std::min(min_, max_), high = std::max(min_, max_);
  const auto next = static_cast<SmallInt>(std::clamp<Integer>(value, low, high));
  if (next == position_) return;
  if (!ComponentState().Contains(csDesigning) && !CanChange(next)) return;
  position_ = next;
  UpdateAssociate();
  Invalidate();
}

void TUpDown::Step(bool up) {
  Integer next = position_ + (up ? increment_ : -increment_);
  const SmallInt low = std::min(min_, max_), high = std::max(min_, max_);
  if (wrap_ && next > high) next = low;
  else if (wrap_ && next < low) next = high;
  SetPosition(std::clamp<Integer>(next, low, high));
}

void TUpDown::UpdateAssociate() {
  if (!associate_) return;
  if (associate_->Parent() == Parent())
    SetBounds(associate_->Left() + associate_->Width(), associate_->Top(), Width(), associate_->Height());
  const String text = PositionText();
  if (associate_->Text() != text) associate_->SetText(text);
}

void TUpDown::WMLButtonDownArrow(TMessage& message) {
  const Integer y = win::GET_Y_LPARAM(message.LParam);
  Step(y < Height() / 2);
  DefaultHandler(message);
}

void TUpDown::Paint() {
  const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
  const win::COLORREF ink = win::GetSysColor(Enabled() ? win::COLOR_BTNTEXT : win::COLOR_GRAYTEXT);
  const Integer w = Width(), h = Height(), half = h / 2;
  const TRect halves[2] = {{0, 0, w, half}, {0, half, w, h}};
  for (int i = 0; i < 2; ++i) {
    const TRect& r = halves[i];
    PaintFill(r, face);
    PaintEdge(r, true, true);
    // A small triangle in the middle: up in the upper half, down in the lower.
    const Integer cx = w / 2, cy = (r.Top + r.Bottom) / 2;
    for (Integer row = 0; row < 3; ++row) {
      const Integer y = i == 0 ? cy - 1 + row : cy + 1 - row;
      PaintFill({cx - row, y, cx + row + 1, y + 1}, ink);
    }
  }
}

}  // namespace vcl
