#include "components/WinEvent.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AppTest.h"
#include "SessionTest.h"
#include "vcl/FormConvert.h"
#include "vcl/Reader.h"
#include "vcl/Stream.h"
#include "vcl/TypInfo.h"
#include "vcl/Writer.h"
#include "win/clock.h"
#include "win/dialog.h"
#include "win/driver_dialog.h"
#include "win/error.h"
#include "win/msgbox.h"
#include "win/process.h"
#include "win/window.h"

namespace {

using namespace win;
using namespace kb;
using vcl::TMsgDlgButtons;
using vcl::TMsgDlgBtn;

// Reads the hook handle that the component keeps.
class Probe : public TWinEvent {
 public:
  using TWinEvent::TWinEvent;
  // Hands out the stored value as it stands, which doesn't prove a live hook: after deactivation
  // the old handle is still there. Pair it with HookRecord to learn whether the session still has
  // the hook.
  HWINEVENTHOOK Hook() const { return FHook; }
};

// Arguments travel through C varargs, so pass numbers and character pointers that match the format
// by hand; a std::string has to go in as c_str().
template <class... A>
std::string Fmt(const char* format, A... args) {
  // Text beyond 255 characters is cut rather than overrun, and a cut line would then fail its
  // comparison.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Indexed directly by the TMenuType value with no range check, so the order must follow the enum.
const char* const kMenuTypes[] = {"mtUnknown", "mtSystem", "mtWindow", "mtContext"};
// Indexed by the TScrollingType value in the same way.
const char* const kScrollingTypes[] = {"stVertical", "stHorizontal"};

// What an alert handler was given, and whether the box was still there.
struct Alert {
  // May hold a number that has no named constant: a child id of 0x7F09 arrives as 9.
  TSystemAlert alert;
  // The window handle as a signed number, 0 when the event carried no window.
  Integer box;
  std::string caption, text;
  TMsgDlgButtons buttons;
  // Compares every field, the handle included, so an expected Alert needs the real box handle
  // filled in before the comparison.
  bool operator==(const Alert&) const = default;
};

// Gives the set as bracketed text, "[]" when it is empty, which is how it ends a SystemAlert log
// line.
std::string ButtonsText(TMsgDlgButtons b) { return vcl::SetToString(b); }

// GoogleTest finds this by argument lookup in the namespace of Alert and uses it when a comparison
// fails; without it the failure would show raw bytes.
void PrintTo(const Alert& a, std::ostream* os) {
  *os << "{" << int(a.alert) << ", " << a.box << ", '" << a.caption << "', '" << a.text << "', "
      << ButtonsText(a.buttons) << "}";
}

// Every event of an instance, written down as a line of text.
struct Recorder {
  // One sequence for raw and typed events, so it also proves their order: the raw line of an event
  // stands before the typed one.
  std::vector<std::string> log;
  // The same alerts that go to the log, kept as fields for tests that compare or reuse a single
  // one, such as the box handle.
  std::vector<Alert> alerts;
  // Kept out of the log text because both values come from the run; the log lines can then be
  // compared with fixed strings.
  struct Raw {
    Cardinal thread, time;
  };
  std::vector<Raw> raw;

  // The handlers capture this recorder and the instance by pointer, so the recorder must stay
  // alive for as long as events can be delivered to that instance. Pass withRaw = false when a
  // test wants OnWinEvent for itself or left unassigned.
  void Wire(TCustomWinEvent* e, bool withRaw = true) {
    if (withRaw)
      e->SetOnWinEvent([this, e](TObject* s, Integer ev, Integer w, Integer o, Integer c, Cardinal t, Cardinal time,
                                 bool& enable) {
        EXPECT_EQ(s, e);
        EXPECT_TRUE(enable) << "each event starts enabled";
        // The # flag puts 0x before a nonzero event and leaves zero as "0". Expected lines are
        // built with the same format, so the two forms agree.
        log.push_back(Fmt("WinEvent %#x %d %d %d", ev, w, o, c));
        raw.push_back({t, time});
      });
    e->SetOnSystemAlert([this, e](TObject* s, TSystemAlert a, Integer box, const String& caption, const String& text,
                                  TMsgDlgButtons buttons) {
      EXPECT_EQ(s, e);
      alerts.push_back({a, box, caption, text, buttons});
      // The button text is appended after formatting, so it doesn't count towards the buffer limit
      // of Fmt.
      log.push_back(Fmt("SystemAlert %d %d '%s' '%s' ", int(a), box, caption.c_str(), text.c_str()) +
                    ButtonsText(buttons));
    });
    // Makes a handler that knows its event's name. The inner lambda copies the pointers, so it
    // outlives Wire; the name is kept as a bare pointer and must therefore be a string literal.
    auto window = [this, e](const char* name) {
      return [this, e, name](TObject* s, Integer h) {
        EXPECT_EQ(s, e);
        log.push_back(Fmt("%s %d", name, h));
      };
    };
    // As window, with the menu kind added as a word.
    auto menu = [this, e](const char* name) {
      return [this, e, name](TObject* s, Integer h, TMenuType t) {
        EXPECT_EQ(s, e);
        log.push_back(Fmt("%s %d %s", name, h, kMenuTypes[t]));
      };
    };
    auto scrolling = [this, e](const char* name) {
      return [this, e, name](TObject* s, Integer h, TScrollingType t) {
        EXPECT_EQ(s, e);
        log.push_back(Fmt("%s %d %s", name, h, kScrollingTypes[t]));
      };
    };
    // Object and child ids are printed signed, so OBJID_CLIENT appears as -4 and a child of -6
    // keeps its sign.
    auto object = [this, e](const char* name) {
      return [this, e, name](TObject* s, Integer h, Integer o, Integer c) {
        EXPECT_EQ(s, e);
        log.push_back(Fmt("%s %d %d %d", name, h, o, c));
      };
    };
    // Each setter gets its own name, so an event that the component sends to the wrong handler
    // shows up as a wrong word in the log.
    e->SetOnForegroundWindow(window("ForegroundWindow"));
    e->SetOnMenuStart(menu("MenuStart"));
    e->SetOnMenuEnd(menu("MenuEnd"));
    e->SetOnMenuPopupStart(window("MenuPopupStart"));
    e->SetOnMenuPopupEnd(window("MenuPopupEnd"));
    e->SetOnCaptureStart(window("CaptureStart"));
    e->SetOnCaptureEnd(window("CaptureEnd"));
    e->SetOnMoveSizeStart(window("MoveSizeStart"));
    e->SetOnMoveSizeEnd(window("MoveSizeEnd"));
    e->SetOnContextHelpStart(window("ContextHelpStart"));
    e->SetOnContextHelpEnd(window("ContextHelpEnd"));
    e->SetOnScrollingStart(scrolling("ScrollingStart"));
    e->SetOnScrollingEnd(scrolling("ScrollingEnd"));
    e->SetOnSwitchStart(window("SwitchStart"));
    e->SetOnSwitchEnd(window("SwitchEnd"));
    e->SetOnMinimizeStart(window("MinimizeStart"));
    e->SetOnMinimizeEnd(window("MinimizeEnd"));
    e->SetOnObjectCreate(object("ObjectCreate"));
    e->SetOnObjectDestroy(object("ObjectDestroy"));
    e->SetOnObjectShow(object("ObjectShow"));
    e->SetOnObjectHide(object("ObjectHide"));
    e->SetOnObjectReorder(object("ObjectReorder"));
    e->SetOnObjectFocus(object("ObjectFocus"));
    e->SetOnObjectSelection(object("ObjectSelection"));
    e->SetOnObjectSelectionAdd(object("ObjectSelectionAdd"));
    e->SetOnObjectSelectionRemove(object("ObjectSelectionRemove"));
    e->SetOnObjectSelectionWithin(object("ObjectSelectionWithin"));
    e->SetOnObjectStateChange(object("ObjectStateChange"));
    e->SetOnObjectLocationChange(object("ObjectLocationChange"));
    e->SetOnObjectNameChange(object("ObjectNameChange"));
    e->SetOnObjectValueChange(object("ObjectValueChange"));
  }
};

class WinEvents : public kbtest::SessionTest {
 protected:
  // The base class comes first because the steps after it need a running session.
  // InitializeWinEvent has to precede the first activation, since it provides the list that active
  // instances join.
  void SetUp() override {
    SessionTest::SetUp();
    kb::InitializeWinEvent();
    owner = new vcl::TComponent(nullptr);
    other = driver::StartProgram("other.exe");
  }
  // Freeing the owner takes along the instances a test left behind. Only then can the list and the
  // hook table be checked, and both checks need the session that the base class ends last.
  void TearDown() override {
    owner->Free();
    EXPECT_EQ(Listed(), std::vector<const void*>{}) << "every instance has left the list";
    EXPECT_TRUE(driver::WinEventHooks().empty()) << "and taken its hook down";
    SessionTest::TearDown();
  }

  Probe* Make(bool active = false) {
    auto* e = new Probe(owner);
    e->SetActive(active);
    return e;
  }
  static std::vector<const void*> Listed() {
    std::vector<const void*> v;
    if (const vcl::TList* l = ActiveWinEvents())
      for (Integer i = 0; i < l->Count(); ++i) v.push_back(l->Items(i));
    return v;
  }
  // The live hook of that handle, as the session keeps it.
  static std::optional<driver::HookRecord> HookRecord(HWINEVENTHOOK h) {
    for (const auto& r : driver::WinEventHooks())
      if (r.hook == h) return r;
    return std::nullopt;
  }
  void Raise(DWORD event, HWND w = 0, LONG o = 0, LONG c = 0) { driver::RaiseWinEvent(other.tid, event, w, o, c); }
  void Pump() { driver::ProcessMessages(); }

  vcl::TComponent* owner = nullptr;
  // The foreign source of events: its pid serves the process filter, its tid is the thread that
  // Raise uses.
  driver::Program other;
};

// Takes one instance through off, on, on again, off, off again and on, with a second instance
// beside it so that changes of place in the list can be seen.
TEST_F(WinEvents, ActivationHooksTheWholeDesktopAndListsInOrder) {
  Probe* a = Make();
  EXPECT_FALSE(a->Active());
  EXPECT_EQ(a->Hook(), 0u);
  EXPECT_EQ(Listed(), std::vector<const void*>{});
  EXPECT_TRUE(driver::WinEventHooks().empty()) << "construction hooks nothing";

  a->SetActive(true);
  const HWINEVENTHOOK first = a->Hook();
  ASSERT_NE(first, 0u);
  const auto rec = HookRecord(first);
  ASSERT_TRUE(rec);
  // The widest hook: the full event range, and zero for process and thread, which SetWinEventHook
  // takes as all of them. Flags of 0 mean out-of-context delivery with nothing skipped.
  EXPECT_EQ(rec->eventMin, 1u);
  EXPECT_EQ(rec->eventMax, 0x7FFFFFFFu);
  EXPECT_EQ(rec->pid, 0u);
  EXPECT_EQ(rec->tid, 0u);
  EXPECT_EQ(rec->flags, 0u);
  // Out-of-context events arrive through the message loop of the thread that set the hook, so
  // handlers run on the GUI thread.
  EXPECT_EQ(rec->ownerTid, session::GuiThread());

  Probe* b = Make(true);
  a->SetActive(true);  // already active: no second hook, same place
  EXPECT_EQ(a->Hook(), first);
  EXPECT_EQ(driver::WinEventHooks().size(), 2u);
  EXPECT_EQ(Listed(), (std::vector<const void*>{a, b}));

  a->SetActive(false);
  EXPECT_FALSE(HookRecord(first)) << "unhooked";
  EXPECT_EQ(a->Hook(), first) << "the stale handle is kept";
  EXPECT_EQ(Listed(), (std::vector<const void*>{b}));
  // Switching off twice must do nothing, though the stale handle is nonzero and could be mistaken
  // for a hook still to be removed.
  a->SetActive(false);
  EXPECT_EQ(Listed(), (std::vector<const void*>{b}));
  a->SetActive(true);
  EXPECT_NE(a->Hook(), first);
  EXPECT_EQ(Listed(), (std::vector<const void*>{b, a})) << "back at the end";

  // Read beforehand, as the instance can't be asked once it is freed.
  const HWINEVENTHOOK bh = b->Hook();
  b->Free();
  EXPECT_FALSE(HookRecord(bh)) << "freeing an active instance unhooks it";
  EXPECT_EQ(Listed(), (std::vector<const void*>{a}));
}

// A hook's parameters are fixed when it is set, so a changed property on an active instance means
// unhooking and hooking anew. That also moves the instance to the end of the list, as switching it
// off and on does.
TEST_F(WinEvents, ParameterSettersRehookALiveInstance) {
  const DWORD other2 = driver::StartThread(other.pid);
  struct Case {
    const char* name;
    // Plain function pointers, so the lambdas can't capture; the ids of the other program are
    // handed in as arguments instead.
    void (*set)(TCustomWinEvent*, DWORD pid, DWORD tid);
    // Looks at just the field that its setter should have changed.
    bool (*took)(const driver::HookRecord&, DWORD pid, DWORD tid);
  } cases[] = {
      {"Process", [](TCustomWinEvent* e, DWORD pid, DWORD) { e->SetProcess(pid); },
       [](const driver::HookRecord& r, DWORD pid, DWORD) { return r.pid == pid; }},
      {"Thread", [](TCustomWinEvent* e, DWORD, DWORD tid) { e->SetThread(tid); },
       [](const driver::HookRecord& r, DWORD, DWORD tid) { return r.tid == tid; }},
      {"EventMin", [](TCustomWinEvent* e, DWORD, DWORD) { e->SetEventMin(EVENT_SYSTEM_FOREGROUND); },
       [](const driver::HookRecord& r, DWORD, DWORD) { return r.eventMin == EVENT_SYSTEM_FOREGROUND; }},
      {"EventMax", [](TCustomWinEvent* e, DWORD, DWORD) { e->SetEventMax(EVENT_OBJECT_CREATE); },
       [](const driver::HookRecord& r, DWORD, DWORD) { return r.eventMax == EVENT_OBJECT_CREATE; }},
      {"SkipOwnProcess", [](TCustomWinEvent* e, DWORD, DWORD) { e->SetSkipOwnProcess(true); },
       [](const driver::HookRecord& r, DWORD, DWORD) { return r.flags == WINEVENT_SKIPOWNPROCESS; }},
      {"SkipOwnThread", [](TCustomWinEvent* e, DWORD, DWORD) { e->SetSkipOwnThread(true); },
       [](const driver::HookRecord& r, DWORD, DWORD) { return r.flags == WINEVENT_SKIPOWNTHREAD; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe* a = Make(true);
    // The instance under test sits in the middle so that its move is visible: {a, b, z} becomes
    // {a, z, b}. Were it the last one, the list would look the same either way.
    Probe* b = Make(true);
    Probe* z = Make(true);
    const HWINEVENTHOOK old = b->Hook();
    c.set(b, other.pid, other2);
    ASSERT_TRUE(b->Active());
    EXPECT_FALSE(HookRecord(old)) << "the old hook is down";
    const auto rec = HookRecord(b->Hook());
    ASSERT_TRUE(rec) << "a new hook is up";
    EXPECT_TRUE(c.took(*rec, other.pid, other2));
    EXPECT_EQ(Listed(), (std::vector<const void*>{a, z, b})) << "moved to the end";

    // The handle is the real evidence here: b is already last, so a needless second hooking would
    // leave the list unchanged but give a new handle.
    const HWINEVENTHOOK now = b->Hook();
    c.set(b, other.pid, other2);  // the value it has: nothing happens
    EXPECT_EQ(b->Hook(), now);
    EXPECT_EQ(Listed(), (std::vector<const void*>{a, z, b}));

    Probe* idle = Make();
    // Counted after the idle instance is made, so the later comparison covers the setter alone.
    const size_t hooks = driver::WinEventHooks().size();
    c.set(idle, other.pid, other2);
    EXPECT_FALSE(idle->Active());
    EXPECT_EQ(driver::WinEventHooks().size(), hooks) << "an inactive instance only stores";
    idle->SetActive(true);
    const auto stored = HookRecord(idle->Hook());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(c.took(*stored, other.pid, other2)) << "and hooks with it later";
    // Each round starts from an empty list, which the exact list comparisons above rely on.
    for (Probe* p : {a, b, z, idle}) p->Free();
  }

  Probe* both = Make(true);
  both->SetSkipOwnThread(true);
  both->SetSkipOwnProcess(true);
  // Equality rules out a combination of both flags, even though the thread flag was set first.
  EXPECT_EQ(HookRecord(both->Hook())->flags, WINEVENT_SKIPOWNPROCESS) << "one skip flag goes to the session";
}

// Three threads each raise two events, and the window number tells which: the second thread's show
// event is 2 and its foreground event 12. A filter is right when exactly its expected numbers
// arrive, in order.
TEST_F(WinEvents, FiltersChooseWhoseEventsArrive) {
  const DWORD second = driver::StartThread(session::OwnProcess());
  const DWORD gui = session::GuiThread();
  struct Case {
    const char* name;
    void (*set)(TCustomWinEvent*, DWORD otherPid, DWORD second);
    std::vector<Integer> windows;  // 1: the GUI thread, 2: a second thread of ours, 3: another program; +10: foreground
  } cases[] = {
      {"everything", [](TCustomWinEvent*, DWORD, DWORD) {}, {1, 11, 2, 12, 3, 13}},
      {"range", [](TCustomWinEvent* e, DWORD, DWORD) {
         e->SetEventMin(EVENT_SYSTEM_FOREGROUND);
         e->SetEventMax(EVENT_SYSTEM_FOREGROUND);
       }, {11, 12, 13}},
      {"process", [](TCustomWinEvent* e, DWORD pid, DWORD) { e->SetProcess(pid); }, {3, 13}},
      {"thread", [](TCustomWinEvent* e, DWORD, DWORD tid) { e->SetThread(tid); }, {2, 12}},
      {"skip own thread", [](TCustomWinEvent* e, DWORD, DWORD) { e->SetSkipOwnThread(true); }, {2, 12, 3, 13}},
      {"skip own process", [](TCustomWinEvent* e, DWORD, DWORD) { e->SetSkipOwnProcess(true); }, {3, 13}},
      {"skip both: the process wins", [](TCustomWinEvent* e, DWORD, DWORD) {
         e->SetSkipOwnThread(true);
         e->SetSkipOwnProcess(true);
       }, {3, 13}},
  };
  for (const Case& c : cases) {
    Probe* e = Make();
    // Filters are set before activation, so the instance hooks once with the final parameters.
    c.set(e, other.pid, second);
    // The handler refers to this local, so the instance is freed before the round ends.
    std::vector<Integer> got;
    e->SetOnWinEvent([&](TObject*, Integer, Integer w, Integer, Integer, Cardinal, Cardinal, bool&) {
      got.push_back(w);
    });
    e->SetActive(true);
    const DWORD from[] = {gui, second, other.tid};
    for (int i = 0; i < 3; ++i) {
      // i + 1 and i + 11 make the numbers in the table: for the other program i is 2, giving 3 and
      // 13.
      driver::RaiseWinEvent(from[i], EVENT_OBJECT_SHOW, i + 1, OBJID_WINDOW, 0);
      driver::RaiseWinEvent(from[i], EVENT_SYSTEM_FOREGROUND, i + 11, OBJID_WINDOW, 0);
    }
    Pump();
    EXPECT_EQ(got, c.windows) << c.name;
    e->Free();
  }
}

// Sends each row through one fully wired instance. A row with a typed event must log two lines,
// the raw one first; a row with nullptr must log the raw one alone.
TEST_F(WinEvents, EveryEventConstantReachesItsTypedEvent) {
  Probe* e = Make();
  Recorder rec;
  rec.Wire(e);
  e->SetProcess(other.pid);  // only what the other program raises
  // The default range starts at 1, so the row for event 0 would never arrive without this.
  e->SetEventMin(0);
  e->SetActive(true);
  // Top-level windows that an alert without a box must not take for its children.
  driver::CreateWindow({.tid = other.tid, .className = "Static", .text = "stray", .style = WS_POPUP});
  // Searching for children of window 0 could turn up top-level windows. In that case the alert
  // rows would report "stray" as text and an OK button instead of empty values.
  driver::CreateWindow({.tid = other.tid, .className = "Button", .text = "OK", .style = WS_POPUP, .id = IDOK});
  // Delivers anything the two new windows raised before the table starts, so it can't land in the
  // first row's log.
  Pump();
  struct Case {
    DWORD event;
    // Unsigned here but handed to handlers as a signed number, so 0x80000001 is expected as
    // -2147483647.
    HWND window;
    LONG object, child;
    // The full log line expected. For alerts the number is the child id's low byte: 0x0102 gives
    // "SystemAlert 2".
    const char* typed;  // nullptr: OnWinEvent alone
  } cases[] = {
      // windows
      {EVENT_SYSTEM_FOREGROUND, 0x101, OBJID_WINDOW, 0, "ForegroundWindow 257"},
      {EVENT_SYSTEM_FOREGROUND, 0x80000001u, OBJID_WINDOW, 0, "ForegroundWindow -2147483647"},
      {EVENT_SYSTEM_CAPTURESTART, 0x102, OBJID_WINDOW, 0, "CaptureStart 258"},
      {EVENT_SYSTEM_CAPTUREEND, 0x103, OBJID_WINDOW, 0, "CaptureEnd 259"},
      {EVENT_SYSTEM_MOVESIZESTART, 0x104, OBJID_WINDOW, 0, "MoveSizeStart 260"},
      {EVENT_SYSTEM_MOVESIZEEND, 0x105, OBJID_WINDOW, 0, "MoveSizeEnd 261"},
      {EVENT_SYSTEM_CONTEXTHELPSTART, 0x106, OBJID_WINDOW, 0, "ContextHelpStart 262"},
      {EVENT_SYSTEM_CONTEXTHELPEND, 0x107, OBJID_WINDOW, 0, "ContextHelpEnd 263"},
      {EVENT_SYSTEM_SWITCHSTART, 0x108, OBJID_WINDOW, 0, "SwitchStart 264"},
      {EVENT_SYSTEM_SWITCHEND, 0x109, OBJID_WINDOW, 0, "SwitchEnd 265"},
      {EVENT_SYSTEM_MINIMIZESTART, 0x10A, OBJID_WINDOW, 0, "MinimizeStart 266"},
      {EVENT_SYSTEM_MINIMIZEEND, 0x10B, OBJID_WINDOW, 0, "MinimizeEnd 267"},
      // menus: the kind from the object id; a popup passes its own window
      {EVENT_SYSTEM_MENUSTART, 0x201, OBJID_WINDOW, 0, "MenuStart 513 mtContext"},
      {EVENT_SYSTEM_MENUSTART, 0x201, OBJID_SYSMENU, 0, "MenuStart 513 mtSystem"},
      {EVENT_SYSTEM_MENUEND, 0x201, OBJID_MENU, 0, "MenuEnd 513 mtWindow"},
      {EVENT_SYSTEM_MENUEND, 0x201, OBJID_CLIENT, 0, "MenuEnd 513 mtUnknown"},
      {EVENT_SYSTEM_MENUSTART, 0x201, OBJID_TITLEBAR, 0, "MenuStart 513 mtUnknown"},
      {EVENT_SYSTEM_MENUPOPUPSTART, 0x202, OBJID_CLIENT, 0, "MenuPopupStart 514"},
      {EVENT_SYSTEM_MENUPOPUPEND, 0x202, OBJID_CLIENT, 0, "MenuPopupEnd 514"},
      // scrolling: vertical only for the vertical bar
      {EVENT_SYSTEM_SCROLLINGSTART, 0x301, OBJID_VSCROLL, 0, "ScrollingStart 769 stVertical"},
      {EVENT_SYSTEM_SCROLLINGSTART, 0x301, OBJID_HSCROLL, 0, "ScrollingStart 769 stHorizontal"},
      {EVENT_SYSTEM_SCROLLINGEND, 0x301, OBJID_CLIENT, 0, "ScrollingEnd 769 stHorizontal"},
      {EVENT_SYSTEM_SCROLLINGEND, 0x301, 17, 0, "ScrollingEnd 769 stHorizontal"},
      // alerts without a box: the kind is the child id's low byte, passed through
      {EVENT_SYSTEM_ALERT, 0, OBJID_ALERT, 0x0102, "SystemAlert 2 0 '' '' []"},
      {EVENT_SYSTEM_ALERT, 0, OBJID_ALERT, ALERT_SYSTEM_CRITICAL, "SystemAlert 5 0 '' '' []"},
      {EVENT_SYSTEM_ALERT, 0, OBJID_ALERT, 0x7F09, "SystemAlert 9 0 '' '' []"},
      // objects
      {EVENT_OBJECT_CREATE, 0x401, OBJID_CLIENT, 1, "ObjectCreate 1025 -4 1"},
      {EVENT_OBJECT_DESTROY, 0x401, OBJID_CLIENT, 2, "ObjectDestroy 1025 -4 2"},
      {EVENT_OBJECT_SHOW, 0x401, OBJID_CURSOR, 3, "ObjectShow 1025 -9 3"},
      {EVENT_OBJECT_HIDE, 0x401, OBJID_CARET, 4, "ObjectHide 1025 -8 4"},
      {EVENT_OBJECT_REORDER, 0x401, OBJID_WINDOW, 5, "ObjectReorder 1025 0 5"},
      {EVENT_OBJECT_FOCUS, 0x401, OBJID_CLIENT, -6, "ObjectFocus 1025 -4 -6"},
      {EVENT_OBJECT_SELECTION, 0x401, OBJID_CLIENT, 7, "ObjectSelection 1025 -4 7"},
      {EVENT_OBJECT_SELECTIONADD, 0x401, OBJID_CLIENT, 8, "ObjectSelectionAdd 1025 -4 8"},
      {EVENT_OBJECT_SELECTIONREMOVE, 0x401, OBJID_CLIENT, 9, "ObjectSelectionRemove 1025 -4 9"},
      {EVENT_OBJECT_SELECTIONWITHIN, 0x401, OBJID_CLIENT, 10, "ObjectSelectionWithin 1025 -4 10"},
      {EVENT_OBJECT_STATECHANGE, 0x401, OBJID_CLIENT, 11, "ObjectStateChange 1025 -4 11"},
      {EVENT_OBJECT_LOCATIONCHANGE, 0x401, OBJID_CURSOR, 0, "ObjectLocationChange 1025 -9 0"},
      {EVENT_OBJECT_NAMECHANGE, 0x401, OBJID_CURSOR, 0, "ObjectNameChange 1025 -9 0"},
      {EVENT_OBJECT_VALUECHANGE, 0x401, OBJID_CLIENT, 12, "ObjectValueChange 1025 -4 12"},
      // the rest go to OnWinEvent alone
      {0, 0x501, 0, 0, nullptr},
      {EVENT_SYSTEM_SOUND, 0x501, 0, 0, nullptr},
      {EVENT_SYSTEM_DRAGDROPSTART, 0x501, 0, 0, nullptr},
      {EVENT_SYSTEM_DRAGDROPEND, 0x501, 0, 0, nullptr},
      {EVENT_SYSTEM_DIALOGSTART, 0x501, 0, 0, nullptr},
      {EVENT_SYSTEM_DIALOGEND, 0x501, 0, 0, nullptr},
      {0x18, 0x501, 0, 0, nullptr},
      {0x7FFF, 0x501, 0, 0, nullptr},
      {EVENT_OBJECT_DESCRIPTIONCHANGE, 0x501, OBJID_CLIENT, 0, nullptr},
      {EVENT_OBJECT_PARENTCHANGE, 0x501, OBJID_CLIENT, 0, nullptr},
      {0x8010, 0x501, 0, 0, nullptr},
      {EVENT_MAX, 0x501, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    rec.log.clear();
    rec.raw.clear();
    // The clock moves 7 before the event and 3 more before delivery. A handler given the delivery
    // time would thus be 3 above the recorded value and fail the check below.
    driver::AdvanceClock(7);
    const Cardinal raised = GetTickCount();
    Raise(c.event, c.window, c.object, c.child);
    driver::AdvanceClock(3);
    Pump();
    std::vector<std::string> want = {
        Fmt("WinEvent %#x %d %d %d", c.event, static_cast<Integer>(c.window), c.object, c.child)};
    if (c.typed) want.push_back(c.typed);
    EXPECT_EQ(rec.log, want) << std::hex << "event " << c.event;
    // Stops the test before raw[0] is read from an empty vector.
    ASSERT_EQ(rec.raw.size(), 1u);
    EXPECT_EQ(rec.raw[0].thread, other.tid);
    EXPECT_EQ(rec.raw[0].time, raised) << "the time it happened";
  }
}

// Shows the two ways to step in: a raw handler can drop a single event by clearing its flag, and a
// subclass can take over one typed method.
TEST_F(WinEvents, OnWinEventVetoesOneEventAndTypedMethodsCanBeReplaced) {
  // A subclass decodes a menu its own way; the rest stays as it is.
  struct Mine : Probe {
    using Probe::Probe;
    std::vector<std::string> seen;
    // Receives the undecoded object id, -1 for the system menu. It doesn't call the inherited
    // method, which is why OnMenuStart leaves no line in the recorder's log.
    void MenuStart(HWND w, Integer o, Cardinal time) override { seen.push_back(Fmt("mine %u %d", w, o)); }
  };
  auto* e = new Mine(owner);
  Recorder rec;
  rec.Wire(e, false);
  std::vector<Integer> vetoed;
  e->SetOnWinEvent([&](TObject*, Integer ev, Integer w, Integer, Integer, Cardinal, Cardinal, bool& enable) {
    // Window 1 marks the events to drop and window 2 their twins that must pass, which proves that
    // a veto ends with its own event.
    if (w == 1) {
      enable = false;
      vetoed.push_back(ev);
    }
  });
  e->SetProcess(other.pid);
  e->SetActive(true);
  Raise(EVENT_OBJECT_SHOW, 1, OBJID_WINDOW, 0);
  Raise(EVENT_OBJECT_SHOW, 2, OBJID_WINDOW, 0);
  Raise(EVENT_SYSTEM_FOREGROUND, 1);
  Raise(EVENT_SYSTEM_FOREGROUND, 2);
  Raise(EVENT_SYSTEM_MENUSTART, 2, OBJID_SYSMENU);
  Pump();
  EXPECT_EQ(vetoed, (std::vector<Integer>{EVENT_OBJECT_SHOW, EVENT_SYSTEM_FOREGROUND}));
  // No trace of window 1, and no MenuStart either, since the override swallowed it.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"ObjectShow 2 0 0", "ForegroundWindow 2"}));
  EXPECT_EQ(e->seen, std::vector<std::string>{"mine 2 -1"});
}

// Opens real message boxes on our own thread and checks that style bits come back as alert kind,
// caption, text and buttons.
TEST_F(WinEvents, AlertsOfTheSessionsMessageBoxes) {
  Probe* e = Make();
  Recorder rec;
  rec.Wire(e, false);
  e->SetActive(true);
  struct Case {
    UINT type;
    int answer;
    // A style without an icon is expected as saInformation, the same as the information icon.
    TSystemAlert alert;
    TMsgDlgButtons buttons;
  } cases[] = {
      {MB_YESNOCANCEL | MB_ICONWARNING, IDNO, saWarning, {vcl::mbYes, vcl::mbNo, vcl::mbCancel}},
      {MB_OK | MB_HELP, IDOK, saInformation, {vcl::mbOK, vcl::mbHelp}},
      {MB_ABORTRETRYIGNORE | MB_ICONERROR, IDABORT, saError, {vcl::mbAbort, vcl::mbRetry, vcl::mbIgnore}},
      {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, saQuestion, {vcl::mbOK, vcl::mbCancel}},
      {MB_RETRYCANCEL | MB_ICONINFORMATION, IDRETRY, saInformation, {vcl::mbRetry, vcl::mbCancel}},
      {MB_CANCELTRYCONTINUE, IDCANCEL, saInformation, {vcl::mbCancel}},  // try again, continue: no button of ours
  };
  for (const Case& c : cases) {
    rec.alerts.clear();
    bool alive = false;
    // Queued before the box opens, because MessageBoxA returns only after the answer. Run before
    // the click, it notes whether the alert has already come and its window still exists.
    driver::Then([&] { alive = !rec.alerts.empty() && IsWindow(static_cast<HWND>(rec.alerts[0].box)); });
    driver::ThenClick(c.answer);
    EXPECT_EQ(MessageBoxA(0, "Disk full.\nSave anyway?", "Saver", c.type), c.answer);
    ASSERT_EQ(rec.alerts.size(), 1u) << std::hex << c.type;
    EXPECT_TRUE(alive) << "delivered while the box is up";
    // The handle can't be known beforehand, so it is taken from the alert itself; the alive check
    // above vouches for it.
    EXPECT_EQ(rec.alerts[0], (Alert{c.alert, rec.alerts[0].box, "Saver", "Disk full.\nSave anyway?", c.buttons}));
  }
}

// First a genuine message box of the other program, then boxes put together by hand to show which
// children count.
TEST_F(WinEvents, AlertsOfAnotherProgramsBoxes) {
  Probe* e = Make();
  Recorder rec;
  rec.Wire(e, false);
  e->SetProcess(other.pid);
  e->SetActive(true);

  // A box as the session makes it for another program.
  const HWND box = driver::OpenMessageBox(other.tid, 0, "Replace the file?", "Copy", MB_YESNO | MB_ICONQUESTION);
  ASSERT_NE(box, 0u);
  Pump();
  // The handle is known here, so the comparison covers it as well as the texts and buttons.
  EXPECT_EQ(rec.alerts, (std::vector<Alert>{{saQuestion, static_cast<Integer>(box), "Copy", "Replace the file?",
                                             {vcl::mbYes, vcl::mbNo}}}));
  driver::DestroyWindow(box);

  // Boxes built child by child, in z-order.
  struct Child {
    const char* cls;
    // For buttons, the id decides what is reported, not the caption: 1 to 7 and 9 have a matching
    // member, while 8, 0, 10 and 11 add nothing.
    int id;
    const char* text;
  };
  struct Case {
    const char* name;
    // Order matters for the text: the first static with any text wins. In the first row the empty
    // one with id 20 is passed over, "Really quit?" is taken and "Later" ignored.
    std::vector<Child> children;
    // Becomes the child id of the event, of which the low byte counts: 0x0104 gives 4, expected as
    // saQuestion.
    LONG kind;
    Alert want;  // box filled in below
  } cases[] = {
      {"icon, texts, ids 1 to 9",
       {{"Static", 20, ""}, {"Button", 8, "Close"}, {"Static", 0xFFFF, "Really quit?"}, {"Static", 0xFFFF, "Later"},
        {"Button", 1, "OK"}, {"Button", 2, "Cancel"}, {"Button", 3, "Abort"}, {"Button", 4, "Retry"},
        {"Button", 5, "Ignore"}, {"Button", 6, "Yes"}, {"Button", 7, "No"}, {"Button", 9, "Help"}},
       ALERT_SYSTEM_ERROR,
       {saError, 0, "Quit", "Really quit?",
        {vcl::mbOK, vcl::mbCancel, vcl::mbAbort, vcl::mbRetry, vcl::mbIgnore, vcl::mbYes, vcl::mbNo, vcl::mbHelp}}},
      {"other classes and ids count for nothing",
       {{"TButton", 1, "OK"}, {"Edit", 6, "typed"}, {"Button", 0, "Zero"}, {"Button", 10, "Try again"},
        {"Button", 11, "Continue"}, {"TStaticText", 0, "not static"}},
       0x0104,
       {saQuestion, 0, "Quit", "", {}}},
      {"no children", {}, ALERT_SYSTEM_WARNING, {saWarning, 0, "Quit", "", {}}},
  };
  for (Case& c : cases) {
    rec.alerts.clear();
    // The Windows class of standard dialogs, which message boxes use too.
    const HWND b = driver::CreateWindow({.tid = other.tid, .className = "#32770", .text = "Quit", .style = WS_POPUP});
    ASSERT_NE(b, 0u);
    for (const Child& ch : c.children)
      ASSERT_NE(driver::CreateWindow({.tid = other.tid, .className = ch.cls, .text = ch.text, .style = WS_CHILD,
                                      .parent = b, .id = static_cast<UINT_PTR>(ch.id)}),
                0u);
    // Raised by hand once the children exist, because they are read at delivery.
    Raise(EVENT_SYSTEM_ALERT, b, OBJID_ALERT, c.kind);
    Pump();
    c.want.box = static_cast<Integer>(b);
    EXPECT_EQ(rec.alerts, std::vector<Alert>{c.want}) << c.name;
    driver::DestroyWindow(b);
  }
}

// The kind and the handle travel with the event and survive, whereas caption, text and buttons are
// read from the window at delivery and come out empty when it has gone.
TEST_F(WinEvents, AnAlertBoxGoneBeforeDeliveryReadsEmpty) {
  Probe* e = Make();
  Recorder rec;
  rec.Wire(e, false);
  e->SetActive(true);
  const HWND box = driver::OpenMessageBox(other.tid, 0, "Low battery", "Power", MB_OK | MB_ICONWARNING);
  ASSERT_NE(box, 0u);
  driver::DestroyWindow(box);  // answered before our thread looks at its messages
  Pump();
  EXPECT_EQ(rec.alerts, (std::vector<Alert>{{saWarning, static_cast<Integer>(box), "", "", {}}}));
}

// Guards against leftovers in a buffer: when a class name can't be read, the text of an earlier
// read must not pass for the class.
TEST_F(WinEvents, AFailedClassNameReadNamesNoClass) {
  Probe* e = Make();
  Recorder rec;
  rec.Wire(e, false);
  e->SetActive(true);
  const HWND box = driver::CreateWindow({.className = "#32770", .text = "Check", .style = WS_POPUP});
  // A static of ours that answers an empty text but leaves "Button" in the
  // reader's buffer, and makes the next class-name read fail.
  const WNDPROC arming = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg != WM_GETTEXT) return DefWindowProcA(h, msg, wp, lp);
    // Arms a single failure at a precise moment: the text of this static is being read, so the
    // next class name asked for is that of the edit below.
    driver::FailCall("GetClassNameA", ERROR_INVALID_WINDOW_HANDLE);
    // Fills the caller's buffer but reports length 0, so the static counts as having no text while
    // the word stays behind in memory. The buffer must have room for seven bytes.
    std::strcpy(reinterpret_cast<char*>(lp), "Button");
    return 0;
  };
  // Created first so that it is read before the edit; in another order the failure would hit a
  // different child.
  ASSERT_NE(driver::CreateWindow({.className = "Static", .style = WS_CHILD, .parent = box, .id = 20, .proc = arming}),
            0u);
  // Id 7 is that of a No button. If the leftover "Button" were taken for this window's class, mbNo
  // would appear among the buttons.
  ASSERT_NE(driver::CreateWindow({.className = "Edit", .text = "typed", .style = WS_CHILD, .parent = box, .id = 7}), 0u);
  ASSERT_NE(driver::CreateWindow({.className = "Static", .text = "Really?", .style = WS_CHILD, .parent = box}), 0u);
  ASSERT_NE(driver::CreateWindow({.className = "Button", .text = "OK", .style = WS_CHILD, .parent = box, .id = 1}), 0u);
  Raise(EVENT_SYSTEM_ALERT, box, OBJID_ALERT, ALERT_SYSTEM_QUERY);
  Pump();
  EXPECT_EQ(rec.alerts, (std::vector<Alert>{{saQuestion, static_cast<Integer>(box), "Check", "Really?", {vcl::mbOK}}}))
      << "the edit whose class could not be read is neither button nor static";
  // Drops a failure that was armed but not used, so it can't strike a later call.
  driver::ClearFailures();
}

// Counts text requests at the window itself to show that nothing is read from it until
// OnSystemAlert has a handler.
TEST_F(WinEvents, AnUnassignedAlertEventReadsNoWindow) {
  Probe* e = Make();
  int reads = 0;
  const HWND box = driver::CreateWindow({.className = "AlertBox", .text = "Box", .style = WS_POPUP,
                                         .proc = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                           // A caption read reaches the window as WM_GETTEXT, so
                                           // counting that message counts the reads.
                                           if (msg == WM_GETTEXT) ++reads;
                                           return DefWindowProcA(h, msg, wp, lp);
                                         }});
  int raw = 0;
  e->SetOnWinEvent([&](TObject*, Integer, Integer, Integer, Integer, Cardinal, Cardinal, bool&) { ++raw; });
  // The box is ours but the alert is raised for the other program, so this filter keeps our own
  // windows' events out and the raw count at exactly 1.
  e->SetProcess(other.pid);
  e->SetActive(true);
  Raise(EVENT_SYSTEM_ALERT, box, OBJID_ALERT, ALERT_SYSTEM_WARNING);
  Pump();
  // Proves that the event did arrive; the zero below would mean nothing otherwise.
  EXPECT_EQ(raw, 1);
  EXPECT_EQ(reads, 0);
  std::string caption;
  e->SetOnSystemAlert([&](TObject*, TSystemAlert, Integer, const String& c, const String&, TMsgDlgButtons) {
    caption = c;
  });
  Raise(EVENT_SYSTEM_ALERT, box, OBJID_ALERT, ALERT_SYSTEM_WARNING);
  Pump();
  // One read in total: the caption, as the box has no children to look at.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(caption, "Box");
}

// Handlers must be re-entrant: a modal box runs a message loop of its own, and events delivered
// there come while the outer handler is still on the stack.
TEST_F(WinEvents, AHandlerThatShowsAMessageBoxHearsFurtherEvents) {
  Probe* e = Make(true);
  std::vector<std::string> order;
  e->SetOnForegroundWindow([&](TObject*, Integer w) {
    if (w != 1 && w != 2) return;  // not the box's own
    order.push_back(Fmt("foreground %d begins", w));
    // The event for window 2 is the nested one; leaving here keeps it from opening another box.
    if (w != 1) return;
    // Both events are queued now and delivered inside MessageBoxA, ahead of the box's own alert.
    Raise(EVENT_SYSTEM_MINIMIZESTART, 5);
    Raise(EVENT_SYSTEM_FOREGROUND, 2);
    // Has to be queued before the call, which would otherwise wait for an answer.
    driver::ThenClick(IDOK);
    MessageBoxA(0, "Inside", "Nested", MB_OK);
    order.push_back("foreground 1 ends");
  });
  e->SetOnMinimizeStart([&](TObject*, Integer w) { order.push_back(Fmt("minimize %d", w)); });
  e->SetOnSystemAlert([&](TObject*, TSystemAlert, Integer, const String& caption, const String& text,
                          TMsgDlgButtons) { order.push_back("alert " + caption + ": " + text); });
  Raise(EVENT_SYSTEM_FOREGROUND, 1);
  Pump();
  // "foreground 1 ends" comes last, which shows that the other lines were written while that
  // handler was waiting.
  EXPECT_EQ(order, (std::vector<std::string>{"foreground 1 begins", "minimize 5", "foreground 2 begins",
                                             "alert Nested: Inside", "foreground 1 ends"}));
}

// An event goes to several instances, and a handler may change the list in between. Those removed
// before their turn must hear nothing, and the remaining ones must hear the event exactly once.
TEST_F(WinEvents, HandlersMayDeactivateOrFreeInstancesMidWalk) {
  struct Case {
    const char* name;
    // What the first instance to hear the event does to the three of them.
    void (*act)(Probe* first, Probe* a, Probe* b, Probe* c);
    std::vector<std::string> heard;
    // Reactivating moves an instance to the end, hence {1, 2, 0} in the last row, yet it must not
    // hear the same event a second time.
    std::vector<int> left;  // indexes into {a, b, c} still listed, in order
  } cases[] = {
      {"deactivates a later one", [](Probe*, Probe*, Probe* b, Probe*) { b->SetActive(false); }, {"a", "c"}, {0, 2}},
      {"frees the last one", [](Probe*, Probe*, Probe*, Probe* c) { c->Free(); }, {"a", "b"}, {0, 1}},
      {"frees itself", [](Probe* first, Probe*, Probe*, Probe*) { first->Free(); }, {"b", "c"}, {1, 2}},
      {"frees the others", [](Probe*, Probe*, Probe* b, Probe* c) {
         b->Free();
         c->Free();
       }, {"a"}, {0}},
      {"deactivates and reactivates one",
       [](Probe*, Probe* a, Probe*, Probe*) {
         a->SetActive(false);
         a->SetActive(true);
       },
       {"a", "b", "c"}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe* p[3] = {Make(true), Make(true), Make(true)};
    // Limits the action to the first instance that hears the event; the others just pass it on to
    // their typed handlers.
    bool acted = false;
    // Handlers keep references to these locals, so the surviving instances are freed at the end of
    // the round, which also empties the list for the next one.
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
      Probe* me = p[i];
      const std::string name(1, static_cast<char>('a' + i));
      // The raw event acts; the typed one shows who heard the event to the end.
      me->SetOnWinEvent([&, me](TObject*, Integer, Integer, Integer, Integer, Cardinal, Cardinal, bool&) {
        if (acted) return;
        acted = true;
        c.act(me, p[0], p[1], p[2]);
      });
      // The name is copied because it belongs to the inner loop, while the log is shared by the
      // three handlers.
      me->SetOnObjectShow([&heard, name](TObject*, Integer, Integer, Integer) { heard.push_back(name); });
    }
    Raise(EVENT_OBJECT_SHOW, 1);
    Pump();
    EXPECT_EQ(heard, c.heard);
    std::vector<const void*> left;
    // The indexes point at instances that are still alive; the addresses are compared, never
    // followed.
    for (int i : c.left) left.push_back(p[i]);
    EXPECT_EQ(Listed(), left);
    while (owner->ComponentCount()) owner->Components(0)->Free();
  }
}

// Here the instance goes away inside a typed event, later in its processing than in the raw-event
// cases.
TEST_F(WinEvents, AHandlerMayFreeItsInstanceInATypedEvent) {
  Probe* e = Make(true);
  Probe* after = Make(true);
  bool freed = false;
  int later = 0;
  e->SetOnObjectHide([&](TObject*, Integer, Integer, Integer) {
    e->Free();
    // Writes through the handler's own capture, so the handler object has to stay intact until it
    // returns, although the instance that held it is gone.
    freed = true;  // the handler runs on after its instance has gone
  });
  after->SetOnObjectHide([&](TObject*, Integer, Integer, Integer) { ++later; });
  Raise(EVENT_OBJECT_HIDE, 1);
  Raise(EVENT_OBJECT_HIDE, 2);
  Pump();
  EXPECT_TRUE(freed);
  // The second instance hears both events. The freed one must not be called for the second event,
  // as its handler would free it twice.
  EXPECT_EQ(later, 2);
  EXPECT_EQ(Listed(), std::vector<const void*>{after});
}

// Active reports what was asked for, not whether the session agreed: with the hook refused, the
// instance is listed, holds handle 0 and hears nothing.
TEST_F(WinEvents, ARefusedHookLeavesItActiveAndDeaf) {
  Probe* e = Make();
  int heard = 0;
  e->SetOnWinEvent([&](TObject*, Integer, Integer, Integer, Integer, Cardinal, Cardinal, bool&) { ++heard; });
  // Makes the next hook request fail, so it must come right before the activation.
  driver::FailCall("SetWinEventHook", ERROR_NOT_ENOUGH_MEMORY);
  e->SetActive(true);
  EXPECT_TRUE(e->Active());
  EXPECT_EQ(e->Hook(), 0u);
  EXPECT_EQ(Listed(), std::vector<const void*>{e});
  EXPECT_TRUE(driver::WinEventHooks().empty());
  Raise(EVENT_OBJECT_SHOW, 1);
  Pump();
  EXPECT_EQ(heard, 0);
  // Leaving the list must work even though there is no hook to take down.
  e->SetActive(false);
  EXPECT_EQ(Listed(), std::vector<const void*>{});
}

// In a form designer the properties must be stored and shown without any hook or list entry.
TEST_F(WinEvents, DesignTimeInstancesLeaveTheSystemAlone) {
  Probe* e = Make();
  // Must come before activation, since that is the moment the hook would be set.
  e->SetDesigning(true);
  int heard = 0;
  e->SetOnWinEvent([&](TObject*, Integer, Integer, Integer, Integer, Cardinal, Cardinal, bool&) { ++heard; });
  e->SetActive(true);
  EXPECT_TRUE(e->Active());
  EXPECT_FALSE(vcl::IsDefaultValue(e, "Active")) << "the form keeps Active = True";
  // On an active instance these setters would normally hook anew; at design time they only store
  // the value.
  e->SetProcess(other.pid);
  e->SetSkipOwnProcess(true);
  EXPECT_EQ(e->Process(), other.pid);
  EXPECT_TRUE(e->SkipOwnProcess());
  EXPECT_TRUE(e->Active());
  EXPECT_TRUE(driver::WinEventHooks().empty());
  EXPECT_EQ(Listed(), std::vector<const void*>{});
  Raise(EVENT_OBJECT_SHOW, 1);
  Pump();
  EXPECT_EQ(heard, 0);
  e->SetActive(false);
  EXPECT_FALSE(e->Active());
  // Freed while still switched on, to cover the destructor of an active instance that was never
  // hooked or listed.
  e->SetActive(true);
  e->Free();
  EXPECT_TRUE(driver::WinEventHooks().empty());
}

TEST_F(WinEvents, PublishedPropertiesAndHowAFormStoresThem) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : vcl::GetPropList(TWinEvent::StaticClass()))
    if (p->owner == TWinEvent::StaticClass()) names.push_back(p->name);
  const std::vector<std::string> want = {
      "Active", "SkipOwnProcess", "SkipOwnThread", "OnWinEvent", "OnSystemAlert", "OnForegroundWindow",
      "OnMenuStart", "OnMenuEnd", "OnMenuPopupStart", "OnMenuPopupEnd", "OnCaptureStart", "OnCaptureEnd",
      "OnMoveSizeStart", "OnMoveSizeEnd", "OnContextHelpStart", "OnContextHelpEnd", "OnScrollingStart",
      "OnScrollingEnd", "OnSwitchStart", "OnSwitchEnd", "OnMinimizeStart", "OnMinimizeEnd", "OnObjectCreate",
      "OnObjectDestroy", "OnObjectShow", "OnObjectHide", "OnObjectReorder", "OnObjectFocus", "OnObjectSelection",
      "OnObjectSelectionAdd", "OnObjectSelectionRemove", "OnObjectSelectionWithin", "OnObjectStateChange",
      "OnObjectLocationChange", "OnObjectNameChange", "OnObjectValueChange"};
  EXPECT_EQ(names, want);

  // What a form stores: Active only when True, both skip flags always.
  Probe* e = Make();
  e->SetName("cmpWinEvent");
  EXPECT_EQ(kbtest::TextForm(e), "object cmpWinEvent: TWinEvent\n  SkipOwnProcess = False\n  SkipOwnThread = False\nend\n");
  e->SetDesigning(true);
  e->SetActive(true);
  e->SetSkipOwnThread(true);
  EXPECT_EQ(kbtest::TextForm(e),
            "object cmpWinEvent: TWinEvent\n  Active = True\n  SkipOwnProcess = False\n  SkipOwnThread = True\nend\n");
  e->Free();
}

// Properties take effect as they are read, not after loading: Active = True sets a hook at once,
// and the skip flag that follows replaces it.
TEST_F(WinEvents, AFormReadAtRunTimeHooksWhileItLoads) {
  // Remembers whether the hook was up before loading ended.
  struct Loading : Probe {
    using Probe::Probe;
    bool hookedBeforeLoaded = false;
    void Loaded() override {
      // Looked at before the inherited method runs, so a hook that the latter might set can't be
      // mistaken for an earlier one.
      hookedBeforeLoaded = Hook() != 0;
      Probe::Loaded();
    }
  };
  auto* e = new Loading(owner);
  const std::string text =
      "object cmpWinEvent: TWinEvent\r\n  Active = True\r\n  SkipOwnProcess = True\r\n  SkipOwnThread = False\r\nend\r\n";
  vcl::TMemoryStream in, bin;
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  in.SetPosition(0);
  vcl::ObjectTextToBinary(&in, &bin);
  bin.SetPosition(0);
  vcl::TReader(&bin, 1024).ReadRootComponent(e);
  EXPECT_TRUE(e->hookedBeforeLoaded);
  EXPECT_TRUE(e->Active());
  EXPECT_TRUE(e->SkipOwnProcess());
  // A single hook remains, so the one set by Active was taken down when the flag was read.
  ASSERT_EQ(driver::WinEventHooks().size(), 1u);
  EXPECT_EQ(driver::WinEventHooks()[0].hook, e->Hook());
  EXPECT_EQ(driver::WinEventHooks()[0].flags, WINEVENT_SKIPOWNPROCESS) << "hooked again with the flag read after Active";
  EXPECT_EQ(Listed(), std::vector<const void*>{e});
}

// Forms can be freed after the unit has been finalized, so finalizing must not pull the list away
// from instances that still have to leave it.
TEST_F(WinEvents, TheListOutlivesItsInstancesAtTheUnitsEnd) {
  Probe* e = Make(true);
  int heard = 0;
  e->SetOnObjectShow([&](TObject*, Integer, Integer, Integer) { ++heard; });
  // The list is in use, so it is kept, and the hook goes on delivering events.
  kb::FinalizeWinEvent();
  ASSERT_NE(ActiveWinEvents(), nullptr) << "an instance still refers to it";
  Raise(EVENT_OBJECT_SHOW, 1);
  Pump();
  EXPECT_EQ(heard, 1) << "the hook is not taken down by the unit's end";
  e->Free();  // as a form freed after the unit's end does
  EXPECT_EQ(ActiveWinEvents(), nullptr) << "gone with the last instance";
  // A second finalization with no list left must do no harm, and initializing afterwards must
  // provide a list again.
  kb::FinalizeWinEvent();
  kb::InitializeWinEvent();
  ASSERT_NE(ActiveWinEvents(), nullptr);
  kb::FinalizeWinEvent();
  EXPECT_EQ(ActiveWinEvents(), nullptr) << "an empty list goes at once";
  // Puts the unit back in the state that SetUp left it in, before TearDown runs.
  kb::InitializeWinEvent();
}

}  // namespace
