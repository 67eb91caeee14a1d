/*
 * Drives a TList of bare pointers through edits and compares its whole contents after each one.
 * The first test is a chain in which a step starts from what the step before it left; the second
 * makes calls with bad indexes, which must raise and leave the two entries alone. The entries are
 * addresses of four integers that the tests compare but do not read.
 */
#include "vcl/List.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/Exception.h"

namespace {

using namespace vcl;

int a, b, c, d;  // the things referred to

std::vector<Pointer> Contents(const TList* l) {
  std::vector<Pointer> v;
  for (Integer i = 0; i < l->Count(); ++i) v.push_back(l->Items(i));
  return v;
}

TEST(List, KeepsReferencesInOrder) {
  TList* l = new TList;
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<Pointer> expected;
  };
  // The order of the rows matters. Insert at 3 in a list of three appends. Remove(&a) on c, a, b,
  // a returns 1 and leaves the later a. Move's second index is the final place: Move(0, 2) turns
  // c, b, a into b, a, c.
  const Step steps[] = {
      {"add", [&] { EXPECT_EQ(l->Add(&a), 0); EXPECT_EQ(l->Add(&b), 1); }, {&a, &b}},
      {"insert front", [&] { l->Insert(0, &c); }, {&c, &a, &b}},
      {"insert at end", [&] { l->Insert(3, &a); }, {&c, &a, &b, &a}},
      {"remove finds the first", [&] { EXPECT_EQ(l->Remove(&a), 1); }, {&c, &b, &a}},
      {"remove absent", [&] { EXPECT_EQ(l->Remove(&d), -1); }, {&c, &b, &a}},
      {"move forward", [&] { l->Move(0, 2); }, {&b, &a, &c}},
      {"move back", [&] { l->Move(2, 0); }, {&c, &b, &a}},
      {"put", [&] { l->SetItems(1, nullptr); }, {&c, nullptr, &a}},
      {"delete", [&] { l->Delete(0); }, {nullptr, &a}},
      {"clear", [&] { l->Clear(); }, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Contents(l), s.expected);
  }
  l->Add(&a);
  l->Add(&b);
  EXPECT_EQ(l->IndexOf(&b), 1);
  EXPECT_EQ(l->IndexOf(&c), -1);
  l->Free();
}

TEST(List, IndexesOutsideTheListRaiseAndChangeNothing) {
  TList* l = new TList;
  l->Add(&a);
  l->Add(&b);
  struct Case {
    const char* what;
    std::function<void()> act;
    Integer index;  // named in the message
  };
  // With two entries the valid indexes are 0 and 1, but Insert also takes 2, the end, so its case
  // uses 3. Move names whichever of its two indexes is out of range.
  const Case cases[] = {
      {"read", [&] { l->Items(2); }, 2},
      {"read below", [&] { l->Items(-1); }, -1},
      {"put", [&] { l->SetItems(2, &c); }, 2},
      {"insert past the end", [&] { l->Insert(3, &c); }, 3},
      {"insert below", [&] { l->Insert(-1, &c); }, -1},
      {"delete", [&] { l->Delete(2); }, 2},
      {"move to", [&] { l->Move(0, 2); }, 2},
      {"move from", [&] { l->Move(5, 0); }, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    try {
      k.act();
      // Reached when the call returned without raising.
      ADD_FAILURE();
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(k.index) + ")");
    }
    EXPECT_EQ(Contents(l), (std::vector<Pointer>{&a, &b}));
  }
  l->Free();
}

}  // namespace
