// Controls: message dispatch by the class's table, windows made on demand
// under the parent's, geometry, alignment, mouse routing to graphic
// controls, fonts and colours that follow the parent.
#include "vcl/Control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/Form.h"
#include "vcl/TypInfo.h"
#include "vcl/WinControl.h"
#include "win/driver.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/window.h"
#include "win/winpos.h"

namespace {

using namespace vcl;
using win::HWND;
using win::UINT;

// Runs f and turns a thrown E into its message, so a test can compare the wording with EXPECT_EQ.
// Normal return gives "<no error>", which then shows up in the mismatch; an exception that is not
// an E passes through to the caller.
template <class E, class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return "<no error>";
}

std::string ClassOf(HWND h) {
  // Zeroed first, so the result is an empty string when the call writes nothing.
  char name[64] = {};
  win::GetClassNameA(h, name, sizeof name);
  return name;
}

// All four lie above WM_USER, the bound that TBaseHandlers::DefaultHandler tests. WM_D is bound by
// neither class below, so it stands for a message nobody handles.
constexpr UINT WM_A = win::WM_USER + 1, WM_B = win::WM_USER + 2, WM_C = win::WM_USER + 3, WM_D = win::WM_USER + 4;

// Two handlers, and a default handler that says so.
class TBaseHandlers : public TWinControl {
  KB_CLASS(TBaseHandlers, TWinControl)
 public:
  using TWinControl::TWinControl;
  // Each handler appends its own entry ending in a semicolon, so the string shows both which
  // handlers ran and in what order.
  std::string log;
  void OnA(TMessage& m) {
    log += "base A;";
    m.Result = 1;
  }
  void OnB(TMessage& m) {
    log += "base B;";
    m.Result = 2;
  }
  void DefaultHandler(TMessage& m) override {
    // Messages below WM_USER keep their ordinary handling and stay out of the log. This matters
    // once the control has a real window, whose creation sends such messages.
    if (m.Msg < win::WM_USER) return TWinControl::DefaultHandler(m);
    log += "default;";
    m.Result = 99;
  }
};
void DeclareBaseHandlers(TMetaClass& meta) {
  // The table is what ties a message number to a method; OnA and OnB are not virtual.
  Messages<TBaseHandlers>(meta).On(WM_A, &TBaseHandlers::OnA).On(WM_B, &TBaseHandlers::OnB);
}
KB_IMPLEMENT_CLASS(TBaseHandlers, DeclareBaseHandlers)

// Takes A over (and asks the base's handler itself) and adds C.
class TDerivedHandlers : public TBaseHandlers {
  KB_CLASS(TDerivedHandlers, TBaseHandlers)
 public:
  using TBaseHandlers::TBaseHandlers;
  void OnA2(TMessage& m) {
    log += "derived A;";
    // A plain call to the base's method, not a second dispatch. It sets Result to 1, so the
    // assignment of 10 has to come after it.
    OnA(m);
    m.Result = 10;
  }
  void OnC(TMessage& m) {
    log += "derived C;";
    m.Result = 3;
  }
};
void DeclareDerivedHandlers(TMetaClass& meta) {
  // WM_B is not listed here, so for a derived object it has to be found in the base class's table.
  Messages<TDerivedHandlers>(meta).On(WM_A, &TDerivedHandlers::OnA2).On(WM_C, &TDerivedHandlers::OnC);
}
KB_IMPLEMENT_CLASS(TDerivedHandlers, DeclareDerivedHandlers)

// A windowed control that logs the messages that reach it.
class TProbe : public TWinControl {
  KB_CLASS(TProbe, TWinControl)
 public:
  using TWinControl::TWinControl;
  std::vector<UINT> seen;
  void WndProc(TMessage& m) override {
    // Recorded before the inherited call, so messages sent while this one is being handled are
    // listed after it.
    seen.push_back(m.Msg);
    TWinControl::WndProc(m);
  }
};
KB_IMPLEMENT_CLASS(TProbe, nullptr)

// A graphic control that counts its clicks.
class TSpot : public TGraphicControl {
  KB_CLASS(TSpot, TGraphicControl)
 public:
  using TGraphicControl::TGraphicControl;
  int clicks = 0;
  void Click() override {
    ++clicks;
    TGraphicControl::Click();
  }
};
KB_IMPLEMENT_CLASS(TSpot, nullptr)

class Controls : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A fixed screen size keeps the screen coordinates used in the tests independent of the
    // driver's default.
    win::driver::SetScreenSize(1024, 768);
  }
  // A shown form without a frame: its client area is its window.
  TForm* BareForm(TRect r = {100, 50, 400, 250}) {
    // Application owns the form, so the tests need not free it. No window exists yet on return: it
    // comes with Show, HandleNeeded or a request for a Handle.
    auto* f = New<TForm>(Application, CreateNew);
    f->SetBorderStyle(bsNone);
    f->SetBoundsRect(r);
    return f;
  }
};

TEST_F(Controls, MessagesGoToTheHandlerOfTheMostDerivedClassThatHasOne) {
  struct Case {
    bool derived;
    UINT msg;
    const char* log;
    win::LRESULT result;
  };
  // WM_A on the derived class gives 10 rather than 1 because OnA2 overwrites the base's result.
  // WM_C on the base class falls to the default handler, since a derived class's table must not
  // affect its base.
  const Case cases[] = {
      {true, WM_A, "derived A;base A;", 10}, {true, WM_B, "base B;", 2},   {true, WM_C, "derived C;", 3},
      {true, WM_D, "default;", 99},          {false, WM_A, "base A;", 1}, {false, WM_C, "default;", 99},
  };
  // Neither control has a parent, so Perform has to dispatch without a window.
  auto* derived = new TDerivedHandlers(nullptr);
  auto* base = new TBaseHandlers(nullptr);
  for (const Case& c : cases) {
    TBaseHandlers* target = c.derived ? derived : base;
    target->log.clear();
    EXPECT_EQ(target->Perform(c.msg, 0, 0), c.result) << c.log;
    EXPECT_EQ(target->log, c.log);
  }
  // The same through the session: the window's procedure is the control's.
  auto* form = BareForm();
  derived->SetParent(form);
  derived->log.clear();
  EXPECT_EQ(win::SendMessageA(derived->Handle(), WM_C, 0, 0), 3);
  EXPECT_EQ(derived->log, "derived C;");
  // Has neither an owner nor a parent, so the test frees it itself.
  base->Free();
}

TEST_F(Controls, WindowIsMadeOnDemandUnderTheParentsWindow) {
  auto* form = BareForm();
  auto* host = new TProbe(form);
  host->SetName("hostKeys");
  host->SetVisible(false);
  // The form is only the owner here; owning a control does not make the form its parent. The
  // failed request must not create the form's window as a side effect either.
  EXPECT_EQ(ErrorOf<EInvalidOperation>([&] { host->Handle(); }), "Control 'hostKeys' has no parent window");
  EXPECT_FALSE(form->HandleAllocated());

  host->SetParent(form);
  EXPECT_FALSE(host->HandleAllocated());
  // Asking for the child's handle makes the parent's window first, as a child window needs an
  // existing parent.
  const HWND h = host->Handle();
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(win::GetParent(h), form->Handle());
  EXPECT_EQ(ClassOf(h), "TProbe");
  EXPECT_EQ(ClassOf(form->Handle()), "TForm");
  EXPECT_NE(win::GetWindowLongA(h, win::GWL_STYLE) & win::WS_CHILD, 0);
  // A form's window is top-level: it is owned by the application's window instead of being a child
  // of it.
  EXPECT_EQ(win::GetWindow(form->Handle(), win::GW_OWNER), Application->Handle());
  EXPECT_EQ(FindControl(h), host);
  EXPECT_EQ(FindControl(form->Handle()), form);
  // The first messages of the window reach the control already.
  ASSERT_GE(host->seen.size(), 3u);
  EXPECT_EQ(host->seen[0], win::WM_NCCREATE);
  EXPECT_EQ(host->seen[1], win::WM_NCCALCSIZE);
  EXPECT_EQ(host->seen[2], win::WM_CREATE);

  // Another parent: the window goes, the next one is made under the new parent.
  auto* other = BareForm();
  host->SetParent(other);
  EXPECT_FALSE(host->HandleAllocated());
  EXPECT_FALSE(win::IsWindow(h));
  EXPECT_EQ(FindControl(h), nullptr);
  EXPECT_EQ(win::GetParent(host->Handle()), other->Handle());

  // The parent's end takes the child with it.
  const HWND h2 = host->Handle();
  other->Free();
  EXPECT_FALSE(win::IsWindow(h2));
  // ControlCount is about parentage, not ownership: host was made with form as its owner, but left
  // its list of children on moving to other.
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(Controls, AVisibleChildGetsItsWindowOnceItShowsAHiddenOneWhenAsked) {
  auto* form = BareForm();
  form->HandleNeeded();  // a hidden form's window
  auto* shown = new TProbe(form);
  shown->SetParent(form);
  auto* hidden = new TProbe(form);
  hidden->SetVisible(false);
  hidden->SetParent(form);
  auto* inner = new TProbe(form);
  inner->SetParent(shown);
  // The form has a window but is not shown, so a visible child still waits.
  EXPECT_FALSE(shown->HandleAllocated());
  // Showing works down the tree: shown gets its window and so does inner inside it, while hidden
  // is passed over.
  form->Show();
  EXPECT_TRUE(shown->HandleAllocated());
  EXPECT_TRUE(inner->HandleAllocated());
  EXPECT_FALSE(hidden->HandleAllocated());
  hidden->SetVisible(true);
  EXPECT_TRUE(hidden->HandleAllocated());
  // Later children stand above earlier ones.
  EXPECT_EQ(win::GetWindow(form->Handle(), win::GW_CHILD), hidden->Handle());
  EXPECT_EQ(win::GetWindow(hidden->Handle(), win::GW_HWNDNEXT), shown->Handle());
  // One that joins a shown form shows at once; a hidden one waits to be asked.
  auto* late = new TProbe(form);
  late->SetParent(form);
  EXPECT_TRUE(win::IsWindowVisible(late->Handle()));
  auto* host = new TProbe(form);
  host->SetVisible(false);
  host->SetParent(form);
  EXPECT_FALSE(host->HandleAllocated());
  // Asking for the handle creates the window but does not show it, as Visible is still false.
  EXPECT_FALSE(win::IsWindowVisible(host->Handle()));
}

TEST_F(Controls, AForeignWindowHasNoControl) {
  win::driver::WindowAttributes a;
  // The window belongs to another program's thread, so no control of this application stands
  // behind it.
  a.tid = win::driver::StartProgram("notepad.exe").tid;
  a.className = "Notepad";
  const HWND foreign = win::driver::CreateWindow(a);
  ASSERT_NE(foreign, 0u);
  EXPECT_EQ(FindControl(foreign), nullptr);
  EXPECT_EQ(FindControl(0), nullptr);
}

TEST_F(Controls, ClientOriginAddsTheParentsUpToTheWindow) {
  auto* form = BareForm({100, 50, 400, 250});
  auto* panel = new TProbe(form);
  panel->SetBounds(10, 20, 200, 100);
  panel->SetParent(form);
  auto* spot = new TSpot(form);
  spot->SetName("spot");
  spot->SetBounds(5, 6, 30, 10);
  EXPECT_EQ(ErrorOf<EInvalidOperation>([&] { spot->ClientOrigin(); }), "Control 'spot' has no parent window");
  spot->SetParent(panel);
  // Form, panel and spot add up: 100 + 10 + 5 = 115 across and 50 + 20 + 6 = 76 down.
  EXPECT_EQ(spot->ClientOrigin(), Point(115, 76));
  EXPECT_EQ(spot->ClientToScreen(Point(1, 2)), Point(116, 78));
  EXPECT_EQ(spot->ScreenToClient(Point(116, 78)), Point(1, 2));
  EXPECT_EQ(panel->ClientOrigin(), Point(110, 70));
  EXPECT_EQ(spot->ClientRect(), Rect(0, 0, 30, 10));
}

TEST_F(Controls, BoundsFollowTheWindowBothWays) {
  auto* form = BareForm();
  auto* c = new TProbe(form);
  c->SetParent(form);
  c->SetBounds(10, 20, 100, 50);
  const HWND h = c->Handle();
  win::RECT r{};
  win::GetWindowRect(h, &r);
  // Bounds are relative to the parent, GetWindowRect gives screen points: 100 + 10 = 110 and 50 +
  // 20 = 70, with the 100 x 50 size added for right and bottom.
  EXPECT_EQ(r, (win::RECT{110, 70, 210, 120}));

  c->SetLeft(30);  // keeps the size
  win::GetWindowRect(h, &r);
  EXPECT_EQ(r, (win::RECT{130, 70, 230, 120}));

  // Someone else moves the window: the control reads its new place.
  win::driver::RunAs(win::driver::StartProgram("mover.exe").tid, [&] { win::MoveWindow(h, 5, 6, 70, 80, win::TRUE); });
  // MoveWindow took a position and a size, the rectangle holds edges: 5 + 70 = 75 and 6 + 80 = 86.
  EXPECT_EQ(c->BoundsRect(), Rect(5, 6, 75, 86));
  // And its text and visibility.
  win::SendMessageA(h, win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>("from outside"));
  EXPECT_EQ(c->Caption(), "from outside");
  win::ShowWindow(h, win::SW_HIDE);
  EXPECT_FALSE(c->Visible());
  c->SetCaption("mine");
  char text[32] = {};
  win::GetWindowTextA(h, text, sizeof text);
  EXPECT_STREQ(text, "mine");
}

TEST_F(Controls, AlignedChildrenShareTheClientAreaSideBySide) {
  auto* form = BareForm({0, 0, 200, 100});
  struct Child {
    TAlign align;
    TRect start;
    TRect placed;      // in the 200 x 100 client area
    TRect afterGrow;   // in 300 x 200
  };
  // Top and bottom children take the full width first: 10 + 20 leaves the top at 30, and 100 - 15
  // puts the bottom at 85. Left and right fit between those, and the client child gets the rest,
  // 30 to 160 across. From the start rectangle, a top or bottom child keeps its height and a left
  // or right one its width.
  const Child kids[] = {
      {alTop, {0, 0, 1, 10}, {0, 0, 200, 10}, {0, 0, 300, 10}},
      {alTop, {0, 0, 1, 20}, {0, 10, 200, 30}, {0, 10, 300, 30}},
      {alBottom, {0, 0, 1, 15}, {0, 85, 200, 100}, {0, 185, 300, 200}},
      {alLeft, {0, 0, 30, 1}, {0, 30, 30, 85}, {0, 30, 30, 185}},
      {alRight, {0, 0, 40, 1}, {160, 30, 200, 85}, {260, 30, 300, 185}},
      {alClient, {0, 0, 1, 1}, {30, 30, 160, 85}, {30, 30, 260, 185}},
      {alNone, {7, 8, 17, 18}, {7, 8, 17, 18}, {7, 8, 17, 18}},
  };
  std::vector<TControl*> made;
  for (const Child& k : kids) {
    auto* c = new TSpot(form);
    c->SetBoundsRect(k.start);
    c->SetAlign(k.align);
    c->SetParent(form);
    made.push_back(c);
  }
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->BoundsRect(), kids[i].placed) << "child " << i;
  // Resizing the form alone must realign the children; nothing else is called before the second
  // check.
  form->SetBounds(0, 0, 300, 200);
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->BoundsRect(), kids[i].afterGrow) << "child " << i;
  // A hidden aligned child takes no room; the client one grows into it.
  made[3]->SetVisible(false);
  // Child 3 is the left one, 30 wide, so the client child's left edge moves from 30 to 0 and its
  // other edges stay.
  EXPECT_EQ(made[5]->BoundsRect(), Rect(0, 30, 260, 185));
}

TEST_F(Controls, ControlAtPosFindsTheTopmostThatMay) {
  auto* form = BareForm();
  auto* low = new TSpot(form);
  low->SetBounds(0, 0, 50, 50);
  low->SetParent(form);
  auto* high = new TSpot(form);
  // Covers 20 to 70 both ways and so overlaps low between 20 and 50. Added later, it stands above
  // low there.
  high->SetBounds(20, 20, 50, 50);
  high->SetParent(form);
  auto* win = new TProbe(form);
  win->SetBounds(30, 30, 10, 10);
  win->SetParent(form);
  EXPECT_EQ(form->ControlAtPos({25, 25}, false), high);
  EXPECT_EQ(form->ControlAtPos({10, 10}, false), low);
  EXPECT_EQ(form->ControlAtPos({35, 35}, false), high);         // windowed ones left out
  EXPECT_EQ(form->ControlAtPos({35, 35}, false, true), win);    // unless asked for
  EXPECT_EQ(form->ControlAtPos({70, 70}, false), nullptr);      // right and bottom are outside
  high->SetEnabled(false);
  // With the second argument false a disabled control is passed over and the one beneath is found;
  // true lets it count again. A hidden control is passed over even with true.
  EXPECT_EQ(form->ControlAtPos({25, 25}, false), low);
  EXPECT_EQ(form->ControlAtPos({25, 25}, true), high);
  high->SetVisible(false);
  EXPECT_EQ(form->ControlAtPos({25, 25}, true), low);
}

TEST_F(Controls, ClicksReachTheGraphicControlUnderTheMouse) {
  auto* form = BareForm({100, 50, 400, 250});
  int formClicks = 0;
  form->SetOnClick([&](TObject*) { ++formClicks; });
  auto* spot = new TSpot(form);
  spot->SetBounds(10, 10, 50, 20);
  spot->SetParent(form);
  form->Show();
  struct Step {
    int downX, downY, upX, upY;  // screen points
    bool enabled;
    int spotClicks, formClicks;  // after the step
  };
  // The spot covers 110 to 160 by 60 to 80 on the screen, so (120, 65) hits it and (300, 200) hits
  // the bare form. The expected counts are running totals, not clicks per step.
  const Step steps[] = {
      {120, 65, 120, 65, true, 1, 0},   // on the spot
      {300, 200, 300, 200, true, 1, 1}, // on the form
      {120, 65, 300, 200, true, 1, 1},  // let go elsewhere: no click
      {120, 65, 120, 65, false, 1, 2},  // a disabled spot: the form has it
  };
  for (const Step& s : steps) {
    spot->SetEnabled(s.enabled);
    win::driver::MoveMouse(s.downX, s.downY);
    win::driver::ButtonDown();
    win::driver::MoveMouse(s.upX, s.upY);
    win::driver::ButtonUp();
    // The mouse input is worked off here, so the counts are read only afterwards.
    win::driver::ProcessMessages();
    EXPECT_EQ(spot->clicks, s.spotClicks);
    EXPECT_EQ(formClicks, s.formClicks);
  }
}

TEST_F(Controls, FontAndColourFollowTheParentUntilSetOwn) {
  auto* form = BareForm();
  form->Font()->SetName("Tahoma");
  form->SetColor(clBtnFace);
  auto* panel = new TProbe(form);
  panel->SetParent(form);
  auto* spot = new TSpot(form);
  spot->SetParent(panel);
  EXPECT_EQ(spot->Font()->Name(), "Tahoma");
  EXPECT_EQ(spot->Color(), clBtnFace);
  EXPECT_TRUE(spot->ParentFont());
  EXPECT_FALSE(IsStoredProp(spot, "Font"));
  EXPECT_FALSE(IsStoredProp(spot, "Color"));

  form->Font()->SetHeight(-13);  // down the whole tree
  EXPECT_EQ(spot->Font()->Height(), -13);
  // Changing one attribute detaches the whole font: the name stays Tahoma below although the form
  // goes on to Courier New, and the property now counts as stored.
  spot->Font()->SetHeight(-20);  // its own from now on
  EXPECT_FALSE(spot->ParentFont());
  EXPECT_TRUE(IsStoredProp(spot, "Font"));
  form->Font()->SetName("Courier New");
  EXPECT_EQ(panel->Font()->Name(), "Courier New");
  EXPECT_EQ(spot->Font()->Name(), "Tahoma");
  // Takes over every attribute of the parent's font, so the spot's own height of -20 gives way to
  // -13.
  spot->SetParentFont(true);  // back to the parent's
  EXPECT_EQ(spot->Font()->Name(), "Courier New");
  EXPECT_EQ(spot->Font()->Height(), -13);

  spot->SetColor(clRed);
  form->SetColor(clWhite);
  EXPECT_EQ(panel->Color(), clWhite);
  EXPECT_EQ(spot->Color(), clRed);
}

TEST_F(Controls, ControlsCannotFormACycle) {
  auto* form = BareForm();
  auto* outer = new TProbe(form);
  outer->SetParent(form);
  auto* inner = new TProbe(form);
  inner->SetParent(outer);
  // Inner already sits inside outer, so this would close a loop; a control as its own parent is
  // the shortest such loop. A refused call leaves the old parent in place.
  EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
  EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
  EXPECT_EQ(outer->Parent(), form);
}

}  // namespace
