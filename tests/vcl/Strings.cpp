/*
 * Checks the string lists by driving them through their own calls and comparing the whole content
 * afterwards. Most tests work on the fixture's `list`: Fill adds lines one by one, the call under
 * test runs, and LinesOf reads the result back for comparison with a plain vector. Refused calls
 * are followed by the same comparison, so a half-done change would show. A second list class,
 * TVectorStrings, supplies only the abstract methods and so exercises what TStrings builds on top
 * of them.
 */
#include "vcl/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "vcl/Stream.h"

namespace {

using namespace vcl;
using Lines = std::vector<String>;

// Goes through Count and Strings alone, so it reads a TStringList and a TVectorStrings alike and
// does not depend on Text or CommaText, which are themselves under test.
Lines LinesOf(TStrings* s) {
  Lines out;
  for (Integer i = 0; i < s->Count(); ++i) out.push_back(s->Strings(i));
  return out;
}

// A fresh TStringList per test, freed after it.
class StringList : public kbtest::SessionTest {
 protected:
  // The list goes first and the base class's TearDown last, so the list is never freed after the
  // session's own cleanup has run.
  void TearDown() override {
    list->Free();
    SessionTest::TearDown();
  }
  void Fill(const Lines& lines) {
    for (const String& s : lines) list->Add(s);
  }
  TStringList* list = new TStringList;
};

// Each row is checked in both directions. A break ends a line instead of separating two, so
// "a\r\n" is one line and "a\r\n\r\n" is "a" and an empty one. Reading back gives CR LF after
// every line, the last included: "a\rb\nc" returns as "a\r\nb\r\nc\r\n".
TEST_F(StringList, TextSplitsAtCrLfAndCrLf) {
  struct Row {
    String text;
    Lines lines;
  };
  // The row with a zero byte passes its length, 3, because a String made from the bare literal
  // would end at the zero.
  const Row rows[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
      {"a\r\r\nb", {"a", "", "b"}},
      {String("a\0b", 3), {String("a\0b", 3)}},  // a zero byte is text like any other
  };
  for (const Row& r : rows) {
    list->SetText(r.text);
    EXPECT_EQ(LinesOf(list), r.lines) << "text of " << r.lines.size() << " lines";
    String back;
    for (const String& s : r.lines) back += s + "\r\n";
    EXPECT_EQ(list->Text(), back);
  }
}

// An item is quoted when it holds a blank, a comma or a quote, and a quote inside is doubled. The
// bytes above ASCII go out bare, and the empty last item shows only as the trailing comma.
TEST_F(StringList, CommaText) {
  Fill({"a", "b c", "d,e", "f\"g", "\xE9t\xE9", ""});
  EXPECT_EQ(list->CommaText(), "a,\"b c\",\"d,e\",\"f\"\"g\",\xE9t\xE9,");
  const String written = list->CommaText();
  list->Clear();
  list->SetCommaText(written);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b c", "d,e", "f\"g", "\xE9t\xE9", ""}));

  // A single empty string has to be written as a pair of quotes: bare, it would give an empty
  // text, which reads back as no lines at all.
  list->Clear();
  list->Add("");
  EXPECT_EQ(list->CommaText(), "\"\"");
  list->SetCommaText("\"\"");
  EXPECT_EQ(LinesOf(list), (Lines{""}));

  struct Row {
    const char* text;
    Lines lines;
  };
  // Blanks separate items just as commas do, and a closing quote also ends an item, so "x"y is
  // two. A comma at the very end adds an empty item, but a comma followed by a blank does not. A
  // quote left open runs to the end of the text.
  const Row rows[] = {
      {"", {}},
      {"a b", {"a", "b"}},
      {"  a ,  b  ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,", {"a", ""}},
      {"a, ", {"a"}},
      {"\"x\"y,z", {"x", "y", "z"}},
      {"\"open", {"open"}},
      {"\"a \"\"q\"\" b\"", {"a \"q\" b"}},
  };
  for (const Row& r : rows) {
    list->SetCommaText(r.text);
    EXPECT_EQ(LinesOf(list), r.lines) << r.text;
  }
}

// No duplicates mode is set at first, so the opening part shows the default: Add of an equal
// string inserts nothing and returns the index of the one already there.
TEST_F(StringList, SortedListsKeepTheirOrder) {
  list->SetSorted(true);
  Fill({"b", "A", "c", "a"});  // "a" equals "A" without case: ignored
  EXPECT_EQ(LinesOf(list), (Lines{"A", "b", "c"}));
  EXPECT_EQ(list->Add("a"), 0);
  // When nothing matches, Find still sets the index to the place where the string would go: "bb"
  // falls between "b" at 1 and "c" at 2, hence 2.
  Integer at = -1;
  EXPECT_FALSE(list->Find("bb", at));
  EXPECT_EQ(at, 2);
  EXPECT_TRUE(list->Find("B", at));
  EXPECT_EQ(at, 1);
  EXPECT_EQ(list->IndexOf("C"), 2);

  list->SetDuplicates(dupError);
  try {
    list->Add("B");
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }
  list->SetDuplicates(dupAccept);
  EXPECT_EQ(list->Add("B"), 1);  // before the equal one
  EXPECT_EQ(LinesOf(list), (Lines{"A", "B", "b", "c"}));

  // Placing operations are refused before anything changes.
  const Lines before = LinesOf(list);
  EXPECT_THROW(list->Insert(0, "z"), EStringListError);
  EXPECT_THROW(list->SetStrings(0, "z"), EStringListError);
  EXPECT_THROW(list->Exchange(0, 3), EStringListError);
  EXPECT_THROW(list->Move(0, 3), EStringListError);
  EXPECT_EQ(LinesOf(list), before);

  // Names and values go to their place too.
  list->SetValues("k", "v");
  EXPECT_EQ(LinesOf(list), (Lines{"A", "B", "b", "c", "k=v"}));
}

TEST_F(StringList, CaseSensitivitySortsAgain) {
  Fill({"B", "b", "A", "a"});
  EXPECT_EQ(list->IndexOf("A"), 2);  // without case by default
  list->SetSorted(true);
  EXPECT_EQ(LinesOf(list), (Lines{"A", "a", "B", "b"}));  // equal strings keep their order
  // Changing the case rule of a sorted list reorders it at once, since the binary order of the old
  // rule would no longer fit. Lower case now comes before upper case of the same letter.
  list->SetCaseSensitive(true);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "A", "b", "B"}));
  EXPECT_EQ(list->IndexOf("B"), 3);
  EXPECT_EQ(list->IndexOf("b"), 2);
  EXPECT_EQ(list->Add("b"), 2);  // dupIgnore now finds the exact string only
  EXPECT_EQ(list->Count(), 4);
}

// One change means one "changing" before and one "changed" after, both with the list as sender.
// Calls that fail or change nothing stay silent.
TEST_F(StringList, ChangeNotifications) {
  std::vector<std::string> log;
  list->SetOnChanging([&](TObject* sender) { log.push_back(sender == list ? "changing" : "?"); });
  list->SetOnChange([&](TObject* sender) { log.push_back(sender == list ? "changed" : "?"); });
  struct Step {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> log;
  };
  const std::vector<std::string> pair = {"changing", "changed"};
  // The steps share one list and depend on their order: the "updates" step needs the "x" that
  // "Add" left, and the second Clear needs the first to have emptied the list.
  const Step steps[] = {
      {"Add", [&] { list->Add("x"); }, pair},
      {"updates", [&] {
         list->BeginUpdate();
         list->Add("y");
         list->BeginUpdate();
         list->Delete(0);
         // This closes only the inner update. "changed" has to wait for the outer EndUpdate, so
         // three edits give a single pair.
         list->EndUpdate();
         list->Add("z");
         list->EndUpdate();
       }, pair},
      {"Text", [&] { list->SetText("a\r\nb\r\nc"); }, pair},
      {"Objects", [&] { list->SetObjects(1, list); }, pair},
      {"bad Delete", [&] { EXPECT_THROW(list->Delete(7), EStringListError); }, {}},
      {"Clear", [&] { list->Clear(); }, pair},
      {"Clear of nothing", [&] { list->Clear(); }, {}},
  };
  for (const Step& s : steps) {
    log.clear();
    s.run();
    EXPECT_EQ(log, s.log) << s.what;
  }
}

// The two lists serve only as distinct addresses to tag strings with. The list refers to its
// objects without owning them: it even holds itself, and `other` is freed while its address is
// still stored.
TEST_F(StringList, ObjectsTravelWithTheirStrings) {
  TStringList* other = new TStringList;
  TObject* a = other;
  TObject* b = list;
  list->AddObject("one", a);
  list->AddObject("two", b);
  list->Add("three");
  // Move takes the string out and puts it back at its final index: one, two, three becomes two,
  // three, one, and the object tagged to "one" is now at 2.
  list->Move(0, 2);
  EXPECT_EQ(LinesOf(list), (Lines{"two", "three", "one"}));
  EXPECT_EQ(list->Objects(2), a);
  list->Exchange(0, 2);
  EXPECT_EQ(list->Objects(0), a);
  EXPECT_EQ(list->IndexOfObject(b), 2);
  list->SetSorted(true);
  EXPECT_EQ(LinesOf(list), (Lines{"one", "three", "two"}));
  EXPECT_EQ(list->Objects(2), b);

  // Assign brings strings and objects but not the sorting: the later AddStrings appends to `other`
  // in order, which a sorted list would not do.
  other->Assign(list);
  EXPECT_EQ(LinesOf(other), LinesOf(list));
  EXPECT_EQ(other->Objects(0), a);
  other->Assign(other);  // onto itself: nothing is lost
  EXPECT_EQ(other->Count(), 3);
  other->AddStrings(other);  // the count is taken once: each string once more
  EXPECT_EQ(LinesOf(other), (Lines{"one", "three", "two", "one", "three", "two"}));
  TPersistent* plain = new TPersistent;
  try {
    other->Assign(plain);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TStringList");
  }
  plain->Free();
  other->Free();
}

// The name ends at the first "=", so "B=2=3" has the value "2=3". A line without "=" has an empty
// name, yet looking up the empty name skips "c" and finds "=x".
TEST_F(StringList, NamesAndValues) {
  Fill({"a=1", "B=2=3", "c", "=x"});
  EXPECT_EQ(list->Names(1), "B");
  EXPECT_EQ(list->Names(2), "");
  EXPECT_EQ(list->Values("b"), "2=3");
  EXPECT_EQ(list->Values("c"), "");
  EXPECT_EQ(list->Values(""), "x");
  EXPECT_EQ(list->IndexOfName("A"), 0);
  list->SetValues("a", "9");  // replaced in place
  list->SetValues("d", "4");  // added at the end
  list->SetValues("b", "");   // deleted
  list->SetValues("zz", "");  // nothing to delete
  EXPECT_EQ(LinesOf(list), (Lines{"a=9", "c", "=x", "d=4"}));
}

// Insert accepts 0 to Count, the other calls 0 to Count - 1. With two indexes the message carries
// the bad one, as in Move(0, 2) on two strings.
TEST_F(StringList, IndexErrorsLoseNothing) {
  Fill({"a", "b"});
  const struct {
    const char* what;
    std::function<void()> run;
    const char* message;
  } bad[] = {
      {"Strings(-1)", [&] { list->Strings(-1); }, "List index out of bounds (-1)"},
      {"Objects(2)", [&] { list->Objects(2); }, "List index out of bounds (2)"},
      {"Insert(3)", [&] { list->Insert(3, "x"); }, "List index out of bounds (3)"},
      {"Move(0, 2)", [&] { list->Move(0, 2); }, "List index out of bounds (2)"},
      {"Exchange(0, -1)", [&] { list->Exchange(0, -1); }, "List index out of bounds (-1)"},
      {"Delete(2)", [&] { list->Delete(2); }, "List index out of bounds (2)"},
  };
  for (const auto& b : bad) {
    try {
      b.run();
      ADD_FAILURE() << b.what;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), b.message) << b.what;
    }
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"})) << b.what;
  }
  list->Insert(2, "c");  // the end is a place to insert at
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
}

// A TStrings with only the abstract part, as a control's item list is: the
// defaults of TStrings do the rest.
class TVectorStrings : public TStrings {
 public:
  void Insert(Integer index, const String& s) override {
    if (index < 0 || index > GetCount()) Error("List index out of bounds (%d)", index);
    v.insert(v.begin() + index, s);
  }
  void Delete(Integer index) override { v.erase(v.begin() + Check(index)); }
  void Clear() override { v.clear(); }
  Lines v;

 protected:
  String Get(Integer index) override { return v[static_cast<size_t>(Check(index))]; }
  Integer GetCount() override { return static_cast<Integer>(v.size()); }

 private:
  // Returns the index so that callers can use it in the same expression. Error must raise and not
  // return, or the caller would go on to index outside the vector.
  Integer Check(Integer index) {
    if (index < 0 || index >= GetCount()) Error("List index out of bounds (%d)", index);
    return index;
  }
};

// TStrings can reach `v` only through the overrides. The trace is a, B, c after SetStrings; B, c,
// a after Move; c, B, a after Exchange.
TEST_F(StringList, DefaultsOfTheAbstractList) {
  TVectorStrings* s = new TVectorStrings;
  s->SetText("a\nb\nc");
  s->SetStrings(1, "B");
  s->Move(0, 2);
  s->Exchange(0, 1);
  EXPECT_EQ(s->v, (Lines{"c", "B", "a"}));
  EXPECT_THROW(s->Move(0, 3), EStringListError);  // refused before the string is taken out
  EXPECT_EQ(s->v, (Lines{"c", "B", "a"}));
  EXPECT_EQ(s->IndexOf("b"), 1);
  list->Assign(s);
  EXPECT_EQ(LinesOf(list), (Lines{"c", "B", "a"}));
  s->Free();
}

TEST_F(StringList, StreamsFromThePositionToTheEnd) {
  TMemoryStream* m = new TMemoryStream;
  m->WriteBuffer("skip|one\r\ntwo", 13);
  m->SetPosition(5);
  list->LoadFromStream(m);
  EXPECT_EQ(LinesOf(list), (Lines{"one", "two"}));
  // The text is "one\r\ntwo\r\n", 10 bytes. Written from position 2 it covers bytes 2 to 11 of 13,
  // so "sk" and the last "o" remain.
  m->SetPosition(2);
  list->SaveToStream(m);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size())),
            "skone\r\ntwo\r\no");  // written over, not cut
  m->SetPosition(m->Size() + 10);  // past the end: nothing to read
  list->LoadFromStream(m);
  EXPECT_EQ(list->Count(), 0);
  m->Free();
}

}  // namespace
