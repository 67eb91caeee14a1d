/*
 * Checks a collection that creates its own items, gives them ids, reports changes through Update
 * and copies itself as a whole or not at all. Small item and collection classes supply a value to
 * follow and a log of the Update calls. Filled builds a collection and clears that log, so a test
 * then sees only the changes it makes itself.
 */
#include "vcl/Collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Exception.h"

namespace {

using namespace vcl;

// An item with a value that it can copy from another of its class.
class TValueItem : public TCollectionItem {
  KB_CLASS(TValueItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  int value = 0;
  // Reports a change of this item alone, so Update receives the item and not null.
  void Touch() { Changed(false); }
  void Assign(TPersistent* source) override {
    if (auto* other = Cast<TValueItem>(source)) {
      // Gives the tests a copy that fails partway through an assignment.
      if (other->value < 0) throw EConvertError("negative");
      value = other->value;
    } else {
      // Cast gives null for an object of another class; the inherited Assign then raises the
      // conversion error.
      TCollectionItem::Assign(source);
    }
  }
};

// An item without a copy of its own.
class TPlainItem : public TCollectionItem {
  KB_CLASS(TPlainItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
};

// Logs every Update, with the item's value or "all".
class TLoggedCollection : public TCollection {
  KB_CLASS(TLoggedCollection, TCollection)
 public:
  explicit TLoggedCollection(TClass itemClass = TValueItem::StaticClass()) : TCollection(itemClass) {}
  std::vector<std::string> log;
  // The cast is not checked, so this is valid only when the items are TValueItem.
  TValueItem* Item(Integer i) const { return static_cast<TValueItem*>(Items(i)); }

 protected:
  void Update(TCollectionItem* item) override {
    // A null item means that the collection as a whole changed. The same unchecked cast applies to
    // an item that is passed.
    log.push_back(item ? std::to_string(static_cast<TValueItem*>(item)->value) : "all");
  }
};

KB_IMPLEMENT_CLASS(TValueItem, nullptr)
KB_IMPLEMENT_CLASS(TPlainItem, nullptr)
KB_IMPLEMENT_CLASS(TLoggedCollection, nullptr)

std::vector<int> Values(const TLoggedCollection* c) {
  std::vector<int> v;
  for (Integer i = 0; i < c->Count(); ++i) v.push_back(c->Item(i)->value);
  return v;
}

TLoggedCollection* Filled(std::initializer_list<int> values) {
  auto* c = new TLoggedCollection;
  // Sets the field directly, which logs nothing; the entries cleared below come from Add.
  for (int v : values) static_cast<TValueItem*>(c->Add())->value = v;
  c->log.clear();
  return c;
}

TEST(Collection, ItemsComeFromTheItemClassAndLeaveWhenFreed) {
  TLoggedCollection* c = Filled({10, 20, 30});
  EXPECT_EQ(c->Count(), 3);
  EXPECT_EQ(c->Items(1)->ClassType(), TValueItem::StaticClass());
  EXPECT_EQ(c->Items(1)->Collection(), c);
  EXPECT_EQ(c->Items(1)->GetOwner(), c);
  EXPECT_EQ(c->Items(2)->Index(), 2);

  // Read before the item is freed, as it cannot be asked afterwards.
  const Integer id1 = c->Items(1)->ID();
  c->Items(1)->Free();  // freeing an item takes it out
  EXPECT_EQ(Values(c), (std::vector<int>{10, 30}));
  EXPECT_EQ(c->FindItemID(id1), nullptr);
  c->Delete(0);
  EXPECT_EQ(Values(c), (std::vector<int>{30}));
  // IDs only grow: a new item never takes a freed one's.
  EXPECT_GT(c->Add()->ID(), c->Items(0)->ID());
  EXPECT_GT(c->Items(0)->ID(), id1);
  EXPECT_EQ(c->FindItemID(c->Items(0)->ID()), c->Items(0));

  // Two items are left, so -1 and 2 are the nearest indexes outside the range on either side.
  for (Integer bad : {-1, 2}) {
    try {
      c->Items(bad);
      ADD_FAILURE();
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
    EXPECT_THROW(c->Delete(bad), EListError);
  }
  EXPECT_EQ(c->Count(), 2);
  c->Free();
}

TEST(Collection, InsertPutsTheNewItemAtItsPlace) {
  struct Case {
    Integer index;
    std::vector<int> expected;
  };
  // A new item has the value 0, which marks its place. An index equal to the count is allowed and
  // appends: inserting at 2 in {1, 2} gives {1, 2, 0}.
  const Case cases[] = {{0, {0, 1, 2}}, {1, {1, 0, 2}}, {2, {1, 2, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    TLoggedCollection* c = Filled({1, 2});
    TCollectionItem* item = c->Insert(k.index);
    EXPECT_EQ(item->Index(), k.index);
    EXPECT_EQ(Values(c), k.expected);
    EXPECT_EQ(c->log, (std::vector<std::string>{"all"}));  // one change, not two
    c->Free();
  }
  TLoggedCollection* c = Filled({1, 2});
  EXPECT_THROW(c->Insert(3), EListError);
  EXPECT_THROW(c->Insert(-1), EListError);
  EXPECT_EQ(Values(c), (std::vector<int>{1, 2}));  // no stray item
  // Moving does not add an item, so with two items the last valid index is 1, although Insert
  // accepts 2.
  EXPECT_THROW(c->Items(0)->SetIndex(2), EListError);
  c->Items(0)->SetIndex(1);
  EXPECT_EQ(Values(c), (std::vector<int>{2, 1}));
  c->Free();
}

TEST(Collection, UpdatesComeOnceWhenTheUpdateCloses) {
  TLoggedCollection* c = Filled({1, 2, 3});
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  // The steps share one collection and depend on their order. Adding gives {1, 2, 3, 0}, freeing
  // item 3 gives {1, 2, 3}, and the move gives {2, 3, 1}. The nested step adds a 0 and deletes the
  // 2, which leaves {3, 1, 0} for the clear.
  const Step steps[] = {
      {"add", [&] { c->Add(); }, {"all"}},
      {"item change", [&] { c->Item(1)->Touch(); }, {"2"}},
      {"free", [&] { c->Items(3)->Free(); }, {"all"}},
      {"move", [&] { c->Items(0)->SetIndex(2); }, {"all"}},
      {"nested update",
       [&] {
         c->BeginUpdate();
         c->BeginUpdate();
         c->Add();
         c->Item(0)->Touch();
         c->Delete(0);
         c->EndUpdate();
         // The inner end leaves one update open, so the three changes inside are still held back;
         // the outer end reports them as one.
         EXPECT_TRUE(c->log.empty());
         c->EndUpdate();
       },
       {"all"}},
      {"clear", [&] { c->Clear(); }, {"all"}},
      {"clear when empty", [&] { c->Clear(); }, {}},
      {"unbalanced end", [&] { c->EndUpdate(); }, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    c->log.clear();
    s.act();
    EXPECT_EQ(c->log, s.expected);
  }
  // The end without a begin did not take the count below 0, which would have upset later updates.
  EXPECT_EQ(c->UpdateCount(), 0);
  c->Free();
}

TEST(Collection, AssignCopiesEveryItemOrNothing) {
  TLoggedCollection* src = Filled({1, 2, 3});
  TLoggedCollection* dst = Filled({9});
  dst->Assign(src);
  EXPECT_EQ(Values(dst), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dst->log, (std::vector<std::string>{"all"}));
  EXPECT_NE(dst->Items(0), src->Items(0));

  // An item that cannot be copied fails the whole assignment: the old items stay.
  src->Item(2)->value = -1;
  // Makes the old first item differ from the source's 1. The first two source items can be copied
  // before the third fails, so a partial copy would show here.
  dst->Item(0)->value = 7;
  TCollectionItem* kept = dst->Items(0);
  EXPECT_THROW(dst->Assign(src), EConvertError);
  EXPECT_EQ(Values(dst), (std::vector<int>{7, 2, 3}));
  EXPECT_EQ(dst->Items(0), kept);
  // The update opened for the assignment is closed even when the copy throws.
  EXPECT_EQ(dst->UpdateCount(), 0);

  dst->Assign(dst);  // itself: nothing lost
  EXPECT_EQ(Values(dst), (std::vector<int>{7, 2, 3}));

  // Items without a copy of their own raise the conversion error.
  TLoggedCollection* plain = new TLoggedCollection(TPlainItem::StaticClass());
  plain->Add();
  TLoggedCollection* plain2 = new TLoggedCollection(TPlainItem::StaticClass());
  plain2->Add();
  plain2->Add();
  try {
    plain->Assign(plain2);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPlainItem to a TPlainItem");
  }
  // The source has two items and the target still has one, so the failed assignment added nothing.
  EXPECT_EQ(plain->Count(), 1);
  EXPECT_THROW(plain->SetItems(0, plain2->Items(0)), EConvertError);
  // Not a collection at all.
  EXPECT_THROW(dst->Assign(plain->Items(0)), EConvertError);
  for (TCollection* c : {static_cast<TCollection*>(src), static_cast<TCollection*>(dst),
                         static_cast<TCollection*>(plain), static_cast<TCollection*>(plain2)})
    c->Free();
}

TEST(Collection, ItemsMoveBetweenCollectionsAndClassesAreChecked) {
  TLoggedCollection* a = Filled({1, 2});
  TLoggedCollection* b = Filled({3});
  TCollectionItem* moving = a->Items(0);
  moving->SetCollection(b);
  EXPECT_EQ(Values(a), (std::vector<int>{2}));
  // A moved item goes to the end of its new collection, and each of the two collections reports
  // one change.
  EXPECT_EQ(Values(b), (std::vector<int>{3, 1}));
  EXPECT_EQ(a->log, (std::vector<std::string>{"all"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"all"}));
  moving->SetCollection(nullptr);
  // Without a collection the item lives on with index -1. No collection will free it now, so the
  // test does.
  EXPECT_EQ(moving->Index(), -1);
  moving->Free();

  // The item class must descend from TCollectionItem, and the owner given to an item must be a
  // collection; each breach raises EInvalidCast.
  EXPECT_THROW(new TCollection(TLoggedCollection::StaticClass()), EInvalidCast);
  EXPECT_THROW(TValueItem::StaticClass()->Create(a->Items(0)), EInvalidCast);
  EXPECT_EQ(a->Count(), 1);
  a->Free();
  b->Free();
}

}  // namespace
