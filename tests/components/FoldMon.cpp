/*
 * Exercises a folder-watching component against a shell whose driver reports live registrations,
 * allocations and folder objects. The fixture starts the application, a main form and the
 * component's unit; its teardown checks that nothing stays registered or allocated. Tests activate
 * a monitor, announce a file system change and pump the message queue, so that the monitor's
 * hidden host window gets the message and OnChange raises a counter. Order matters: the unit looks
 * up its entry points and the desktop folder when initialized, and activation needs a main form as
 * the host's parent. The last test changes real files instead.
 */
#include "components/FoldMon.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/FormConvert.h"
#include "vcl/Reader.h"
#include "vcl/Stream.h"
#include "vcl/TypInfo.h"
#include "vcl/Writer.h"
#include "win/driver.h"
#include "win/error.h"
#include "win/message.h"
#include "win/window.h"
#include "win/winpos.h"

namespace {

using namespace win;
using kb::TFolderMonitor;
namespace fs = std::filesystem;

// The union of the nine change kinds marked wanted in the first test, from SHCNE_RENAMEITEM (0x1)
// up to SHCNE_RENAMEFOLDER (0x20000). SHCNE_FREESPACE, SHCNE_MEDIAINSERTED and SHCNE_NETSHARE have
// no bit in it.
constexpr LONG kEvents = 0x0002381F;

// Reads what the monitor keeps.
class Probe : public TFolderMonitor {
 public:
  using TFolderMonitor::TFolderMonitor;
  kb::TMonitorHost* Host() const { return FHost.get(); }
  // Keeps the last identifier after deactivation, so a nonzero value does not prove that a
  // registration is live.
  ULONG NotifyHandle() const { return FNotifyHandle; }
};

class FoldMonTest : public kbtest::AppTest {
 protected:
  void SetUp() override {
    // Taken before InitializeFoldMon, which holds one more live folder until FinalizeFoldMon, so
    // that the teardown check compares with what existed earlier.
    folders = driver::LiveShellFolders();
    AppTest::SetUp();
    vcl::Application->CreateForm(form);
    kb::InitializeFoldMon();
    fs::create_directories(Host("C:\\Mon\\Sub\\Deeper"));
    fs::create_directories(Host("C:\\Other"));
  }
  void TearDown() override {
    // Destroying the application frees its forms and the monitors they own, so a test may leave
    // its monitor active, as the setter test does. The unit is finalized after that, and the
    // counts are read once both are gone.
    vcl::DoneApplication();
    kb::FinalizeFoldMon();
    // Whatever a test did, nothing stays behind.
    EXPECT_TRUE(driver::ShellRegistrations().empty());
    EXPECT_EQ(driver::ShellAllocations(), 0u);
    EXPECT_EQ(driver::LiveShellFolders(), folders);
    EXPECT_EQ(driver::ModuleLoads("shell32.dll"), 0);
    AppTest::TearDown();
  }

  // Maps an emulated path to the host's: the first two characters are dropped, whatever the drive,
  // and backslashes are turned, so C:\Mon\Sub becomes /Mon/Sub below the profile's drive_c. A path
  // shorter than two characters makes substr throw.
  std::string Host(const std::string& path) {
    std::string rest = path.substr(2);
    for (char& c : rest)
      if (c == '\\') c = '/';
    return session::ProfilePath() + "/drive_c" + rest;
  }

  // A monitor of the form counting its OnChange.
  Probe* Monitor(const std::string& folder, bool recursive = false) {
    // The form owns the monitor; with form null, as in NoMainFormNoRegistration, it has no owner
    // and the test must free it. Setting folder and flag while inactive just stores them, so even
    // a bad folder passes here.
    auto* m = new Probe(form);
    m->SetFolder(folder);
    m->SetRecurseSubfolders(recursive);
    m->SetOnChange([this](vcl::TObject* sender) {
      EXPECT_NE(dynamic_cast<Probe*>(sender), nullptr);
      ++changes;
    });
    return m;
  }

  // The OnChange calls that the file system's change brings.
  int Changes(LONG event, const char* path, const char* path2 = "") {
    changes = 0;
    driver::FileSystemChange(event, path, path2);
    vcl::Application->ProcessMessages();
    return changes;
  }

  vcl::TForm* form = nullptr;
  int changes = 0;
  int folders = 0;
};

// Crosses 12 change kinds with 7 places, once without and once with subfolders: 168 expected
// counts. C:\Monster begins with the same letters as C:\Mon yet lies outside, so comparing bare
// string prefixes would fail here.
TEST_F(FoldMonTest, EachChangeKindAtEachDepthWithAndWithoutSubfolders) {
  struct Kind {
    LONG event;
    bool wanted;
  } kinds[] = {
      {SHCNE_RENAMEITEM, true}, {SHCNE_CREATE, true},     {SHCNE_DELETE, true},      {SHCNE_MKDIR, true},
      {SHCNE_RMDIR, true},      {SHCNE_ATTRIBUTES, true}, {SHCNE_UPDATEDIR, true},   {SHCNE_UPDATEITEM, true},
      {SHCNE_RENAMEFOLDER, true}, {SHCNE_FREESPACE, false}, {SHCNE_MEDIAINSERTED, false},
      {SHCNE_NETSHARE, false},
  };
  struct Place {
    const char* path;
    int depth;  // 0 the folder itself, 1 directly in it, 2 and more below; -1 outside
  } places[] = {
      {"C:\\Mon", 0},           {"C:\\Mon\\f.txt", 1}, {"C:\\Mon\\Sub", 1}, {"C:\\Mon\\Sub\\f.txt", 2},
      {"C:\\Mon\\Sub\\Deeper\\f.txt", 3}, {"C:\\Other\\f.txt", -1}, {"C:\\Monster\\f.txt", -1},
  };
  for (bool recursive : {false, true}) {
    Probe* m = Monitor("C:\\Mon", recursive);
    m->SetActive(true);
    ASSERT_TRUE(m->Active());
    for (const Kind& k : kinds)
      for (const Place& p : places) {
        // C:\Mon\Sub\f.txt has depth 2: a wanted kind gives no call there without subfolders and
        // one call with them, while SHCNE_FREESPACE gives none in either case.
        const bool reaches = p.depth >= 0 && (p.depth <= 1 || recursive);
        EXPECT_EQ(Changes(k.event, p.path), k.wanted && reaches ? 1 : 0)
            << std::hex << k.event << " at " << p.path << (recursive ? ", recursive" : "");
      }
    // Left alive, the non-recursive monitor would also count in the recursive pass, and
    // C:\Mon\f.txt would give 2.
    m->Free();
  }
}

TEST_F(FoldMonTest, TheRegistrationAsTheShellSeesIt) {
  Probe* m = Monitor("C:\\Mon");
  EXPECT_TRUE(driver::ShellRegistrations().empty()) << "inactive after construction";
  m->SetActive(true);
  auto regs = driver::ShellRegistrations();
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0].id, m->NotifyHandle());
  EXPECT_EQ(regs[0].hwnd, m->Host()->Handle());
  EXPECT_EQ(regs[0].sources, 0x0003);
  EXPECT_EQ(regs[0].events, kEvents);
  EXPECT_EQ(regs[0].message, WM_USER);
  EXPECT_EQ(regs[0].path, "C:\\Mon");
  EXPECT_FALSE(regs[0].recursive);
  // The host: hidden, under the main form, named after its class.
  EXPECT_EQ(m->Host()->Parent(), form);
  EXPECT_FALSE(IsWindowVisible(m->Host()->Handle()));
  char cls[32] = {};
  GetClassNameA(m->Host()->Handle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "TMonitorHost");

  m->SetActive(true);
  EXPECT_EQ(driver::ShellRegistrations().size(), 1u) << "activating twice registers once";
  const HWND host = m->Host()->Handle();
  m->Free();
  EXPECT_TRUE(driver::ShellRegistrations().empty()) << "destroying an active monitor deregisters it";
  EXPECT_FALSE(IsWindow(host));
}

// The steps build on each other: each starts from the folder and flag the previous one left. A
// setter given the value it already holds must leave the registration alone, while a real change
// replaces it and never leaves two.
TEST_F(FoldMonTest, SettersOnALiveRegistrationRegisterAgain) {
  Probe* m = Monitor("C:\\Mon");
  m->SetActive(true);
  const ULONG first = m->NotifyHandle();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool again;         // a new registration replaced the old one
    // Null marks the step whose setter must throw, leaving no registration to compare.
    const char* path;   // of the registration now
    int sources;
    bool recursive;
  } steps[] = {
      {"the same folder", [&] { m->SetFolder("C:\\Mon"); }, false, "C:\\Mon", 0x0003, false},
      {"the same flag", [&] { m->SetRecurseSubfolders(false); }, false, "C:\\Mon", 0x0003, false},
      {"subfolders on", [&] { m->SetRecurseSubfolders(true); }, true, "C:\\Mon", 0x1003, true},
      {"another folder", [&] { m->SetFolder("C:\\Other"); }, true, "C:\\Other", 0x1003, true},
      {"subfolders off", [&] { m->SetRecurseSubfolders(false); }, true, "C:\\Other", 0x0003, false},
      {"the same folder in another case", [&] { m->SetFolder("C:\\other"); }, false, nullptr, 0, false},
  };
  ULONG id = first;
  for (const Step& s : steps) {
    // Exact comparison: "C:\other" differs and is parsed, and the host is case-sensitive.
    if (!s.path) {
      // The monitor does not fall back to the folder it watched before: it ends inactive and holds
      // the new name.
      EXPECT_THROW(s.act(), vcl::EOleSysError) << s.what;
      EXPECT_FALSE(m->Active());
      EXPECT_EQ(m->Folder(), "C:\\other") << "the new folder is kept";
      continue;
    }
    s.act();
    const auto regs = driver::ShellRegistrations();
    ASSERT_EQ(regs.size(), 1u) << s.what;
    EXPECT_EQ(regs[0].id != id, s.again) << s.what;
    EXPECT_EQ(regs[0].path, s.path) << s.what;
    EXPECT_EQ(regs[0].sources, s.sources) << s.what;
    EXPECT_EQ(regs[0].recursive, s.recursive) << s.what;
    EXPECT_TRUE(m->Active());
    // The throwing step skips this line, so after the loop id is still that of the fifth step, the
    // last successful registration.
    id = regs[0].id;
  }

  // Inactive, the setters only store.
  m->SetActive(false);
  m->SetFolder("C:\\Mon");
  m->SetRecurseSubfolders(true);
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  EXPECT_EQ(m->NotifyHandle(), id) << "the last identifier stays";
  m->Pause();  // inactive: nothing
  // Resume activates the monitor even though it was already inactive when Pause was called.
  m->Resume();
  EXPECT_TRUE(m->Active());
  EXPECT_EQ(driver::ShellRegistrations().at(0).path, "C:\\Mon");
}

// Parsing happens on activation, so SetFolder accepts each bad name and SetActive raises the
// shell's error text. The failure must leave no registration and no allocation, and the same
// monitor must still be usable.
TEST_F(FoldMonTest, FoldersTheShellCannotParse) {
  struct Case {
    const char* folder;
    const char* message;
  } cases[] = {
      {"C:\\Missing", "The system cannot find the file specified"},
      {"C:\\Missing\\Deeper", "The system cannot find the path specified"},
      {"", "The parameter is incorrect"},          // the parser takes no empty name
      {"Mon", "The parameter is incorrect"},       // nor a relative one
  };
  for (const Case& c : cases) {
    Probe* m = Monitor(c.folder);
    try {
      m->SetActive(true);
      ADD_FAILURE() << "no exception for \"" << c.folder << "\"";
    } catch (const vcl::EOleSysError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.folder;
    }
    EXPECT_FALSE(m->Active()) << c.folder;
    EXPECT_TRUE(driver::ShellRegistrations().empty());
    EXPECT_EQ(driver::ShellAllocations(), 0u);
    // Mended, it works.
    m->SetFolder("C:\\Mon");
    EXPECT_FALSE(m->Active()) << "setting the folder keeps it inactive";
    m->SetActive(true);
    EXPECT_TRUE(m->Active());
    m->Free();
  }
}

// A refused registration is silent, unlike a folder that cannot be parsed: SetActive returns and
// Active stays false.
TEST_F(FoldMonTest, ActiveIsTrueOnlyWithALiveRegistration) {
  // The shell refuses the registration.
  Probe* m = Monitor("C:\\Mon");
  driver::FailCall("SHChangeNotifyRegister", ERROR_NOT_ENOUGH_MEMORY);
  m->SetActive(true);
  EXPECT_FALSE(m->Active());
  EXPECT_EQ(m->NotifyHandle(), 0u);
  m->SetActive(true);
  EXPECT_TRUE(m->Active()) << "the next try registers";
  m->Free();

  // The shell exports no registration entry point.
  driver::HideExport("shell32.dll", "SHChangeNotifyRegister");
  // The entry points are looked up here, so hiding the export takes effect by initializing again.
  // TearDown finalizes once, and its folder count also holds this second run to keeping no extra
  // desktop folder.
  kb::InitializeFoldMon();
  EXPECT_EQ(kb::SHChangeNotifyRegisterProc(), nullptr);
  EXPECT_NE(kb::SHChangeNotifyDeregisterProc(), nullptr);
  m = Monitor("C:\\Mon");
  m->SetActive(true);
  EXPECT_FALSE(m->Active());
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  m->Free();
}

// Here Active goes false though the shell's record remains: OnChange still fires after
// SetActive(false), until freeing the monitor destroys the host window.
TEST_F(FoldMonTest, WithoutTheDeregistrationEntryPointTheRegistrationEndsWithTheHost) {
  driver::HideExport("shell32.dll", "SHChangeNotifyDeregister");
  kb::InitializeFoldMon();
  EXPECT_EQ(kb::SHChangeNotifyDeregisterProc(), nullptr);
  Probe* m = Monitor("C:\\Mon");
  m->SetActive(true);
  EXPECT_TRUE(m->Active());
  m->SetActive(false);
  EXPECT_FALSE(m->Active());
  EXPECT_EQ(driver::ShellRegistrations().size(), 1u) << "nothing to take it back with";
  EXPECT_EQ(Changes(SHCNE_CREATE, "C:\\Mon\\x"), 1) << "and the host still hears it";
  m->Free();
}

// In the designing state Active is a stored setting: it reads true without a registration, and
// neither the setters nor Resume reach the parser or the shell.
TEST_F(FoldMonTest, TheDesignerStoresSettingsAndNeverRegisters) {
  Probe* m = Monitor("C:\\Mon");
  m->SetDesigning(true);
  m->SetActive(true);
  EXPECT_TRUE(m->Active()) << "the designer keeps the setting";
  m->SetFolder("C:\\Other");
  m->SetRecurseSubfolders(true);
  m->SetFolder("C:\\Missing");  // not even parsed
  m->Resume();
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  EXPECT_TRUE(m->Active());
  EXPECT_EQ(m->Folder(), "C:\\Missing");
  EXPECT_TRUE(m->RecurseSubfolders());
  m->SetActive(false);
  EXPECT_FALSE(m->Active());
  m->Free();
}

TEST_F(FoldMonTest, NoMainFormNoRegistration) {
  vcl::DoneApplication();
  vcl::InitApplication();
  form = nullptr;
  Probe* m = Monitor("C:\\Mon");  // of no owner
  EXPECT_EQ(m->Host()->Parent(), nullptr);
  EXPECT_THROW(m->SetActive(true), vcl::EInvalidOperation);
  EXPECT_FALSE(m->Active());
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  EXPECT_EQ(driver::ShellAllocations(), 0u) << "the parsed list is given back on the way out";
  // Once there is a main form, the host moves under it.
  vcl::Application->CreateForm(form);
  m->SetActive(true);
  EXPECT_TRUE(m->Active());
  EXPECT_EQ(m->Host()->Parent(), form);
  m->Free();
}

// A monitor that outlives the main form (it lives on another form, or on
// none) loses its host with it: it forgets the host and never touches it again.
TEST_F(FoldMonTest, TheHostGoesWithTheMainForm) {
  // Created after the fixture's form, so it is not the main form: the monitor's owner lives on
  // while its host's parent is destroyed.
  vcl::TForm* second = nullptr;
  vcl::Application->CreateForm(second);
  auto* m = new Probe(second);
  m->SetFolder("C:\\Mon");
  m->SetActive(true);
  ASSERT_TRUE(m->Active());
  form->Free();
  form = nullptr;
  EXPECT_EQ(m->Host(), nullptr);
  // With the host gone, deactivating, activating and changing the folder must neither raise nor
  // register.
  m->SetActive(false);
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  m->SetActive(true);  // no host to register with
  EXPECT_FALSE(m->Active());
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  m->SetFolder("C:\\Other");
  m->Free();

  // No application at all: the host has no parent and activating refuses.
  vcl::DoneApplication();
  auto* orphan = new Probe(nullptr);
  orphan->SetFolder("C:\\Mon");
  EXPECT_EQ(orphan->Host()->Parent(), nullptr);
  EXPECT_THROW(orphan->SetActive(true), vcl::EInvalidOperation);
  EXPECT_FALSE(orphan->Active());
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  orphan->Free();
  vcl::InitApplication();
}

TEST_F(FoldMonTest, EachMessageGivesOneChange) {
  Probe* m = Monitor("C:\\Mon");
  m->SetActive(true);
  const HWND host = m->Host()->Handle();
  changes = 0;
  // Three posted messages must give three calls, with no merging of those that wait together.
  for (int i = 0; i < 3; ++i) PostMessageA(host, WM_USER, 0x1234, SHCNE_CREATE);  // its parameters go unread
  vcl::Application->ProcessMessages();
  EXPECT_EQ(changes, 3);
  m->SetOnChange(nullptr);
  PostMessageA(host, WM_USER, 0, 0);
  vcl::Application->ProcessMessages();  // unassigned: nothing happens
  EXPECT_EQ(changes, 3);
  m->Free();

  // A host owned by something else than a monitor.
  auto* stray = new kb::TMonitorHost(form);
  vcl::TMessage msg{WM_USER, 0, 0, 0};
  // The handler casts the host's owner to a monitor, so a form as owner raises EInvalidCast, while
  // having no owner at all is let through.
  EXPECT_THROW(stray->WMUser(msg), vcl::EInvalidCast);
  stray->Free();
  auto* orphan = new kb::TMonitorHost(nullptr);
  EXPECT_NO_THROW(orphan->WMUser(msg));
  orphan->Free();
}

TEST_F(FoldMonTest, AFormStoresFolderAndTheFlagAndLoadingRegistersNothing) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : vcl::GetPropList(TFolderMonitor::StaticClass())) names.push_back(p->name);
  // Active is absent from the published properties, so a stored form cannot switch a monitor on
  // while loading.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Folder", "RecurseSubfolders", "OnChange"}));

  auto* m = new Probe(form);
  m->SetName("cmpFolderMonitor");
  m->SetFolder("C:\\Mon");
  m->SetActive(true);
  EXPECT_EQ(kbtest::TextForm(m), "object cmpFolderMonitor: TFolderMonitor\n  Folder = 'C:\\Mon'\n  RecurseSubfolders = False\nend\n")
      << "Active is never stored; the flag is, also when false";
  m->Free();

  m = new Probe(form);
  const std::string text =
      "object cmpFolderMonitor: TFolderMonitor\r\n  Folder = 'C:\\Other'\r\n  RecurseSubfolders = True\r\nend\r\n";
  vcl::TMemoryStream in, bin;
  in.WriteBuffer(text.data(), static_cast<vcl::Integer>(text.size()));
  in.SetPosition(0);
  vcl::ObjectTextToBinary(&in, &bin);
  bin.SetPosition(0);
  vcl::TReader(&bin, 1024).ReadRootComponent(m);
  EXPECT_EQ(m->Folder(), "C:\\Other");
  EXPECT_TRUE(m->RecurseSubfolders());
  EXPECT_FALSE(m->Active());
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  m->Free();
}

TEST_F(FoldMonTest, TheUnitsStartAndEnd) {
  EXPECT_NE(kb::DesktopFolder(), nullptr);
  // SetUp took its count before initializing, so the unit's desktop folder is the one extra.
  EXPECT_EQ(driver::LiveShellFolders(), folders + 1);
  EXPECT_EQ(driver::ModuleLoads("shell32.dll"), 0) << "the module handle is given back at once";
  EXPECT_NE(kb::SHChangeNotifyRegisterProc(), nullptr);
  kb::FinalizeFoldMon();
  EXPECT_EQ(kb::DesktopFolder(), nullptr);
  EXPECT_EQ(driver::LiveShellFolders(), folders);
  EXPECT_NE(kb::SHChangeNotifyRegisterProc(), nullptr) << "the entry points keep their values";

  driver::FailCall("SHGetDesktopFolder", ERROR_ACCESS_DENIED);
  try {
    kb::InitializeFoldMon();
    ADD_FAILURE() << "no exception";
  } catch (const vcl::EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_ACCESSDENIED);
    EXPECT_EQ(e.Message(), "Access is denied");
  }
  EXPECT_EQ(kb::DesktopFolder(), nullptr);
  // Without a desktop folder nothing is parsed nor registered.
  Probe* m = Monitor("C:\\Mon");
  m->SetActive(true);
  EXPECT_FALSE(m->Active());
  m->Free();
  // Brings the unit back to the state SetUp left, for TearDown to finalize.
  kb::InitializeFoldMon();
}

// Real files in a real folder, through the host's inotify: each change
// fires OnChange within a bounded wait.
TEST_F(FoldMonTest, RealChangesInATemporaryFolder) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/kb-foldmon-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  Probe* m = Monitor(root, true);
  m->SetActive(true);
  ASSERT_TRUE(m->Active());
  const auto await = [&] {
    // Resetting after the change was made loses nothing, since OnChange runs while ProcessMessages
    // pumps the queue. The loop ends at the first call, or after 50 waits at the latest, so a lost
    // notification fails the test instead of hanging it.
    changes = 0;
    for (int round = 0; round < 50 && changes == 0; ++round) {
      driver::WaitHostChanges(100);
      vcl::Application->ProcessMessages();
    }
    // One real change may bring several notifications, so their number is not fixed.
    return changes > 0;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"create", [&] { std::ofstream(root + "/a.txt") << "1"; }},
      {"change", [&] { std::ofstream(root + "/a.txt", std::ios::app) << "2"; }},
      {"rename", [&] { fs::rename(root + "/a.txt", root + "/b.txt"); }},
      {"delete", [&] { fs::remove(root + "/b.txt"); }},
      {"in a subfolder", [&] {
         fs::create_directory(root + "/Sub");
         std::ofstream(root + "/Sub/c.txt") << "3";
       }},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_TRUE(await()) << s.what;
  }
  m->Free();
  fs::remove_all(root);
}

}  // namespace
