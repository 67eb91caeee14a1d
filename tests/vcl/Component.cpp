#include "vcl/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Exception.h"
#include "vcl/TypInfo.h"

namespace {

using namespace vcl;

// Shared by all probes. Building and naming a tree logs notices too, so a test clears it again
// just before the step it measures.
std::vector<std::string> g_log;

std::string Label(TComponent* c) { return c->Name().empty() ? std::string("?") : c->Name(); }

// Logs its destruction and what it is told.
class TProbe : public TComponent {
  KB_CLASS(TProbe, TComponent)
 public:
  // The name is set only after the base constructor has been given the owner, so a notice sent
  // from inside that constructor would be logged under "?".
  explicit TProbe(TComponent* owner, const String& name = "") : TComponent(owner) { SetName(name); }
  ~TProbe() override {
    // State and owner are read in the derived destructor, before TComponent's own destructor runs.
    // " owned" therefore means that the owner had not yet let go of this component when its
    // destruction began.
    const TComponentState s = ComponentState();
    g_log.push_back("~" + Label(this) + (s.Contains(csDestroying) ? " destroying" : " NOT destroying") +
                    (Owner() ? " owned" : ""));
  }
  TComponent* ref = nullptr;  // what this one refers to; cleared when told it goes

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // Label reads the name of c, so a notice must arrive while the TComponent part of c is still
    // alive, even when c is being destroyed.
    g_log.push_back(Label(this) + (op == opInsert ? " +" : " -") + Label(c));
    if (op == opRemove && c == ref) ref = nullptr;
  }
};

class TButtonish : public TComponent {
  KB_CLASS(TButtonish, TComponent)
 public:
  using TComponent::TComponent;
};

// A form with a published component field.
class TFormish : public TComponent {
  KB_CLASS(TFormish, TComponent)
 public:
  using TComponent::TComponent;
  // Not set by the form's own code: the component's naming, insertion and removal write it through
  // the published entry below.
  TButtonish* btnOK = nullptr;
};

void DeclareFormish(TMetaClass& meta) {
  // The string given here is what component names are matched against, ignoring case; the member
  // pointer says where the match is stored.
  Publish<TFormish>(meta).Field("btnOK", &TFormish::btnOK);
}

KB_IMPLEMENT_CLASS(TProbe, nullptr)
KB_IMPLEMENT_CLASS(TButtonish, nullptr)
KB_IMPLEMENT_CLASS(TFormish, DeclareFormish)

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
};

TEST_F(ComponentTest, OwnerFreesWhatItOwnsNewestFirstAfterMarkingAllDestroying) {
  TProbe* root = new TProbe(nullptr, "Root");
  TProbe* a = new TProbe(root, "A");
  new TProbe(a, "A1");
  new TProbe(a, "A2");
  new TProbe(root, "B");
  // Drops the insertion notices logged while the tree was built.
  g_log.clear();
  root->Free();
  // Every destructor already sees csDestroying, the deepest ones included;
  // an owned component has left its owner's list before it goes.
  const std::vector<std::string> expected = {
      "~Root destroying",  // the derived destructor runs first, the owned still there
      "~B destroying", "~A destroying", "~A2 destroying", "~A1 destroying",
  };
  // B was added last and goes first; then A, which in turn frees A2 before A1. No " -" entry
  // appears: A is not told that its sibling B goes, since the whole tree is on its way out.
  EXPECT_EQ(g_log, expected);
}

TEST_F(ComponentTest, FreeingAnOwnedComponentTellsTheOwnerAndItsSiblings) {
  TProbe* root = new TProbe(nullptr, "Root");
  TProbe* a = new TProbe(root, "A");
  TProbe* b = new TProbe(root, "B");
  b->ref = a;
  g_log.clear();
  a->Free();
  // The sibling hears of it before the owner. A logs no notice about itself, because its TProbe
  // part has already been destroyed when the notices go out.
  EXPECT_EQ(g_log, (std::vector<std::string>{"~A destroying owned", "B -A", "Root -A"}));
  EXPECT_EQ(b->ref, nullptr);
  EXPECT_EQ(root->ComponentCount(), 1);
  EXPECT_EQ(root->Components(0), b);
  root->Free();
}

TEST_F(ComponentTest, FreeNotificationTellsAComponentOfAnotherOwnerBothWays) {
  TProbe* form1 = new TProbe(nullptr, "Form1");
  TProbe* form2 = new TProbe(nullptr, "Form2");
  TProbe* user = new TProbe(form1, "User");
  TProbe* target = new TProbe(form2, "Target");
  TProbe* other = new TProbe(form2, "Other");
  user->ref = target;
  target->FreeNotification(user);
  target->FreeNotification(user);  // asking twice links once
  g_log.clear();
  target->Free();
  // The order is the linked component first, then the sibling, then the owner. A second "User
  // -Target" would mean that the repeated request had been stored twice.
  EXPECT_EQ(g_log, (std::vector<std::string>{"~Target destroying owned", "User -Target", "Other -Target",
                                             "Form2 -Target"}));
  EXPECT_EQ(user->ref, nullptr);

  // The link goes both ways: when the one told goes first, the other forgets it.
  other->FreeNotification(user);
  user->Free();
  // Cleared only now, because freeing User sends notices of its own to Form1.
  g_log.clear();
  other->Free();  // would reach the freed User otherwise
  EXPECT_EQ(g_log, (std::vector<std::string>{"~Other destroying owned", "Form2 -Other"}));

  // RemoveFreeNotification ends it.
  TProbe* x = new TProbe(form1, "X");
  TProbe* y = new TProbe(form2, "Y");
  y->FreeNotification(x);
  y->RemoveFreeNotification(x);
  g_log.clear();
  y->Free();
  EXPECT_EQ(g_log, (std::vector<std::string>{"~Y destroying owned", "Form2 -Y"}));
  form1->Free();
  form2->Free();
}

// Frees its partner when told that something went.
class TChainProbe : public TComponent {
  KB_CLASS(TChainProbe, TComponent)
 public:
  using TComponent::TComponent;
  TComponent* partner = nullptr;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // Reacts to any removal without looking at c. The test for null keeps a later notice from
    // freeing the partner again.
    if (op == opRemove && partner) FreeAndNil(partner);
  }
};
KB_IMPLEMENT_CLASS(TChainProbe, nullptr)

TEST_F(ComponentTest, AHandlerThatFreesAnotherLinkedComponentIsSafe) {
  TComponent* dying = new TComponent(nullptr);
  TChainProbe* first = new TChainProbe(nullptr);
  TChainProbe* second = new TChainProbe(nullptr);
  first->partner = second;  // first frees second, which is linked to dying as well
  dying->FreeNotification(first);
  dying->FreeNotification(second);
  // When first is told, it deletes second, so the set of links changes while dying is still
  // working through it. Holding on to the pointer to second would lead to a call into freed
  // memory. The test never frees second itself, because first has done so.
  dying->Free();
  EXPECT_EQ(first->partner, nullptr);
  first->Free();
}

TEST_F(ComponentTest, NamesMustBeIdentifiersUniqueInTheOwner) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Letters, digits and underscores are accepted, but no digit in front. The empty string is valid
  // and takes the name away. Bytes above ASCII are refused wherever they stand, so an accented
  // letter fails at the start and at the end alike.
  const Case cases[] = {
      {"Button1", true}, {"_tmp", true}, {"a", true},   {"", true},    {"1st", false},  {"a b", false},
      {"a.b", false},    {"a-b", false}, {"\xe9t\xe9", false}, {" a", false}, {"Caf\xe9", false},
  };
  TComponent* owner = new TComponent(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComponent* x = new TComponent(owner);
    // A known name to begin with shows both that a refused name changes nothing and that the empty
    // one really clears it.
    x->SetName("Before");
    if (c.valid) {
      x->SetName(c.name);
      EXPECT_EQ(x->Name(), c.name);
    } else {
      try {
        x->SetName(c.name);
        ADD_FAILURE();
      } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "'" + std::string(c.name) + "' is not a valid component name");
      }
      EXPECT_EQ(x->Name(), "Before");
    }
    x->Free();
  }

  TComponent* b1 = new TComponent(owner);
  b1->SetName("Button1");
  TComponent* b2 = new TComponent(owner);
  try {
    // Differs from Button1 in case only, which is a clash because names are compared without
    // regard to case.
    b2->SetName("BUTTON1");
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
  }
  EXPECT_EQ(b2->Name(), "");
  b1->SetName("BUTTON1");  // a component may change the case of its own name
  EXPECT_EQ(b1->Name(), "BUTTON1");
  TComponent* b3 = new TComponent(owner);  // any number of unnamed ones
  EXPECT_EQ(owner->FindComponent("button1"), b1);
  // b2 and b3 are both unnamed at this point, yet an empty name finds neither of them.
  EXPECT_EQ(owner->FindComponent(""), nullptr);
  EXPECT_EQ(owner->FindComponent("Button2"), nullptr);

  // Another owner, or none, does not clash.
  TComponent* loose = new TComponent(nullptr);
  loose->SetName("Button1");
  TComponent* other = new TComponent(nullptr);
  TComponent* inOther = new TComponent(other);
  inOther->SetName("Button1");

  // Moving a component into an owner that holds its name is refused; it
  // stays where it was.
  EXPECT_THROW(owner->InsertComponent(inOther), EComponentError);
  // The clash has to be found before the component leaves its old owner; otherwise the exception
  // would leave it with no owner at all.
  EXPECT_EQ(inOther->Owner(), other);
  EXPECT_EQ(other->ComponentCount(), 1);
  b3->Free();
  loose->Free();
  other->Free();
  owner->Free();
}

// Overrides Notification but declares no class of its own: to the class
// tables it is a TButtonish.
class TUndeclaredListener : public TButtonish {
 public:
  using TButtonish::TButtonish;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    g_log.push_back("Undeclared" + std::string(op == opInsert ? " +" : " -") + Label(c));
  }
};

TEST_F(ComponentTest, OwnersTellEveryComponentThatCanHearInTheOrderTheyOwnThem) {
  // Made complete as the reader and the virtual constructor make them, so
  // the owner may pass over the ones that would do nothing with the news.
  TProbe* root = New<TProbe>(nullptr, "Root");
  New<TButtonish>(root);
  TButtonish* holder = New<TButtonish>(root);  // hears only through what it owns
  TProbe* inner = New<TProbe>(holder, "Inner");
  New<TProbe>(root, "Late");
  New<TUndeclaredListener>(root);
  auto* plainNew = new TProbe(root, "Plain");  // never completed: told all the same
  auto insert = [&](const char* name) {
    g_log.clear();
    New<TButtonish>(root)->SetName(name);
    return g_log;
  };
  EXPECT_EQ(insert("X"), (std::vector<std::string>{"Inner +?", "Late +?", "Undeclared +?", "Plain +?", "Root +?"}));

  inner->Free();  // the holder owns nothing now
  EXPECT_EQ(insert("Y"), (std::vector<std::string>{"Late +?", "Undeclared +?", "Plain +?", "Root +?"}));

  TProbe* moved = New<TProbe>(nullptr, "Moved");
  holder->InsertComponent(moved);  // the holder hears again, in its place before Late
  EXPECT_EQ(insert("Z"), (std::vector<std::string>{"Moved +?", "Late +?", "Undeclared +?", "Plain +?", "Root +?"}));

  g_log.clear();
  plainNew->Free();
  EXPECT_EQ(g_log, (std::vector<std::string>{"~Plain destroying owned", "Moved -Plain", "Late -Plain",
                                             "Undeclared -Plain", "Root -Plain"}));
  root->Free();
}

TEST_F(ComponentTest, TheNameLookupFollowsRenamesMovesAndFrees) {
  TComponent* owner = New<TComponent>(nullptr);
  TComponent* other = New<TComponent>(nullptr);
  TComponent* a = New<TComponent>(owner);
  a->SetName("Alpha");
  a->SetName("Beta");
  EXPECT_EQ(owner->FindComponent("alpha"), nullptr);
  EXPECT_EQ(owner->FindComponent("BETA"), a);
  TComponent* b = New<TComponent>(owner);
  b->SetName("Alpha");  // the old name is free again
  EXPECT_EQ(owner->FindComponent("Alpha"), b);
  other->InsertComponent(a);
  EXPECT_EQ(owner->FindComponent("Beta"), nullptr);
  EXPECT_EQ(other->FindComponent("beta"), a);
  EXPECT_THROW(New<TComponent>(owner)->SetName("ALPHA"), EComponentError);
  b->Free();
  New<TComponent>(owner)->SetName("alpha");
  EXPECT_NE(owner->FindComponent("Alpha"), nullptr);
  a->SetName("");
  EXPECT_EQ(other->FindComponent("Beta"), nullptr);
  other->Free();
  owner->Free();
}

TEST_F(ComponentTest, InsertAndRemoveMoveComponentsBetweenOwners) {
  TProbe* f1 = new TProbe(nullptr, "F1");
  TProbe* f2 = new TProbe(nullptr, "F2");
  TProbe* c = new TProbe(f1, "C");
  TProbe* d = new TProbe(f1, "D");
  g_log.clear();
  f2->InsertComponent(c);  // leaves F1 on the way
  // Removal is announced in full before insertion begins: to C itself, its sibling D and the old
  // owner, then to C and the new owner. Unlike in a Free, C is alive and so hears of its own move.
  EXPECT_EQ(g_log, (std::vector<std::string>{"C -C", "D -C", "F1 -C", "C +C", "F2 +C"}));
  EXPECT_EQ(c->Owner(), f2);
  EXPECT_EQ(f1->ComponentCount(), 1);
  EXPECT_EQ(f2->Components(0), c);
  f2->InsertComponent(c);  // already there: nothing
  EXPECT_EQ(f2->ComponentCount(), 1);

  f1->RemoveComponent(c);  // not F1's: nothing
  EXPECT_EQ(c->Owner(), f2);
  f2->RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  EXPECT_EQ(f2->ComponentCount(), 0);
  f1->InsertComponent(c);  // appended last
  // Coming back does not restore the old place: C was first in F1 and now stands behind D.
  EXPECT_EQ(f1->Components(1), c);
  EXPECT_EQ(f1->Components(0), d);

  // No owner cycles.
  EXPECT_THROW(c->InsertComponent(f1), EComponentError);
  // F1 owns C here, so the line above would close a loop of two and this one a loop of one.
  // Freeing down the tree relies on there being no loops.
  EXPECT_THROW(c->InsertComponent(c), EComponentError);
  EXPECT_EQ(f1->Owner(), nullptr);

  struct Bad {
    Integer index;
  };
  // F1 holds D and C, so 2 is the first index past the end and -1 the first one before the start.
  for (Bad b : {Bad{-1}, Bad{2}}) {
    try {
      f1->Components(b.index);
      ADD_FAILURE();
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(b.index) + ")");
    }
  }
  f1->Free();
  f2->Free();
}

TEST_F(ComponentTest, TheOwnersPublishedFieldFollowsTheComponentOfItsName) {
  TFormish* form = new TFormish(nullptr);
  TButtonish* b = new TButtonish(form);
  EXPECT_EQ(form->btnOK, nullptr);
  struct Step {
    const char* what;
    std::function<void()> act;
    TButtonish* expected;
  };
  TFormish* form2 = new TFormish(nullptr);
  // The steps build on each other and cannot be reordered. A removed component keeps its name,
  // which is why inserting it again fills the field without another SetName. The step that frees b
  // must stay last, since b dangles afterwards.
  const Step steps[] = {
      {"named", [&] { b->SetName("btnOK"); }, b},
      {"renamed", [&] { b->SetName("btnCancel"); }, nullptr},
      {"named again, other case", [&] { b->SetName("BTNOK"); }, b},
      {"removed", [&] { form->RemoveComponent(b); }, nullptr},
      {"inserted", [&] { form->InsertComponent(b); }, b},
      {"moved to another form", [&] { form2->InsertComponent(b); }, nullptr},
      {"back", [&] { form->InsertComponent(b); }, b},
      {"freed", [&] { b->Free(); }, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(form->btnOK, s.expected);
  }
  // The other form's field followed it in and out.
  EXPECT_EQ(form2->btnOK, nullptr);

  // A component of another class under the field's name leaves the field alone.
  TButtonish* real = new TButtonish(form);
  real->SetName("Keep");
  form->btnOK = real;
  // The name matches the field, but a TProbe is not a TButtonish. Storing it would leave a pointer
  // of the wrong type behind a typed member.
  TProbe* wrong = new TProbe(form, "btnOK");
  EXPECT_EQ(form->btnOK, real);
  wrong->Free();  // and clearing touches only a field pointing at it
  EXPECT_EQ(form->btnOK, real);
  form->Free();
  form2->Free();
}

TEST_F(ComponentTest, VirtualConstructionPassesTheOwner) {
  TComponent* owner = new TComponent(nullptr);
  TObject* made = TButtonish::StaticClass()->Create(owner);
  TButtonish* b = As<TButtonish>(made);
  EXPECT_EQ(b->Owner(), owner);
  EXPECT_EQ(owner->Components(0), b);
  TPersistent* notAComponent = new TPersistent;
  // The argument is cast to a component before it is used as an owner. The failed attempt leaves
  // nothing behind in the first owner, as the count below confirms.
  EXPECT_THROW(TButtonish::StaticClass()->Create(notAComponent), EInvalidCast);
  notAComponent->Free();
  EXPECT_EQ(owner->ComponentCount(), 1);
  owner->Free();
}

TEST_F(ComponentTest, DesigningReachesOwnedAndLaterInsertedComponents) {
  TComponent* form = new TComponent(nullptr);
  TComponent* a = new TComponent(form);
  TComponent* a1 = new TComponent(a);
  form->SetDesigning(true);
  EXPECT_TRUE(a1->ComponentState().Contains(csDesigning));
  // Created after the flag was set on the form, so it can only have picked it up on joining its
  // owner.
  TComponent* later = new TComponent(form);
  EXPECT_TRUE(later->ComponentState().Contains(csDesigning));
  // With the second argument false the change stays with the form itself, so A keeps the flag it
  // was given earlier.
  form->SetDesigning(false, false);
  EXPECT_FALSE(form->ComponentState().Contains(csDesigning));
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
  form->Free();
}

TEST_F(ComponentTest, NameAndTagArePublished) {
  TComponent* c = new TComponent(nullptr);
  SetOrdProp(c, "Tag", 5);
  EXPECT_EQ(c->Tag(), 5);
  SetStrProp(c, "Name", "Panel1");
  EXPECT_EQ(c->Name(), "Panel1");
  EXPECT_FALSE(IsStoredProp(c, "Name"));  // the object's header carries it
  EXPECT_FALSE(IsDefaultValue(c, "Tag"));
  c->SetTag(0);
  EXPECT_TRUE(IsDefaultValue(c, "Tag"));
  // Writing through the property applies the same check as SetName, so a name read from a stream
  // cannot get round the rule against a leading digit.
  EXPECT_THROW(SetStrProp(c, "Name", "9"), EComponentError);
  c->Free();
}

}  // namespace
