// THotKey: the hot-key edit, in which the user types a key combination.
//
// A key pressed in it, with the Shift, Ctrl and Alt keys held, becomes its
// HotKey. When the combination of modifiers held is one of InvalidKeys, the
// control puts Modifiers in their place (so with hcNone invalid and the
// default Modifiers, a letter alone gives Alt and the letter). The modifier
// keys alone change nothing; Backspace and Delete alone clear the value;
// Enter, Escape and Tab alone are left to the form.
#pragma once
#include "vcl/ShortCut.h"
#include "vcl/WinControl.h"

namespace vcl {

// The combinations of modifiers a hot key may be refused for.
enum THKInvalidKey { hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt };
using THKInvalidKeys = TSet<THKInvalidKey>;
enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = TSet<THKModifier>;

template <>
struct EnumInfo<THKInvalidKey> {
  static constexpr std::string_view name = "THKInvalidKey";
  static constexpr std::string_view names[] = {"hcNone",     "hcShift",    "hcCtrl",    "hcAlt",
                                               "hcShiftCtrl", "hcShiftAlt", "hcCtrlAlt", "hcShiftCtrlAlt"};
};
template <>
struct EnumInfo<THKModifier> {
  static constexpr std::string_view name = "THKModifier";
  static constexpr std::string_view names[] = {"hkShift", "hkCtrl", "hkAlt", "hkExt"};
};

class THotKey : public TWinControl {
  KB_CLASS(THotKey, TWinControl)

 public:
  explicit THotKey(TComponent* owner);

  // The combination shown; 0 for none. The window's text is its display text.
  TShortCut HotKey() const { return hotKey_; }
  void SetHotKey(TShortCut value);
  THKInvalidKeys InvalidKeys() const { return invalidKeys_; }
  void SetInvalidKeys(THKInvalidKeys value) { invalidKeys_ = value; }
  THKModifiers Modifiers() const { return modifiers_; }
  void SetModifiers(THKModifiers value) { modifiers_ = value; }

  // The combination the control makes of a key and the modifiers held.
  TShortCut Combine(Word key, TShiftState shift) const;

 protected:
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;

 private:
  TShortCut hotKey_ = 0;
  THKInvalidKeys invalidKeys_{hcNone, hcShift};
  THKModifiers modifiers_{hkAlt};
};

}  // namespace vcl
