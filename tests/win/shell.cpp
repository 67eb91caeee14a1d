/*
 * Tests the shell calls that turn paths into item lists, announce changes in folders and let the
 * user pick a folder, in a session whose drive C: is the drive_c folder of its profile. ShellTest
 * makes files on the host, parses a path into an item list and registers its window for changes
 * there. A change comes from SHChangeNotify, from a simulated file system event or from the host
 * itself, travels as a window message and is read back from the fixture's log by Posted. Lists
 * belong to the shell's allocator and must be freed through it, so several tests compare its block
 * count with the one SetUp took. The later fixtures take the same route with real host events and
 * on the real clock.
 */
#include "win/shell.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

#include "WindowFixture.h"
#include "win/codepage.h"
#include "win/driver_shell.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/error.h"
#include "win/keyboard.h"
#include "win/timer.h"
#include "win/window.h"

namespace {

using namespace win;
using namespace kbtest;
namespace fs = std::filesystem;

// SHGetPathFromIDListA is told no buffer size, so the buffers handed to it in these tests have
// this length.
constexpr size_t kPathChars = 260;
// The low 0x1F covers rename, create, delete, mkdir and rmdir; 0x800 is attributes, 0x1000 update
// of a folder, 0x2000 update of an item and 0x20000 rename of a folder. SHCNE_FREESPACE (0x40000)
// lies outside the mask, and the filter test relies on that.
constexpr LONG kFolderEvents = 0x0002381F;  // what a folder watcher asks for

class ShellTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    ASSERT_EQ(SHGetMalloc(&heap), S_OK);
    hwnd = Make(WS_POPUP);
    // Taken last, after the desktop folder and the window exist, so that whatever they allocated
    // is part of the count and a test sees just its own blocks on top.
    baseline = driver::ShellAllocations();
  }
  void TearDown() override {
    // The pointer is still null when SetUp stopped at its first assertion. The folder goes before
    // the base class ends the session it came from.
    if (desktop) desktop->Release();
    WindowTest::TearDown();
  }

  // Makes folder path (below drive_c) with its parents on the host.
  void Folder(const std::string& path) { fs::create_directories(Host(path)); }
  // The parent folder has to exist already: an ofstream creates no folders, and a failed open
  // would pass silently here and show up later as a failing parse.
  void File(const std::string& path) { std::ofstream(Host(path)) << "x"; }
  // Cuts off the first two characters as the drive without looking at the letter, so it fits C:
  // paths alone: "C:\Data\Sub" becomes the profile path followed by "/drive_c/Data/Sub".
  std::string Host(const std::string& path) {
    std::string rest = path.substr(2);
    for (char& c : rest)
      if (c == '\\') c = '/';
    return session::ProfilePath() + "/drive_c" + rest;
  }

  // On success the parser must also report the whole name as eaten, counted in UTF-16 units. The
  // caller owns the list and frees it with heap; after a failure the eaten count is not looked at.
  HRESULT Parse(const std::string& name, LPITEMIDLIST* list, ULONG* attributes = nullptr) {
    const std::u16string wide = AnsiToWide(name);
    ULONG eaten = 0;
    const HRESULT hr = desktop->ParseDisplayName(hwnd, nullptr, wide.c_str(), &eaten, list, attributes);
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(eaten, wide.size()) << name;
    }
    return hr;
  }

  std::string PathOf(LPCITEMIDLIST list) {
    char path[kPathChars];
    return SHGetPathFromIDListA(list, path) ? std::string(path) : std::string("<none>");
  }

  // Registers the fixture's window for one folder with WM_USER as the message, which is what
  // Posted looks for. In sources, 0x1 takes file system changes, 0x2 those reported through
  // SHChangeNotify, and 0x1000 lets file system changes below the folder's own items through. The
  // list is freed right after the call, which works because the shell keeps its own copy of the
  // entry.
  ULONG Register(const std::string& path, bool recursive, int sources = 0x1003, LONG events = kFolderEvents) {
    LPITEMIDLIST list = nullptr;
    EXPECT_EQ(Parse(path, &list), S_OK) << path;
    const SHChangeNotifyEntry entry{list, recursive ? -1 : 0};
    const ULONG id = SHChangeNotifyRegister(hwnd, sources, events, WM_USER, 1, &entry);
    heap->Free(list);
    return id;
  }

  // The lParams of the notifications that reached the window since the last call.
  std::vector<LPARAM> Posted() {
    // Notifications are posted, not sent, so they reach the log only once the queue has been run.
    // Reading the log first would miss them.
    driver::ProcessMessages();
    std::vector<LPARAM> out;
    for (const Seen& s : log.Entries())
      if (!s.event && s.hwnd == hwnd && s.code == WM_USER) out.push_back(s.lParam);
    // Without this the next call would count the same notifications again, and the loops that
    // expect exactly one or none per change would fail.
    log.Clear();
    return out;
  }

  IShellFolder* desktop = nullptr;
  IMalloc* heap = nullptr;
  HWND hwnd = 0;
  size_t baseline = 0;
};

// Sends each name through Parse and then back through PathOf, so the expected path shows how the
// name was normalised as well as that it was accepted.
TEST_F(ShellTest, ParseDisplayNameTakesAbsolutePathsOfExistingItems) {
  Folder("C:\\Data\\Sub");
  File("C:\\Data\\Sub\\file.txt");
  const std::string host = session::ProfilePath() + "/drive_c/Data";
  // A host path is accepted too, and comes back under Z:, the drive that shows the host's root. It
  // is not folded back to C:, although this folder lies inside drive_c.
  std::string hostAsWindows = "Z:" + host;
  for (char& c : hostAsWindows)
    if (c == '/') c = '\\';
  // A missing last name gives "file not found", while a missing or non-folder parent gives "path
  // not found", as does an unmapped drive. Names that are not absolute, such as "C:Data", are
  // refused as invalid arguments before the disk matters. Going above the root stays at the root:
  // "C:\..\Data" is "C:\Data". The path is compared only when the result is a success.
  struct Case {
    std::string name;
    HRESULT result;
    std::string path;  // what the list gives back
  } cases[] = {
      {"C:\\Data", S_OK, "C:\\Data"},
      {"c:/Data/Sub/", S_OK, "C:\\Data\\Sub"},
      {"C:\\Data\\.\\Sub\\..\\\\Sub\\file.txt", S_OK, "C:\\Data\\Sub\\file.txt"},
      {"C:\\..\\Data", S_OK, "C:\\Data"},
      {"C:\\", S_OK, "C:\\"},
      {"C:", S_OK, "C:\\"},
      {host, S_OK, hostAsWindows},
      {"C:\\Missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), ""},
      {"C:\\Missing\\x", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), ""},
      {"C:\\Data\\Sub\\file.txt\\x", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), ""},
      {"Q:\\", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), ""},
      {"", E_INVALIDARG, ""},
      {"Data", E_INVALIDARG, ""},
      {"\\Data", E_INVALIDARG, ""},
      {"C:Data", E_INVALIDARG, ""},
      {"\\\\server\\share", E_INVALIDARG, ""},
      {"C:\\Da|ta", HRESULT_FROM_WIN32(ERROR_INVALID_NAME), ""},
      {"C:\\" + std::string(300, 'a'), HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), ""},
  };
  for (const Case& c : cases) {
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(&hwnd);  // must be overwritten
    EXPECT_EQ(Parse(c.name, &list), c.result) << c.name;
    if (SUCCEEDED(c.result)) {
      EXPECT_EQ(PathOf(list), c.path) << c.name;
      // GetSize answers -1 for a block the allocator does not know, so another value shows that
      // heap may free this list.
      EXPECT_NE(heap->GetSize(list), static_cast<size_t>(-1)) << "made with the shell's allocator";
      heap->Free(list);
    } else {
      // The pointer started out non-null, so null here means the failing call cleared it. Callers
      // can then free or test it without looking at the result first.
      EXPECT_EQ(list, nullptr) << c.name;
    }
  }
  // The lists of the good cases were freed in the loop, so a higher count would mean that a
  // refused name left a partly built list behind.
  EXPECT_EQ(driver::ShellAllocations(), baseline);
}

TEST_F(ShellTest, ItemListsHaveOneItemPerNameUpToAZeroSize) {
  Folder("C:\\Ab\\C");
  LPITEMIDLIST list = nullptr;
  // The value works both ways: it goes in as the bits being asked about and comes back as those
  // the item has. 0x1 is a bit this folder lacks, so it must be gone afterwards.
  ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | 0x1;
  ASSERT_EQ(Parse("C:\\Ab\\C", &list, &attributes), S_OK);
  EXPECT_EQ(attributes, SFGAO_FOLDER | SFGAO_FILESYSTEM) << "asked bits it lacks are cleared";
  // Each item: its size (counting the size field), then data; sizes grow with the names.
  const auto* bytes = reinterpret_cast<const BYTE*>(list);
  std::vector<USHORT> sizes;
  // Steps from item to item by adding each size to the offset, until a size of zero ends the list.
  // The size is copied out with memcpy because an item may start at an odd address.
  for (size_t at = 0;;) {
    USHORT cb;
    std::memcpy(&cb, bytes + at, 2);
    if (!cb) break;
    sizes.push_back(cb);
    at += cb;
  }
  ASSERT_EQ(sizes.size(), 3u) << "the drive, then each name";
  // Index 0 is the drive, so index 1 holds "Ab" and index 2 holds "C".
  EXPECT_GT(sizes[1], sizes[2]) << "\"Ab\" is longer than \"C\"";
  // Starts at 2 for the closing zero size, which belongs to the block but is not an item. The
  // allocated size must match this sum exactly, with no slack after the terminator.
  size_t total = 2;
  for (USHORT s : sizes) total += s;
  EXPECT_EQ(heap->GetSize(list), total);

  File("C:\\Ab\\f.txt");
  LPITEMIDLIST file = nullptr;
  // Only the folder bit is asked for, and a file does not have it, so nothing may be left of the
  // value.
  attributes = SFGAO_FOLDER;
  ASSERT_EQ(Parse("C:\\Ab\\f.txt", &file, &attributes), S_OK);
  EXPECT_EQ(attributes, 0u);
  heap->Free(file);
  heap->Free(list);
}

TEST_F(ShellTest, PathFromItemListRefusesWhatNamesNoFile) {
  // The buffer starts with text so that the empty string checked below must have been written by
  // the refusing call.
  char path[kPathChars] = "junk";
  // A lone zero size is a list without items. That is the desktop itself, which is a valid place
  // in the namespace but has no path on a disk.
  const BYTE desktopList[2] = {0, 0};
  EXPECT_FALSE(SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(desktopList), path));
  EXPECT_STREQ(path, "");
  EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
  // The first item claims a size of 1, less than the two bytes its own size field takes. Accepting
  // it would put the next read in the middle of that field.
  const BYTE tooShort[6] = {1, 0, 0x2F, 0, 0, 0};
  EXPECT_FALSE(SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(tooShort), path));
  EXPECT_FALSE(SHGetPathFromIDListA(nullptr, nullptr));

  // A name the code page cannot hold gives no path rather than a wrong one.
  fs::create_directories(session::ProfilePath() + "/drive_c/\xE4\xB8\xAD");
  // Calls ParseDisplayName directly, since Parse starts from code page text and could not carry
  // this character. The host folder above has the UTF-8 bytes of U+4E2D as its name. The null
  // pointers also show that the eaten count and the attributes are optional.
  LPITEMIDLIST list = nullptr;
  const std::u16string name = u"C:\\\u4E2D";
  ASSERT_EQ(desktop->ParseDisplayName(hwnd, nullptr, name.c_str(), nullptr, &list, nullptr), S_OK);
  // Refilled because the calls above have already emptied the buffer; otherwise the check for an
  // empty string would pass without proving anything.
  std::strcpy(path, "junk");
  EXPECT_FALSE(SHGetPathFromIDListA(list, path));
  EXPECT_STREQ(path, "");
  heap->Free(list);
}

// The counter counts blocks, not bytes: growing one from 10 to 1000 bytes leaves it at baseline +
// 1. Tests that compare with baseline depend on this, and on foreign or repeated frees not
// lowering it.
TEST_F(ShellTest, AllocatorCountsItsBlocksAndIgnoresOthers) {
  void* a = heap->Alloc(10);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap->GetSize(a), 10u);
  EXPECT_EQ(driver::ShellAllocations(), baseline + 1);
  a = heap->Realloc(a, 1000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap->GetSize(a), 1000u);
  EXPECT_EQ(driver::ShellAllocations(), baseline + 1);
  int local = 0;
  heap->Free(&local);  // not the allocator's: ignored
  EXPECT_EQ(heap->GetSize(&local), static_cast<size_t>(-1));
  EXPECT_EQ(heap->Realloc(&local, 4), nullptr);
  // One tebibyte. The request must fail with null and must not add to the block count, which the
  // last check of the test would notice.
  EXPECT_EQ(heap->Alloc(size_t{1} << 40), nullptr);
  heap->Free(a);
  heap->Free(a);  // twice: the second is ignored
  EXPECT_EQ(driver::ShellAllocations(), baseline);
}

TEST_F(ShellTest, DesktopFolderObjectsAreCountedAndReleased) {
  // The fixture already holds a desktop folder of its own, so the test measures differences from
  // this number instead of absolute counts.
  const int live = driver::LiveShellFolders();
  IShellFolder* f = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&f), S_OK);
  EXPECT_EQ(driver::LiveShellFolders(), live + 1);
  // A new object starts with one reference, so AddRef answers 2 and the two releases answer 1 and
  // 0. The live count drops only when the last reference is gone.
  EXPECT_EQ(f->AddRef(), 2u);
  EXPECT_EQ(f->Release(), 1u);
  EXPECT_EQ(f->Release(), 0u);
  EXPECT_EQ(driver::LiveShellFolders(), live);

  // Makes the named call fail with this code. A Win32 error is wrapped into an HRESULT on the way
  // out: ERROR_ACCESS_DENIED (5) becomes 0x80070005, which is E_ACCESSDENIED.
  driver::FailCall("SHGetDesktopFolder", ERROR_ACCESS_DENIED);
  f = reinterpret_cast<IShellFolder*>(&hwnd);
  EXPECT_EQ(SHGetDesktopFolder(&f), E_ACCESSDENIED);
  EXPECT_EQ(f, nullptr);
  // E_FAIL already has the failure bit of an HRESULT set, so it comes back as it is instead of
  // being wrapped like the Win32 error above.
  driver::FailCall("ParseDisplayName", static_cast<DWORD>(E_FAIL));
  LPITEMIDLIST list = nullptr;
  EXPECT_EQ(Parse("C:\\", &list), E_FAIL) << "a failure result stands for itself";
}

// Where a change happens, relative to a registration on C:\Watch.
struct Where {
  const char* path;
  // The second item of a rename, or null when the change has one item.
  const char* path2;
  bool direct;  // reaches a registration that is not recursive
  bool deep;    // reaches a recursive one
};

// A change counts as in reach when either of its items is. Moving C:\Other\x to C:\Watch\x reaches
// both kinds of registration through its second path, and still as one notification, not two.
constexpr Where kPlaces[] = {
    {"C:\\Watch", nullptr, true, true},                    // the folder itself
    {"C:\\Watch\\a.txt", nullptr, true, true},             // directly in it
    {"C:\\Watch\\Sub\\b.txt", nullptr, false, true},       // in a subfolder
    {"C:\\Watch\\Sub\\Deeper\\c", nullptr, false, true},   // deeper
    {"C:\\Watcher\\a.txt", nullptr, false, false},         // a neighbour with the same start
    {"C:\\", nullptr, false, false},                       // above it
    {"C:\\Other\\x", "C:\\Watch\\x", true, true},          // renamed into it
    {"C:\\Watch\\Sub\\x", "C:\\Other\\x", false, true},    // renamed out of a subfolder
    {"Q:\\Watch\\a.txt", nullptr, false, false},           // a drive nobody maps
};

TEST_F(ShellTest, ChangesReachRegistrationsByPlaceAndDepth) {
  Folder("C:\\Watch\\Sub\\Deeper");
  const std::string viaHost = session::ProfilePath() + "/drive_c/Watch/a.txt";
  for (bool recursive : {false, true}) {
    const ULONG id = Register("C:\\Watch", recursive);
    ASSERT_NE(id, 0u);
    for (const Where& w : kPlaces) {
      // Serves both as the choice between the two columns and as the length of the expected
      // vector: 0 builds an empty one, 1 a vector with the single expected lParam.
      const int want = (recursive ? w.deep : w.direct) ? 1 : 0;
      // The file system's change, then the same reported at the shell level.
      driver::FileSystemChange(SHCNE_RENAMEITEM, w.path, w.path2 ? w.path2 : "");
      EXPECT_EQ(Posted(), std::vector<LPARAM>(want, SHCNE_RENAMEITEM | SHCNE_INTERRUPT))
          << w.path << (recursive ? " recursive" : "");
      // Same place and event, but reported by a program. The lParam must now lack SHCNE_INTERRUPT,
      // the bit that marks a change as coming from the file system.
      SHChangeNotify(SHCNE_RENAMEITEM, SHCNF_PATHA, w.path, w.path2);
      EXPECT_EQ(Posted(), std::vector<LPARAM>(want, SHCNE_RENAMEITEM)) << w.path << " shell level";
    }
    // The same folder through another name of its host folder.
    driver::FileSystemChange(SHCNE_CREATE, viaHost);
    EXPECT_EQ(Posted().size(), 1u);
    // Has to happen before the next pass registers the same window again, or changes would be
    // posted twice and the expected counts of one would fail.
    EXPECT_TRUE(SHChangeNotifyDeregister(id));
  }
}

// The message carries the change's two item lists in wParam (null for an
// item it has not) and the event in lParam, as the platform delivers them;
// they last while the window handles the message.
TEST_F(ShellTest, TheMessageCarriesTheItemListsInWParam) {
  Folder("C:\\Watch\\Sub");
  File("C:\\Watch\\a.txt");
  std::vector<std::string> seen;
  WNDCLASSA wc;
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER) {
      // wParam points to an array of two list pointers. The lists are turned into text here,
      // inside the handler, because they cannot be read once it has returned.
      const auto* pair = reinterpret_cast<const LPCITEMIDLIST*>(w);
      auto name = [&](LPCITEMIDLIST list) { return list ? PathOf(list) : std::string("-"); };
      // Writes "first|second|event", with "-" for a null item and a closing "i" for a file system
      // change. Deleting gone.txt gives "C:\Watch\gone.txt|-|4i", since SHCNE_DELETE is 4.
      seen.push_back(pair ? name(pair[0]) + "|" + name(pair[1]) + "|" + std::to_string(l & ~SHCNE_INTERRUPT) +
                                ((l & SHCNE_INTERRUPT) ? "i" : "")
                          : "no items");
    }
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "ShellWatcher";
  ASSERT_NE(RegisterClassA(&wc), 0);
  const HWND watcher = CreateWindowExA(0, "ShellWatcher", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(Parse("C:\\Watch", &list), S_OK);
  const SHChangeNotifyEntry entry{list, -1};
  ASSERT_NE(SHChangeNotifyRegister(watcher, 0x1003, SHCNE_ALLEVENTS, WM_USER, 1, &entry), 0u);
  LPITEMIDLIST file = nullptr;
  ASSERT_EQ(Parse("C:\\Watch\\a.txt", &file), S_OK);

  struct Case {
    const char* name;
    // Runs the change when the loop reaches the case, not when the table is built. The item list
    // case captures file, so that list is freed only after the loop. Several reports name items
    // that do not exist, such as b.txt and gone.txt, and must still arrive with their full path.
    std::function<void()> report;
    std::string expected;
  } const cases[] = {
      {"a path", [] { SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, "C:\\Watch\\a.txt", nullptr); },
       "C:\\Watch\\a.txt|-|2"},
      {"two paths", [] { SHChangeNotify(SHCNE_RENAMEITEM, SHCNF_PATHA, "C:\\Watch\\a.txt", "C:\\Watch\\b.txt"); },
       "C:\\Watch\\a.txt|C:\\Watch\\b.txt|1"},
      {"an item list", [&] { SHChangeNotify(SHCNE_UPDATEITEM, SHCNF_IDLIST, file, nullptr); },
       "C:\\Watch\\a.txt|-|8192"},
      {"a folder", [] { SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA, "C:\\Watch\\Sub", nullptr); }, "C:\\Watch\\Sub|-|8"},
      {"what is gone, from the file system", [] { driver::FileSystemChange(SHCNE_DELETE, "C:\\Watch\\gone.txt"); },
       "C:\\Watch\\gone.txt|-|4i"},
      {"no items", [] { SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_DWORD, nullptr, nullptr); }, ""},
  };
  for (const Case& c : cases) {
    seen.clear();
    c.report();
    driver::ProcessMessages();
    // An empty expectation means that no message came at all, which differs from one message with
    // empty text.
    EXPECT_EQ(seen, c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected})
        << c.name;
  }

  // Many queued at once: each still names its own item when handled.
  for (const char* p : {"C:\\Watch\\1", "C:\\Watch\\2", "C:\\Watch\\3"})
    SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, p, nullptr);
  seen.clear();
  driver::ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\Watch\\1|-|2", "C:\\Watch\\2|-|2", "C:\\Watch\\3|-|2"}));
  heap->Free(list);
  heap->Free(file);
  // The window procedure refers to locals of this test, so the window has to go before they do.
  DestroyWindow(watcher);
}

TEST_F(ShellTest, SourcesEventsAndItemKindsFilter) {
  Folder("C:\\Watch\\Sub");
  // The bits act together with the recursive flag. With sources 0x0003 and a recursive entry, the
  // same deep change is dropped when the file system makes it and delivered when a program reports
  // it, because the 0x1000 bit limits file system changes alone.
  struct Case {
    int sources;
    bool recursive;
    LONG event;
    int fileSystem;  // posts for a change of C:\Watch\Sub\x from the file system
    int shell;       // and for the same through SHChangeNotify
  } cases[] = {
      {0x1003, true, SHCNE_CREATE, 1, 1},
      {0x0003, true, SHCNE_CREATE, 0, 1},  // the file system's deeper changes only when asked for
      {0x1001, true, SHCNE_CREATE, 1, 0},
      {0x0002, true, SHCNE_CREATE, 0, 1},
      {0x1003, true, SHCNE_FREESPACE, 0, 0},  // not among the events asked for
      {0x1003, false, SHCNE_CREATE, 0, 0},
  };
  for (const Case& c : cases) {
    const ULONG id = Register("C:\\Watch", c.recursive, c.sources);
    ASSERT_NE(id, 0u);
    driver::FileSystemChange(c.event, "C:\\Watch\\Sub\\x");
    EXPECT_EQ(Posted().size(), static_cast<size_t>(c.fileSystem)) << std::hex << c.sources << " " << c.event;
    // The item is UTF-16 text this time, unlike the PATHA calls elsewhere. Nothing named x exists
    // on the disk; the report is enough.
    SHChangeNotify(c.event, SHCNF_PATHW | SHCNF_FLUSH, u"C:\\Watch\\Sub\\x", nullptr);
    EXPECT_EQ(Posted().size(), static_cast<size_t>(c.shell)) << std::hex << c.sources << " " << c.event;
    SHChangeNotifyDeregister(id);
  }

  // Items as lists, as numbers, and none at all.
  const ULONG id = Register("C:\\Watch", false);
  LPITEMIDLIST sub = nullptr;
  ASSERT_EQ(Parse("C:\\Watch\\Sub", &sub), S_OK);
  SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_IDLIST, sub, nullptr);
  EXPECT_EQ(Posted(), std::vector<LPARAM>{SHCNE_UPDATEDIR});
  heap->Free(sub);
  // A number, a null path and an unknown item type all leave the change without a place, so a
  // registration on one folder must not hear of them. The desktop's registration in the next test
  // does receive a change without items.
  const DWORD number = 7;
  SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_DWORD, &number, nullptr);
  SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, nullptr, nullptr);
  SHChangeNotify(SHCNE_UPDATEDIR, 0x42, "C:\\Watch", nullptr);  // no such item type
  EXPECT_TRUE(Posted().empty()) << "a change that names no item is the whole namespace's";
  SHChangeNotifyDeregister(id);
}

TEST_F(ShellTest, TheDesktopsRegistrationSeesTheWholeNamespace) {
  const BYTE desktopList[2] = {0, 0};
  for (bool recursive : {false, true}) {
    // The empty list registers for the desktop, the root of the namespace, and not for a folder on
    // a disk.
    const SHChangeNotifyEntry entry{reinterpret_cast<LPCITEMIDLIST>(desktopList), recursive};
    const ULONG id = SHChangeNotifyRegister(hwnd, SHCNRF_ShellLevel, SHCNE_ALLEVENTS, WM_USER, 1, &entry);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(driver::ShellRegistrations().back().watchingHost);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, "C:\\Anywhere\\x", nullptr);
    // The association change names no item and arrives in both passes. C:\Anywhere\x lies deeper
    // than the desktop's own items, so it adds the second message only in the recursive pass.
    EXPECT_EQ(Posted().size(), recursive ? 2u : 1u);
    SHChangeNotifyDeregister(id);
  }
}

TEST_F(ShellTest, RegistrationChecksItsArguments) {
  Folder("C:\\Watch");
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(Parse("C:\\Watch", &list), S_OK);
  const SHChangeNotifyEntry good{list, FALSE};
  // An item of size 2 is nothing but its size field, followed by the closing zero. The
  // registration must refuse it even though the list ends properly.
  const BYTE broken[4] = {2, 0, 0, 0};
  const SHChangeNotifyEntry bad{reinterpret_cast<LPCITEMIDLIST>(broken), FALSE};
  const SHChangeNotifyEntry none{nullptr, FALSE};
  // Each row spoils one argument of a good call. 0x1000 alone names no source, as it merely widens
  // 0x1; 0x8003 adds an unsupported bit to a good pair; and a count other than 1 is refused, so a
  // window that watches two folders has to register twice.
  struct Case {
    HWND window;
    int sources;
    LONG events;
    int count;
    const SHChangeNotifyEntry* entry;
    DWORD error;
  } cases[] = {
      {0x7777, 3, kFolderEvents, 1, &good, ERROR_INVALID_WINDOW_HANDLE},
      {hwnd, 0, kFolderEvents, 1, &good, ERROR_INVALID_PARAMETER},
      {hwnd, 0x1000, kFolderEvents, 1, &good, ERROR_INVALID_PARAMETER},
      {hwnd, 0x8003, kFolderEvents, 1, &good, ERROR_INVALID_PARAMETER},
      {hwnd, 3, 0, 1, &good, ERROR_INVALID_PARAMETER},
      {hwnd, 3, kFolderEvents, 0, &good, ERROR_INVALID_PARAMETER},
      {hwnd, 3, kFolderEvents, 2, &good, ERROR_INVALID_PARAMETER},
      {hwnd, 3, kFolderEvents, 1, nullptr, ERROR_INVALID_PARAMETER},
      {hwnd, 3, kFolderEvents, 1, &none, ERROR_INVALID_PARAMETER},
      {hwnd, 3, kFolderEvents, 1, &bad, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Clears the error of the row before, since neighbouring rows expect the same code and a stale
    // one would hide a call that set none.
    SetLastError(0);
    EXPECT_EQ(SHChangeNotifyRegister(c.window, c.sources, c.events, WM_USER, c.count, c.entry), 0u);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A refused call must leave nothing behind. The check sits before the good registrations below,
  // which would hide a leftover.
  EXPECT_TRUE(driver::ShellRegistrations().empty());

  const ULONG a = SHChangeNotifyRegister(hwnd, 3, kFolderEvents, WM_USER, 1, &good);
  EXPECT_TRUE(SHChangeNotifyDeregister(a));
  const ULONG b = SHChangeNotifyRegister(hwnd, 3, kFolderEvents, WM_USER, 1, &good);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, a) << "identifiers are never reused";
  EXPECT_FALSE(SHChangeNotifyDeregister(a));
  EXPECT_FALSE(SHChangeNotifyDeregister(0));
  EXPECT_TRUE(SHChangeNotifyDeregister(b));
  EXPECT_FALSE(SHChangeNotifyDeregister(b));
  driver::FailCall("SHChangeNotifyRegister", ERROR_ACCESS_DENIED);
  EXPECT_EQ(SHChangeNotifyRegister(hwnd, 3, kFolderEvents, WM_USER, 1, &good), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  heap->Free(list);
}

TEST_F(ShellTest, TheShellKeepsItsOwnCopyOfTheEntry) {
  Folder("C:\\Watch");
  Folder("C:\\Elsewhere");
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(Parse("C:\\Watch", &list), S_OK);
  // The caller's buffer, overwritten after the call with another folder's list.
  std::vector<BYTE> buffer(heap->GetSize(list) + 8);
  // The caller's list is now a plain copy outside the shell's allocator, which the registration
  // has to accept as well.
  std::memcpy(buffer.data(), list, heap->GetSize(list));
  heap->Free(list);
  const SHChangeNotifyEntry entry{reinterpret_cast<LPCITEMIDLIST>(buffer.data()), TRUE};
  const ULONG id = SHChangeNotifyRegister(hwnd, 0x1003, kFolderEvents, WM_USER + 5, 1, &entry);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(Parse("C:\\Elsewhere", &list), S_OK);
  // The buffer has eight spare bytes because this list is longer: "Elsewhere" has four letters
  // more than "Watch". A registration that still pointed into the buffer would now report
  // C:\Elsewhere as its path.
  std::memcpy(buffer.data(), list, heap->GetSize(list));
  heap->Free(list);

  const auto regs = driver::ShellRegistrations();
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0].id, id);
  EXPECT_EQ(regs[0].hwnd, hwnd);
  EXPECT_EQ(regs[0].sources, 0x1003);
  EXPECT_EQ(regs[0].events, kFolderEvents);
  EXPECT_EQ(regs[0].message, WM_USER + 5);
  EXPECT_EQ(regs[0].path, "C:\\Watch");
  EXPECT_TRUE(regs[0].recursive);
  EXPECT_TRUE(regs[0].watchingHost);
  driver::FileSystemChange(SHCNE_CREATE, "C:\\Watch\\x");
  driver::ProcessMessages();
  // Counted straight from the log, because Posted looks for WM_USER and this registration uses
  // another message number.
  EXPECT_EQ(log.Count(hwnd, WM_USER + 5), 1);
  // The registration is still active here, so the shell's copy of the entry is not a block of the
  // allocator that programs use.
  EXPECT_EQ(driver::ShellAllocations(), baseline);
  SHChangeNotifyDeregister(id);
}

TEST_F(ShellTest, ARegistrationEndsWithItsWindow) {
  Folder("C:\\Watch");
  const ULONG id = Register("C:\\Watch", true);
  ASSERT_EQ(driver::ShellRegistrations().size(), 1u);
  // There is no deregistration first: destroying the window must remove the entry, and the
  // identifier is then unknown to SHChangeNotifyDeregister.
  DestroyWindow(hwnd);
  EXPECT_TRUE(driver::ShellRegistrations().empty());
  EXPECT_FALSE(SHChangeNotifyDeregister(id));
  driver::FileSystemChange(SHCNE_CREATE, "C:\\Watch\\x");  // reaches nobody
  driver::ProcessMessages();
}

// The host's own folders, through inotify: these tests wait for the host, each
// wait bounded.
class HostWatchTest : public ShellTest {
 protected:
  // Waits until a notification with event arrives; the events seen on the way
  // (the whole batch it came in).
  bool Await(LONG event, std::vector<LONG>* seen = nullptr) {
    // Gives up after fifty waits, so a missing event fails the test instead of hanging it. A batch
    // is read to its end even after the event was found, since seen has to hold everything that
    // came with it.
    for (int round = 0; round < 50; ++round) {
      driver::WaitHostChanges(100);
      bool found = false;
      for (LPARAM l : Posted()) {
        const LONG e = static_cast<LONG>(l) & ~SHCNE_INTERRUPT;
        if (seen) seen->push_back(e);
        found = found || e == event;
      }
      if (found) return true;
    }
    return false;
  }
  // Takes what the host has reported already, without waiting.
  void Drain() {
    while (driver::WaitHostChanges(0) > 0) Posted();
    // Empties what the last wait, the one that reported nothing more, may have left in the queue.
    Posted();
  }
};

TEST_F(HostWatchTest, RealChangesOfAFolderAndItsSubfolders) {
  Folder("C:\\Real");
  ASSERT_NE(Register("C:\\Real", true), 0u);
  const std::string root = Host("C:\\Real");
  // The steps build on each other and cannot be reordered: the rename needs the file of the first
  // step, the permission change and the delete need its new name, and the last step can remove the
  // root only after rmdir has emptied it.
  struct Step {
    const char* what;
    std::function<void()> act;
    LONG event;
  } steps[] = {
      {"create", [&] { std::ofstream(root + "/a.txt") << "1"; }, SHCNE_CREATE},
      {"write", [&] { std::ofstream(root + "/a.txt", std::ios::app) << "2"; }, SHCNE_UPDATEITEM},
      {"rename", [&] { fs::rename(root + "/a.txt", root + "/b.txt"); }, SHCNE_RENAMEITEM},
      {"attributes", [&] { fs::permissions(root + "/b.txt", fs::perms::owner_read); }, SHCNE_ATTRIBUTES},
      {"delete", [&] { fs::remove(root + "/b.txt"); }, SHCNE_DELETE},
      {"mkdir", [&] { fs::create_directory(root + "/Sub"); }, SHCNE_MKDIR},
      {"in a new subfolder", [&] { std::ofstream(root + "/Sub/c.txt") << "3"; }, SHCNE_CREATE},
      {"a folder made with its contents",
       [&] {
         fs::create_directories(root + "/Sub/Deep/Deeper");
         std::ofstream(root + "/Sub/Deep/Deeper/d.txt") << "4";
       },
       SHCNE_MKDIR},
      {"rename a folder", [&] { fs::rename(root + "/Sub", root + "/Moved"); }, SHCNE_RENAMEFOLDER},
      // Watched under its new name: a folder made in it is watched in turn.
      {"mkdir in the renamed folder", [&] { fs::create_directory(root + "/Moved/Later"); }, SHCNE_MKDIR},
      {"create in that folder", [&] { std::ofstream(root + "/Moved/Later/e.txt") << "5"; }, SHCNE_CREATE},
      {"rmdir", [&] { fs::remove_all(root + "/Moved"); }, SHCNE_RMDIR},
      {"the folder itself gone", [&] { fs::remove(root); }, SHCNE_RMDIR},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_TRUE(Await(s.event)) << s.what;
    // One action can cause several events. The first step also writes a byte, and its
    // SHCNE_UPDATEITEM, if left over, could satisfy the "write" step before that write was
    // noticed.
    Drain();
  }
}

TEST_F(HostWatchTest, OnlyRecursiveWatchesGoDeepAndSeeWhatNewFoldersHold) {
  Folder("C:\\Real\\Sub");
  const ULONG flat = Register("C:\\Real", false);
  ASSERT_NE(flat, 0u);
  const std::string root = Host("C:\\Real");
  // The host reports in order: a folder made below the folder's own items,
  // then a file made in it; only the second may come.
  fs::create_directory(root + "/Sub/Inner");
  std::ofstream(root + "/top.txt") << "2";
  std::vector<LONG> seen;
  ASSERT_TRUE(Await(SHCNE_CREATE, &seen));
  // Events arrive in the order they happened, so an mkdir from below Sub would have been seen
  // before the file's create event.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), SHCNE_MKDIR), 0);
  // Ends the flat watch so that the folders counted below come from the recursive one.
  SHChangeNotifyDeregister(flat);

  // A recursive watch sees what a new folder held before its watch began.
  ASSERT_NE(Register("C:\\Real", true), 0u);
  fs::create_directories(root + "/New/A/B");
  // The three mkdir events may be spread over several batches, so the count runs across rounds.
  // The check asks for at least three, which leaves room for a folder reported more than once.
  int folders = 0;
  for (int round = 0; round < 50 && folders < 3; ++round) {
    driver::WaitHostChanges(100);
    for (LPARAM l : Posted())
      if ((static_cast<LONG>(l) & ~SHCNE_INTERRUPT) == SHCNE_MKDIR) ++folders;
  }
  EXPECT_GE(folders, 3) << "New, New\\A and New\\A\\B";
}

TEST_F(HostWatchTest, LostEventsAskForTheFolderToBeReadAgain) {
  Folder("C:\\Flood");
  ASSERT_NE(Register("C:\\Flood", false), 0u);
  const std::string root = Host("C:\\Flood");
  // Stays 0 when the host has no such file, and the test is then skipped, as it is when
  // overflowing the queue would take too many files.
  int limit = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
  if (limit <= 0 || limit > 100000) GTEST_SKIP() << "the host queues too many events to overflow here";
  // Nothing reads the queue during the loop, and each new file causes at least one event. With a
  // limit of 16384 the loop makes 16385 files, enough to overflow it. The lost events cannot be
  // named any more, so the watcher is told to read the folder again.
  for (int i = 0; i <= limit; ++i) std::ofstream(root + "/" + std::to_string(i));
  EXPECT_TRUE(Await(SHCNE_UPDATEDIR));
}

// On the real clock the loop's own wait polls the watches: no thread, no
// call of the driver's.
class LoopWaitTest : public ShellTest {
 protected:
  // Gives the session a profile folder of its own and the real clock. The template is a local
  // array because mkdtemp writes the final name into it; if that fails, the test stops at its
  // first assertion.
  session::Options Options() override {
    char tmpl[] = "/tmp/kb-loopwait-XXXXXX";
    profile = mkdtemp(tmpl) ? tmpl : "";
    session::Options o;
    o.profile = profile;
    o.virtualClock = false;
    return o;
  }
  void TearDown() override {
    // The base class goes first, so that the folder is not removed from under a session that still
    // uses it.
    ShellTest::TearDown();
    if (!profile.empty()) fs::remove_all(profile);
  }
  std::string profile;
};

TEST_F(LoopWaitTest, GetMessageWakesForTheHostsChange) {
  ASSERT_FALSE(profile.empty());
  Folder("C:\\Real");
  ASSERT_NE(Register("C:\\Real", false), 0u);
  SetTimer(hwnd, 1, 5000, nullptr);  // bounds the wait
  std::ofstream(Host("C:\\Real\\x.txt")) << "1";
  // The loop below ends at the first WM_USER or WM_TIMER and dispatches whatever else comes. If
  // the watch stays silent, the timer ends it after five seconds and the check of m.message fails.
  MSG m;
  while (GetMessageA(&m, 0, 0, 0) > 0 && m.message != WM_USER && m.message != WM_TIMER) DispatchMessageA(&m);
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_EQ(static_cast<LONG>(m.lParam), SHCNE_CREATE | SHCNE_INTERRUPT);
}

TEST_F(ShellTest, TheFolderBrowserTellsItsCallbackAndAnswersTheChosenFolder) {
  Folder("C:\\Work\\Inner");
  File("C:\\Work\\file.txt");
  std::vector<std::string> told;  // the messages the callback heard, with their path
  char name[kPathChars] = {};
  BROWSEINFOA info;
  info.hwndOwner = hwnd;
  info.pszDisplayName = name;
  info.lpszTitle = "Pick one";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lParam = reinterpret_cast<LPARAM>("C:\\Work");
  // Asks for C:\Work as soon as the dialog is ready, through the lParam given in info. That
  // selection calls back with BFFM_SELCHANGED, which is why told ends up as "1 " and then "2
  // C:\Work"; the path stays empty for messages that carry no list.
  info.lpfn = [&](HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    char path[kPathChars] = {};
    if (message == BFFM_SELCHANGED) SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path);
    told.push_back(std::to_string(message) + " " + path);
    if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
  };
  // Looks the edit up anew at each use, because the dialog exists only while SHBrowseForFolderA
  // runs.
  auto pathEdit = [] { return GetDlgItem(GetForegroundWindow(), kBrowsePathId); };
  auto text = [](HWND h) {
    char buffer[kPathChars] = {};
    GetWindowTextA(h, buffer, sizeof buffer);
    return std::string(buffer);
  };
  std::string caption, title, shown;
  bool ownerDisabled = false;
  // SHBrowseForFolderA does not return until the dialog closes, so the user's part is queued
  // beforehand and runs in this order while the call waits. The checks follow after it, on values
  // captured here.
  driver::Then([&] {
    const HWND dialog = GetForegroundWindow();
    caption = text(dialog);
    title = text(GetDlgItem(dialog, 0x3742));
    shown = text(pathEdit());
    ownerDisabled = !IsWindowEnabled(hwnd);
    // A file is no folder: OK beeps and the dialog stays.
    SetWindowTextA(pathEdit(), "C:\\Work\\file.txt");
  });
  driver::ThenClick(IDOK);
  driver::Then([&] { SetWindowTextA(pathEdit(), "C:\\Work\\Inner"); });
  driver::ThenClick(IDOK);
  LPITEMIDLIST list = SHBrowseForFolderA(&info);
  ASSERT_NE(list, nullptr);
  // Nothing left over means that the first OK really kept the dialog open; had it closed there,
  // the second path and click would still be waiting.
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(caption, "Browse for Folder");
  EXPECT_EQ(title, "Pick one");
  EXPECT_EQ(shown, "C:\\Work");
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  EXPECT_EQ(told, (std::vector<std::string>{"1 ", "2 C:\\Work"}));
  EXPECT_EQ(driver::Beeps().size(), 1u);
  char path[kPathChars] = {};
  EXPECT_TRUE(SHGetPathFromIDListA(list, path));
  EXPECT_STREQ(path, "C:\\Work\\Inner");
  // The display name is the folder's own name, not its path, and is written to the caller's
  // buffer.
  EXPECT_STREQ(name, "Inner");
  heap->Free(list);
  EXPECT_EQ(driver::ShellAllocations(), baseline);

  // Cancel and Escape answer nothing and leave nothing allocated.
  info.lpfn = {};
  driver::ThenClick(IDCANCEL);
  EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
  driver::ThenPress(VK_ESCAPE);
  EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_EQ(driver::ShellAllocations(), baseline);
  // No dialog opens for a null argument, so no script is queued for this call.
  SetLastError(0);
  EXPECT_EQ(SHBrowseForFolderA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
