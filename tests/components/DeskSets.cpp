/*
 * Tests the desktop-settings component in a driven Windows session, checking its properties both
 * through the component and through the registry, system.ini and system colours behind them. The
 * fixture adds a window that counts colour broadcasts and a second program that can change
 * settings from outside. Make attaches handlers that append to a shared event list, and tests
 * clear that list or the driver's call record before the step they measure. Sent messages show up
 * in the list at once, while posted ones need Pump first. The handlers compare the sender with the
 * settings pointer, so it has to be assigned before an event fires.
 */
#include "components/DeskSets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/Graphics.h"
#include "vcl/Registry.h"
#include "vcl/TypInfo.h"
#include "win/driver.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/screen.h"
#include "win/syscolor.h"
#include "win/sysparams.h"
#include "win/window.h"
#include "win/winpos.h"

namespace {

using namespace kb;
namespace fs = std::filesystem;
using Record = std::vector<std::string>;

// A form that holds a desktop-settings component read from its resource.
class TfrmDeskTest : public vcl::TForm {
  KB_CLASS(TfrmDeskTest, vcl::TForm)

 public:
  explicit TfrmDeskTest(TComponent* owner) : TForm(owner) {}
  // Filled in by name while the form is read from its resource, so the object name in the resource
  // text has to match the string given to Publish below.
  TDesktopSettings* cmpDesktopSettings = nullptr;
};

void DeclareDeskTest(vcl::TMetaClass& meta) {
  vcl::Publish<TfrmDeskTest>(meta).Field("cmpDesktopSettings", &TfrmDeskTest::cmpDesktopSettings);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmDeskTest, DeclareDeskTest)

namespace {

// Holds the component under test, the events it raised and the count of colour broadcasts. A
// component left in settings is freed by TearDown; a test that frees it itself has to set the
// pointer to null afterwards, or it would be freed twice.
class DesktopSettings : public kbtest::AppTest {
 protected:
  // The base class goes first because the window, the second program and the component all need
  // its session.
  void SetUp() override {
    AppTest::SetUp();
    InitializeDeskSets();
    // One WM_SYSCOLORCHANGE per SetSysColors call reaches every top-level window.
    win::WNDCLASSA wc;
    // The count is taken in a plain window and not in the component, which keeps it independent of
    // the event handling under test. The counted message still goes on to the default procedure.
    wc.lpfnWndProc = [this](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
      if (m == win::WM_SYSCOLORCHANGE) ++colourBroadcasts;
      return win::DefWindowProcA(h, m, w, l);
    };
    wc.lpszClassName = "Counter";
    win::RegisterClassA(&wc);
    // A parent of 0 makes this a top-level window, which is what a broadcast reaches; it does not
    // have to be shown.
    counter = win::CreateWindowExA(0, "Counter", "", win::WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // Its thread id, other.tid, is passed to the driver whenever a change must seem to come from
    // another program.
    other = win::driver::StartProgram("control.exe");
  }
  void TearDown() override {
    // Freed before the base is torn down, since destruction may still put colours back and so
    // needs a working session.
    if (settings) settings->Free();
    AppTest::TearDown();
  }
  // A component whose events are counted.
  TDesktopSettings* Make() {
    // Returned without being stored: the caller assigns it to settings, which the handlers below
    // check the sender against.
    auto* s = new TDesktopSettings(nullptr);
    s->SetOnFontChange([this](TObject* sender) {
      EXPECT_EQ(sender, settings);
      events.push_back("font");
    });
    s->SetOnSysColorChange([this](TObject* sender) {
      EXPECT_EQ(sender, settings);
      events.push_back("colour");
    });
    s->SetOnSettingChange([this](TObject* sender, Integer flag) {
      EXPECT_EQ(sender, settings);
      events.push_back("setting " + std::to_string(flag));
    });
    return s;
  }
  // Delivers the queued messages. Posted broadcasts arrive only here; sent ones have already been
  // handled when the sending call returns.
  void Pump() { vcl::Application->ProcessMessages(); }
  // Writes a string value straight to the registry, past the component, and creates the key if it
  // is missing. A failed ASSERT returns from this helper alone, so the calling test still goes on.
  static void SetDesktop(const char* name, const char* text) {
    win::HKEY key = 0;
    ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, win::KEY_ALL_ACCESS,
                                   nullptr, &key, nullptr),
              0);
    // The size includes the terminating zero that REG_SZ data carries: "0" is stored as 2 bytes.
    ASSERT_EQ(win::RegSetValueExA(key, name, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(text),
                                  static_cast<win::DWORD>(std::string(text).size() + 1)),
              0);
    win::RegCloseKey(key);
  }
  // Creates the file in the session's drive_c folder on the host and returns the name that Windows
  // code uses for it: q.bmp becomes C:\q.bmp. The stream is closed on return, so the bytes are on
  // disk before the caller uses the path.
  std::string PutFile(const std::string& name, const std::string& bytes) {
    std::ofstream f(fs::path(win::session::ProfilePath()) / "drive_c" / name, std::ios::binary);
    f << bytes;
    return "C:\\" + name;
  }
  // The colours that differ from the component's snapshot.
  static std::vector<int> Changed(TCustomDesktopSettings* s) {
    // Indexes come out in ascending order; an empty list means that the current colours equal the
    // snapshot.
    std::vector<int> changed;
    for (int i = 0; i < kSystemColorCount; ++i)
      if (s->SystemColor(i) != s->DefaultColor(i)) changed.push_back(i);
    return changed;
  }

  TDesktopSettings* settings = nullptr;
  // Entries read "font", "colour" or "setting N", with N in decimal, in the order the events
  // fired.
  std::vector<std::string> events;
  int colourBroadcasts = 0;
  win::HWND counter = 0;
  win::driver::Program other;
};

TEST_F(DesktopSettings, TheHostIsAHiddenTopLevelFormBuiltFromItsResource) {
  settings = Make();
  // With 0 for both the parent and the window to start after, the search returns the first
  // top-level window of that class.
  const win::HWND host = win::FindWindowExA(0, 0, "TDesktopHost", nullptr);
  ASSERT_NE(host, 0u);
  EXPECT_FALSE(win::IsWindowVisible(host));
  win::RECT r{};
  win::GetWindowRect(host, &r);
  // RECT holds edges and not sizes: a form at 179, 209 that is 210 wide and 186 high ends at 389,
  // 395.
  EXPECT_EQ(r, (win::RECT{179, 209, 179 + 210, 209 + 186}));
  // Starts out as "x", so an empty result shows that the call really wrote to the buffer.
  char text[16] = {'x'};
  win::GetWindowTextA(host, text, sizeof text);
  EXPECT_STREQ(text, "");
  auto* second = new TDesktopSettings(nullptr);
  const win::HWND first = win::FindWindowExA(0, 0, "TDesktopHost", nullptr);
  // Searching on from the first match finds a window only if there is a second one of the same
  // class.
  EXPECT_NE(win::FindWindowExA(0, first, "TDesktopHost", nullptr), 0u) << "each component its own host";
  second->Free();
  settings->Free();
  // Keeps TearDown from freeing the component again.
  settings = nullptr;
  EXPECT_EQ(win::FindWindowExA(0, 0, "TDesktopHost", nullptr), 0u) << "freed with the component";
}

TEST_F(DesktopSettings, IndexesAndSystemColourValuesNameTheSameColour) {
  settings = Make();
  // A colour can be given as a plain index or as a VCL constant that carries the clSystemColor
  // marker. Each row pairs the value passed in with the plain index whose answers it must match.
  struct Case {
    Integer index;
    int plain;  // the index with the marker removed
  } cases[] = {{5, 5}, {vcl::clWindow, 5}, {15, 15}, {vcl::clBtnFace, 15}, {vcl::clMenuBar, 30}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<win::COLORREF>(settings->SystemColor(c.index)), win::GetSysColor(c.plain)) << std::hex << c.index;
    EXPECT_EQ(settings->DefaultColor(c.index), settings->DefaultColor(c.plain));
  }
  // Written through the constant and read back under the plain index 5, so both forms have to
  // reach the same entry.
  settings->SetSystemColor(vcl::clWindow, 0x010203);
  EXPECT_EQ(win::GetSysColor(win::COLOR_WINDOW), 0x010203u);
  EXPECT_EQ(settings->SystemColor(5), 0x010203);
  // Outside the table: the system's answer, and no default.
  for (Integer index : {31, static_cast<Integer>(vcl::clSystemColor | 31), -1, 0x7FFFFFFF}) {
    EXPECT_EQ(settings->SystemColor(index), 0) << index;
    EXPECT_EQ(settings->DefaultColor(index), 0) << index;
  }
}

TEST_F(DesktopSettings, TheSnapshotIsOfTheColoursInForceAtConstruction) {
  // Changed before construction, so the snapshot has to contain 0x00AA00 and cannot come from a
  // fixed table of stock colours.
  ASSERT_TRUE(win::driver::SetSysColorAs(other.tid, win::COLOR_MENU, 0x00AA00));
  settings = Make();
  for (int i = 0; i < kSystemColorCount; ++i)
    EXPECT_EQ(static_cast<win::COLORREF>(settings->DefaultColor(i)), win::GetSysColor(i)) << i;
  EXPECT_EQ(settings->DefaultColor(win::COLOR_MENU), 0x00AA00);
  // From here the live colour and the snapshot differ, which shows that the two getters have
  // separate sources.
  ASSERT_TRUE(win::driver::SetSysColorAs(other.tid, win::COLOR_MENU, 0x0000BB));
  EXPECT_EQ(settings->DefaultColor(win::COLOR_MENU), 0x00AA00) << "never taken again";
  EXPECT_EQ(settings->SystemColor(win::COLOR_MENU), 0x0000BB) << "another program's change is seen";
}

// A write sets the colour only when the value given differs, compared
// before a system colour is resolved, and its event fires inside it.
TEST_F(DesktopSettings, WritingAColourSetsItOnceAndFiresInsideTheWrite) {
  settings = Make();
  const TColor face = settings->SystemColor(vcl::clBtnFace);
  // True only while the setter runs, which lets the handler tell an event raised inside the write
  // from a later one.
  bool writing = false;
  // This handler refers to a local, whereas the component lives on until TearDown, where putting
  // colours back can raise the event again.
  settings->SetOnSysColorChange([&](TObject*) {
    EXPECT_TRUE(writing) << "fired inside the write";
    events.push_back("colour");
  });
  // The steps build on each other. The fourth leaves 0x123456 in place; the fifth then passes
  // clWindow, which is resolved to the current window colour, and that is what index 15 reads
  // afterwards.
  struct Step {
    Integer index;
    TColor value;
    int calls;  // SetSysColors calls
    TColor after;
  } steps[] = {
      {15, face, 0, face},
      {vcl::clBtnFace, face, 0, face},
      {15, vcl::clBtnFace, 1, face},  // its RGB is the same, but the value is not
      {15, 0x123456, 1, 0x123456},
      {vcl::clBtnFace, vcl::clWindow, 1, static_cast<TColor>(win::GetSysColor(win::COLOR_WINDOW))},
  };
  for (const Step& s : steps) {
    colourBroadcasts = 0;
    events.clear();
    writing = true;
    settings->SetSystemColor(s.index, s.value);
    writing = false;
    EXPECT_EQ(colourBroadcasts, s.calls) << std::hex << s.index << " " << s.value;
    // One event for each system call, and none when the write was skipped.
    EXPECT_EQ(events.size(), static_cast<size_t>(s.calls));
    EXPECT_EQ(settings->SystemColor(15), s.after);
  }
  // Designing does not stop it.
  settings->SetDesigning(true);
  writing = true;
  settings->SetSystemColor(15, 0x0F0F0F);
  EXPECT_EQ(settings->SystemColor(15), 0x0F0F0F);
  settings->SetOnSysColorChange({});  // its handler's locals go now
}

TEST_F(DesktopSettings, RestoringSetsBackOnlyTheChangedColoursInOrder) {
  settings = Make();
  settings->RestoreDefaultColors();
  EXPECT_EQ(colourBroadcasts, 0) << "nothing to put back";
  // Changed in the order 20, then 3, to tell a restore by index from one that follows the order of
  // the changes.
  ASSERT_TRUE(win::driver::SetSysColorAs(other.tid, 20, 0x111111));
  ASSERT_TRUE(win::driver::SetSysColorAs(other.tid, 3, 0x222222));
  events.clear();
  colourBroadcasts = 0;
  std::vector<std::vector<int>> seen;  // the colours still changed at each event
  settings->SetOnSysColorChange([&](TObject*) { seen.push_back(Changed(settings)); });
  settings->RestoreDefaultColors();
  // Each colour is put back by a call of its own, hence two broadcasts and not one.
  EXPECT_EQ(colourBroadcasts, 2);
  // At the first event only 20 still differs, so 3 was written and its event raised before the
  // write of 20 began.
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{20}, {}})) << "3 first, then 20";
  settings->RestoreDefaultColors();
  EXPECT_EQ(colourBroadcasts, 2) << "the second time, nothing";
  settings->SetOnSysColorChange({});  // its handler's locals go now
}

TEST_F(DesktopSettings, DestructionPutsTheSnapshotBackUnlessTold) {
  for (bool restore : {true, false}) {
    auto* s = new TDesktopSettings(nullptr);
    const TColor before = s->SystemColor(8);
    s->SetRestoreDefaults(restore);
    s->SetSystemColor(8, 0x445566);
    // One colour is changed through the component and another by a different program. Restoring
    // covers both, which gives the 2 broadcasts expected below.
    ASSERT_TRUE(win::driver::SetSysColorAs(other.tid, 12, 0x778899));
    colourBroadcasts = 0;
    s->Free();
    EXPECT_EQ(colourBroadcasts, restore ? 2 : 0);
    EXPECT_EQ(static_cast<TColor>(win::GetSysColor(8)), restore ? before : 0x445566) << restore;
    if (!restore) {
      auto* putBack = new TDesktopSettings(nullptr);
      putBack->Free();
    }
  }
}

// The default RestoreDefaults is not stored; False is, and comes back.
TEST_F(DesktopSettings, AFormResourceStoresRestoreDefaultsOnlyWhenFalse) {
  auto* s = new TDesktopSettings(nullptr);
  const vcl::TPropInfo* p = vcl::GetPropInfo(s->ClassType(), "RestoreDefaults");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->defaultValue, std::optional<vcl::Int64>(1)) << "True is the default, not written";
  EXPECT_EQ(p->GetOrd(s), 1);
  s->Free();

  // The class, object and property names in this text are looked up by name and have to match the
  // published ones.
  kbtest::RegisterFormResource(kbtest::Crlf("object frmDeskTest: TfrmDeskTest\n"
                                            "  object cmpDesktopSettings: TDesktopSettings\n"
                                            "    RestoreDefaults = False\n"
                                            "  end\n"
                                            "end\n"));
  // Creating the form reads the resource, so the component exists and already holds False when New
  // returns.
  auto* form = vcl::New<TfrmDeskTest>(vcl::Application);
  ASSERT_NE(form->cmpDesktopSettings, nullptr);
  EXPECT_FALSE(form->cmpDesktopSettings->RestoreDefaults());
  form->cmpDesktopSettings->SetSystemColor(8, 0x445566);
  // The form takes its component with it. With RestoreDefaults at False, the colour written above
  // outlives both.
  form->Free();
  EXPECT_EQ(win::GetSysColor(8), 0x445566u) << "left as it was";
}

// While the form that owns the component goes, its handlers are not called:
// they belong to the form, whose own parts are gone by then.
TEST_F(DesktopSettings, AnOwnerBeingDestroyedHearsNoEvents) {
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  // Owned by the form, so freeing the form destroys it. The settings pointer stays null and
  // TearDown has nothing to free.
  auto* s = new TDesktopSettings(form);
  const TColor before = s->SystemColor(8);
  int heard = 0;
  s->SetOnSysColorChange([&](TObject*) { ++heard; });
  s->SetSystemColor(8, 0x445566);
  // Proves that the handler works at all; without this, an unchanged count after Free could just
  // mean that it was never attached.
  EXPECT_EQ(heard, 1);
  colourBroadcasts = 0;
  form->Free();
  // The counting window still sees the colour being written back, although the component's own
  // event stays silent.
  EXPECT_EQ(colourBroadcasts, 1) << "restored";
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(static_cast<TColor>(win::GetSysColor(8)), before);
}

TEST_F(DesktopSettings, OtherProgramsBroadcastsReachTheEvents) {
  settings = Make();
  // The last argument picks the route: false sends the message, true posts it.
  win::driver::BroadcastFontChange(other.tid, false);
  win::driver::BroadcastSettingChange(other.tid, 20, false);
  ASSERT_TRUE(win::driver::SetSysColorAs(other.tid, 4, 0x010101));
  EXPECT_EQ(events, (Record{"font", "setting 20", "colour"})) << "sent: heard before the calls return";
  events.clear();
  win::driver::BroadcastFontChange(other.tid, true);
  win::driver::BroadcastSettingChange(other.tid, 0x2A, true);
  // Posted messages are still waiting in the queue, so nothing may be logged before Pump.
  EXPECT_TRUE(events.empty());
  Pump();
  EXPECT_EQ(events, (Record{"font", "setting 42"})) << "posted: heard from the loop";
  // Without handlers the messages change nothing.
  settings->SetOnFontChange({});
  settings->SetOnSysColorChange({});
  settings->SetOnSettingChange({});
  win::driver::BroadcastFontChange(other.tid, false);
  win::driver::BroadcastSettingChange(other.tid, 20, true);
  Pump();
  // The list was not cleared, so these are the two posted events from above and nothing has been
  // added since.
  EXPECT_EQ(events.size(), 2u);
}

// Every property read against what the registry and system.ini hold.
TEST_F(DesktopSettings, ReadsTakeWhatTheStoresHold) {
  // A TileWallpaper of "1" decides alone, so not even the style "abc" raises there. With "0", ""
  // or "yes" the style value decides: a number outside the known styles reads as wpTile, while
  // text that is not a 32-bit number raises.
  struct Style {
    const char* tile;   // null: missing
    const char* style;  // null: missing
    // The row with 258 guards against cutting the number to one byte, which would leave 2 and so
    // give wpFit; the expected answer is wpTile.
    int expected;       // the style's ordinal; -1: EConvertError
  } styles[] = {
      {nullptr, nullptr, wpTile}, {"1", "2", wpTile}, {"1", "abc", wpTile}, {"0", nullptr, wpTile},
      {"0", "0", wpTile},         {"0", "1", wpCenter}, {"0", "2", wpFit}, {"", "2", wpFit},
      {"yes", "1", wpCenter},     {"0", "", -1},        {"0", "abc", -1},  {"0", "99999999999", -1},
      {"0", "3", wpTile},         {"0", "256", wpTile}, {"0", "-1", wpTile}, {"0", "258", wpTile},
  };
  for (const Style& c : styles) {
    // A new session and application for each row, so that a value shown as missing is not left
    // over from the row before.
    win::driver::StartSession();
    vcl::InitApplication();
    if (c.tile) SetDesktop("TileWallpaper", c.tile);
    if (c.style) SetDesktop("WallpaperStyle", c.style);
    auto* s = new TDesktopSettings(nullptr);
    const std::string what = std::string(c.tile ? c.tile : "-") + " / " + (c.style ? c.style : "-");
    if (c.expected < 0) {
      EXPECT_THROW(s->WallpaperStyle(), vcl::EConvertError) << what;
    } else {
      EXPECT_EQ(static_cast<int>(s->WallpaperStyle()), c.expected) << what;
    }
    s->Free();
    vcl::DoneApplication();
  }
  // A missing value reads as 0, but an empty one raises. So do a trailing space and 2147483648,
  // one more than a signed 32-bit integer can hold.
  struct Offset {
    const char* stored;
    Integer expected;
    bool raises;
  } offsets[] = {{nullptr, 0, false}, {"-15", -15, false}, {"2147483647", 2147483647, false}, {"", 0, true},
                 {"x", 0, true},      {"2147483648", 0, true}, {"5 ", 0, true}};
  for (const Offset& o : offsets) {
    win::driver::StartSession();
    vcl::InitApplication();
    if (o.stored) {
      SetDesktop("WallpaperOriginX", o.stored);
      SetDesktop("WallpaperOriginY", o.stored);
    }
    auto* s = new TDesktopSettings(nullptr);
    if (o.raises) {
      EXPECT_THROW(s->WallpaperOffsetX(), vcl::EConvertError) << o.stored;
      EXPECT_THROW(s->WallpaperOffsetY(), vcl::EConvertError) << o.stored;
      // The new value is compared with the stored one before anything is written, so unreadable
      // stored text stops even a valid write.
      EXPECT_THROW(s->SetWallpaperOffsetX(1), vcl::EConvertError) << "the setter reads first";
    } else {
      EXPECT_EQ(s->WallpaperOffsetX(), o.expected) << (o.stored ? o.stored : "-");
      EXPECT_EQ(s->WallpaperOffsetY(), o.expected);
    }
    s->Free();
    vcl::DoneApplication();
  }
  // The loops above shut down their applications, so one is started again for the remaining checks
  // and for TearDown.
  win::driver::StartSession();
  vcl::InitApplication();
  settings = Make();
  EXPECT_EQ(settings->WallpaperFile(), "");
  EXPECT_EQ(settings->ScreenSaverFile(), "") << "no system.ini";
  SetDesktop("Wallpaper", "C:\\Sea.bmp");
  // The wallpaper is kept in the registry, the screen saver in the [boot] section of system.ini,
  // so each is planted in its own store.
  ASSERT_TRUE(win::WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", "C:\\Bubbles.scr", "system.ini"));
  EXPECT_EQ(settings->WallpaperFile(), "C:\\Sea.bmp");
  EXPECT_EQ(settings->ScreenSaverFile(), "C:\\Bubbles.scr");
  ASSERT_TRUE(win::WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", "", "system.ini"));
  EXPECT_EQ(settings->ScreenSaverFile(), "");
}

// Each write against the registry, system.ini and the system's record, in
// order, and the setting changes heard inside the write and after it.
TEST_F(DesktopSettings, WritesGoToTheStoresInOrderThenTheSystemAppliesThem) {
  // The lengths have to be given because the literals contain zero bytes; built from the bare
  // literal, the string would end at the first one.
  const std::string picture = PutFile("q.bmp", std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0", 30) +
                                                   std::string(24, '\0') + std::string("\xFF\0\0\0", 4));
  // Its name differs from the first picture's in letter case alone, for the step that checks that
  // such a change still counts as a new file.
  PutFile("Q.BMP", std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0", 30) +
                       std::string(24, '\0') + std::string("\0\xFF\0\0", 4));
  settings = Make();
  using Action = std::function<void(TCustomDesktopSettings*)>;
  const std::string reg = "RegSetValue Control Panel\\Desktop\\";
  // The steps run in order on one component, so a row's expectations depend on what the rows
  // before it stored. The key is created in the first row and exists from then on. Rows with three
  // empty lists set a value that is already in place, which must cause no call at all.
  struct Step {
    const char* what;
    Action action;
    // Calls in the order they were made. Centring also writes 0 to both offsets, whereas tiling
    // writes TileWallpaper alone. In each wallpaper row the registry is written before the system
    // is asked to apply the change.
    Record record;
    // Style and offset changes raise "setting 20" inside the write, while a new wallpaper file
    // raises nothing. A new screen saver raises "setting 17" inside the write and "setting 0" from
    // the loop.
    Record during;  // events before the write returns
    Record after;   // events once the loop ran
  } steps[] = {
      {"centre", [](auto* s) { s->SetWallpaperStyle(wpCenter); },
       {"RegCreateKey Control Panel\\Desktop", reg + "TileWallpaper=0", reg + "WallpaperStyle=1", reg + "WallpaperOriginX=0",
        reg + "WallpaperOriginY=0", "SystemParametersInfo 20, 0, \"\", 2"},
       {"setting 20"},
       {}},
      {"centre again", [](auto* s) { s->SetWallpaperStyle(wpCenter); }, {}, {}, {}},
      {"offset x", [](auto* s) { s->SetWallpaperOffsetX(-15); },
       {reg + "WallpaperOriginX=-15", "SystemParametersInfo 20, 0, \"\", 2"}, {"setting 20"}, {}},
      {"offset x again", [](auto* s) { s->SetWallpaperOffsetX(-15); }, {}, {}, {}},
      {"tile", [](auto* s) { s->SetWallpaperStyle(wpTile); },
       {reg + "TileWallpaper=1", "SystemParametersInfo 20, 0, \"\", 2"}, {"setting 20"}, {}},
      {"fit", [](auto* s) { s->SetWallpaperStyle(wpFit); },
       {reg + "TileWallpaper=0", reg + "WallpaperStyle=2", "SystemParametersInfo 20, 0, \"\", 2"}, {"setting 20"}, {}},
      {"file", [&](auto* s) { s->SetWallpaperFile(picture); },
       {reg + "Wallpaper=" + picture, "SystemParametersInfo 20, 0, \"" + picture + "\", 1", reg + "Wallpaper=" + picture},
       {}, {}},
      {"file in other letters", [](auto* s) { s->SetWallpaperFile("C:\\Q.BMP"); },
       {reg + "Wallpaper=C:\\Q.BMP", "SystemParametersInfo 20, 0, \"C:\\Q.BMP\", 1", reg + "Wallpaper=C:\\Q.BMP"}, {}, {}},
      {"offset y", [](auto* s) { s->SetWallpaperOffsetY(3); },
       {reg + "WallpaperOriginY=3", "SystemParametersInfo 20, 0, \"C:\\Q.BMP\", 2"}, {"setting 20"}, {}},
      {"no file", [](auto* s) { s->SetWallpaperFile(""); },
       {reg + "Wallpaper=", "SystemParametersInfo 20, 0, null, 1"}, {}, {}},
      {"centre with no file", [](auto* s) { s->SetWallpaperStyle(wpCenter); },
       {reg + "TileWallpaper=0", reg + "WallpaperStyle=1", reg + "WallpaperOriginX=0", reg + "WallpaperOriginY=0",
        "SystemParametersInfo 20, 0, \"\", 2"},
       {"setting 20"},
       {}},
      {"screen saver", [](auto* s) { s->SetScreenSaverFile("C:\\Bubbles.scr"); },
       {"WritePrivateProfileString system.ini [boot] SCRNSAVE.EXE=C:\\Bubbles.scr", "BroadcastSystemMessage 16, null, 26, 0, 0",
        "SystemParametersInfo 17, 1, null, 2"},
       {"setting 17"},
       {"setting 0"}},
      {"screen saver in other letters", [](auto* s) { s->SetScreenSaverFile("c:\\bubbles.scr"); },
       {"WritePrivateProfileString system.ini [boot] SCRNSAVE.EXE=c:\\bubbles.scr", "BroadcastSystemMessage 16, null, 26, 0, 0",
        "SystemParametersInfo 17, 1, null, 2"},
       {"setting 17"},
       {"setting 0"}},
      {"no screen saver", [](auto* s) { s->SetScreenSaverFile(""); },
       {"WritePrivateProfileString system.ini [boot] SCRNSAVE.EXE=", "BroadcastSystemMessage 16, null, 26, 0, 0",
        "SystemParametersInfo 17, 1, null, 2"},
       {"setting 17"},
       {"setting 0"}},
      {"no screen saver again", [](auto* s) { s->SetScreenSaverFile(""); }, {}, {}, {}},
  };
  for (const Step& s : steps) {
    win::driver::ClearSettingsRecord();
    events.clear();
    s.action(settings);
    EXPECT_EQ(win::driver::SettingsRecord(), s.record) << s.what;
    EXPECT_EQ(events, s.during) << s.what;
    // Cleared a second time, so that events delivered by the loop are kept apart from those raised
    // during the write.
    events.clear();
    Pump();
    EXPECT_EQ(events, s.after) << s.what;
  }
  // The last style step centred the wallpaper, which wrote 0 over the offsets -15 and 3 set by
  // earlier steps.
  EXPECT_EQ(settings->WallpaperStyle(), wpCenter);
  EXPECT_EQ(settings->WallpaperOffsetX(), 0) << "reset by the centred style";
  EXPECT_EQ(settings->WallpaperOffsetY(), 0);
  char entry[8] = {'x'};
  // A missing entry would return the default "none" with length 4; length 0 shows that the entry
  // is there and empty.
  EXPECT_EQ(win::GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "none", entry, sizeof entry, "system.ini"), 0u);
  win::BOOL on = 0;
  ASSERT_TRUE(win::SystemParametersInfoA(win::SPI_GETSCREENSAVEACTIVE, 0, &on, 0));
  // Removing the saver's name leaves screen saving switched on. The variable starts at 0, so a
  // true value has to come from the call.
  EXPECT_TRUE(on);
}

TEST_F(DesktopSettings, AFailedWriteStopsTheSetterBeforeTheSystemApplies) {
  settings = Make();
  win::driver::ClearSettingsRecord();
  // The last argument limits the failure to a single call. TileWallpaper is the first value
  // written, so that is the write that fails, and neither WallpaperStyle nor the call that applies
  // the change may follow.
  win::driver::FailCall("RegSetValueExA", win::ERROR_ACCESS_DENIED, 1);
  try {
    settings->SetWallpaperStyle(wpFit);
    ADD_FAILURE() << "no exception";
  } catch (const vcl::ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Failed to set data for 'TileWallpaper'");
  }
  EXPECT_EQ(win::driver::SettingsRecord(), (Record{"RegCreateKey Control Panel\\Desktop"})) << "the getter made the key";
  EXPECT_TRUE(events.empty());
  // A stored offset that is no number stops the setter before any write.
  SetDesktop("WallpaperOriginY", "twelve");
  win::driver::ClearSettingsRecord();
  EXPECT_THROW(settings->SetWallpaperOffsetY(12), vcl::EConvertError);
  EXPECT_TRUE(win::driver::SettingsRecord().empty());
  // A system.ini that cannot be written.
  fs::create_directories(fs::path(win::session::ProfilePath()) / "drive_c" / "WINDOWS" / "system.ini");
  EXPECT_THROW(settings->SetScreenSaverFile("C:\\x.scr"), vcl::Exception);
  // The failed write has to end the setter before its broadcast and before the system is told of a
  // new saver.
  EXPECT_TRUE(win::driver::SettingsRecord().empty());
}

TEST_F(DesktopSettings, TheDesignerWritesNothingButReadsAndRunsTheSaver) {
  SetDesktop("TileWallpaper", "0");
  SetDesktop("WallpaperStyle", "2");
  SetDesktop("Wallpaper", "C:\\old.bmp");
  const std::string saver = PutFile("Bubbles.scr", "MZ");
  ASSERT_TRUE(win::WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", saver.c_str(), "system.ini"));
  settings = Make();
  settings->SetDesigning(true);
  win::driver::ClearSettingsRecord();
  // The values passed here differ from the stored ones, so the silence below comes from design
  // mode and not from the check for an unchanged value.
  settings->SetWallpaperStyle(wpCenter);
  settings->SetWallpaperOffsetX(5);
  settings->SetWallpaperOffsetY(5);
  settings->SetWallpaperFile("C:\\new.bmp");
  settings->SetScreenSaverFile("C:\\other.scr");
  Pump();
  EXPECT_TRUE(win::driver::SettingsRecord().empty());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(settings->WallpaperStyle(), wpFit);
  EXPECT_EQ(settings->WallpaperFile(), "C:\\old.bmp");
  EXPECT_EQ(settings->ScreenSaverFile(), saver);
  // Starting the saver changes no setting, and design mode does not hold it back.
  settings->RunScreenSaver();
  EXPECT_TRUE(win::driver::ScreenSaverRunning());
}

TEST_F(DesktopSettings, RunScreenSaverStartsTheNamedSaverUntilInput) {
  settings = Make();
  settings->RunScreenSaver();
  ASSERT_EQ(win::driver::ScreenSaverRuns().size(), 1u);
  // An attempt without a saver is logged as well, so the real run further down is found at index
  // 1.
  EXPECT_FALSE(win::driver::ScreenSaverRuns()[0].started) << "no saver named";
  const std::string saver = PutFile("Bubbles.scr", "MZ");
  settings->SetScreenSaverFile(saver);
  settings->RunScreenSaver();
  ASSERT_EQ(win::driver::ScreenSaverRuns().size(), 2u);
  EXPECT_EQ(win::driver::ScreenSaverRuns()[1].file, saver);
  EXPECT_TRUE(win::driver::ScreenSaverRunning());
  // Input ends the saver; a mouse move is enough, and no key is needed.
  win::driver::MoveMouse(3, 3);
  EXPECT_FALSE(win::driver::ScreenSaverRunning());
}

// What the screen shows: the wallpaper, a changed colour and a running
// saver, each at once; the picture the presenter shows is written too.
TEST_F(DesktopSettings, TheScreenShowsEachChangeAtOnce) {
  // A small fixed size makes the sample points predictable: the middle of 320 x 240 is 160, 120,
  // where the centred picture is checked.
  win::driver::SetScreenSize(320, 240);
  auto pixel = [](int x, int y) {
    // A new frame is taken for each sample, because a change has to show at once. The stride is in
    // bytes and the data in 32-bit pixels, hence the division by 4; the mask leaves 0xRRGGBB.
    const win::ScreenPixels s = win::session::PresentScreen();
    return s.data[y * (s.stride / 4) + x] & 0xFFFFFF;
  };
  // A 2 x 2 picture: red, green over blue, white.
  std::string bmp("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\2\0\0\0\2\0\0\0\1\0\x18\0", 30);
  bmp += std::string(24, '\0');
  // Rows are stored from the bottom up, and each is padded from 6 bytes to 8, a multiple of 4.
  // Within a pixel the order is blue, green, red.
  bmp += std::string("\xFF\0\0\xFF\xFF\xFF\0\0", 8);  // bottom row: blue, white
  bmp += std::string("\0\0\xFF\0\xFF\0\0\0", 8);      // top row: red, green
  const std::string file = PutFile("tiles.bmp", bmp);
  settings = Make();
  win::driver::MoveMouse(1, 200);  // the presented cursor out of the way
  const win::POINT far{300, 230};
  // A new session already reads as wpTile, so setting wpTile directly would be skipped as
  // unchanged. Going through wpFit makes the next line a real write.
  settings->SetWallpaperStyle(wpFit);
  settings->SetWallpaperStyle(wpTile);
  settings->SetWallpaperFile(file);
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  // The picture repeats every 2 pixels from the top left corner: 3, 0 falls on column 1 of row 0,
  // green, and 2, 3 on column 0 of row 1, blue.
  EXPECT_EQ(pixel(3, 0), 0x00FF00u);
  EXPECT_EQ(pixel(2, 3), 0x0000FFu);
  settings->SetWallpaperStyle(wpCenter);
  const win::COLORREF c = win::GetSysColor(win::COLOR_DESKTOP);
  // A COLORREF has red in its lowest byte and the screen has blue there, so the outer bytes change
  // places: 0x00C0FF becomes 0xFFC000.
  const std::uint32_t desk = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  EXPECT_EQ(pixel(far.x, far.y), desk);
  settings->SetSystemColor(vcl::clBackground, 0x00C0FF);  // orange
  EXPECT_EQ(pixel(far.x, far.y), 0xFFC000u);
  // A 2 x 2 picture centred here starts at 159, 119, so 160, 120 is its lower right pixel, the
  // white one.
  EXPECT_EQ(pixel(160, 120), 0xFFFFFFu) << "the centred picture";
  settings->SetScreenSaverFile(PutFile("Bubbles.scr", "MZ"));
  settings->RunScreenSaver();
  EXPECT_EQ(pixel(far.x, far.y), 0u);
  const std::string shot = std::string(KB_BINARY_DIR) + "/desksets-saver.png";
  EXPECT_TRUE(win::session::PresentedScreenshot(shot));
  win::driver::KeyDown(win::VK_ESCAPE);
  win::driver::KeyUp(win::VK_ESCAPE);
  // Once a key has ended the saver, the orange set before it started has to be visible again.
  EXPECT_EQ(pixel(far.x, far.y), 0xFFC000u);
}

}  // namespace
