/*
 * Converts a short cut to and from a key with shift state, and to and from display text. Both text
 * directions rest on KeyText: ShortCutToText puts the modifier prefixes before its result, and
 * TextToShortCut strips them, then tries key codes until KeyText gives the same text. A name added
 * to the key table therefore works both ways.
 */
#include "vcl/ShortCut.h"

#include "vcl/SysUtils.h"

namespace vcl {
namespace {

struct KeyName {
  Byte key;
  const char* name;
};

// The keys whose names are not simply their character or F and a number.
constexpr KeyName kKeyNames[] = {
    {0x08, "BkSp"},      {0x09, "Tab"},         {0x0D, "Enter"},    {0x13, "Pause"},   {0x14, "Caps Lock"},
    {0x1B, "Esc"},       {0x20, "Space"},       {0x21, "PgUp"},     {0x22, "PgDn"},    {0x23, "End"},
    {0x24, "Home"},      {0x25, "Left"},        {0x26, "Up"},       {0x27, "Right"},   {0x28, "Down"},
    {0x2D, "Ins"},       {0x2E, "Del"},         {0x6A, "Num *"},    {0x6B, "Num +"},   {0x6D, "Num -"},
    {0x6E, "Num Del"},   {0x6F, "Num /"},       {0x90, "Num Lock"}, {0x91, "Scroll Lock"},
    {0xBA, ";"},         {0xBB, "="},           {0xBC, ","},        {0xBD, "-"},       {0xBE, "."},
    {0xBF, "/"},         {0xC0, "`"},           {0xDB, "["},        {0xDC, "\\"},      {0xDD, "]"},
    {0xDE, "'"},
};

// The order here is the order the prefixes are shown in; reading accepts them in any order.
constexpr struct {
  TShortCut bit;
  const char* text;
} kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

String KeyText(Byte key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, static_cast<char>(key));
  if (key >= 0x60 && key <= 0x69) return "Num " + String(1, static_cast<char>('0' + key - 0x60));
  // 0x70 gives F1 and 0x87 gives F24.
  if (key >= 0x70 && key <= 0x87) return "F" + IntToStr(key - 0x6F);
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  return String();
}

}  // namespace

TShortCut ShortCut(Word key, TShiftState shift) {
  if (key > 0xFF) return 0;
  TShortCut result = key;
  if (shift.Contains(ssShift)) result |= scShift;
  if (shift.Contains(ssCtrl)) result |= scCtrl;
  if (shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
  // $4041 gives key $41 and ssCtrl.
  key = shortCut & ~(scShift | scCtrl | scAlt) & 0xFFFF;
  shift = {};
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

String ShortCutToText(TShortCut shortCut) {
  const String name = KeyText(static_cast<Byte>(shortCut & 0xFF));
  if (name.empty()) return name;
  String text;
  for (const auto& m : kModifiers)
    if (shortCut & m.bit) text += m.text;
  return text + name;
}

TShortCut TextToShortCut(std::string_view text) {
  TShortCut shift = 0;
  // Passes repeat until one strips nothing, since a pass tries each prefix once in table order:
  // "Alt+Ctrl+X" loses "Alt+" in the first pass and "Ctrl+" in the second.
  for (bool more = true; more;) {
    more = false;
    for (const auto& m : kModifiers) {
      const std::string_view prefix = m.text;
      if (text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix)) {
        shift |= m.bit;
        text.remove_prefix(prefix.size());
        more = true;
      }
    }
  }
  // A bare "Ctrl+" ends here. Without this test the empty rest would equal the empty text KeyText
  // gives for the first key without a name.
  if (text.empty()) return 0;
  for (int key = 0x01; key <= 0xFF; ++key)
    if (SameText(text, KeyText(static_cast<Byte>(key)))) return static_cast<TShortCut>(key | shift);
  return 0;
}

}  // namespace vcl
