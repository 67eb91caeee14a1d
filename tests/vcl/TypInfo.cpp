/*
 * Checks run-time property access: each class publishes its accessors in a table, and code then
 * reads, writes and describes the properties by name. TGadget, TBigGadget and TGadgetHolder form a
 * chain whose declaring functions fill the tables, with the derived ones re-publishing inherited
 * properties under other defaults. The fixture gives a test its own TBigGadget, which is driven
 * through the table and checked through its plain accessors, or the other way round. The first
 * tests cover kinds, ranges, conversions and refused values, the middle ones objects and events,
 * and the last ones the list order and what counts as default or stored.
 */
#include "vcl/TypInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "vcl/Component.h"
#include "vcl/Exception.h"
#include "vcl/Persistent.h"

namespace {

// The ordinals run from 0 to 2, and a set holds one bit per ordinal: shRed is 1, shGreen 2 and
// shBlue 4. So the whole set is 7, the upper bound that the range tests use. Adding an enumerator
// moves both limits.
enum class TShade : std::uint8_t { shRed, shGreen, shBlue };
using TShades = vcl::TSet<TShade>;

}  // namespace

// A specialization of a vcl template must stand in a namespace that encloses vcl, so the unnamed
// namespace is closed before it and opened again after it. It also has to precede the first use of
// EnumInfo<TShade>, which the declaring functions below bring about.
template <>
struct vcl::EnumInfo<TShade> {
  static constexpr std::string_view name = "TShade";
  // The position of a name is its ordinal, so the order must match the enumerators: shBlue stands
  // third and has the value 2.
  static constexpr std::string_view names[] = {"shRed", "shGreen", "shBlue"};
};

namespace {

using namespace vcl;

using TKeyEvent = TEvent<void(TObject* sender, Word key, bool& handled)>;

// One published property of every kind.
class TGadget : public TPersistent {
  KB_CLASS(TGadget, TPersistent)
 public:
  Integer Count() const { return count_; }
  void SetCount(Integer v) { count_ = v; }
  Word Key() const { return key_; }
  void SetKey(Word v) { key_ = v; }
  Int64 Big() const { return big_; }
  void SetBig(Int64 v) { big_ = v; }
  char Letter() const { return letter_; }
  void SetLetter(char v) { letter_ = v; }
  bool Flag() const { return flag_; }
  void SetFlag(bool v) { flag_ = v; }
  TShade Shade() const { return shade_; }
  void SetShade(TShade v) { shade_ = v; }
  TShades Shades() const { return shades_; }
  void SetShades(TShades v) { shades_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  float Small() const { return small_; }
  void SetSmall(float v) { small_ = v; }
  // Strings and events are returned by const reference and the simple types by value; the table
  // accepts both forms of getter.
  const String& Caption() const { return caption_; }
  void SetCaption(const String& v) { caption_ = v; }
  const WideString& Path() const { return path_; }
  void SetPath(const WideString& v) { path_ = v; }
  TGadget* Child() const { return child_; }  // a property of the class's own type
  void SetChild(TGadget* v) { child_ = v; }
  TComponent* Link() const { return link_; }
  void SetLink(TComponent* v) { link_ = v; }
  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& v) { onChange_ = v; }
  const TKeyEvent& OnKey() const { return onKey_; }
  void SetOnKey(const TKeyEvent& v) { onKey_ = v; }
  // Has no setter and is published with the getter alone, which makes the property readable but
  // not writable through the table.
  Integer Serial() const { return 42; }
  // The stored rule for Caption. It is separate from the default: an empty caption is stored but
  // counts as default, while "auto" is not default and yet not stored.
  bool IsCaptionStored() const { return caption_ != "auto"; }

 private:
  // The starting values matter to the tests on defaults. Count starts at 0 although TBigGadget
  // declares 7 as its default, and Shade starts at shRed although its default is shGreen, so a new
  // object does not hold all its declared defaults.
  Integer count_ = 0;
  Word key_ = 0;
  Int64 big_ = 0;
  char letter_ = 0;
  bool flag_ = false;
  TShade shade_ = TShade::shRed;
  TShades shades_;
  double ratio_ = 0;
  float small_ = 0;
  String caption_;
  WideString path_;
  // Not owned, and neither is link_: the tests free what they assign, and one of them makes a
  // gadget its own child.
  TGadget* child_ = nullptr;
  TComponent* link_ = nullptr;
  TNotifyEvent onChange_;
  TKeyEvent onKey_;
};

// Re-publishes Count with a default, adds a property and handlers.
class TBigGadget : public TGadget {
  KB_CLASS(TBigGadget, TGadget)
 public:
  Integer Extra() const { return extra_; }
  void SetExtra(Integer v) { extra_ = v; }
  // The handlers write to the log of the object they run on, so a test can tell which target an
  // event reached and in what order.
  void Changed(TObject* sender) { log.push_back("Changed"); }
  void KeyDown(TObject* sender, Word key, bool& handled) {
    log.push_back("KeyDown " + std::to_string(key));
    // The parameter is a reference, so this value must come back to whoever fires the event, also
    // when the handler was bound through the table.
    handled = true;
  }
  // Has the signature of TNotifyEvent but is left out of DeclareBigGadget, so it can handle an
  // event but has no name to be found or reported by.
  void Unpublished(TObject* sender) {}
  std::vector<std::string> log;

 private:
  Integer extra_ = 0;
};

// Adds no members of its own. It shows what a second level of inheritance finds in the tables and
// how a declaration alone changes what is written.
class TGadgetHolder : public TBigGadget {
  KB_CLASS(TGadgetHolder, TBigGadget)
};

// Default and Stored apply to the Property just before them, so the order within the chain
// matters: Default(false) belongs to Flag and Stored(false) to Serial. The order of the properties
// is also the order that the property list test expects.
void DeclareGadget(TMetaClass& meta) {
  Publish<TGadget>(meta)
      .Property("Count", &TGadget::Count, &TGadget::SetCount)
      .Property("Key", &TGadget::Key, &TGadget::SetKey)
      .Property("Big", &TGadget::Big, &TGadget::SetBig)
      .Property("Letter", &TGadget::Letter, &TGadget::SetLetter)
      .Property("Flag", &TGadget::Flag, &TGadget::SetFlag)
      .Default(false)
      .Property("Shade", &TGadget::Shade, &TGadget::SetShade)
      .Default(TShade::shGreen)
      .Property("Shades", &TGadget::Shades, &TGadget::SetShades)
      .Default(TShades{TShade::shRed, TShade::shBlue})
      .Property("Ratio", &TGadget::Ratio, &TGadget::SetRatio)
      .Property("Small", &TGadget::Small, &TGadget::SetSmall)
      .Property("Caption", &TGadget::Caption, &TGadget::SetCaption)
      .Stored(&TGadget::IsCaptionStored)
      .Property("Path", &TGadget::Path, &TGadget::SetPath)
      .Property("Child", &TGadget::Child, &TGadget::SetChild)
      .Property("Link", &TGadget::Link, &TGadget::SetLink)
      .Property("OnChange", &TGadget::OnChange, &TGadget::SetOnChange)
      .Property("OnKey", &TGadget::OnKey, &TGadget::SetOnKey)
      .Property("Serial", &TGadget::Serial)
      .Stored(false);
}

// Count is published again with the inherited accessors, only to give it the default 7. The entry
// of TGadget keeps having no default. Methods are published by name here too, which lets
// FindMethod return them.
void DeclareBigGadget(TMetaClass& meta) {
  Publish<TBigGadget>(meta)
      .Property("Extra", &TBigGadget::Extra, &TBigGadget::SetExtra)
      .Property("Count", &TBigGadget::Count, &TBigGadget::SetCount)
      .Default(7)
      .Method("Changed", &TBigGadget::Changed)
      .Method("KeyDown", &TBigGadget::KeyDown);
}

// The macro is given the declaring function by name, so that function has to be declared above
// this line.
KB_IMPLEMENT_CLASS(TGadget, DeclareGadget)
KB_IMPLEMENT_CLASS(TBigGadget, DeclareBigGadget)
// Re-publishes some of its properties as always stored.
void DeclareGadgetHolder(TMetaClass& meta) {
  // Caption names its stored rule again next to NoDefault, since the two are independent. Flag
  // declares a default and then withdraws it, and the later call is expected to prevail.
  Publish<TGadgetHolder>(meta)
      .Property("Caption", &TGadgetHolder::Caption, &TGadgetHolder::SetCaption)
      .NoDefault()
      .Stored(&TGadgetHolder::IsCaptionStored)
      .Property("Ratio", &TGadgetHolder::Ratio, &TGadgetHolder::SetRatio)
      .NoDefault()
      .Property("Big", &TGadgetHolder::Big, &TGadgetHolder::SetBig)
      .NoDefault()
      .Property("Flag", &TGadgetHolder::Flag, &TGadgetHolder::SetFlag)
      .Default(false)
      .NoDefault();
}

KB_IMPLEMENT_CLASS(TGadgetHolder, DeclareGadgetHolder)

class TypInfoTest : public ::testing::Test {
 protected:
  // Runs after a test even when an ASSERT ended it early. The gadget goes first because its Link
  // may point to owner, which only some tests create.
  void TearDown() override {
    g->Free();
    if (owner) owner->Free();
  }
  // The framework builds a new fixture for each test, so values set in one do not reach the next.
  TBigGadget* g = new TBigGadget;
  TComponent* owner = nullptr;
};

TEST_F(TypInfoTest, KindAndTypeDataComeFromTheAccessors) {
  struct Case {
    const char* prop;
    TTypeKind kind;
    const char* enumName;  // enumeration, or a set's element
    Int64 min, max;        // ordinal kinds
  };
  // The bounds follow from the accessor types: a Word gives 0 to 65535, a set of three elements 0
  // to 7 (1 + 2 + 4). Letter is expected to span 0 to 255 even where char is signed. The zeros of
  // the other kinds are placeholders that the loop does not compare.
  const Case cases[] = {
      {"Count", tkInteger, nullptr, INT32_MIN, INT32_MAX},
      {"Key", tkInteger, nullptr, 0, 65535},
      {"Big", tkInt64, nullptr, INT64_MIN, INT64_MAX},
      {"Letter", tkChar, nullptr, 0, 255},
      {"Flag", tkEnumeration, "Boolean", 0, 1},
      {"Shade", tkEnumeration, "TShade", 0, 2},
      {"Shades", tkSet, "TShade", 0, 7},
      {"Ratio", tkFloat, nullptr, 0, 0},
      {"Caption", tkLString, nullptr, 0, 0},
      {"Path", tkWString, nullptr, 0, 0},
      {"Child", tkClass, nullptr, 0, 0},
      {"OnKey", tkMethod, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    const TPropInfo* p = GetPropInfo(g, c.prop);
    // An ASSERT leaves the whole test, which keeps the lines below from using a null entry.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, c.kind);
    if (c.enumName) {
      ASSERT_NE(p->enumType, nullptr);
      EXPECT_EQ(p->enumType->name, c.enumName);
    }
    if (p->IsOrdinal()) {
      EXPECT_EQ(p->minValue, c.min);
      EXPECT_EQ(p->maxValue, c.max);
    }
  }
  EXPECT_EQ(GetPropInfo(g, "Small")->floatType, ftSingle);
  EXPECT_EQ(GetPropInfo(g, "Ratio")->floatType, ftDouble);
  EXPECT_EQ(GetPropInfo(g, "Child")->PropClass(), TGadget::StaticClass());
  EXPECT_EQ(GetPropInfo(g, "Link")->PropClass(), TComponent::StaticClass());
  // The event type stands for the signature, which is what decides later whether a method may be
  // bound to the event.
  EXPECT_EQ(*GetPropInfo(g, "OnKey")->eventType, TKeyEvent::Type());
  EXPECT_EQ(GetPropInfo(g, "Count")->owner, TBigGadget::StaticClass());  // re-published
  EXPECT_EQ(GetPropInfo(g, "Key")->owner, TGadget::StaticClass());
}

TEST_F(TypInfoTest, OrdinalsReadAndWriteThroughTheTable) {
  struct Case {
    const char* prop;
    Int64 value;
  };
  // The cases run in order on one object and nothing is reset between them. The checks after the
  // loop rely on the last value written to each property: 7 for Shades and 1 << 40 for Big.
  const Case cases[] = {
      {"Count", -5},        {"Count", INT32_MAX}, {"Key", 65535},     {"Big", INT64_MIN},
      {"Big", 1LL << 40},   {"Letter", 0xE9},     {"Flag", 1},        {"Shade", 2},
      {"Shades", 0},        {"Shades", 7},        {"Extra", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    SetOrdProp(g, c.prop, c.value);
    // For Letter the value 0xE9 is 233, but a signed char holds it as -23. The table has to report
    // 233, or the value read would lie outside the property's own range.
    EXPECT_EQ(GetOrdProp(g, c.prop), c.value);
  }
  // The accessors saw the values, not a copy in the table.
  EXPECT_EQ(g->Letter(), '\xE9');
  EXPECT_EQ(g->Shades(), (TShades{TShade::shRed, TShade::shGreen, TShade::shBlue}));
  EXPECT_EQ(g->Big(), 1LL << 40);
}

TEST_F(TypInfoTest, OrdinalsOutsideTheirTypeAreRefusedAndLoseNothing) {
  struct Case {
    const char* prop;
    Int64 value;
  };
  // Most values lie just past a bound. The Count cases widen to Int64 before adding or subtracting
  // 1, since the sum would overflow in 32 bits. For Shades, 8 is the bit of a fourth element that
  // TShade does not have.
  const Case cases[] = {
      {"Count", Int64{INT32_MAX} + 1}, {"Count", Int64{INT32_MIN} - 1}, {"Key", 65536}, {"Key", -1},
      {"Letter", 256},                 {"Letter", -1},                  {"Flag", 2},    {"Shade", 3},
      {"Shade", -1},                   {"Shades", 8},                   {"Shades", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    const Int64 before = GetOrdProp(g, c.prop);
    // The exception is the telling check: 65536 cut down to a Word would be 0, which Key holds
    // already, so comparing the value before and after would not reveal a truncated write.
    EXPECT_THROW(SetOrdProp(g, c.prop, c.value), ERangeError);
    EXPECT_EQ(GetOrdProp(g, c.prop), before);
  }
}

TEST_F(TypInfoTest, EnumerationsAndSetsByName) {
  SetEnumProp(g, "Shade", "SHBLUE");  // names compare without case
  EXPECT_EQ(GetEnumProp(g, "Shade"), "shBlue");
  SetEnumProp(g, "Flag", "true");
  EXPECT_TRUE(g->Flag());
  EXPECT_EQ(GetEnumProp(g, "Flag"), "True");

  struct SetCase {
    const char* text;
    const char* expected;
  };
  // The text read may list elements in another order, with spaces, in another case or without
  // brackets. The text returned is uniform: elements in the order of their ordinals, spelled as
  // declared, with brackets and no spaces.
  const SetCase sets[] = {
      {"[shBlue, shRed]", "[shRed,shBlue]"},
      {"[]", "[]"},
      {" shgreen ", "[shGreen]"},
      {"[shRed,shGreen,shBlue]", "[shRed,shGreen,shBlue]"},
  };
  for (const SetCase& c : sets) {
    SCOPED_TRACE(c.text);
    SetSetProp(g, "Shades", c.text);
    EXPECT_EQ(GetSetProp(g, "Shades"), c.expected);
  }

  // A known value goes in first, so that a failed parse which had already stored a part would
  // show. In "[shRed,shPink]" the valid shRed must not get through. Brackets may be absent, but
  // one without the other is refused, as is an empty element.
  SetSetProp(g, "Shades", "[shGreen]");
  const char* badSets[] = {"[shRed,shPink]", "[shRed,,shBlue]", "[shRed", "shRed]"};
  for (const char* bad : badSets) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SetSetProp(g, "Shades", bad), EPropertyError);
    EXPECT_EQ(GetSetProp(g, "Shades"), "[shGreen]");
  }
  try {
    SetSetProp(g, "Shades", "[shRed,shPink]");
  } catch (const EPropertyError& e) {
    // The message names the one element that failed, not the whole text.
    EXPECT_EQ(e.Message(), "Invalid property element: shPink");
  }
  EXPECT_THROW(SetEnumProp(g, "Shade", "shPink"), EPropertyError);
  EXPECT_EQ(g->Shade(), TShade::shBlue);
  EXPECT_THROW(GetEnumProp(g, "Shades"), EPropertyError);  // a set is no enumeration
  EXPECT_EQ(EnumName(TShade::shGreen), "shGreen");
  EXPECT_EQ(SetToString(TShades{TShade::shBlue}), "[shBlue]");
}

TEST_F(TypInfoTest, FloatsAndStrings) {
  SetFloatProp(g, "Ratio", 2.5L);
  EXPECT_EQ(g->Ratio(), 2.5);
  // 0.1 has no exact binary form, so what comes back is the nearest single widened again, about
  // 0.1000000015. The 2.5 above is exact in every float type and can be compared directly.
  SetFloatProp(g, "Small", 0.1L);
  EXPECT_EQ(GetFloatProp(g, "Small"), static_cast<Extended>(0.1f));  // kept as a single
  SetStrProp(g, "Caption", "It's");
  EXPECT_EQ(GetStrProp(g, "Caption"), "It's");
  SetWideStrProp(g, "Path", u"C:\\\u00e9t\u00e9");
  EXPECT_EQ(g->Path(), u"C:\\\u00e9t\u00e9");
  // Across the two string kinds through the code page (1252: é is 0xE9).
  EXPECT_EQ(GetStrProp(g, "Path"), "C:\\\xe9t\xe9");
  // The space ends the hex escape, so the string starts with the single byte 0xE0, which code page
  // 1252 maps to U+00E0.
  SetStrProp(g, "Path", "\xe0 la");
  EXPECT_EQ(g->Path(), u"\u00e0 la");
  EXPECT_EQ(GetWideStrProp(g, "Caption"), u"It's");
}

TEST_F(TypInfoTest, ObjectsOfTheWrongClassAreRefused) {
  TGadget* child = new TGadget;
  // Kept in the fixture's field so that TearDown frees it after the gadget that links to it.
  owner = new TComponent(nullptr);
  SetObjectProp(g, "Child", child);
  EXPECT_EQ(g->Child(), child);
  EXPECT_EQ(GetObjectProp(g, "Child"), child);
  SetObjectProp(g, "Child", g);  // a derived class is fine
  EXPECT_EQ(g->Child(), g);

  EXPECT_THROW(SetObjectProp(g, "Child", owner), EPropertyError);
  EXPECT_EQ(g->Child(), g);
  // Link asks for a TComponent, and TGadget descends from TPersistent without being one. The same
  // check passes for owner on the next line.
  EXPECT_THROW(SetObjectProp(g, "Link", child), EPropertyError);
  SetObjectProp(g, "Link", owner);
  EXPECT_EQ(g->Link(), owner);
  // Null has no class to compare and is accepted; it clears the property. After this nothing in g
  // refers to child, which the test frees itself.
  SetObjectProp(g, "Child", nullptr);
  EXPECT_EQ(g->Child(), nullptr);
  child->Free();
}

TEST_F(TypInfoTest, EventsBindToPublishedMethodsWithTheirSignature) {
  // The handlers belong to root while the events belong to g. That keeps the target of a binding
  // apart from the object whose property is set. The class publishes no methods itself, so both
  // are found in its base.
  TGadgetHolder* root = new TGadgetHolder;
  // The reader's way: find the root's method by name (base classes
  // included, without case), then set it through the table.
  const TMethodInfo* changed = FindMethod(root->ClassType(), "changed");
  const TMethodInfo* keyDown = FindMethod(root->ClassType(), "KeyDown");
  ASSERT_NE(changed, nullptr);
  ASSERT_NE(keyDown, nullptr);
  EXPECT_EQ(FindMethod(root->ClassType(), "Unpublished"), nullptr);

  SetMethodProp(g, "OnChange", changed->Bind(root));
  SetMethodProp(g, "OnKey", keyDown->Bind(root));
  ASSERT_TRUE(g->OnChange());
  g->OnChange()(g);
  bool handled = false;
  // The handler sets the flag through its reference parameter, so true here shows that arguments
  // pass through the bound method unchanged in kind.
  g->OnKey()(g, 13, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(root->log, (std::vector<std::string>{"Changed", "KeyDown 13"}));

  // The writer's way: the name and the target come back.
  TMethod m = GetMethodProp(g, "OnKey");
  EXPECT_EQ(m.name, "KeyDown");
  EXPECT_EQ(m.data, root);
  EXPECT_EQ(g->OnKey().MethodName(), "KeyDown");

  // A method of another signature is refused and the event keeps its handler.
  EXPECT_THROW(SetMethodProp(g, "OnChange", keyDown->Bind(root)), EPropertyError);
  EXPECT_EQ(g->OnChange().MethodName(), "Changed");
  // Binding to an object of another class is refused too.
  TGadget* plain = new TGadget;
  // Changed is introduced by TBigGadget and a plain TGadget lacks it, so Bind itself raises before
  // any event is involved.
  EXPECT_THROW(changed->Bind(plain), EInvalidCast);
  plain->Free();

  // An unassigned value clears it.
  SetMethodProp(g, "OnChange", TMethod{});
  EXPECT_FALSE(g->OnChange());
  EXPECT_TRUE(IsDefaultValue(g, "OnChange"));
  // OnKey of g is still bound to root, so nothing may fire that event after this line.
  root->Free();
}

TEST_F(TypInfoTest, EventsSetInCodeAreNamedOnlyWhenPublished) {
  TNotifyEvent published(g, &TBigGadget::Changed);
  // The signature fits, so the event works, but the method is not in the published table and the
  // name comes back empty.
  TNotifyEvent unpublished(g, &TBigGadget::Unpublished);
  int calls = 0;
  TNotifyEvent lambda([&](TObject* sender) { ++calls; });
  TNotifyEvent none;
  EXPECT_EQ(published.MethodName(), "Changed");
  EXPECT_EQ(published.Target(), g);
  EXPECT_EQ(unpublished.MethodName(), "");
  EXPECT_EQ(lambda.MethodName(), "");
  EXPECT_EQ(lambda.Target(), nullptr);
  EXPECT_TRUE(lambda);
  EXPECT_FALSE(none);
  none(g);  // firing an unassigned event does nothing
  lambda(g);
  published(g);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g->log, (std::vector<std::string>{"Changed"}));

  // Through the table and back, a lambda handler keeps working.
  g->SetOnChange(lambda);
  // The value taken out must keep the handler alive by itself, because the next line clears the
  // event. A lambda has neither name nor target object, so it could not be found again by those.
  TMethod m = GetMethodProp(g, "OnChange");
  SetMethodProp(g, "OnChange", TMethod{});
  SetMethodProp(g, "OnChange", m);
  g->OnChange()(g);
  EXPECT_EQ(calls, 2);
}

TEST_F(TypInfoTest, WrongKindsAndUnknownNamesRaise) {
  EXPECT_THROW(GetOrdProp(g, "Caption"), EPropertyError);
  EXPECT_THROW(GetStrProp(g, "Count"), EPropertyError);
  // The kind decides, not the value: 1 would fit an Integer, yet the float accessor refuses the
  // property.
  EXPECT_THROW(SetFloatProp(g, "Count", 1), EPropertyError);
  EXPECT_THROW(GetObjectProp(g, "OnChange"), EPropertyError);
  EXPECT_THROW(GetMethodProp(g, "Child"), EPropertyError);
  EXPECT_THROW(GetSetProp(g, "Shade"), EPropertyError);
  // A property of one class read from an object of another is refused, not reinterpreted.
  TComponent* c = new TComponent(nullptr);
  // Passing the entry directly skips the lookup by name, so the class of the object has to be
  // checked against the entry's owner.
  EXPECT_THROW(GetOrdProp(c, GetPropInfo(g, "Count")), EInvalidCast);
  c->Free();
  try {
    GetOrdProp(g, "Nope");
    ADD_FAILURE();
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), "Property Nope does not exist");
  }
  // Looking up an unknown name returns null, while reading or writing by that name raises.
  EXPECT_EQ(GetPropInfo(g, "Nope"), nullptr);
  EXPECT_EQ(GetOrdProp(g, "Serial"), 42);
  try {
    SetOrdProp(g, "Serial", 1);
    ADD_FAILURE();
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), "Property is read-only");
  }
}

TEST_F(TypInfoTest, PropertyListPutsTheBaseFirst) {
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(TGadgetHolder::StaticClass())) names.push_back(p->name);
  // The 16 names of TGadget come first and Extra last. Count, and the four properties that
  // TGadgetHolder publishes again, keep their first places and do not appear twice.
  const std::vector<std::string> expected = {"Count", "Key",  "Big",  "Letter", "Flag",    "Shade",
                                             "Shades", "Ratio", "Small", "Caption", "Path", "Child",
                                             "Link",  "OnChange", "OnKey", "Serial", "Extra"};
  EXPECT_EQ(names, expected);
  // The re-published Count takes the base's place, with its own default.
  EXPECT_EQ(GetPropList(TBigGadget::StaticClass())[0]->defaultValue, 7);
  EXPECT_FALSE(GetPropList(TGadget::StaticClass())[0]->defaultValue.has_value());
  // The comparison is between pointers: TGadgetHolder does not publish Count again, so it shares
  // the very entry of TBigGadget. The lookup ignores case.
  EXPECT_EQ(GetPropInfo(TGadgetHolder::StaticClass(), "count"), GetPropList(TBigGadget::StaticClass())[0]);
}

TEST_F(TypInfoTest, WhatTheWriterLeavesOut) {
  struct Case {
    const char* prop;
    std::function<void(TBigGadget*)> set;
    bool isDefault;
    bool stored;
  };
  // Being default and being stored are separate answers. Key at 0 is not default because none was
  // declared, whereas for Big, Ratio, strings, objects and events zero, empty or unassigned counts
  // as default without a declaration. The order inside a set is irrelevant: {shBlue, shRed} is the
  // declared {shRed, shBlue}.
  const Case cases[] = {
      {"Key", [](TBigGadget*) {}, false, true},  // no default declared: always written
      {"Count", [](TBigGadget* o) { o->SetCount(7); }, true, true},
      {"Count", [](TBigGadget* o) { o->SetCount(0); }, false, true},
      {"Flag", [](TBigGadget*) {}, true, true},
      {"Flag", [](TBigGadget* o) { o->SetFlag(true); }, false, true},
      {"Shade", [](TBigGadget* o) { o->SetShade(TShade::shGreen); }, true, true},
      {"Shades", [](TBigGadget* o) { o->SetShades({TShade::shBlue, TShade::shRed}); }, true, true},
      {"Shades", [](TBigGadget* o) { o->SetShades({TShade::shBlue}); }, false, true},
      {"Big", [](TBigGadget*) {}, true, true},
      {"Big", [](TBigGadget* o) { o->SetBig(-1); }, false, true},
      {"Ratio", [](TBigGadget*) {}, true, true},
      {"Ratio", [](TBigGadget* o) { o->SetRatio(0.5); }, false, true},
      {"Caption", [](TBigGadget*) {}, true, true},
      {"Caption", [](TBigGadget* o) { o->SetCaption("x"); }, false, true},
      {"Caption", [](TBigGadget* o) { o->SetCaption("auto"); }, false, false},
      {"Path", [](TBigGadget* o) { o->SetPath(u"p"); }, false, true},
      {"Child", [](TBigGadget*) {}, true, true},
      {"Child", [](TBigGadget* o) { o->SetChild(o); }, false, true},
      {"OnChange", [](TBigGadget*) {}, true, true},
      {"OnChange", [](TBigGadget* o) { o->SetOnChange(TNotifyEvent(o, &TBigGadget::Changed)); }, false, true},
      {"Serial", [](TBigGadget*) {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    // A new object per case, since several cases set the same property and a "left alone" case
    // needs the starting value.
    TBigGadget* o = new TBigGadget;
    c.set(o);
    EXPECT_EQ(IsDefaultValue(o, c.prop), c.isDefault);
    EXPECT_EQ(IsStoredProp(o, c.prop), c.stored);
    o->Free();
  }
}

TEST_F(TypInfoTest, ANoDefaultPropertyIsWrittenWhateverItHolds) {
  auto* o = new TGadgetHolder;
  // On a new object these hold "", 0, 0 and false, which the previous test finds to be default in
  // TBigGadget. NoDefault in the holder's declaration turns that answer round for these four only.
  for (const char* prop : {"Caption", "Ratio", "Big", "Flag"}) {
    SCOPED_TRACE(prop);
    EXPECT_FALSE(IsDefaultValue(o, prop)) << "empty, 0 and the former default included";
    EXPECT_TRUE(IsStoredProp(o, prop));
  }
  o->SetCaption("auto");
  EXPECT_FALSE(IsStoredProp(o, "Caption")) << "the stored rule still says no";
  o->SetCount(7);
  EXPECT_TRUE(IsDefaultValue(o, "Count")) << "the others keep their defaults";
  o->Free();
}

}  // namespace
