/*
 * Checks that short cuts convert between their number, their text and a key with a shift state,
 * and that these conversions undo one another. A table fixes chosen texts, a sweep over the 256
 * key codes finds missing or shared names, and a list of malformed texts must read as zero. The
 * last tests cover the shift state's names for reflection and which of its items count as
 * modifiers.
 */
#include "vcl/ShortCut.h"

#include <gtest/gtest.h>

#include <map>

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

using namespace vcl;

TEST(ShortCut, TextsAndTheirInverse) {
  // The low byte is the key; above it 0x2000 is Shift, 0x4000 Ctrl and 0x8000 Alt. So 16449 is
  // 0x4041, Ctrl with 0x41, the letter A.
  const std::pair<TShortCut, const char*> rows[] = {
      {16449, "Ctrl+A"},       {8312, "Shift+F9"},       {32833, "Alt+A"},
      {0xE07B, "Shift+Ctrl+Alt+F12"}, {0xC030, "Ctrl+Alt+0"}, {0x6087, "Shift+Ctrl+F24"},
      {0x0008, "BkSp"},        {0x2009, "Shift+Tab"},     {0x000D, "Enter"},
      {0x001B, "Esc"},         {0x4020, "Ctrl+Space"},    {0x0021, "PgUp"},
      {0x0022, "PgDn"},        {0x0023, "End"},           {0x0024, "Home"},
      {0x0025, "Left"},        {0x0026, "Up"},            {0x0027, "Right"},
      {0x0028, "Down"},        {0x002D, "Ins"},           {0x802E, "Alt+Del"},
      {0x0060, "Num 0"},       {0x0069, "Num 9"},         {0x406A, "Ctrl+Num *"},
      {0x006B, "Num +"},       {0x006D, "Num -"},         {0x006E, "Num Del"},
      {0x006F, "Num /"},       {0x0070, "F1"},            {0x4013, "Ctrl+Pause"},
      {0x0014, "Caps Lock"},   {0x0090, "Num Lock"},      {0x0091, "Scroll Lock"},
      {0x40BD, "Ctrl+-"},      {0x40BB, "Ctrl+="},        {0x80DC, "Alt+\\"},
      {0x00DE, "'"},           {0x00C0, "`"},
  };
  for (auto [sc, text] : rows) {
    EXPECT_EQ(ShortCutToText(sc), text) << std::hex << sc;
    EXPECT_EQ(TextToShortCut(text), sc) << text;
    // Reading ignores case, while writing gives the one spelling in the table.
    EXPECT_EQ(TextToShortCut(LowerCase(text)), sc) << text;
    Word key;
    TShiftState shift;
    ShortCutToKey(sc, key, shift);
    EXPECT_EQ(key, sc & 0xFF) << text;
    EXPECT_EQ(ShortCut(key, shift), sc) << text;
  }
  EXPECT_EQ(TextToShortCut("Alt+Ctrl+Shift+F12"), 0xE07B);  // any order reads
}

TEST(ShortCut, EveryNamedKeyRoundTripsAndNoNameIsShared) {
  std::map<String, int> seen;
  for (int key = 0; key <= 0xFF; ++key) {
    const String name = ShortCutToText(static_cast<TShortCut>(key));
    if (name.empty()) continue;
    // Names are compared in capitals because reading ignores case: two that differed in case alone
    // could not be told apart.
    EXPECT_TRUE(seen.emplace(UpperCase(name), key).second) << name << " names two keys";
    for (TShortCut mods : {scNone, scShift, scCtrl, scAlt, TShortCut(scShift | scCtrl | scAlt)}) {
      const auto sc = static_cast<TShortCut>(key | mods);
      EXPECT_EQ(TextToShortCut(ShortCutToText(sc)), sc) << ShortCutToText(sc);
    }
  }
  EXPECT_EQ(seen.size(), 36u + 24u + 10u + 35u);  // letters and digits, F keys, the pad's digits, the named ones
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(scCtrl | 0x07), "");  // a key without a name: no text at all
}

TEST(ShortCut, UnreadableTextsGiveZero) {
  // The key comes last and the whole text must match, so stray spaces and A+Ctrl fail. F0 and F25
  // lie just outside the F keys.
  for (const char* text : {"", "Ctrl+", "Ctrl", "Shift+Alt+", "Ctrl+Foo", "A+Ctrl", " Ctrl+A", "Ctrl+A ", "Ctrl+AB",
                           "Ctrl-A", "Hyper+A", "F25", "F0", "Num 10", "Num"})
    EXPECT_EQ(TextToShortCut(text), 0) << text;
}

TEST(ShiftState, NamesForReflection) {
  const TEnumType* t = EnumTypeOf<TShiftStateItem>();
  EXPECT_EQ(t->Count(), 7);
  EXPECT_EQ(t->Name(ssDouble), "ssDouble");
  // The lookup by name ignores case.
  EXPECT_EQ(t->Value("ssctrl"), ssCtrl);
}

TEST(ShortCut, KeysAndShiftStates) {
  EXPECT_EQ(ShortCut('A', {ssShift, ssCtrl, ssAlt}), 0xE041);
  EXPECT_EQ(ShortCut('A', {ssLeft, ssRight, ssMiddle, ssDouble}), 0x0041);  // not modifiers of a short cut
  // 0x141 does not fit the key's byte. The result is 0 and not the 0x4041 that cutting it down
  // would give.
  EXPECT_EQ(ShortCut(0x141, {ssCtrl}), 0);
  Word key;
  TShiftState shift;
  // 0xA041 is 0x8000 + 0x2000 + 0x41: Alt, Shift and the letter A.
  ShortCutToKey(0xA041, key, shift);
  EXPECT_EQ(key, 0x41);
  EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt}));
}

}  // namespace
