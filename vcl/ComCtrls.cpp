#include "vcl/ComCtrls.h"

#include "win/keyboard.h"

namespace vcl {

namespace {

// The combination of Shift, Ctrl and Alt in shift, as an invalid-key member.
THKInvalidKey Category(TShiftState shift) {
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
  if (Text() != text) SetText(text);
}

TShortCut THotKey::Combine(Word key, TShiftState shift) const {
  TShiftState held;
  for (TShiftStateItem m : {ssShift, ssCtrl, ssAlt})
    if (shift.Contains(m)) held.Include(m);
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
  if (key == 0 || IsModifierKey(key)) return;
  const bool bare = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  if (bare && (key == win::VK_RETURN || key == win::VK_ESCAPE || key == win::VK_TAB)) return;
  if (bare && (key == win::VK_BACK || key == win::VK_DELETE)) SetHotKey(0);
  else SetHotKey(Combine(key, shift));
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

}  // namespace

KB_IMPLEMENT_CLASS(THotKey, DeclareHotKey)

}  // namespace vcl
