// The short-cut routines: a TShortCut is a virtual key in the low byte with
// $2000 for Shift, $4000 for Ctrl and $8000 for Alt.
//
// The texts are fixed English ones: the modifiers in the order "Shift+",
// "Ctrl+", "Alt+", then the key's name: letters and digits as themselves,
// "F1" to "F24", "BkSp", "Tab", "Enter", "Esc", "Space", "PgUp", "PgDn",
// "End", "Home", "Left", "Up", "Right", "Down", "Ins", "Del", "Num 0" to
// "Num 9", "Num *", "Num +", "Num -", "Num Del", "Num /", "Pause",
// "Caps Lock", "Num Lock", "Scroll Lock" and the punctuation keys of the US
// layout as their characters (; = , - . / ` [ \ ] ').
#pragma once
#include <string_view>

#include "vcl/ShiftState.h"
#include "vcl/Types.h"

namespace vcl {

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// 0 for a key above 255. Only ssShift, ssCtrl and ssAlt count.
TShortCut ShortCut(Word key, TShiftState shift);
// The key is the short cut without the three modifier bits.
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// The display text; empty for a key without a name.
String ShortCutToText(TShortCut shortCut);
// The inverse of ShortCutToText, in any case and with the modifiers in any
// order; 0 for a text it cannot read.
TShortCut TextToShortCut(std::string_view text);

}  // namespace vcl
