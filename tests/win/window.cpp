/*
 * Creates, finds, reparents, retitles and destroys windows, and compares the results with what the
 * platform's window calls are expected to give: return values, last errors, and the messages and
 * events in order. Make creates windows of the fixture's class and log records what they receive,
 * while the tests that need a procedure of their own register a class around a lambda. Sent
 * messages are in the log as soon as a call returns, but events are looked for only after Pump.
 * The driver calls play a second program, for the rules that depend on which thread or process
 * holds a window.
 */
#include "win/window.h"

#include <cstring>
#include <string>

#include "WindowFixture.h"
#include "win/keyboard.h"
#include "win/window_internal.h"

namespace {

using namespace win;
using namespace kbtest;

using Window = WindowTest;

// Flags of WM_WINDOWPOSCHANGING and _CHANGED as the log gives them.
constexpr WPARAM kShow = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
// Added only to the WM_WINDOWPOSCHANGED entries, never to the WM_WINDOWPOSCHANGING ones: that the
// client area kept its size and place is reported after the change, not before it.
constexpr WPARAM kSame = SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;
// Unlike kShow this carries SWP_NOZORDER and SWP_NOACTIVATE, so hiding neither restacks nor
// activates. The loss of activation in kDestroyActive comes as separate messages after the hide is
// complete.
constexpr WPARAM kHide = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

// As the platform sends them: the activation comes inside the show, before
// the window hears where it went.
constexpr Expected kCreateVisible[] = {
    {WM_GETMINMAXINFO, kSent}, {WM_NCCREATE, kSent}, {WM_NCCALCSIZE, kSent | kWParam, FALSE}, {WM_CREATE, kSent},
    {WM_SIZE, kSent | kWParam, SIZE_RESTORED}, {WM_MOVE, kSent},
    {WM_SHOWWINDOW, kWParam, TRUE}, {WM_WINDOWPOSCHANGING, kWParam, kShow},
    {WM_ACTIVATEAPP, kWParam, TRUE}, {WM_NCACTIVATE, kWParam, TRUE}, {WM_ACTIVATE, kWParam, WA_ACTIVE},
    {WM_SETFOCUS}, {WM_WINDOWPOSCHANGED, kWParam, kShow | kSame},
};
// OBJID_CLIENT is a negative LONG, so it needs the cast: a negative constant inside braces does
// not convert to the unsigned WPARAM without one.
constexpr Expected kCreateVisibleEvents[] = {
    {EVENT_OBJECT_CREATE, kEvent | kWParam, OBJID_WINDOW}, {EVENT_OBJECT_SHOW, kEvent | kWParam, OBJID_WINDOW},
    {EVENT_SYSTEM_FOREGROUND, kEvent}, {EVENT_OBJECT_FOCUS, kEvent | kWParam, static_cast<WPARAM>(OBJID_CLIENT)},
};
// The window is hidden first, then loses activation and focus, and only then hears WM_DESTROY and
// WM_NCDESTROY. A procedure can therefore still use its window while it handles the deactivation.
constexpr Expected kDestroyActive[] = {
    {WM_WINDOWPOSCHANGING, kWParam, kHide}, {WM_WINDOWPOSCHANGED, kWParam, kHide | kSame},
    {WM_NCACTIVATE, kWParam, FALSE}, {WM_ACTIVATE, kWParam, WA_INACTIVE}, {WM_ACTIVATEAPP, kWParam, FALSE},
    {WM_KILLFOCUS}, {WM_DESTROY}, {WM_NCDESTROY},
};
constexpr Expected kDestroyEvents[] = {
    {EVENT_OBJECT_HIDE, kEvent}, {EVENT_OBJECT_DESTROY, kEvent},
};

// Each half checks the messages before Pump and the events after it. Pumping first would mix the
// two, and neither table has entries for the other kind.
TEST_F(Window, CreatingShowingAndDestroyingSendsTheSequences) {
  const HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(h, 0u);
  log.Check(h, kCreateVisible, "create visible");
  Pump();
  log.Check(h, kCreateVisibleEvents, "create visible: events");
  EXPECT_EQ(GetForegroundWindow(), h);
  EXPECT_EQ(GetActiveWindow(), h);

  ASSERT_TRUE(DestroyWindow(h));
  log.Check(h, kDestroyActive, "destroy");
  Pump();
  log.Check(h, kDestroyEvents, "destroy: events");
  EXPECT_FALSE(IsWindow(h));
  // The destroyed window was the only one that could take over the foreground, so none is left and
  // the answer is 0 rather than another handle.
  EXPECT_EQ(GetForegroundWindow(), 0u);
}

TEST_F(Window, HiddenWindowGetsNoShowOrActivation) {
  const HWND h = Make(WS_OVERLAPPEDWINDOW);
  // These are the first six entries of kCreateVisible. Without WS_VISIBLE the sequence stops after
  // WM_MOVE, and the event table likewise ends at EVENT_OBJECT_CREATE.
  constexpr Expected create[] = {{WM_GETMINMAXINFO}, {WM_NCCREATE}, {WM_NCCALCSIZE}, {WM_CREATE}, {WM_SIZE}, {WM_MOVE}};
  log.Check(h, create, "create hidden");
  Pump();
  constexpr Expected events[] = {{EVENT_OBJECT_CREATE, kEvent}};
  log.Check(h, events, "create hidden: events");
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(GetForegroundWindow(), 0u);
}

TEST_F(Window, CreationRefusedByTheWindowLeavesNothing) {
  for (UINT refused : {WM_NCCREATE, WM_CREATE}) {
    // CreateWindowExA answers 0 on a refusal, so the procedure is the only place where the handle
    // of the half-made window can be learned.
    HWND seen = 0;
    WNDCLASSA wc;
    wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      seen = h;
      // The two messages refuse in different ways: WM_NCCREATE with FALSE, WM_CREATE with -1. A 0
      // from WM_CREATE would let the creation go on.
      if (m == refused) return m == WM_CREATE ? -1 : FALSE;
      return DefWindowProcA(h, m, w, l);
    };
    // Each round has a class name of its own, "Refusing129" for WM_NCCREATE and "Refusing1" for
    // WM_CREATE. The string has to outlive the calls that use it, since lpszClassName only points
    // into it.
    const std::string name = "Refusing" + std::to_string(refused);
    wc.lpszClassName = name.c_str();
    ASSERT_NE(RegisterClassA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, name.c_str(), "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
    EXPECT_NE(seen, 0u);
    EXPECT_FALSE(IsWindow(seen)) << name;
    EXPECT_TRUE(UnregisterClassA(name.c_str(), 0)) << "a refused window still counts for its class";
  }
}

TEST_F(Window, CreationErrors) {
  struct Case {
    const char* cls;
    DWORD style;
    HWND parent;
    DWORD error;
  } cases[] = {
      {"NoSuchClass", WS_POPUP, 0, ERROR_CANNOT_FIND_WND_CLASS},
      {"TestWindow", WS_CHILD, 0, ERROR_TLW_WITH_WSCHILD},
      {"TestWindow", WS_CHILD, 0x7777, ERROR_INVALID_WINDOW_HANDLE},
      {"TestWindow", WS_POPUP, 0x7777, ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const Case& c : cases) {
    // Clears the error of the round before. The last two cases expect the same code, so a stale
    // value could otherwise pass for a fresh one.
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, c.cls, "", c.style, 0, 0, 1, 1, c.parent, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), c.error) << c.cls << " " << std::hex << c.style;
  }
}

// Builds main > child > grandchild by parentage, and hangs popup and overlapped on main by
// ownership. The table then asks the same four questions of each window, to keep parent and owner
// apart.
TEST_F(Window, ParentsOwnersAndAncestors) {
  const HWND main = Make(WS_OVERLAPPEDWINDOW);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, {5, 5, 50, 50}, main, "c", 7);
  const HWND grandchild = Make(WS_CHILD, {1, 1, 5, 5}, child);
  const HWND popup = Make(WS_POPUP, {0, 0, 20, 20}, grandchild);  // owner: the top-level ancestor
  const HWND overlapped = Make(WS_OVERLAPPED, {0, 0, 20, 20}, main);

  struct Case {
    HWND h;
    HWND parent, owner, root, rootOwner;
  } cases[] = {
      {child, main, 0, main, main},
      {grandchild, child, 0, main, main},
      {popup, main, main, popup, main},  // GetParent of a pop-up is its owner
      {overlapped, 0, main, overlapped, main},  // ... but not of an owned overlapped window
      {main, 0, 0, main, main},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetParent(c.h), c.parent) << c.h;
    EXPECT_EQ(GetWindow(c.h, GW_OWNER), c.owner) << c.h;
    EXPECT_EQ(GetAncestor(c.h, GA_ROOT), c.root) << c.h;
    // GA_ROOT climbs parents only, while GA_ROOTOWNER goes on through owners. For popup the first
    // therefore stops at popup itself and the second reaches main.
    EXPECT_EQ(GetAncestor(c.h, GA_ROOTOWNER), c.rootOwner) << c.h;
  }
  EXPECT_EQ(GetAncestor(main, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsChild(main, grandchild));
  EXPECT_FALSE(IsChild(main, popup));
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 7);
  EXPECT_EQ(GetMenu(child), 0u);
  // child has WS_VISIBLE from its creation, but main is still hidden. After main is shown child
  // counts as visible, while grandchild does not, because it lacks the style itself.
  EXPECT_FALSE(IsWindowVisible(child)) << "visible only when every ancestor is";
  ShowWindow(main, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_FALSE(IsWindowVisible(grandchild));

  // SetParent answers the previous parent, here child. The move makes grandchild a direct child of
  // main, so the later attempt to put main below it would close a loop and is refused.
  EXPECT_EQ(SetParent(grandchild, main), child);
  EXPECT_EQ(GetParent(grandchild), main);
  EXPECT_EQ(GetWindow(main, GW_CHILD), grandchild) << "a new child goes on top";
  EXPECT_EQ(SetParent(main, grandchild), 0u) << "a window cannot go below its own descendant";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Window, DestroyingTakesChildrenAndOwnedWindowsInOrder) {
  std::vector<std::pair<HWND, UINT>> order;
  WNDCLASSA wc;
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // One vector serves all four windows, so the order between windows is recorded as well as the
    // order within each.
    if (m == WM_DESTROY || m == WM_NCDESTROY) order.push_back({h, m});
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "Ordered";
  RegisterClassA(&wc);
  auto make = [](DWORD style, HWND parent) {
    return CreateWindowExA(0, "Ordered", "", style, 0, 0, 10, 10, parent, 0, 0, nullptr);
  };
  const HWND main = make(WS_OVERLAPPED, 0);
  const HWND child = make(WS_CHILD, main);
  const HWND grandchild = make(WS_CHILD, child);
  const HWND owned = make(WS_POPUP, main);

  ASSERT_TRUE(DestroyWindow(main));
  const std::vector<std::pair<HWND, UINT>> want = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY},  // owned windows go first
      {main, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY},  // parent first
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {main, WM_NCDESTROY},  // children first
  };
  EXPECT_EQ(order, want);
  for (HWND h : {main, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  // Unregistering fails while a window of the class exists, so success here confirms that the
  // whole tree is gone. It also drops the procedure before the vector it refers to goes out of
  // scope.
  EXPECT_TRUE(UnregisterClassA("Ordered", 0));
}

TEST_F(Window, WindowDestroyedInsideItsOwnProcedureIsSafe) {
  WNDCLASSA wc;
  int after = 0;
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER) {
      DestroyWindow(h);
      // The window was created with the text "abc", so a live handle would give 3 here. The 0
      // shows that the handle is already refused while its procedure is still running.
      after = GetWindowTextLengthA(h);  // the handle is dead, the call still returns
      return 5;
    }
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "SelfDestroying";
  RegisterClassA(&wc);
  const HWND h = CreateWindowExA(0, "SelfDestroying", "abc", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // The 5 shows that the procedure ran on past DestroyWindow to its return, and that its result
  // still reaches the sender although the window is gone.
  EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 5);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(Window, OtherThreadsWindowsCannotBeDestroyedFromHere) {
  const auto other = driver::StartProgram("other.exe");
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .style = WS_POPUP});
  ASSERT_NE(foreign, 0u);
  // The foreign window belongs to a thread of another program, and only the owning thread may
  // destroy a window. The same request made through the driver then succeeds.
  EXPECT_FALSE(DestroyWindow(foreign));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
  EXPECT_TRUE(driver::DestroyWindow(foreign));
  EXPECT_FALSE(IsWindow(foreign));
}

TEST_F(Window, EndingAProgramTakesItsWindows) {
  const auto other = driver::StartProgram("other.exe");
  int messages = 0;
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .style = WS_POPUP | WS_VISIBLE, .proc =
      [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { ++messages; return DefWindowProcA(h, m, w, l); }});
  ASSERT_TRUE(IsWindow(foreign));
  // Creating a visible window has already sent messages to this procedure. Starting again from
  // zero leaves only what ending the process might send.
  messages = 0;
  EXPECT_TRUE(driver::EndProcess(other.pid));
  EXPECT_FALSE(IsWindow(foreign));
  EXPECT_EQ(messages, 0) << "a dead thread's windows get no message";
  EXPECT_FALSE(driver::EndProcess(session::OwnProcess()));
}

TEST_F(Window, AProcessHasAWindowLimit) {
  int made = 0;
  // The bound allows one attempt more than the limit. With a limit of N the call made at N is
  // refused and the count stays N; if nothing refused it, the loop would still end, at N + 1, and
  // the check below would fail. The refused call is also the last one made, so its error is the
  // one read afterwards.
  while (made <= session::kWindowLimit && CreateWindowExA(0, "TestWindow", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr))
    ++made;
  EXPECT_EQ(made, session::kWindowLimit);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  const auto other = driver::StartProgram("other.exe");
  EXPECT_NE(driver::CreateWindow({.tid = other.tid, .style = WS_POPUP}), 0u) << "the limit is per process";
  DestroyWindow(FindWindowA("TestWindow", nullptr));
  EXPECT_NE(Make(WS_POPUP), 0u) << "a window destroyed makes room";
}

// Each entry makes one call on the destroyed handle and answers true when the result is that
// call's failure value. A new call that takes a window handle can be covered by adding a line to
// the table.
TEST_F(Window, DeadHandlesAreRefused) {
  const HWND h = Make(WS_POPUP);
  DestroyWindow(h);
  // Starts non-empty so that the GetWindowText entry shows the call itself writing the terminating
  // zero on failure.
  char buf[8] = "x";
  RECT r{};
  POINT p{};
  struct Call {
    const char* name;
    std::function<bool()> refused;
  } calls[] = {
      {"SendMessage", [&] { return SendMessageA(h, WM_USER, 0, 0) == 0; }},
      {"PostMessage", [&] { return !PostMessageA(h, WM_USER, 0, 0); }},
      {"GetWindowText", [&] { return GetWindowTextA(h, buf, sizeof buf) == 0 && buf[0] == 0; }},
      {"SetWindowText", [&] { return !SetWindowTextA(h, "x"); }},
      {"GetWindowRect", [&] { return !GetWindowRect(h, &r); }},
      {"GetClientRect", [&] { return !GetClientRect(h, &r); }},
      {"ClientToScreen", [&] { return !ClientToScreen(h, &p); }},
      {"MapWindowPoints", [&] { return MapWindowPoints(h, 0, &p, 1) == 0; }},
      {"SetWindowPos", [&] { return !SetWindowPos(h, 0, 0, 0, 1, 1, 0); }},
      {"ShowWindow", [&] { return !ShowWindow(h, SW_SHOW); }},
      {"EnableWindow", [&] { return !EnableWindow(h, FALSE); }},
      {"DestroyWindow", [&] { return !DestroyWindow(h); }},
      {"GetWindowLong", [&] { return GetWindowLongA(h, GWL_STYLE) == 0; }},
      {"GetClassName", [&] { return GetClassNameA(h, buf, sizeof buf) == 0; }},
      {"GetParent", [&] { return GetParent(h) == 0; }},
      {"SetForegroundWindow", [&] { return !SetForegroundWindow(h); }},
  };
  for (const Call& c : calls) {
    SetLastError(0);
    EXPECT_TRUE(c.refused()) << c.name;
    // The return value is not enough for some calls: ShowWindow also answers 0 for a window that
    // was hidden, and EnableWindow for one that was enabled. The error, cleared before each call,
    // tells a refusal from those.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE) << c.name;
  }
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_NE(Make(WS_POPUP), h) << "handles are never reused";
}

TEST_F(Window, TextOfOwnAndOtherProgramsWindows) {
  const HWND own = Make(WS_POPUP, {0, 0, 10, 10}, 0, "Caption");
  // Five bytes hold four characters and the zero, so "Caption" is cut to "Capt" and 4 is returned.
  // GetWindowTextLengthA still gives the full 7.
  char buf[5];
  EXPECT_EQ(GetWindowTextA(own, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Capt") << "at most size - 1 characters and a zero";
  EXPECT_EQ(GetWindowTextLengthA(own), 7);
  log.Clear();
  // Three bytes: the first escape ends at the t, which is not a hex digit. The length read back
  // below is therefore 3.
  EXPECT_TRUE(SetWindowTextA(own, "\xE9t\xE9"));  // bytes in the code page
  EXPECT_EQ(log.Count(own, WM_SETTEXT), 1);
  Pump();
  EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                          [&](const Seen& s) { return s.event && s.code == EVENT_OBJECT_NAMECHANGE && s.hwnd == own; }),
            1);
  char big[32];
  EXPECT_EQ(GetWindowTextA(own, big, sizeof big), 3);
  EXPECT_STREQ(big, "\xE9t\xE9");
  EXPECT_TRUE(SetWindowTextA(own, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(own), 0);

  // Another program's window answers WM_GETTEXT its own way; GetWindowText
  // reads the stored text instead of asking it.
  const auto other = driver::StartProgram("other.exe");
  const HWND foreign = driver::CreateWindow({.tid = other.tid, .text = "Stored", .style = WS_POPUP, .proc =
      [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // In WM_GETTEXT wParam is the buffer size with the zero included, so the five bytes of
        // "Made" are written only when it is above 4. The result leaves the zero out, hence 4.
        if (m == WM_GETTEXT && w > 4) {
          std::memcpy(reinterpret_cast<char*>(l), "Made", 5);
          return 4;
        }
        return DefWindowProcA(h, m, w, l);
      }});
  EXPECT_EQ(GetWindowTextA(foreign, big, sizeof big), 6);
  EXPECT_STREQ(big, "Stored");
  EXPECT_EQ(SendMessageA(foreign, WM_GETTEXT, sizeof big, reinterpret_cast<LPARAM>(big)), 4);
  EXPECT_STREQ(big, "Made");
}

TEST_F(Window, FindWindowMatchesClassWithoutCaseAndTextExactly) {
  const HWND a = Make(WS_POPUP, {0, 0, 1, 1}, 0, "Program Manager");
  // Differs from the first caption only in case, so the lookups by text show an exact comparison.
  // Being newer, it also lies above the first in z-order and is found when no text is given.
  const HWND b = Make(WS_POPUP, {0, 0, 1, 1}, 0, "program manager");
  EXPECT_EQ(FindWindowA("testwindow", "Program Manager"), a);
  EXPECT_EQ(FindWindowA("TESTWINDOW", "program manager"), b);
  EXPECT_EQ(FindWindowA("TestWindow", nullptr), b) << "the first in z-order";
  EXPECT_EQ(FindWindowA(nullptr, "Program Manager"), a);
  EXPECT_EQ(FindWindowA("Progman", nullptr), 0u);

  // Walking a window's children with FindWindowEx, as an alert reader does.
  const HWND parent = Make(WS_POPUP);
  std::vector<HWND> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(Make(WS_CHILD, {0, 0, 1, 1}, parent, "k", i));
  std::vector<HWND> walked;
  // Each step passes the child found last as the place to go on from. A 0 starts the walk, and a 0
  // result ends it.
  for (HWND c = FindWindowExA(parent, 0, nullptr, nullptr); c; c = FindWindowExA(parent, c, nullptr, nullptr))
    walked.push_back(c);
  // Created children are met oldest first, unlike one moved in by SetParent, which goes on top.
  EXPECT_EQ(walked, kids);
  EXPECT_EQ(FindWindowExA(parent, a, nullptr, nullptr), 0u) << "childAfter must be a child of parent";
}

TEST_F(Window, EnumerationWorksOnASnapshot) {
  const HWND a = Make(WS_POPUP);
  const HWND b = Make(WS_POPUP);
  const HWND c = Make(WS_POPUP);
  std::vector<HWND> seen;
  HWND made = 0;
  EXPECT_TRUE(EnumWindows([&](HWND h, LPARAM l) {
    EXPECT_EQ(l, 42);
    seen.push_back(h);
    // The newest window is on top, so the walk starts with c and would go on to b and a. Changing
    // the windows on the first call leaves both effects still to come: b drops out, and the new
    // window never appears.
    if (h == c) {
      made = Make(WS_POPUP);  // made during the walk: not reported
      DestroyWindow(b);       // destroyed before its turn: skipped
    }
    return TRUE;
  }, 42));
  EXPECT_EQ(seen, (std::vector<HWND>{c, a}));
  EXPECT_TRUE(IsWindow(made));

  int calls = 0;
  // The callback answers TRUE on the first call and FALSE on the second, so the walk ends after
  // two although more windows exist.
  EXPECT_FALSE(EnumWindows([&](HWND, LPARAM) { return ++calls < 2; }, 0)) << "a stopped walk answers FALSE";
  EXPECT_EQ(calls, 2);

  // Descendants come right after their parent, in z-order.
  const HWND p = Make(WS_POPUP);
  const HWND k2 = Make(WS_CHILD, {}, p);
  const HWND k2a = Make(WS_CHILD, {}, k2);
  const HWND k1 = Make(WS_CHILD, {}, p);
  seen.clear();
  EnumChildWindows(p, [&](HWND h, LPARAM) { seen.push_back(h); return TRUE; }, 0);
  // The walk goes depth first: k2a comes before k1 although k1 is a direct child of p, because
  // k2's own children are finished first.
  EXPECT_EQ(seen, (std::vector<HWND>{k2, k2a, k1})) << "children in creation order";
  EXPECT_FALSE(EnumChildWindows(0x7777, [](HWND, LPARAM) { return TRUE; }, 0));
}

TEST_F(Window, ClassesBelongToTheirProcess) {
  WNDCLASSA wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "testwindow";
  EXPECT_EQ(RegisterClassA(&wc), 0) << "names compare without case";
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  const auto other = driver::StartProgram("other.exe");
  ATOM foreign = 0;
  // Runs the registration as the other program's thread, so the same name that was refused above
  // is entered for that process instead.
  driver::RunAs(other.tid, [&] { foreign = RegisterClassA(&wc); });
  EXPECT_NE(foreign, 0) << "another process has its own namespace";

  WNDCLASSEXA ex;
  ex.lpfnWndProc = DefWindowProcA;
  ex.lpszClassName = "WithData";
  ex.style = CS_DBLCLKS;
  ex.cbClsExtra = 8;
  ex.hIcon = 0x1234;
  ex.hIconSm = 0x5678;
  ex.hCursor = 0x9ABC;
  ex.hbrBackground = 16;
  ASSERT_NE(RegisterClassExA(&ex), 0);
  const HWND h = CreateWindowExA(0, "WithData", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  char name[16];
  EXPECT_EQ(GetClassNameA(h, name, sizeof name), 8);
  EXPECT_STREQ(name, "WithData");
  EXPECT_EQ(GetClassLongA(h, GCL_STYLE), CS_DBLCLKS);
  EXPECT_EQ(GetClassLongA(h, GCL_HICON), 0x1234u);
  EXPECT_EQ(GetClassLongA(h, GCL_HICONSM), 0x5678u);
  EXPECT_EQ(GetClassLongA(h, GCL_HCURSOR), 0x9ABCu);
  EXPECT_EQ(GetClassLongA(h, GCL_HBRBACKGROUND), 16u);
  EXPECT_EQ(GetClassLongA(h, GCL_WNDPROC), static_cast<DWORD>(GetWindowLongA(h, GWL_WNDPROC)));
  EXPECT_NE(GetClassLongA(h, GCL_WNDPROC), 0u);
  // With 8 extra bytes, offset 4 is the last place where a four-byte value fits, covering bytes 4
  // to 7. Offset 8 is the first one past the end.
  SetClassLongA(h, 4, 77);
  EXPECT_EQ(GetClassLongA(h, 4), 77u);
  EXPECT_EQ(GetClassLongA(h, 8), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << "extra bytes end at cbClsExtra";
  // A class cannot be removed while it has a window. The same call succeeds once h is destroyed.
  EXPECT_FALSE(UnregisterClassA("WithData", 0));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassA("WithData", 0));
  EXPECT_FALSE(UnregisterClassA("Button", 0)) << "the session's own classes are not the process's";
}

TEST_F(Window, StylesChangeWithNotificationButNotTopmost) {
  const HWND h = Make(WS_POPUP);
  // Drops the messages of the creation, so that the table has to match only what the style change
  // sends.
  log.Clear();
  SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
  constexpr Expected styles[] = {{WM_STYLECHANGING, kWParam, static_cast<WPARAM>(GWL_STYLE)},
                                 {WM_STYLECHANGED, kWParam, static_cast<WPARAM>(GWL_STYLE)}};
  log.Check(h, styles, "style");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), WS_POPUP | WS_BORDER);
  // Asks for two bits and gets one: WS_EX_TOOLWINDOW is stored, while WS_EX_TOPMOST is left out
  // without the rest being refused.
  SetWindowLongA(h, GWL_EXSTYLE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)), WS_EX_TOOLWINDOW)
      << "topmost changes only through SetWindowPos";
  SetWindowLongA(h, GWL_USERDATA, -5);
  EXPECT_EQ(GetWindowLongA(h, GWL_USERDATA), -5);
}

}  // namespace
