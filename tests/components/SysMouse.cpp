// The system-mouse component: the thirteen system cursors (snapshot,
// replacement, record, restore), clipping in each mode, visibility, what is
// under the cursor, targets and the glide.
#include "components/SysMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppTest.h"
#include "CursorLook.h"
#include "vcl/Cursors.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/Screen.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinControl.h"
#include "win/clock.h"
#include "win/cursor.h"
#include "win/driver.h"
#include "win/driver_input.h"
#include "win/driver_process.h"
#include "win/error.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/mouse.h"
#include "win/window.h"
#include "win/winclass.h"
#include "win/winpos.h"

namespace {

using namespace vcl;
using kb::TSystemMouse;
namespace driver = win::driver;
namespace sm = kb::SysMouse;
using win::HCURSOR;
using win::HWND;
using win::RECT;

constexpr kb::TSystemCursorIndex kAll[] = {
    kb::scAppStarting, kb::scNormal, kb::scCross,    kb::scHand,   kb::scHelp,     kb::scIBeam, kb::scNo,
    kb::scSizeAll,     kb::scSizeNESW, kb::scSizeNS, kb::scSizeNWSE, kb::scSizeWE, kb::scWait,
};

// A windowed control with a one-pixel border, so that its client area lies inside its bounds.
class TBordered : public TWinControl {
  KB_CLASS(TBordered, TWinControl)
 public:
  explicit TBordered(TComponent* owner) : TWinControl(owner) {}

 protected:
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    params.style |= win::WS_BORDER;
  }
};
KB_IMPLEMENT_CLASS(TBordered, nullptr)

using kbtest::Look;

HCURSOR System(kb::TSystemCursorIndex i) {
  return win::LoadCursor(0, win::MAKEINTRESOURCEA(static_cast<win::WORD>(kb::CursorResourceIDs[i])));
}

RECT Clip() {
  RECT r{};
  win::GetClipCursor(&r);
  return r;
}
TRect ToT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

class SysMouseTest : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    for (const auto i : kAll) System(i);  // the shared cursors exist before anything counts
    Screen->Cursors(crArrow);
    form = New<TForm>(Application);
    form->SetBounds(100, 100, 400, 300);
    form->SetCaption("Mouse");
    panel = new TBordered(form);
    panel->SetParent(form);
    panel->SetBounds(20, 30, 200, 150);
    inner = new TBordered(form);
    inner->SetParent(panel);
    inner->SetBounds(10, 10, 100, 80);
    label = new TLabel(form);
    label->SetParent(panel);
    label->SetBounds(120, 10, 50, 20);
    orphan = new TLabel(form);  // no parent
    form->Show();
    win::WNDCLASSA wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "Plain";
    win::RegisterClassA(&wc);
    window = win::CreateWindowExA(0, "Plain", "plain", win::WS_OVERLAPPED | win::WS_CAPTION | win::WS_VISIBLE, 600,
                                  400, 300, 200, 0, 0, 0, nullptr);
    mouse = new TSystemMouse(form);
  }

  TForm* form = nullptr;
  TBordered* panel = nullptr;
  TBordered* inner = nullptr;
  TLabel* label = nullptr;
  TLabel* orphan = nullptr;
  HWND window = 0;
  TSystemMouse* mouse = nullptr;
};

// --- The system cursors. ---

TEST_F(SysMouseTest, TheSnapshotIsOfCopiesThatReadBackUntilReplaced) {
  for (const auto i : kAll) {
    const HCURSOR d = mouse->DefaultCursor(i);
    ASSERT_NE(d, static_cast<HCURSOR>(0));
    EXPECT_NE(d, System(i)) << "a copy of its own";
    EXPECT_EQ(Look(d), Look(System(i)));
    EXPECT_EQ(mouse->SystemCursor(i), d);
    EXPECT_EQ(mouse->SystemVCLCursor(i), crNone) << "the copies are no cursors of the library";
  }
  const char* const names[] = {"AppStarting", "Normal",   "Cross",  "Hand",     "Help",   "IBeam", "No",
                               "SizeAll",     "SizeNESW", "SizeNS", "SizeNWSE", "SizeWE", "Wait"};
  for (const auto i : kAll) EXPECT_EQ(mouse->SystemCursorName(i), names[i]);

  // Another program's replacement is not seen; a component made afterwards takes it as its default.
  ASSERT_TRUE(win::SetSystemCursor(win::CopyIcon(System(kb::scHand)), win::OCR_NORMAL));
  EXPECT_EQ(mouse->SystemCursor(kb::scNormal), mouse->DefaultCursor(kb::scNormal)) << "the system is not asked";
  EXPECT_NE(Look(mouse->DefaultCursor(kb::scNormal)), Look(System(kb::scHand)));
  auto* later = new TSystemMouse(nullptr);
  EXPECT_EQ(Look(later->DefaultCursor(kb::scNormal)), Look(System(kb::scHand)));
  later->Free();
  EXPECT_EQ(Look(System(kb::scNormal)), Look(System(kb::scHand))) << "its destruction put its own default back";
}

// One table of operations; after each, the record (what SystemCursor reads),
// the live handles relative to before the component, and what the system's
// arrow shows.
TEST_F(SysMouseTest, ReplacingRestoringAndDestroyingKeepTheRecordAndTheHandles) {
  mouse->Free();
  const std::size_t base = driver::LiveIcons();
  mouse = new TSystemMouse(form);
  const std::string arrowLook = Look(System(kb::scNormal)), handLook = Look(System(kb::scHand));
  const HCURSOR own = win::CopyIcon(System(kb::scHand));  // the caller's
  const HCURSOR beforeHelp = mouse->SystemCursor(kb::scHelp);
  struct Step {
    const char* what;
    std::function<void()> act;
    kb::TSystemCursorIndex index;
    std::function<HCURSOR()> reads;
    TCursor vcl;
    int live;  // beyond the 13 copies
    const std::string* arrowShows;
  };
  const Step steps[] = {
      {"install the caller's cursor", [&] { mouse->SetSystemCursor(kb::scNormal, own); }, kb::scNormal,
       [&] { return own; }, crNone, 1, &handLook},
      {"install a library cursor by number", [&] { mouse->SetSystemVCLCursor(kb::scNormal, crHandPoint); },
       kb::scNormal, [&] { return System(kb::scHand); }, crHandPoint, 1, &handLook},
      {"a shared number reads as the highest", [&] { mouse->SetSystemVCLCursor(kb::scSizeAll, crSizeAll); },
       kb::scSizeAll, [&] { return System(kb::scSizeAll); }, -5, 1, &handLook},
      {"an unknown number is the default cursor", [&] { mouse->SetSystemVCLCursor(kb::scWait, -40); }, kb::scWait,
       [&] { return System(kb::scNormal); }, crArrow, 1, &handLook},
      {"crNone puts the default back", [&] { mouse->SetSystemVCLCursor(kb::scWait, crNone); }, kb::scWait,
       [&] { return mouse->DefaultCursor(kb::scWait); }, crNone, 1, &handLook},
      {"a refused installation keeps the record", [&] {
         driver::FailCall("SetSystemCursor", win::ERROR_ACCESS_DENIED);
         mouse->SetSystemCursor(kb::scHelp, own);
       }, kb::scHelp, [&] { return beforeHelp; }, crNone, 1, &handLook},
      {"0 puts the default back", [&] { mouse->SetSystemCursor(kb::scNormal, 0); }, kb::scNormal,
       [&] { return mouse->DefaultCursor(kb::scNormal); }, crNone, 1, &arrowLook},
      {"replace again", [&] { mouse->SetSystemCursor(kb::scNormal, own); }, kb::scNormal, [&] { return own; },
       crNone, 1, &handLook},
      {"restore", [&] { mouse->RestoreSystemCursors(); }, kb::scNormal,
       [&] { return mouse->DefaultCursor(kb::scNormal); }, crNone, 1, &arrowLook},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(mouse->SystemCursor(s.index), s.reads()) << s.what;
    EXPECT_EQ(mouse->SystemVCLCursor(s.index), s.vcl) << s.what;
    EXPECT_EQ(static_cast<long>(driver::LiveIcons()) - static_cast<long>(base) - 13, s.live) << s.what;
    EXPECT_EQ(Look(System(kb::scNormal)), *s.arrowShows) << s.what;
  }
  for (const auto i : kAll) {
    EXPECT_EQ(mouse->SystemCursor(i), mouse->DefaultCursor(i)) << "after the restore";
    EXPECT_EQ(mouse->SystemVCLCursor(i), crNone);
  }

  // Destruction puts every default back and destroys the copies exactly once,
  // never the caller's handle.
  mouse->SetSystemCursor(kb::scNormal, own);
  mouse->SetSystemCursor(kb::scIBeam, System(kb::scCross));
  mouse->Free();
  mouse = nullptr;
  EXPECT_EQ(Look(System(kb::scNormal)), arrowLook);
  EXPECT_NE(Look(System(kb::scIBeam)), Look(System(kb::scCross)));
  EXPECT_EQ(driver::LiveIcons(), base + 1);
  EXPECT_TRUE(win::DestroyCursor(own)) << "the caller's handle is still the caller's";
}

TEST_F(SysMouseTest, ADefaultThatCouldNotBeCopiedLeavesItsCursorAlone) {
  driver::FailCall("CopyIcon", win::ERROR_NOT_ENOUGH_MEMORY);
  auto* m = new TSystemMouse(nullptr);  // the first copy (scAppStarting) fails
  EXPECT_EQ(m->DefaultCursor(kb::scAppStarting), static_cast<HCURSOR>(0));
  ASSERT_TRUE(win::SetSystemCursor(win::CopyIcon(System(kb::scNo)), win::OCR_APPSTARTING));
  m->SetSystemCursor(kb::scAppStarting, 0);
  EXPECT_EQ(Look(System(kb::scAppStarting)), Look(System(kb::scNo))) << "installing 0 fails";
  m->Free();
  EXPECT_EQ(Look(System(kb::scAppStarting)), Look(System(kb::scNo))) << "and so does the restore";
}

// --- Clipping. ---

TEST_F(SysMouseTest, EachModeClipsToWhatItNamesOrLeavesOrReleasesTheClip) {
  const RECT screen{0, 0, 1024, 768}, before{1, 2, 3, 4};
  RECT wr, cr;
  win::GetWindowRect(window, &wr);
  win::GetClientRect(window, &cr);
  win::POINT wc{0, 0};
  win::ClientToScreen(window, &wc);
  const TPoint fc = form->ClientOrigin(), pc = panel->ClientOrigin();
  // The fixture as the screen has it: the form's client area below its
  // caption, the panel's inside its border.
  ASSERT_EQ(ToT(wr), (TRect{600, 400, 900, 600}));
  ASSERT_GT(wc.y, 400 + 10) << "below the caption";
  ASSERT_EQ(pc.X, fc.X + 21);
  ASSERT_EQ(pc.Y, fc.Y + 31);
  struct Case {
    const char* what;
    kb::TClipping mode;
    HWND clipWindow;
    TControl* clipControl;
    bool owned;
    RECT expected;
  };
  const Case cases[] = {
      {"none, the mode it has, does nothing", kb::clipNone, 0, nullptr, true, before},
      {"rect before any is written", kb::clipByRect, 0, nullptr, true, {0, 0, 0, 0}},
      {"window bounds", kb::clipByWindowBounds, window, nullptr, true, {600, 400, 900, 600}},
      {"window bounds without a window", kb::clipByWindowBounds, 0, nullptr, true, screen},
      {"window client", kb::clipByWindowClient, window, nullptr, true, {wc.x, wc.y, wc.x + cr.right, wc.y + cr.bottom}},
      {"window client of a dead handle", kb::clipByWindowClient, static_cast<HWND>(0x7777), nullptr, true, screen},
      {"form bounds", kb::clipByFormBounds, 0, nullptr, true, {100, 100, 500, 400}},
      {"form bounds without an owner", kb::clipByFormBounds, 0, nullptr, false, before},
      {"form client", kb::clipByFormClient, 0, nullptr, true,
       {fc.X, fc.Y, fc.X + form->ClientWidth(), fc.Y + form->ClientHeight()}},
      {"form client without an owner", kb::clipByFormClient, 0, nullptr, false, before},
      {"windowed control bounds", kb::clipByControlBounds, 0, panel, true, {fc.X + 20, fc.Y + 30, fc.X + 220, fc.Y + 180}},
      {"nested control bounds", kb::clipByControlBounds, 0, inner, true, {pc.X + 10, pc.Y + 10, pc.X + 110, pc.Y + 90}},
      {"graphic control bounds", kb::clipByControlBounds, 0, label, true, {pc.X + 120, pc.Y + 10, pc.X + 170, pc.Y + 30}},
      {"graphic control without a parent", kb::clipByControlBounds, 0, orphan, true, before},
      {"no control, bounds", kb::clipByControlBounds, 0, nullptr, true, before},
      {"windowed control client", kb::clipByControlClient, 0, panel, true, {pc.X, pc.Y, pc.X + 198, pc.Y + 148}},
      {"graphic control client", kb::clipByControlClient, 0, label, true, {pc.X + 120, pc.Y + 10, pc.X + 170, pc.Y + 30}},
      {"no control, client", kb::clipByControlClient, 0, nullptr, true, before},
  };
  for (const Case& c : cases) {
    auto* m = new TSystemMouse(c.owned ? form : nullptr);
    m->SetClipWindow(static_cast<Integer>(c.clipWindow));
    m->SetClipControl(c.clipControl);
    win::ClipCursor(&before);
    m->SetClipping(c.mode);
    EXPECT_EQ(ToT(Clip()), ToT(c.expected)) << c.what;
    EXPECT_EQ(m->SystemClipRect(), ToT(c.expected)) << c.what;
    EXPECT_EQ(m->Clipping(), c.mode);
    m->Free();
    EXPECT_EQ(ToT(Clip()), ToT(c.expected)) << c.what << ": the clip outlives the component";
  }
}

TEST_F(SysMouseTest, TheLibrarysErrorsPassThrough) {
  auto* notForm = new TComponent(nullptr);
  auto* m = new TSystemMouse(notForm);
  EXPECT_THROW(m->SetClipping(kb::clipByFormBounds), EInvalidCast);
  EXPECT_THROW(m->SetClipping(kb::clipByFormClient), EInvalidCast);
  m->SetClipping(kb::clipNone);
  m->SetClipControl(orphan);
  EXPECT_THROW(m->SetClipping(kb::clipByControlClient), EInvalidOperation);
  m->Free();
  notForm->Free();
}

TEST_F(SysMouseTest, WhenTheClipIsAppliedAndWhenNot) {
  const RECT screen{0, 0, 1024, 768};
  mouse->SetClipRect({10, 20, 30, 40});
  EXPECT_EQ(ToT(Clip()), (TRect{10, 20, 30, 40})) << "at once, whatever the mode";
  EXPECT_EQ(mouse->Clipping(), kb::clipNone);
  mouse->SetClipping(kb::clipNone);
  EXPECT_EQ(ToT(Clip()), (TRect{10, 20, 30, 40})) << "the same mode again does nothing";
  mouse->SetClipWindow(0);
  EXPECT_EQ(ToT(Clip()), ToT(screen)) << "ClipWindow applies the mode always";
  mouse->SetClipping(kb::clipByRect);
  EXPECT_EQ(ToT(Clip()), (TRect{10, 20, 30, 40})) << "the rectangle written before";
  win::ClipCursor(nullptr);
  mouse->SetClipping(kb::clipByRect);
  EXPECT_EQ(ToT(Clip()), ToT(screen)) << "not applied again";
  mouse->SetClipControl(nullptr);
  EXPECT_EQ(ToT(Clip()), (TRect{10, 20, 30, 40})) << "ClipControl applies the mode always";
  EXPECT_EQ(mouse->ClipRect(), (TRect{10, 20, 30, 40}));
  mouse->SetClipping(kb::clipNone);
  EXPECT_EQ(ToT(Clip()), ToT(screen)) << "a change to clipNone releases";
}

TEST_F(SysMouseTest, AClipControlThatIsDestroyedIsForgotten) {
  mouse->SetClipping(kb::clipByControlBounds);
  mouse->SetClipControl(label);
  const RECT held = Clip();
  label->Free();
  label = nullptr;
  EXPECT_EQ(mouse->ClipControl(), nullptr);
  EXPECT_EQ(ToT(Clip()), ToT(held)) << "the clip in force stays";
  mouse->SetClipWindow(0);  // applies the mode with no control: nothing is done, nothing is touched
  EXPECT_EQ(ToT(Clip()), ToT(held));
  // Another component's control going does not touch this one's.
  mouse->SetClipControl(inner);
  auto* other = new TLabel(nullptr);
  other->Free();
  EXPECT_EQ(mouse->ClipControl(), inner);
}

// --- Visibility, what is under the cursor, targets. ---

TEST_F(SysMouseTest, VisibleCursorReadsAndDrivesTheCounterAcrossZero) {
  struct Case {
    int counter;  // before
    bool write;
    int after;
  };
  const Case cases[] = {
      {0, true, 1}, {1, true, 2}, {-1, true, 0}, {-3, true, 0},
      {0, false, -1}, {-1, false, -2}, {2, false, -1},
  };
  for (const Case& c : cases) {
    for (int n = win::ShowCursor(win::TRUE); n != c.counter;) n = win::ShowCursor(n < c.counter ? win::TRUE : win::FALSE);
    EXPECT_EQ(mouse->VisibleCursor(), c.counter >= 0) << c.counter;
    EXPECT_EQ(driver::CursorCounter(), c.counter) << "reading leaves the counter";
    mouse->SetVisibleCursor(c.write);
    EXPECT_EQ(driver::CursorCounter(), c.after) << c.counter << (c.write ? " shown" : " hidden");
  }
}

TEST_F(SysMouseTest, MouseWindowAndMouseControlOverNestedChildren) {
  const driver::Program other = driver::StartProgram("other.exe");
  HWND foreign = 0;
  driver::RunAs(other.tid, [&] {
    win::WNDCLASSA wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "Foreign";
    win::RegisterClassA(&wc);
    foreign = win::CreateWindowExA(0, "Foreign", "", win::WS_POPUP | win::WS_VISIBLE, 950, 10, 50, 50, 0, 0, 0, nullptr);
  });
  const TPoint pc = panel->ClientOrigin();
  struct Case {
    const char* what;
    TPoint at;
    HWND window;
    TControl* control;
  };
  const Case cases[] = {
      {"three levels deep", {pc.X + 15, pc.Y + 15}, inner->Handle(), inner},
      {"the panel beside it", {pc.X + 5, pc.Y + 120}, panel->Handle(), panel},
      {"a label of the panel", {pc.X + 125, pc.Y + 15}, panel->Handle(), label},
      {"the form's caption", {300, 105}, form->Handle(), form},
      {"another program's window", {960, 20}, foreign, nullptr},
  };
  for (const Case& c : cases) {
    mouse->SetPosition(c.at);
    EXPECT_EQ(mouse->Position(), c.at) << c.what;
    EXPECT_EQ(mouse->MouseWindow(), c.window) << c.what;
    EXPECT_EQ(mouse->MouseControl(), c.control) << c.what;
  }
  // Writing puts the cursor on the target point at once.
  mouse->SetWindowPosition(sm::wpLeftTop);
  mouse->SetMouseWindow(window);
  EXPECT_EQ(mouse->Position(), (TPoint{600, 400}));
  mouse->SetMouseWindow(static_cast<HWND>(0x7777));
  EXPECT_EQ(mouse->Position(), (TPoint{600, 400})) << "no window: nothing";
  mouse->SetMouseControl(label);
  EXPECT_EQ(mouse->Position(), (TPoint{pc.X + 120, pc.Y + 10}));
  mouse->SetMouseControl(nullptr);
  EXPECT_EQ(mouse->Position(), (TPoint{pc.X + 120, pc.Y + 10}));
}

TEST_F(SysMouseTest, TargetsByWindowPosition) {
  const HWND a = win::CreateWindowExA(0, "Plain", "", win::WS_POPUP, 10, 20, 100, 50, 0, 0, 0, nullptr);
  const HWND b = win::CreateWindowExA(0, "Plain", "", win::WS_POPUP, -3, 0, 3, 4, 0, 0, 0, nullptr);
  const TPoint pc = panel->ClientOrigin();
  struct Case {
    sm::TWindowPosition position;
    TPoint a, b, label;
  };
  const Case cases[] = {
      {sm::wpCenter, {60, 45}, {-1, 2}, {pc.X + 145, pc.Y + 20}},
      {sm::wpLeftTop, {10, 20}, {-3, 0}, {pc.X + 120, pc.Y + 10}},
      {sm::wpRightTop, {110, 20}, {0, 0}, {pc.X + 170, pc.Y + 10}},
      {sm::wpLeftBottom, {10, 70}, {-3, 4}, {pc.X + 120, pc.Y + 30}},
      {sm::wpRightBottom, {110, 70}, {0, 4}, {pc.X + 170, pc.Y + 30}},
  };
  for (const Case& c : cases) {
    mouse->SetWindowPosition(c.position);
    EXPECT_EQ(mouse->WindowTarget(a), c.a) << c.position;
    EXPECT_EQ(mouse->WindowTarget(b), c.b) << c.position;
    EXPECT_EQ(mouse->ControlTarget(label), c.label) << c.position;
    EXPECT_EQ(mouse->WindowTarget(static_cast<HWND>(0x7777)), (TPoint{0, 0}));
    EXPECT_EQ(mouse->ControlTarget(orphan), (TPoint{0, 0}));
    EXPECT_EQ(mouse->ControlTarget(nullptr), (TPoint{0, 0}));
  }
  mouse->SetWindowPosition(sm::wpCenter);
  RECT r;
  win::GetWindowRect(panel->Handle(), &r);
  EXPECT_EQ(mouse->ControlTarget(panel), (TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
}

// --- The glide. ---

TEST_F(SysMouseTest, TheGlidePassesThroughExactPointsWithASleepAfterEach) {
  using P = win::POINT;
  struct Case {
    P from;
    TPoint to;
    std::vector<P> points;  // empty: checked by count and ends below
    std::size_t count;
    std::vector<std::pair<std::size_t, P>> some;  // chosen points of a long glide
  };
  const Case cases[] = {
      {{100, 100}, {115, 100}, {{115, 100}}, 1, {}},                      // 15 pixels: at once
      {{100, 100}, {100, 100}, {{100, 100}}, 1, {}},                      // where it is
      {{100, 100}, {120, 100}, {{110, 100}, {120, 100}}, 2, {}},          // 20: the midpoint
      {{100, 100}, {200, 100},
       {{110, 100}, {120, 100}, {130, 100}, {140, 100}, {150, 100}, {160, 100}, {170, 100}, {180, 100}, {190, 100},
        {200, 100}},
       10, {}},
      {{500, 400}, {475, 400}, {{488, 400}, {475, 400}}, 2, {}},  // 25 to the left: halves truncate toward zero
      {{500, 400}, {470, 360}, {{494, 392}, {488, 384}, {482, 376}, {476, 368}, {470, 360}}, 5, {}},
      {{0, 0}, {60000, 0}, {}, 6000, {{0, {10, 0}}, {2999, {30000, 0}}, {5998, {59990, 0}}, {5999, {60000, 0}}}},
      {{1023, 767}, {-50000, -50000}, {}, 7197,  // the sum of the squares overflows 32 bits
       {{0, {1016, 760}}, {1, {1009, 753}}, {3000, {-20252, -20401}}, {7195, {-49992, -49992}},
        {7196, {-50000, -50000}}}},
  };
  for (const Case& c : cases) {
    win::SetCursorPos(c.from.x, c.from.y);
    std::vector<P> seen;
    driver::RecordCursorMoves(&seen);
    const win::DWORD t0 = win::GetTickCount();
    mouse->MoveTo(c.to);
    const win::DWORD slept = win::GetTickCount() - t0;
    driver::RecordCursorMoves(nullptr);
    ASSERT_EQ(seen.size(), c.count) << c.to.X << "," << c.to.Y;
    EXPECT_EQ(slept, c.count - 1) << "one sleep after each step but the last";
    if (!c.points.empty()) {
      EXPECT_EQ(seen, c.points) << c.to.X << "," << c.to.Y;
    }
    for (const auto& [i, p] : c.some) EXPECT_EQ(seen[i], p) << i;
  }
}

TEST_F(SysMouseTest, MovesToWindowsAndControlsGlideToTheirTargets) {
  win::SetCursorPos(0, 0);
  mouse->SetWindowPosition(sm::wpLeftTop);
  mouse->MoveToWindow(window);
  EXPECT_EQ(mouse->Position(), (TPoint{600, 400}));
  mouse->MoveToWindow(static_cast<HWND>(0x7777));
  EXPECT_EQ(mouse->Position(), (TPoint{600, 400}));
  const TPoint pc = panel->ClientOrigin();
  std::vector<win::POINT> seen;
  driver::RecordCursorMoves(&seen);
  mouse->MoveToControl(label);
  mouse->MoveToControl(nullptr);
  driver::RecordCursorMoves(nullptr);
  EXPECT_GT(seen.size(), 1u) << "a glide, not a jump";
  EXPECT_EQ(mouse->Position(), (TPoint{pc.X + 120, pc.Y + 10}));
  // Inside a clip the glide's points are held there.
  const RECT clip{0, 0, 300, 300};
  win::ClipCursor(&clip);
  mouse->MoveTo({1000, 700});
  EXPECT_EQ(mouse->Position(), (TPoint{299, 299}));
}

// --- Publishing. ---

class TfrmMouse : public TForm {
  KB_CLASS(TfrmMouse, TForm)
 public:
  using TForm::TForm;
  TSystemMouse* cmpSystemMouse = nullptr;
};
void DeclareMouseForm(TMetaClass& meta) { Publish<TfrmMouse>(meta).Field("cmpSystemMouse", &TfrmMouse::cmpSystemMouse); }
KB_IMPLEMENT_CLASS(TfrmMouse, DeclareMouseForm)

TEST_F(SysMouseTest, AComponentReadFromItsFormAppliesItsStoredMode) {
  kbtest::RegisterFormResource(
      "object frmMouse: TfrmMouse\n"
      "  object cmpSystemMouse: TSystemMouse\n"
      "    Clipping = clipNone\n"
      "    ClipWindow = 0\n"
      "    WindowPosition = wpRightBottom\n"
      "  end\n"
      "end\n");
  const RECT held{10, 10, 50, 50};
  win::ClipCursor(&held);
  auto* f = New<TfrmMouse>(Application);
  ASSERT_NE(f->cmpSystemMouse, nullptr);
  EXPECT_EQ(ToT(Clip()), (TRect{0, 0, 1024, 768})) << "the stored ClipWindow applied clipNone: released";
  EXPECT_EQ(f->cmpSystemMouse->WindowPosition(), sm::wpRightBottom);
  f->Free();
}

TEST_F(SysMouseTest, PublishesItsFourPropertiesWithoutDefaults) {
  const TClass cls = TSystemMouse::StaticClass();
  for (const char* name : {"Clipping", "ClipWindow", "ClipControl", "WindowPosition"})
    EXPECT_NE(GetPropInfo(cls, name), nullptr) << name;
  EXPECT_EQ(GetPropInfo(kb::TCustomSystemMouse::StaticClass(), "Clipping"), nullptr);
  EXPECT_TRUE(GetPropInfo(cls, "Clipping")->IsStored(mouse));
  EXPECT_TRUE(GetPropInfo(cls, "ClipWindow")->IsStored(mouse));
  EXPECT_TRUE(GetPropInfo(cls, "WindowPosition")->IsStored(mouse));
  EXPECT_EQ(GetEnumProp(mouse, "WindowPosition"), "wpCenter");
  SetEnumProp(mouse, "Clipping", "clipByWindowBounds");
  EXPECT_EQ(mouse->Clipping(), kb::clipByWindowBounds);
}

}  // namespace
