/*
 * Runs a TWindowInformation over the fixed desktop of the fixture and compares the labels of its
 * list with written-out strings, so a wrong window and a wrong order both show. A property write
 * that changes a value walks the desktop again by itself, while Refresh walks on demand; the tests
 * set their properties in an order that makes the number of walks predictable. Results are read
 * through Names(), which maps handles to labels and sends no message to a window. Handlers put on
 * the component often capture locals of a test by reference, so they must be taken off before
 * those locals go away if another walk can follow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WinInfoDesktop.h"
#include "components/WinInfo.h"
#include "vcl/TypInfo.h"

namespace {

using namespace vcl;
using namespace kb;

// Every window of the desktop, as a walk with no filter lists them: the
// topmost band first, each top-level window followed by its descendants.
constexpr const char* kAll =
    "Mini player, Tool, OK, Options, Dark mode, Tray, Player, Find, Find next, Ordinal, Editor, Toolbar, Open, Save, "
    "Document";
// kAll without its six top-level windows, in the same order: 15 - 6 = 9 labels.
constexpr const char* kChildren = "OK, Options, Dark mode, Find next, Ordinal, Toolbar, Open, Save, Document";

class WinInfoList : public kbtest::DesktopTest {
 protected:
  // The base runs first because the desktop has to exist before a test walks it. The component has
  // no owner, so TearDown has to free it, and does so while the session is still up.
  void SetUp() override {
    DesktopTest::SetUp();
    cmp = new TWindowInformation(nullptr);
  }
  void TearDown() override {
    cmp->Free();
    DesktopTest::TearDown();
  }
  // The labels of the listed windows, in list order.
  std::string Names() const {
    // An empty list gives "", which rows expecting no window rely on. A window the fixture did not
    // make shows up as "?".
    std::string s;
    for (Integer i = 0; i < cmp->WindowCount(); ++i) s += (s.empty() ? "" : ", ") + Label(cmp->Windows(i)->Handle());
    return s;
  }
  // Counts the walks: OnAllowAdd fires once per window of each one.
  void CountWalks() {
    // The handler leaves the bool alone, so the filters' answer stands and counting does not
    // change the list. Mini player stands for the whole walk because OnAllowAdd is asked about it
    // whatever the filters say.
    cmp->SetOnAllowAdd([this](TObject*, TWindow* w, bool&) {
      if (w->Handle() == At("Mini player")) ++walks;
    });
  }

  TWindowInformation* cmp = nullptr;
  int walks = 0;
};

TEST_F(WinInfoList, EveryFilterCombinationListsItsWindowsInOrder) {
  struct Case {
    TSearchFilters filters;
    TWindowKind kind;
    const char* cls;
    const char* text;
    const char* expected;
  };
  // A class or text is compared only when its filter is in the set, so "zzz" does no harm in rows
  // without sfClass or sfText. Without sfExact a part is enough, in any case: "button" finds
  // TButton, hence OK, and "" finds everything. With sfExact the whole string counts: OK drops
  // out, and "" matches just Tray, whose class name is empty. sfExact alone restricts nothing.
  const Case cases[] = {
      {{}, wkControl, "zzz", "zzz", kAll},
      {{sfExact}, wkControl, "zzz", "zzz", kAll},
      {{sfKind}, wkControl, "", "", kChildren},
      {{sfKind}, wkWindow, "", "", "Mini player, Tool, Tray, Player, Find, Editor"},
      {{sfClass}, wkWindow, "", "", kAll},
      {{sfClass, sfExact}, wkWindow, "", "", "Tray"},
      {{sfClass}, wkWindow, "button", "", "OK, Find next, Open, Save"},
      {{sfClass, sfExact}, wkWindow, "bUtToN", "", "Find next, Open, Save"},
      {{sfText}, wkWindow, "", "find", "Find, Find next"},
      {{sfText, sfExact}, wkWindow, "", "FIND", "Find"},
      {{sfText, sfExact}, wkWindow, "", "", ""},
      {{sfKind, sfClass}, wkControl, "button", "", "OK, Find next, Open, Save"},
      {{sfKind, sfClass}, wkWindow, "button", "", ""},
      {{sfKind, sfText}, wkWindow, "", "player", "Mini player, Tray, Player"},
      {{sfClass, sfText}, wkWindow, "Player", "mini", "Mini player"},
      {{sfKind, sfExact}, wkControl, "zzz", "zzz", kChildren},
      {{sfKind, sfClass, sfExact}, wkControl, "static", "", "Ordinal"},
      {{sfKind, sfText, sfExact}, wkControl, "", "ok", "OK"},
      {{sfClass, sfText, sfExact}, wkWindow, "button", "find next", "Find next"},
      {{sfKind, sfClass, sfText}, wkControl, "t", "o", "OK, Options, Dark mode, Toolbar, Open"},
      {{sfKind, sfClass, sfText, sfExact}, wkControl, "button", "open", "Open"},
  };
  for (const Case& c : cases) {
    // Dropping the filters first keeps the previous row's set from being applied to this row's
    // half-written values.
    cmp->SetSearchFilters({});
    cmp->SetSearchKind(c.kind);
    cmp->SetSearchClass(c.cls);
    cmp->SetSearchText(c.text);
    cmp->SetSearchFilters(c.filters);
    // Setters skip equal values, so a row could otherwise be judged by a list from an earlier
    // walk.
    cmp->Refresh();
    EXPECT_EQ(Names(), c.expected) << SetToString(c.filters) << " kind " << EnumName(c.kind) << " class '" << c.cls
                                   << "' text '" << c.text << "'";
  }
}

TEST_F(WinInfoList, FiltersReadTheTextOnlyOfWindowsThatPassedKindAndClass) {
  cmp->SetSearchKind(wkControl);
  cmp->SetSearchClass("button");
  cmp->SetSearchText("e");
  // Cleared right before the write that walks, so the counts below belong to that single walk.
  gettext.clear();
  cmp->SetSearchFilters({sfKind, sfClass, sfText});
  // OK passes kind and class, since "TButton" contains "button", but its text has no "e". It is
  // therefore asked for its text and still not listed.
  EXPECT_EQ(Names(), "Find next, Open, Save");
  std::set<std::string> asked;
  // A window that was never asked has no entry here, so the set compared below also proves that
  // the others were turned down before their text was read.
  for (const auto& [h, n] : gettext) {
    EXPECT_EQ(n, 1) << Label(h);
    asked.insert(Label(h));
  }
  EXPECT_EQ(asked, (std::set<std::string>{"OK", "Find next", "Save", "Open"}));
}

TEST_F(WinInfoList, HandlersOverruleTheFiltersAndSeeEachWindowTaken) {
  cmp->SetSearchText("no such text");
  cmp->SetSearchFilters({sfText});
  ASSERT_EQ(cmp->WindowCount(), 0);

  std::vector<bool> offered;
  // The flag arrives holding the filters' answer, false for each window here, and what the handler
  // leaves in it decides.
  cmp->SetOnAllowAdd([&](TObject* sender, TWindow* w, bool& allow) {
    EXPECT_EQ(sender, cmp);
    offered.push_back(allow);
    allow = true;
  });
  std::vector<std::string> added;
  cmp->SetOnAdd([&](TObject* sender, TWindow* w) {
    EXPECT_EQ(sender, cmp);
    EXPECT_EQ(cmp->Windows(cmp->WindowCount() - 1), w) << "already counted";
    added.push_back(Label(w->Handle()));
  });
  cmp->Refresh();
  EXPECT_EQ(Names(), kAll);
  EXPECT_EQ(offered, std::vector<bool>(15, false)) << "the filters' answer comes in";
  EXPECT_EQ(added.size(), 15u);
  EXPECT_EQ(added.front(), "Mini player");

  cmp->SetOnAllowAdd([](TObject*, TWindow*, bool& allow) { allow = false; });
  added.clear();
  // The set changes from {sfText} to {}, which would list all 15 windows if the handler did not
  // refuse them.
  cmp->SetSearchFilters({});  // refreshes
  EXPECT_EQ(cmp->WindowCount(), 0);
  EXPECT_TRUE(added.empty()) << "OnAdd never fires for a refused window";

  // An index out of range gives nullptr: below zero, 0 in an empty list, and the count itself in a
  // full one.
  EXPECT_EQ(cmp->Windows(-1), nullptr);
  EXPECT_EQ(cmp->Windows(0), nullptr);
  cmp->SetOnAllowAdd(nullptr);
  cmp->Refresh();
  EXPECT_EQ(cmp->Windows(cmp->WindowCount()), nullptr);
  EXPECT_NE(cmp->Windows(cmp->WindowCount() - 1), nullptr);
}

TEST_F(WinInfoList, SettersRefreshOnlyOnAChange) {
  CountWalks();
  struct Step {
    const char* what;
    std::function<void()> write;
    int walks;
  };
  // The steps build on each other, since "the same" means the value left by the step before. A
  // changed text, class or kind walks even while no filter uses it, as the first steps do with an
  // empty set.
  const Step steps[] = {
      {"text", [&] { cmp->SetSearchText("Find"); }, 1},
      {"the same text", [&] { cmp->SetSearchText("Find"); }, 0},
      {"the text in another case", [&] { cmp->SetSearchText("FIND"); }, 1},
      {"class", [&] { cmp->SetSearchClass("Button"); }, 1},
      {"the same class", [&] { cmp->SetSearchClass("Button"); }, 0},
      {"kind", [&] { cmp->SetSearchKind(wkControl); }, 1},
      {"the same kind", [&] { cmp->SetSearchKind(wkControl); }, 0},
      {"filters", [&] { cmp->SetSearchFilters({sfText}); }, 1},
      {"the same filters", [&] { cmp->SetSearchFilters({sfText}); }, 0},
      {"Refresh", [&] { cmp->Refresh(); }, 1},
  };
  for (const Step& s : steps) {
    walks = 0;
    s.write();
    EXPECT_EQ(walks, s.walks) << s.what;
  }
  // Kind wkControl and class "Button" are stored as well but not in the filter set, so Find, a
  // top-level window, is still listed.
  EXPECT_EQ(Names(), "Find, Find next") << "the text filter was read as it was stored last";
}

TEST_F(WinInfoList, AtDesignTimeNothingIsEnumerated) {
  CountWalks();
  // While designing, writes are stored but the list stays empty, even on an explicit Refresh.
  cmp->SetDesigning(true);
  cmp->SetSearchFilters({sfKind, sfText});
  cmp->SetSearchKind(wkControl);
  cmp->SetSearchText("OK");
  cmp->Refresh();
  EXPECT_EQ(walks, 0);
  EXPECT_EQ(cmp->WindowCount(), 0);
  EXPECT_EQ(cmp->SearchFilters(), (TSearchFilters{sfKind, sfText}));
  EXPECT_EQ(cmp->SearchText(), "OK");
  cmp->SetDesigning(false);
  cmp->Refresh();
  EXPECT_EQ(Names(), "OK");
}

TEST_F(WinInfoList, RefreshReplacesTheListAndSkipsWindowsMadeOrDestroyedLater) {
  cmp->Refresh();
  ASSERT_EQ(cmp->WindowCount(), 15);
  // Index 6 counts from Mini player at 0 through Tray at 5. The pointer belongs to the list, so it
  // is not used after the next Refresh.
  TWindow* player = cmp->Windows(6);
  ASSERT_EQ(Label(player->Handle()), "Player");
  win::driver::DestroyWindow(At("Player"));
  Make("Late", tool.tid, "TToolForm", "Late", win::WS_POPUP, 0, {0, 0, 10, 10});
  EXPECT_EQ(cmp->WindowCount(), 15) << "the list is not kept up to date";
  EXPECT_FALSE(player->Valid());
  EXPECT_EQ(player->Text(), "");

  // Late was created last and is not topmost, so it comes first below the topmost Mini player.
  cmp->Refresh();
  EXPECT_EQ(Names(),
            "Mini player, Late, Tool, OK, Options, Dark mode, Tray, Find, Find next, Ordinal, Editor, Toolbar, Open, "
            "Save, Document");
}

// A handler that asks for a new walk gets it once it returns, and no
// object handed to it goes away under it.
TEST_F(WinInfoList, ARefreshAskedForFromAHandlerStartsOverSafely) {
  struct Case {
    const char* what;
    bool fromAllowAdd;  // else from OnAdd
    bool byFilter;      // a filter write, else Refresh
    const char* expected;
    // A filter write from OnAdd gives 1 + 3, as OnAdd fires just for the three windows listed.
    // From OnAllowAdd it gives 1 + 15, because the new walk asks about refused windows too.
    int calls;          // of the handler: the first window of the stopped walk, then the new walk's
  };
  const Case cases[] = {
      {"OnAdd writes a filter", false, true, "Mini player, Tray, Player", 1 + 3},
      {"OnAdd calls Refresh", false, false, kAll, 1 + 15},
      {"OnAllowAdd writes a filter", true, true, "Mini player, Tray, Player", 1 + 15},
      {"OnAllowAdd calls Refresh", true, false, kAll, 1 + 15},
  };
  for (const Case& c : cases) {
    // The old handlers hold references to calls and ask of the previous round, which are gone by
    // now. They must be off before the filter write below, which may walk.
    cmp->SetOnAllowAdd(nullptr);
    cmp->SetOnAdd(nullptr);
    cmp->SetSearchFilters({});
    cmp->SetSearchText("player");
    int calls = 0;
    auto ask = [&](TWindow* w) {
      // Only the first call asks, or each new walk would ask for yet another.
      if (calls++ > 0) return;
      if (c.byFilter) cmp->SetSearchFilters({sfText});
      else cmp->Refresh();
      EXPECT_EQ(Label(w->Handle()), "Mini player") << c.what << ": the window in hand is still there";
      EXPECT_EQ(w->Text(), "Mini player") << c.what;
    };
    if (c.fromAllowAdd) cmp->SetOnAllowAdd([&](TObject*, TWindow* w, bool&) { ask(w); });
    else cmp->SetOnAdd([&](TObject*, TWindow* w) { ask(w); });
    cmp->Refresh();
    EXPECT_EQ(Names(), c.expected) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    // If the stopped walk went on after the new one, windows would be listed twice and the set
    // would be smaller than the count.
    std::set<win::HWND> distinct;
    for (Integer i = 0; i < cmp->WindowCount(); ++i) distinct.insert(cmp->Windows(i)->Handle());
    EXPECT_EQ(static_cast<Integer>(distinct.size()), cmp->WindowCount()) << c.what << ": each window once";
  }
}

TEST_F(WinInfoList, WindowInformationPublishesItsFiltersAndEvents) {
  const std::vector<const TPropInfo*> props = GetPropList(TWindowInformation::StaticClass());
  std::vector<std::string> names;
  // The list may hold inherited properties too; comparing the owner keeps those declared by this
  // class.
  for (const TPropInfo* p : props)
    if (p->owner == TWindowInformation::StaticClass()) names.push_back(p->name);
  EXPECT_EQ(names, (std::vector<std::string>{"SearchFilters", "SearchKind", "SearchClass", "SearchText", "OnAllowAdd",
                                             "OnAdd"}));
  EXPECT_FALSE(IsDefaultValue(cmp, "SearchFilters")) << "stored even when empty";
  EXPECT_FALSE(IsDefaultValue(cmp, "SearchKind")) << "stored even when wkWindow";
  // Writing by name goes through the setters, so the list below is filled without a Refresh.
  SetSetProp(cmp, "SearchFilters", "[sfKind,sfExact]");
  SetEnumProp(cmp, "SearchKind", "wkControl");
  EXPECT_EQ(cmp->SearchFilters(), (TSearchFilters{sfKind, sfExact}));
  EXPECT_EQ(Names(), kChildren);
  // sfKind is bit 0 and sfExact bit 3: 1 + 8 = 9.
  EXPECT_EQ(GetOrdProp(cmp, "SearchFilters"), 0x9) << "one bit per filter, sfKind first";
}

}  // namespace
