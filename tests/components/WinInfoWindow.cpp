#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinInfoDesktop.h"
#include "components/WinInfo.h"
#include "vcl/Exception.h"
#include "win/activation.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/winpos.h"

namespace vcl {
// How a failed comparison shows a rectangle.
void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace vcl

namespace {

using namespace vcl;
using namespace kb;
namespace w32 = win;

// Tests that need wrappers take them from Wrap and never free them themselves, since TearDown
// frees each entry of made once.
class WinInfoWindow : public kbtest::DesktopTest {
 protected:
  // Wrappers go before the base takes the session down.
  void TearDown() override {
    for (TWindow* w : made) w->Free();
    DesktopTest::TearDown();
  }
  // A wrapper of the labelled window, freed after the test.
  TWindow* Wrap(const std::string& label) { return Wrap(At(label)); }
  // Each call makes a new wrapper, even for a window wrapped before. The handle is not checked, so
  // 0 can be wrapped too.
  TWindow* Wrap(w32::HWND h) {
    made.push_back(new TWindow(h));
    return made.back();
  }
  // The rectangle starts zeroed, so a handle without a window gives an empty one instead of stray
  // values.
  TRect WindowRect(w32::HWND h) {
    w32::RECT r{};
    w32::GetWindowRect(h, &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  std::vector<TWindow*> made;
};

TEST_F(WinInfoWindow, ReadsEachWindowsStateFromTheSession) {
  struct Row {
    const char* label;
    TWindowKind kind;
    TWindowState state;
    bool visible, enabled, onTop;
    const char* parent;  // label, or "" for none
    const char* program;
    const char* cls;
    w32::DWORD id;  // control id
  };
  // Find has a parent here although it is a wkWindow: for a pop-up the owner is reported. The kind
  // therefore cannot be derived from whether ParentHandle is 0.
  const Row rows[] = {
      {"Editor", wkWindow, wsMaximized, true, true, false, "", "editor", "EditorFrame", editorMenu},  // a bar's menu is its id
      {"Toolbar", wkControl, wsNormal, true, true, false, "Editor", "editor", "ToolbarWindow32", 100},
      {"Save", wkControl, wsNormal, true, false, false, "Toolbar", "editor", "Button", 2},
      {"Find", wkWindow, wsNormal, true, true, false, "Editor", "editor", "FindDialog", 0},
      {"Ordinal", wkControl, wsNormal, true, true, false, "Find", "editor", "Static", 3},
      {"Player", wkWindow, wsMinimized, true, true, false, "", "player", "PlayerWnd", 0},
      {"Mini player", wkWindow, wsNormal, true, true, true, "", "player", "PlayerMini", 0},
      {"Tray", wkWindow, wsNormal, false, true, false, "", "player", "", 0},
      {"Tool", wkWindow, wsNormal, true, false, false, "", "tool", "TToolForm", 0},
      {"Dark mode", wkControl, wsNormal, true, true, false, "Options", "tool", "TCheckBox", 1},
  };
  // Process ids are known only at run time, so the rows name the program and look the id up here.
  const std::map<std::string, w32::DWORD> pids = {{"editor", editor.pid}, {"player", player.pid}, {"tool", tool.pid}};
  for (const Row& r : rows) {
    const TWindow* w = Wrap(r.label);
    const w32::HWND h = At(r.label);
    SCOPED_TRACE(r.label);
    EXPECT_TRUE(w->Valid());
    EXPECT_EQ(w->Handle(), h);
    EXPECT_EQ(w->WindowKind(), r.kind);
    EXPECT_EQ(w->WindowState(), r.state);
    EXPECT_EQ(w->Visible(), r.visible);
    EXPECT_EQ(w->Enabled(), r.enabled);
    EXPECT_EQ(w->StayOnTop(), r.onTop);
    EXPECT_EQ(w->ParentHandle(), *r.parent ? At(r.parent) : 0u);
    EXPECT_EQ(w->ProcessID(), pids.at(r.program));
    EXPECT_EQ(w->WindowClassName(), r.cls);
    EXPECT_EQ(w->ControlID(), r.id);
    // Two windows carry a text that differs from their label: Tray, and Ordinal with its resource
    // bytes.
    EXPECT_EQ(w->Text(), Label(h) == "Tray" ? "Player tray" : Label(h) == "Ordinal" ? "\xFF\x05\x01" : r.label);
    // GetWindowLongA returns a signed value; the cast lets styles with the top bit set, such as
    // WS_POPUP, compare as equal.
    EXPECT_EQ(w->Style(), static_cast<w32::DWORD>(w32::GetWindowLongA(h, w32::GWL_STYLE)));
    EXPECT_EQ(w->ExStyle(), static_cast<w32::DWORD>(w32::GetWindowLongA(h, w32::GWL_EXSTYLE)));
    EXPECT_EQ(w->WindowFunction(), static_cast<w32::DWORD>(w32::GetWindowLongA(h, w32::GWL_WNDPROC)));
    // The comparison above would also hold if both sides were 0.
    EXPECT_NE(w->WindowFunction(), 0u);
    EXPECT_EQ(w->ClassFunction(), w32::GetClassLongA(h, w32::GCL_WNDPROC));
    EXPECT_EQ(w->ScreenRect(), WindowRect(h));
  }
}

TEST_F(WinInfoWindow, ReadsClassDataInstanceAndMenu) {
  const TWindow* editorWindow = Wrap("Editor");
  EXPECT_EQ(editorWindow->AppInstance(), kEditorInstance);
  EXPECT_EQ(editorWindow->IconHandle(), kEditorIcon);
  EXPECT_EQ(editorWindow->SmallIconHandle(), kEditorSmallIcon);
  EXPECT_EQ(editorWindow->CursorHandle(), kEditorCursor);
  // The brush was created on the editor's thread, and the wrapper has to return that same handle
  // from another program's class.
  EXPECT_EQ(editorWindow->BrushHandle(), editorBrush);
  EXPECT_EQ(editorWindow->ClassStyle(), kEditorClassStyle);
  EXPECT_EQ(editorWindow->MenuHandle(), editorMenu);
  // A child keeps its control id where a top-level window keeps its menu. Document has id 200,
  // which must not come out as a menu handle.
  EXPECT_EQ(Wrap("Document")->MenuHandle(), 0u) << "a child window";
  EXPECT_EQ(Wrap("Find")->MenuHandle(), 0u) << "an owned pop-up window";
  EXPECT_EQ(Wrap("Tool")->IconHandle(), 0u);
}

TEST_F(WinInfoWindow, TextIsCutTo16384CharactersAndWrittenAsItStands) {
  TWindow* doc = Wrap("Document");
  // The window holds 20,000 bytes, so the last 3,616 are dropped.
  EXPECT_EQ(doc->Text(), std::string(16384, 'a'));
  doc->SetText("short");
  EXPECT_EQ(doc->Text(), "short");
  doc->SetText("");
  EXPECT_EQ(doc->Text(), "");
  char buffer[8] = "x";
  // Asks the window directly, so an empty text that never got past the wrapper would be noticed.
  EXPECT_EQ(w32::GetWindowTextA(At("Document"), buffer, 8), 0);

  struct Case {
    std::string text;
    Integer id;
  };
  // A text starting with 0xFF holds an ordinal, low byte first: 05 01 gives 5 + 1 * 256 = 261. A
  // missing high byte counts as 0, so FF 2A gives 42, and bytes after the third are ignored.
  // Without the leading 0xFF the result is 0. The literal "\xFF" "AB" is split because A and B
  // would otherwise be read as more hex digits.
  const Case cases[] = {
      {"\xFF\x05\x01", 261}, {"\xFF\x2A", 42},        {"\xFF", 0},      {"", 0},
      {"A\x05\x01", 0},      {"\xFF" "AB", 0x4241},   {"\xFF\xFF\xFF", 0xFFFF}, {"\xFF\x01\x02xyz", 0x0201},
  };
  for (const Case& c : cases) {
    doc->SetText(c.text);
    EXPECT_EQ(doc->ResourceID(), c.id) << "text of " << c.text.size() << " bytes";
  }
  // This text was given at creation, not written through a wrapper.
  EXPECT_EQ(Wrap("Ordinal")->ResourceID(), 261);
}

TEST_F(WinInfoWindow, BoundsAreInTheClientCoordinatesOfTheParentOrOwner) {
  // A pop-up without a frame, so its client area starts at its own corner (100, 50). The child at
  // (10, 20) then lies at (110, 70) on the screen.
  const w32::HWND parent = Make("Parent", tool.tid, "TToolForm", "Parent", w32::WS_POPUP | w32::WS_VISIBLE, 0,
                                {100, 50, 500, 400});
  const w32::HWND child =
      Make("Child", tool.tid, "TButton", "Child", w32::WS_CHILD | w32::WS_VISIBLE, 0, {10, 20, 110, 120}, parent);
  TWindow* c = Wrap(child);
  EXPECT_EQ(c->ScreenRect(), Rect(110, 70, 210, 170));
  EXPECT_EQ(c->BoundsRect(), Rect(10, 20, 110, 120));
  EXPECT_EQ(c->Width(), 100);
  EXPECT_EQ(c->Height(), 100);

  // An owned pop-up measures from its owner's client area, a framed one here.
  const TWindow* find = Wrap("Find");
  w32::POINT origin{0, 0};
  // Editor has a frame and a menu bar, so its client origin is not its window corner and has to be
  // asked for.
  w32::ClientToScreen(At("Editor"), &origin);
  const TRect s = find->ScreenRect();
  EXPECT_EQ(find->BoundsRect(), Rect(s.Left - origin.x, s.Top - origin.y, s.Right - origin.x, s.Bottom - origin.y));
  EXPECT_EQ(Wrap("Tool")->BoundsRect(), Wrap("Tool")->ScreenRect()) << "a top-level window measures on the screen";
}

// Each bounds write lands where a read gives it back: a child is not moved
// by its parent's client origin, a pop-up is placed on the screen.
TEST_F(WinInfoWindow, BoundsWritesPlaceEveryKindOfWindowWhereTheyRead) {
  struct Case {
    const char* label;
    TRect to;
  };
  const Case cases[] = {
      {"Tool", Rect(40, 30, 440, 330)},       // top-level
      {"Options", Rect(20, 60, 220, 160)},    // child of a framed window
      {"Dark mode", Rect(7, 9, 107, 29)},     // grandchild
      {"Find", Rect(-30, 15, 270, 135)},      // owned pop-up, left of its owner's client area
      {"Save", Rect(70, 2, 140, 28)},         // child of a child of a maximized window
  };
  for (const Case& c : cases) {
    TWindow* w = Wrap(c.label);
    SCOPED_TRACE(c.label);
    const TRect screenBefore = w->ScreenRect(), boundsBefore = w->BoundsRect();
    // The distance between screen and bounds coordinates: 0 for Tool, the client origin of the
    // parent or owner for the others. It is read anew for each row because earlier rows move
    // windows, Tool above all, and it stays valid during a row because only the window itself
    // moves.
    const int dx = screenBefore.Left - boundsBefore.Left, dy = screenBefore.Top - boundsBefore.Top;
    w->SetBoundsRect(c.to);
    EXPECT_EQ(w->BoundsRect(), c.to);
    EXPECT_EQ(w->ScreenRect(), Rect(c.to.Left + dx, c.to.Top + dy, c.to.Right + dx, c.to.Bottom + dy));

    // Each side is changed on its own and the rest must stay. For Tool, (40, 30, 440, 330) becomes
    // (10, 30, 410, 330) here, then Top 5 keeps the height of 300, Width 200 puts the right edge
    // at 210, and Height 50 puts the bottom at 55.
    w->SetLeft(10);
    EXPECT_EQ(w->BoundsRect(), Rect(10, c.to.Top, 10 + c.to.Right - c.to.Left, c.to.Bottom)) << "Left keeps the size";
    w->SetTop(5);
    EXPECT_EQ(w->Top(), 5);
    EXPECT_EQ(w->Height(), c.to.Bottom - c.to.Top);
    w->SetWidth(200);
    EXPECT_EQ(w->BoundsRect(), Rect(10, 5, 210, 5 + c.to.Bottom - c.to.Top)) << "Width keeps Left and Top";
    w->SetHeight(50);
    EXPECT_EQ(w->BoundsRect(), Rect(10, 5, 210, 55));
    EXPECT_EQ(w->Left(), 10);
  }

  TWindow* options = Wrap("Options");
  w32::POINT origin{0, 0};
  // Asked for after the loop, which has moved Tool away from its first place.
  w32::ClientToScreen(At("Tool"), &origin);
  options->SetScreenRect(Rect(origin.x + 1, origin.y + 2, origin.x + 51, origin.y + 42));
  EXPECT_EQ(options->BoundsRect(), Rect(1, 2, 51, 42)) << "a screen rectangle is taken as such";
}

TEST_F(WinInfoWindow, StateWritesUseTheirShowCommands) {
  TWindow* editorWindow = Wrap("Editor");
  TWindow* tool = Wrap("Tool");
  w32::SetForegroundWindow(At("Mini player"));  // Tool is disabled: it cannot be activated
  editorWindow->SetWindowState(wsMinimized);
  EXPECT_EQ(editorWindow->WindowState(), wsMinimized);
  EXPECT_EQ(w32::GetForegroundWindow(), At("Mini player")) << "minimizing does not activate";
  editorWindow->SetWindowState(wsNormal);
  EXPECT_EQ(editorWindow->WindowState(), wsNormal) << "a minimized window comes back normal, not maximized";
  EXPECT_EQ(w32::GetForegroundWindow(), At("Editor"));

  editorWindow->SetWindowState(wsMaximized);
  EXPECT_EQ(editorWindow->WindowState(), wsMaximized);
  editorWindow->SetWindowState(wsNormal);
  EXPECT_EQ(editorWindow->WindowState(), wsNormal) << "a maximized window is restored";

  TWindow* tray = Wrap("Tray");
  tray->SetVisible(true);
  EXPECT_TRUE(tray->Visible());
  EXPECT_EQ(w32::GetForegroundWindow(), At("Editor")) << "shown without activation";
  tray->SetVisible(false);
  EXPECT_FALSE(tray->Visible());

  tool->SetEnabled(true);
  EXPECT_TRUE(tool->Enabled());
  TWindow* save = Wrap("Save");
  save->SetEnabled(true);
  EXPECT_TRUE(w32::IsWindowEnabled(At("Save")));
  save->SetEnabled(false);
  EXPECT_FALSE(save->Enabled());

  tool->SetStayOnTop(true);
  EXPECT_TRUE(tool->StayOnTop());
  EXPECT_EQ(w32::GetTopWindow(0), At("Tool")) << "on top of the topmost band";
  EXPECT_EQ(w32::GetForegroundWindow(), At("Tool")) << "and activated";
  tool->SetStayOnTop(false);
  EXPECT_FALSE(tool->StayOnTop());
  EXPECT_FALSE(w32::GetWindowLongA(At("Tool"), w32::GWL_EXSTYLE) & w32::WS_EX_TOPMOST);

  TWindow* okButton = Wrap("OK");
  okButton->SetParentHandle(At("Options"));
  EXPECT_EQ(okButton->ParentHandle(), At("Options"));
  EXPECT_TRUE(w32::IsChild(At("Options"), At("OK")));
}

TEST_F(WinInfoWindow, AGoneWindowReadsEmptyAndIgnoresWrites) {
  // Takes one wrapper from a list, to see that a listed object outlives its window. doc is
  // borrowed from that list and so does not go into made.
  TWindowInformation* cmp = new TWindowInformation(nullptr);
  cmp->Refresh();
  TWindow* doc = nullptr;
  for (Integer i = 0; i < cmp->WindowCount(); ++i)
    if (cmp->Windows(i)->Handle() == At("Document")) doc = cmp->Windows(i);
  ASSERT_NE(doc, nullptr);
  // Destroying Editor takes its child Document along.
  ASSERT_TRUE(w32::driver::DestroyWindow(At("Editor")));

  // A handle whose window is gone and a handle of 0 must read alike: zero, false, empty or
  // nullptr, with wkWindow and wsNormal for the enumerations.
  for (const TWindow* w : {static_cast<const TWindow*>(doc), static_cast<const TWindow*>(Wrap(w32::HWND{0}))}) {
    SCOPED_TRACE(w->Handle() ? "destroyed" : "handle 0");
    EXPECT_FALSE(w->Valid());
    EXPECT_EQ(w->Text(), "");
    EXPECT_EQ(w->WindowKind(), wkWindow);
    EXPECT_EQ(w->ResourceID(), 0);
    EXPECT_EQ(w->WindowState(), wsNormal);
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->Enabled());
    EXPECT_FALSE(w->StayOnTop());
    EXPECT_EQ(w->Image(), nullptr);
    EXPECT_EQ(w->ProcessID(), 0u);
    EXPECT_EQ(w->AppInstance(), 0u);
    EXPECT_EQ(w->ParentHandle(), 0u);
    EXPECT_EQ(w->ControlID(), 0u);
    EXPECT_EQ(w->WindowFunction(), 0u);
    EXPECT_EQ(w->MenuHandle(), 0u);
    EXPECT_EQ(w->ScreenRect(), TRect{});
    EXPECT_EQ(w->BoundsRect(), TRect{});
    // The OR is 0 only if each of the four is 0; the class values below are checked the same way.
    EXPECT_EQ(w->Left() | w->Top() | w->Width() | w->Height(), 0);
    EXPECT_EQ(w->Style(), 0u);
    EXPECT_EQ(w->ExStyle(), 0u);
    EXPECT_EQ(w->WindowClassName(), "");
    EXPECT_EQ(w->ClassFunction() | w->IconHandle() | w->SmallIconHandle() | w->CursorHandle() | w->BrushHandle() |
                  w->ClassStyle(),
              0u);
  }
  // None of these writes may raise or bring the window back.
  doc->SetText("x");
  doc->SetWindowState(wsMaximized);
  doc->SetVisible(true);
  doc->SetEnabled(false);
  doc->SetStayOnTop(true);
  doc->SetParentHandle(At("Tool"));
  doc->SetBoundsRect(Rect(1, 2, 3, 4));
  doc->SetLeft(5);
  doc->SetWidth(6);
  EXPECT_FALSE(doc->Valid());
  EXPECT_EQ(cmp->WindowCount(), 15) << "the list keeps its objects";
  // Comes last because doc is used up to here.
  cmp->Free();
}

// Two windows of other programs, their class brushes red and blue; the blue
// one covers the right half of the red one.
TEST_F(WinInfoWindow, ImageShowsWhatTheScreenShowsAtTheWindowsPlace) {
  w32::HBRUSH red = 0, blue = 0;
  // Created on the tool's thread, so the brushes belong to the program whose classes use them.
  w32::driver::RunAs(tool.tid, [&] {
    red = w32::CreateSolidBrush(w32::RGB(255, 0, 0));
    blue = w32::CreateSolidBrush(w32::RGB(0, 0, 255));
  });
  for (auto [name, brush] : {std::pair{"RedPane", red}, std::pair{"BluePane", blue}}) {
    w32::WNDCLASSEXA wc;
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    // Registered before Make runs, which then finds the class with its brush instead of
    // registering one without it.
    ASSERT_NE(w32::driver::RegisterForeignClass(tool.tid, wc), 0);
  }
  // 40 by 20 pixels. Over starts at x = 120, so it covers the columns from 20 on and the full
  // height; being made later, it lies above in the same topmost band.
  const w32::HWND under =
      Make("Under", tool.tid, "RedPane", "", w32::WS_POPUP | w32::WS_VISIBLE, w32::WS_EX_TOPMOST, {100, 100, 140, 120});
  Make("Over", tool.tid, "BluePane", "", w32::WS_POPUP | w32::WS_VISIBLE, w32::WS_EX_TOPMOST, {120, 90, 200, 130});
  const TWindow* w = Wrap(under);
  TBitmap* a = w->Image();
  TBitmap* b = w->Image();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Each call returns a bitmap of its own, which the caller has to free.
  EXPECT_NE(a, b);
  for (TBitmap* image : {a, b}) {
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 20);
    const w32::HDC dc = image->Canvas()->Handle();
    EXPECT_EQ(w32::GetPixel(dc, 0, 0), w32::RGB(255, 0, 0));
    EXPECT_EQ(w32::GetPixel(dc, 19, 19), w32::RGB(255, 0, 0));
    EXPECT_EQ(w32::GetPixel(dc, 20, 0), w32::RGB(0, 0, 255)) << "the covering window's pixels";
    EXPECT_EQ(w32::GetPixel(dc, 39, 19), w32::RGB(0, 0, 255));
    // Column 40 is one past the last, so the bitmap is no wider than the window.
    EXPECT_EQ(w32::GetPixel(dc, 40, 0), w32::CLR_INVALID);
  }
  a->Free();
  b->Free();

  // Partly off the screen: what lies beyond reads black.
  w32::SetWindowPos(under, 0, -20, 0, 0, 0, w32::SWP_NOSIZE | w32::SWP_NOZORDER);
  // With the window at x = -20, column 0 lies off the screen and column 25 at screen x = 5. Over
  // no longer covers any of it, so red shows there.
  TBitmap* c = w->Image();
  EXPECT_EQ(w32::GetPixel(c->Canvas()->Handle(), 0, 0), w32::RGB(0, 0, 0));
  EXPECT_EQ(w32::GetPixel(c->Canvas()->Handle(), 25, 0), w32::RGB(255, 0, 0));
  c->Free();
}

TEST_F(WinInfoWindow, ImageFailuresRaiseAndLeaveNothingBehind) {
  const TWindow* w = Wrap("Tool");
  // The steps rely on each failure being used up by the Image call after it; a GetDC that kept
  // failing would hide the two later cases.
  w32::driver::FailCall("GetDC", w32::ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_THROW(w->Image(), EInvalidOperation) << "the screen canvas has no DC";
  // Here the screen DC is available and making the bitmap fails, which raises another exception
  // class than a missing DC.
  w32::driver::FailCall("CreateCompatibleBitmap", w32::ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_THROW(w->Image(), EOutOfResources);
  w32::driver::FailCall("StretchBlt", w32::ERROR_INVALID_PARAMETER);
  // A failed copy does not raise, so the caller gets a bitmap and must free it as usual.
  TBitmap* black = w->Image();
  ASSERT_NE(black, nullptr) << "a copy that fails leaves the bitmap as it was made";
  EXPECT_EQ(w32::GetPixel(black->Canvas()->Handle(), 10, 10), w32::RGB(0, 0, 0));
  black->Free();
}

}  // namespace
