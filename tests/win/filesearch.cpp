/*
 * Runs Windows file searches over real host files and checks what they report. A test fills a
 * folder through the fixture's helpers, or changes it with std::filesystem and the driver calls,
 * then searches it by its Windows path and compares names, attributes, times, sizes and error
 * codes. The free helpers wrap the usual call order: FindFirstFileW delivers the first entry,
 * FindNextFileW the rest, and FindClose ends the search. Later tests change the tree between two
 * searches, or while one is open, to pin down what is fixed at opening and what must be read
 * afresh.
 */
#include "win/filesearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DeepTree.h"
#include "SessionTest.h"
#include "win/codepage.h"
#include "win/error.h"
#include "win/filetime.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

// A session whose drive C: holds a folder "tree" that each test fills.
class FileTest : public kbtest::SessionTest {
 protected:
  // The base set-up runs first, because the root is derived from the session's profile path.
  void SetUp() override {
    SessionTest::SetUp();
    root_ = session::ProfilePath() + "/drive_c/tree";
    fs::create_directories(root_);
  }
  void TearDown() override {
    // Give back what a test took away, so that the profile can go.
    std::error_code ec;
    // The error code overload keeps a path that a test has since removed from throwing, so the
    // base TearDown is still reached.
    for (const auto& path : locked_) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    SessionTest::TearDown();
  }
  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  // Parent folders are made on the way, so a test can name "deep/er/f" straight away. A file that
  // exists is truncated and rewritten.
  void File(const std::string& rel, const std::string& text = "") const {
    fs::create_directories(fs::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << text;
  }
  void Folder(const std::string& rel) const { fs::create_directories(Host(rel)); }
  // Takes permissions away from a folder until the test ends.
  void Lock(const std::string& rel, fs::perms kept) {
    // The path is noted before its permissions change, so TearDown gives them back even if the
    // next call throws.
    locked_.push_back(Host(rel));
    // Without an option this replaces the permissions: kept is the full set that remains, not a
    // set to remove.
    fs::permissions(Host(rel), kept);
  }

  std::string root_;
  std::vector<std::string> locked_;
};

std::u16string W(std::string_view utf8) { return Utf8ToWide(utf8); }

// The names a search reports, in order; the error when it opens none.
struct Listing {
  std::vector<std::u16string> names;
  DWORD error = 0;
};

Listing List(const std::u16string& pattern) {
  Listing out;
  WIN32_FIND_DATAW fd;
  const HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) {
    // The error is read at once, before another call can overwrite it.
    out.error = GetLastError();
    return out;
  }
  // The first entry came with the handle, so it is stored before the first FindNextFileW. A while
  // loop would lose it.
  do out.names.emplace_back(fd.cFileName);
  while (FindNextFileW(h, &fd));
  // FindNextFileW returns FALSE for the end and for a failure alike, and only the error code tells
  // them apart. It is checked before FindClose, which may set its own.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  return out;
}

// The find data of the one entry that pattern names.
WIN32_FIND_DATAW Find(const std::u16string& pattern) {
  WIN32_FIND_DATAW fd;
  // Only the first match is read, so callers pass a full name rather than a mask.
  const HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  EXPECT_NE(h, INVALID_HANDLE_VALUE) << WideToUtf8(pattern) << " error " << GetLastError();
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  return fd;
}

using Names = std::vector<std::u16string>;

TEST_F(FileTest, MasksMatchWithoutCaseInAStableOrder) {
  // "a.txt" and "A.TXT" are two files on a host that minds case. Masks treat them alike, so the
  // order needs a tie-break, and the upper-case name comes first.
  for (const char* name : {"Readme", "b.doc", "a.txt", "A.TXT", "abc.txt", "c.TXT", "x.tar.gz", "_under"}) File(name);
  Folder("Docs");
  const struct {
    const char16_t* mask;
    Names names;
  } cases[] = {
      // '_' sorts after the letters, as it does after their upper case.
      {u"*", {u".", u"..", u"A.TXT", u"a.txt", u"abc.txt", u"b.doc", u"c.TXT", u"Docs", u"Readme", u"x.tar.gz", u"_under"}},
      {u"*.*", {u".", u"..", u"A.TXT", u"a.txt", u"abc.txt", u"b.doc", u"c.TXT", u"Docs", u"Readme", u"x.tar.gz", u"_under"}},
      {u"*.txt", {u"A.TXT", u"a.txt", u"abc.txt", u"c.TXT"}},
      {u"?.txt", {u"A.TXT", u"a.txt", u"c.TXT"}},
      {u"A*", {u"A.TXT", u"a.txt", u"abc.txt"}},
      {u"*.gz", {u"x.tar.gz"}},
      {u"*.tar", {}},
      {u"readme", {u"Readme"}},
      {u"d?c?", {u"Docs"}},
      {u"*e*", {u"Readme", u"_under"}},
      {u"?", {u"."}},
      {u"??", {u".."}},
  };
  for (const auto& c : cases) {
    const Listing l = List(u"C:\\tree\\" + std::u16string(c.mask));
    EXPECT_EQ(l.names, c.names) << WideToUtf8(c.mask);
    // A mask that matches nothing makes FindFirstFileW itself fail, so an empty list is expected
    // together with an error and a filled one with 0.
    EXPECT_EQ(l.error, c.names.empty() ? ERROR_FILE_NOT_FOUND : 0u) << WideToUtf8(c.mask);
  }
}

TEST_F(FileTest, ADrivesRootHasNoDotEntries) {
  const Listing c = List(u"C:\\*");
  ASSERT_FALSE(c.names.empty());
  // The order ignores case here as well: by plain character codes "WINDOWS" would come before
  // "tree".
  EXPECT_EQ(c.names, (Names{u"tree", u"WINDOWS"}));
  const Listing z = List(u"Z:\\*");
  ASSERT_FALSE(z.names.empty());
  EXPECT_NE(z.names[0], u".");
  // A leading forward slash makes the pattern a host path, and Z: shows that same root.
  EXPECT_EQ(List(u"/*").names, z.names);
}

TEST_F(FileTest, AttributesComeFromTheHostFileAndTheStore) {
  File("plain.txt", "x");
  File(".hidden", "x");
  File("locked.txt", "x");
  // A file counts as read-only once no write permission is left, so the bits of owner, group and
  // others all go.
  fs::permissions(Host("locked.txt"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Folder("dir");
  Folder("lockeddir");
  Lock("lockeddir", fs::perms::owner_read | fs::perms::owner_exec);
  Folder(".git");
  File("nothing.txt");
  // A stored 0 is not the same as nothing stored. It suppresses the archive bit that a plain file
  // gets by default, and with no bit left the file reports FILE_ATTRIBUTE_NORMAL.
  ASSERT_TRUE(driver::PresetAttributes(Host("nothing.txt"), 0));
  File("sys.txt");
  ASSERT_TRUE(driver::PresetAttributes(Host("sys.txt"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN |
                                                             FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY |
                                                             FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_COMPRESSED));
  File("notadir.txt");
  // Whether an entry is a folder is decided by the host, so the stored directory bit is dropped.
  // The normal bit goes too, because it cannot stand beside another attribute, and read-only is
  // what remains.
  ASSERT_TRUE(driver::PresetAttributes(Host("notadir.txt"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL |
                                                                 FILE_ATTRIBUTE_READONLY));
  Folder("bare");
  // The opposite case: the store says nothing of a directory, and the bit still appears because
  // the host entry is one.
  ASSERT_TRUE(driver::PresetAttributes(Host("bare"), 0));
  // Links are reported as themselves and not followed. This one leads to a folder yet shows no
  // directory bit, and the dangling one below is listed although its target does not exist.
  fs::create_directory_symlink(Host("dir"), Host("link"));
  fs::create_symlink(Host("missing"), Host("dangling"));
  ASSERT_EQ(mkfifo(Host("pipe").c_str(), 0644), 0);

  const struct {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"plain.txt", FILE_ATTRIBUTE_ARCHIVE},
      {".hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
      {"locked.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
      {"dir", FILE_ATTRIBUTE_DIRECTORY},
      {"lockeddir", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY},
      {".git", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
      {"nothing.txt", FILE_ATTRIBUTE_NORMAL},
      {"sys.txt", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY |
                      FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_COMPRESSED},
      {"notadir.txt", FILE_ATTRIBUTE_READONLY},
      {"bare", FILE_ATTRIBUTE_DIRECTORY},
      {"link", FILE_ATTRIBUTE_REPARSE_POINT},
      {"dangling", FILE_ATTRIBUTE_REPARSE_POINT},
      {"pipe", FILE_ATTRIBUTE_NORMAL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find(u"C:\\tree\\" + W(c.name)).dwFileAttributes, c.attributes) << c.name;
  // "." and ".." are the folders themselves, whatever their names.
  const Listing dots = List(u"C:\\tree\\.git\\*");
  ASSERT_EQ(dots.names, (Names{u".", u".."}));
  WIN32_FIND_DATAW fd;
  // The first entry of "*" is ".", so fd describes the folder itself. Found by its name, ".git" is
  // hidden because of the leading dot; as "." it is not.
  const HANDLE h = FindFirstFileW(u"C:\\tree\\.git\\*", &fd);
  EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
}

TEST_F(FileTest, AStoreIsFoundBelowFoldersWithoutOne) {
  File("deep/er/f");
  File("deep/er/g");
  // Attributes are stored for an entry in the lowest folder only, so the searches pass through
  // "tree" and "deep" before they meet any.
  ASSERT_TRUE(driver::PresetAttributes(Host("deep/er/f"), FILE_ATTRIBUTE_SYSTEM));
  // Listed from the top down, as a walk lists them.
  EXPECT_EQ(List(u"C:\\tree\\*").names, (Names{u".", u"..", u"deep"}));
  EXPECT_EQ(List(u"C:\\tree\\deep\\*").names, (Names{u".", u"..", u"er"}));
  // The stored value replaces the default instead of adding to it: "f" has no archive bit, while
  // its neighbour "g", with nothing stored, keeps it.
  EXPECT_EQ(Find(u"C:\\tree\\deep\\er\\f").dwFileAttributes, FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(Find(u"C:\\tree\\deep\\er\\g").dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  // A store that only marks the folder changes nothing it reports.
  EXPECT_EQ(Find(u"C:\\tree\\deep\\er").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FileTest, TimesAndSizesComeFromTheHostFile) {
  File("small.bin", "12345");
  const timespec times[2] = {{1'000'000'000, 250'000'000}, {1'200'000'000, 0}};  // access, write
  ASSERT_EQ(utimensat(AT_FDCWD, Host("small.bin").c_str(), times, 0), 0);
  // A creation time before both host times shows that the stored value wins, since neither host
  // time could yield it.
  const FILETIME born = UnixTimeToFileTime(946'684'800, 0);  // 2000-01-01
  ASSERT_TRUE(driver::PresetCreationTime(Host("small.bin"), born));
  File("huge.bin");
  // 5 << 30 is 0x140000000, which splits into a high half of 1 and a low half of 0x40000000.
  fs::resize_file(Host("huge.bin"), 5ull << 30);  // sparse
  File("big.bin");
  // The largest size that fits the low half. One byte more would carry into the high half, which
  // must stay 0 here.
  fs::resize_file(Host("big.bin"), 0xFFFFFFFFull);
  Folder("sub");
  File("sub/inside", "content");

  const WIN32_FIND_DATAW small = Find(u"C:\\tree\\small.bin");
  EXPECT_EQ(small.nFileSizeHigh, 0u);
  EXPECT_EQ(small.nFileSizeLow, 5u);
  EXPECT_EQ(small.ftLastAccessTime, UnixTimeToFileTime(1'000'000'000, 250'000'000));
  EXPECT_EQ(small.ftLastWriteTime, UnixTimeToFileTime(1'200'000'000, 0));
  // A file time counts steps of 100 ns from 1601, which lies 11,644,473,600 seconds before 1970.
  // Adding 1,200,000,000 gives 12,844,473,600 seconds, and times 10,000,000 that is the value
  // below.
  EXPECT_EQ(FileTimeValue(small.ftLastWriteTime), 128'444'736'000'000'000ull);
  EXPECT_EQ(small.ftCreationTime, born);
  EXPECT_EQ(small.cAlternateFileName[0], u'\0');

  const WIN32_FIND_DATAW huge = Find(u"C:\\tree\\huge.bin");
  EXPECT_EQ(huge.nFileSizeHigh, 1u);
  EXPECT_EQ(huge.nFileSizeLow, 0x40000000u);
  const WIN32_FIND_DATAW big = Find(u"C:\\tree\\big.bin");
  EXPECT_EQ(big.nFileSizeHigh, 0u);
  EXPECT_EQ(big.nFileSizeLow, 0xFFFFFFFFu);

  // Without a stored one, the creation time is the host's birth or write time.
  const WIN32_FIND_DATAW folder = Find(u"C:\\tree\\sub");
  // A folder reports size 0 whatever it holds; "sub" has a file with content in it.
  EXPECT_EQ(folder.nFileSizeLow, 0u);
  EXPECT_NE(FileTimeValue(folder.ftCreationTime), 0u);
  EXPECT_LE(FileTimeValue(folder.ftCreationTime), FileTimeValue(folder.ftLastWriteTime));
}

TEST_F(FileTest, EveryHostNameHasASessionNameThatLeadsBackToIt) {
  // A character that Windows forbids moves to U+F000 plus its code, so ':' (0x3A) becomes U+F03A.
  // A byte that is not valid UTF-8 moves the same way, 0xFF to U+F0FF. A host name that already
  // contains U+F03A is therefore mapped byte by byte, EF 80 BA to three characters; otherwise it
  // would get the same session name as ":".
  const struct {
    std::string host;
    std::u16string session;
  } cases[] = {
      {"caf\xC3\xA9.txt", u"caf\u00E9.txt"},               // in the 8-bit code page
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", u"\u65E5\u672C.txt"},  // outside it
      {"\xF0\x9F\x98\x80.txt", u"\U0001F600.txt"},          // outside the 16-bit range
      {"a:b*c?.txt", u"a\uF03Ab\uF02Ac\uF03F.txt"},         // characters Windows forbids
      {"back\\slash|\"q\"<>", u"back\uF05Cslash\uF07C\uF022q\uF022\uF03C\uF03E"},
      {"tab\tend", u"tab\uF009end"},
      {"bad\xFF\xC3.bin", u"bad\uF0FF\uF0C3.bin"},        // not UTF-8
      {"\xEF\x80\xBA", u"\uF0EF\uF080\uF0BA"},              // U+F03A itself
  };
  for (const auto& c : cases) {
    // Searching by the session name tests the way back to the host file, and the name in the find
    // data tests the way out.
    File(c.host, "x");
    const WIN32_FIND_DATAW fd = Find(u"C:\\tree\\" + c.session);
    EXPECT_EQ(std::u16string(fd.cFileName), c.session) << c.host;
  }
  // The listing shows each one once, under its session name.
  const Listing all = List(u"C:\\tree\\*");
  // The extra two are "." and "..".
  EXPECT_EQ(all.names.size(), std::size(cases) + 2);
  for (const auto& c : cases)
    EXPECT_EQ(std::count(all.names.begin(), all.names.end(), c.session), 1) << c.host;
  // A character outside the 16-bit range is one character to '?'.
  EXPECT_EQ(List(u"C:\\tree\\?.txt").names, (Names{u"\U0001F600.txt"}));
}

TEST_F(FileTest, PathsAreNormalisedAndStayOnTheirDrive) {
  File("a.txt");
  Folder("sub/deeper");
  // The relative patterns below are resolved from this folder, so it has to be set before the
  // loop.
  ASSERT_TRUE(driver::SetCurrentFolder(u"C:\\tree\\sub"));
  // A pattern is normalised as a whole before its last part is taken as the mask. "C:\tree\." thus
  // becomes "C:\tree", a search for "tree" in the drive's root, and it reports that name rather
  // than ".".
  const struct {
    const char16_t* pattern;
    Names names;
  } cases[] = {
      {u"C:\\tree\\sub\\..\\a.txt", {u"a.txt"}},
      {u"c:/tree//./a.txt", {u"a.txt"}},
      {u"C:\\..\\..\\..\\tree", {u"tree"}},  // ".." stops at the drive's root
      {u"C:\\tree\\.", {u"tree"}},
      {u"..\\a.txt", {u"a.txt"}},         // from the current folder
      {u"deeper", {u"deeper"}},
      {u"\\tree\\a.txt", {u"a.txt"}},     // from the current folder's root
      {u"C:deeper", {u"deeper"}},         // drive-relative, on the current folder's drive
      {u"Z:deeper", {}},                  // another drive: from its root
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.pattern).names, c.names) << WideToUtf8(c.pattern);
  // A host path, with the separators the platform writes.
  EXPECT_EQ(List(Utf8ToWide(root_) + u"\\sub\\*").names, (Names{u".", u"..", u"deeper"}));
}

TEST_F(FileTest, FailuresSayWhy) {
  File("a.txt");
  Folder("closed");
  Lock("closed", fs::perms::none);
  // The table keeps only a pointer into this string, so it has to be a named variable that
  // outlives the loop.
  const std::u16string longName = u"C:\\tree\\" + std::u16string(300, u'n') + u"\\*";
  // The error tells which part failed. A folder part that does not lead to a folder gives
  // ERROR_PATH_NOT_FOUND; a good folder without a match gives ERROR_FILE_NOT_FOUND, and so does
  // the empty mask after a closing backslash. ERROR_INVALID_NAME covers forbidden characters, a
  // wildcard in the folder part and half a surrogate pair.
  const struct {
    const char16_t* pattern;
    DWORD error;
  } cases[] = {
      {u"C:\\tree\\missing\\*", ERROR_PATH_NOT_FOUND},
      {u"C:\\tree\\a.txt\\*", ERROR_PATH_NOT_FOUND},
      {u"Q:\\*", ERROR_PATH_NOT_FOUND},
      {u"\\\\server\\share\\*", ERROR_PATH_NOT_FOUND},
      {u"", ERROR_PATH_NOT_FOUND},
      {u"C:\\tree\\", ERROR_FILE_NOT_FOUND},
      {u"C:\\", ERROR_FILE_NOT_FOUND},
      {u"C:\\tree\\b*", ERROR_FILE_NOT_FOUND},
      {u"C:\\tree\\a|b", ERROR_INVALID_NAME},
      {u"C:\\tree\\a:b", ERROR_INVALID_NAME},
      {u"C:\\tr*\\a.txt", ERROR_INVALID_NAME},
      {u"C:\\tree\\bad\xD800name\\*", ERROR_INVALID_NAME},
      {u"C:\\tree\\closed\\*", ERROR_ACCESS_DENIED},
      {longName.c_str(), ERROR_FILENAME_EXCED_RANGE},  // no host name is that long
  };
  const bool root = geteuid() == 0;  // root reads any folder
  for (const auto& c : cases) {
    if (root && c.error == ERROR_ACCESS_DENIED) continue;
    // Cleared for each pattern, so that the code left by the case before cannot pass for this
    // one's.
    SetLastError(0);
    WIN32_FIND_DATAW fd;
    EXPECT_EQ(FindFirstFileW(c.pattern, &fd), INVALID_HANDLE_VALUE) << WideToUtf8(c.pattern);
    EXPECT_EQ(GetLastError(), c.error) << WideToUtf8(c.pattern);
  }
  WIN32_FIND_DATAW fd;
  SetLastError(0);
  EXPECT_EQ(FindFirstFileW(nullptr, &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(FindFirstFileW(u"C:\\tree\\*", nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The planned failure lets a correct call fail with a chosen error, one that the tree on disk
  // would not produce.
  driver::FailCall("FindFirstFileW", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(FindFirstFileW(u"C:\\tree\\*", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // None of the failed searches above may leave a handle behind.
  EXPECT_EQ(driver::LiveFindHandles(), 0);
}

TEST_F(FileTest, ASearchReportsTheFolderAsItWasWhenItOpened) {
  for (const char* name : {"a1", "b1", "c1"}) File(name);
  WIN32_FIND_DATAW fd;
  // The mask asks for two characters ending in '1', which keeps "." and ".." out of the sequence.
  const HANDLE h = FindFirstFileW(u"C:\\tree\\?1", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(fd.cFileName), u"a1");
  // Both changes come after the opening. The open search still reports "b1", which is gone, and
  // leaves out "d1", which is new; the fresh search at the end shows the reverse.
  fs::remove(Host("b1"));
  File("d1");
  ASSERT_TRUE(FindNextFileW(h, &fd));
  EXPECT_EQ(std::u16string(fd.cFileName), u"b1");
  ASSERT_TRUE(FindNextFileW(h, &fd));
  EXPECT_EQ(std::u16string(fd.cFileName), u"c1");
  EXPECT_FALSE(FindNextFileW(h, &fd));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  // Asking again after the end gives FALSE again, and the handle stays valid until it is closed.
  EXPECT_FALSE(FindNextFileW(h, &fd));
  EXPECT_TRUE(FindClose(h));
  EXPECT_EQ(List(u"C:\\tree\\?1").names, (Names{u"a1", u"c1", u"d1"}));
}

using Snapshot = std::map<std::u16string, WIN32_FIND_DATAW>;

// Works like List but keeps the find data of each entry under its name, so that two states of a
// folder can be compared. A search that does not open gives an empty map.
Snapshot Take(const std::u16string& pattern) {
  Snapshot out;
  WIN32_FIND_DATAW fd;
  const HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do out[fd.cFileName] = fd;
  while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

// A folder listed whole is listed again from what the session kept, as long
// as nothing changed there: every kind of change must show the next time.
TEST_F(FileTest, AFolderListedAgainShowsEveryChange) {
  const FILETIME past = UnixTimeToFileTime(946'684'800, 0);  // 2000-01-01
  const timespec pastTimes[2] = {{946'684'800, 0}, {946'684'800, 0}};
  // Does not follow links, so a link's own times would be set and not its target's.
  auto setPast = [&](const std::string& rel) {
    ASSERT_EQ(utimensat(AT_FDCWD, Host(rel).c_str(), pastTimes, AT_SYMLINK_NOFOLLOW), 0) << rel;
  };
  // A case pairs one change on the host with what the next listing must show. The check gets the
  // listing from before as well, for changes that are only visible by comparison, such as the size
  // growing by the 4 bytes of "more".
  const struct {
    const char* name;
    std::function<void(const std::string& dir)> change;
    std::function<void(const Snapshot& before, const Snapshot& after)> check;
  } cases[] = {
      {"a file comes", [&](const std::string& d) { File(d + "/new", "x"); },
       [](const Snapshot& b, const Snapshot& a) { EXPECT_EQ(a.size(), b.size() + 1); EXPECT_TRUE(a.count(u"new")); }},
      {"a file goes", [&](const std::string& d) { fs::remove(Host(d + "/b")); },
       [](const Snapshot&, const Snapshot& a) { EXPECT_FALSE(a.count(u"b")); }},
      {"a file is renamed", [&](const std::string& d) { fs::rename(Host(d + "/a"), Host(d + "/z")); },
       [](const Snapshot&, const Snapshot& a) { EXPECT_FALSE(a.count(u"a")); EXPECT_TRUE(a.count(u"z")); }},
      {"a file grows", [&](const std::string& d) { std::ofstream(Host(d + "/a"), std::ios::app) << "more"; },
       [](const Snapshot& b, const Snapshot& a) { EXPECT_EQ(a.at(u"a").nFileSizeLow, b.at(u"a").nFileSizeLow + 4); }},
      {"a file becomes read-only",
       [&](const std::string& d) { fs::permissions(Host(d + "/a"), fs::perms::owner_read); },
       [](const Snapshot&, const Snapshot& a) {
         EXPECT_EQ(a.at(u"a").dwFileAttributes, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
       }},
      {"a file's times are set", [&](const std::string& d) { setPast(d + "/a"); },
       [&](const Snapshot&, const Snapshot& a) { EXPECT_EQ(a.at(u"a").ftLastWriteTime, past); }},
      {"a file's store is written",
       [&](const std::string& d) { ASSERT_TRUE(driver::PresetAttributes(Host(d + "/a"), FILE_ATTRIBUTE_SYSTEM)); },
       [](const Snapshot&, const Snapshot& a) { EXPECT_EQ(a.at(u"a").dwFileAttributes, FILE_ATTRIBUTE_SYSTEM); }},
      {"something comes into a subfolder", [&](const std::string& d) { File(d + "/sub/new"); },
       [&](const Snapshot&, const Snapshot& a) { EXPECT_NE(a.at(u"sub").ftLastWriteTime, past); }},
      {"something comes beside the folder", [&](const std::string& d) { File(d + "-sibling"); },
       [&](const Snapshot&, const Snapshot& a) { EXPECT_NE(a.at(u"..").ftLastWriteTime, past); }},
      {"the folder's store is written",
       [&](const std::string& d) { ASSERT_TRUE(driver::PresetAttributes(Host(d), FILE_ATTRIBUTE_HIDDEN)); },
       [](const Snapshot&, const Snapshot& a) {
         // A stored attribute of the folder shows on its "." entry, unlike the hidden bit that
         // comes from a leading dot in the name.
         EXPECT_EQ(a.at(u".").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
       }},
      {"another folder takes its place",
       [&](const std::string& d) {
         // The path stays the same but leads to a new folder, so what was kept may not be found
         // again by path alone. The three entries are ".", ".." and "other".
         fs::rename(Host(d), Host(d + ".old"));
         File(d + "/other");
       },
       [](const Snapshot&, const Snapshot& a) { EXPECT_EQ(a.size(), 3u); EXPECT_TRUE(a.count(u"other")); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = "case" + std::to_string(n++);
    File(dir + "/a", "12345");
    File(dir + "/b");
    File(dir + "/sub/inner");
    // Set only after "inner" exists, because making an entry renews its folder's write time. The
    // case that adds to the subfolder relies on this old value.
    setPast(dir + "/sub");
    // "." is the tree itself, which the case folder lists as "..". Its time is set last because
    // creating the case folder changed it.
    setPast(".");
    const std::u16string pattern = u"C:\\tree\\" + W(dir) + u"\\*";
    const Snapshot before = Take(pattern);
    // The five are ".", "..", "a", "b" and "sub". With this second listing unchanged, the third
    // one, after the change, has to notice that what was kept is out of date.
    ASSERT_EQ(Take(pattern).size(), 5u);  // listed again, unchanged
    c.change(dir);
    c.check(before, Take(pattern));
  }
}

// A folder that an open search listed is entered only as that very folder:
// replaced by a link or by another folder, it is refused, and so is a folder
// whose folder above was replaced. Once no open search listed it, its path
// is resolved as the host resolves any path.
TEST_F(FileTest, AListedFolderIsEnteredOnlyAsItself) {
  File("walk/a/inner/in.txt");
  File("walk/b/b.txt");
  // This and the next folder lie beside the tree, ready to take the place of walk/a.
  File("../outside/inner/secret.txt");
  File("../spare/inner/spare.txt");
  const struct {
    const char* name;
    std::function<void()> swap;  // takes walk/a's place
  } cases[] = {
      {"a link", [&] { fs::create_directory_symlink(Host("../outside"), Host("walk/a")); }},
      {"another folder", [&] { fs::rename(Host("../spare"), Host("walk/a")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WIN32_FIND_DATAW fd;
    // Both searches stay open across the swap: the first one listed "a" as an entry of "walk", the
    // second listed what is inside it. That is what ties the path to this very folder.
    const HANDLE top = FindFirstFileW(u"C:\\tree\\walk\\*", &fd);
    const HANDLE a = FindFirstFileW(u"C:\\tree\\walk\\a\\*", &fd);
    ASSERT_NE(top, INVALID_HANDLE_VALUE);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    // The folder is moved and not deleted, so it goes on existing under another name while its old
    // path leads elsewhere.
    fs::rename(Host("walk/a"), Host("walk/a.was"));
    c.swap();
    // The second pattern reaches through the replaced folder to one below it, which exists in both
    // replacements and must be refused all the same.
    for (const char16_t* pattern : {u"C:\\tree\\walk\\a\\*", u"C:\\tree\\walk\\a\\inner\\*"}) {
      EXPECT_EQ(List(pattern).error, ERROR_PATH_NOT_FOUND) << WideToUtf8(pattern);
    }
    EXPECT_EQ(List(u"C:\\tree\\walk\\b\\*").names, (Names{u".", u"..", u"b.txt"})) << "the rest of the walk goes on";
    EXPECT_TRUE(FindClose(a));
    EXPECT_TRUE(FindClose(top));
    // No open search listed it: the path is the host's.
    EXPECT_EQ(List(u"C:\\tree\\walk\\a\\inner\\*").names.size(), 3u);
    // For the link this removes only the link and leaves "outside" alone. For the renamed folder
    // it removes "spare" itself, which is why that is made again below.
    fs::remove_all(Host("walk/a"));
    fs::rename(Host("walk/a.was"), Host("walk/a"));
    File("../spare/inner/spare.txt");
  }
}

// Folders below the host's path limit are listed like any other, with
// "." and ".." and the stores of their entries.
TEST_F(FileTest, FoldersPastTheHostsPathLimit) {
  const std::string name(40, 'n');
  constexpr int kLevels = 200;  // 200 * 41 bytes: past PATH_MAX
  // The host takes no path of this length in one call, so the tree is built by a helper of its
  // own, and removed by one too.
  ASSERT_TRUE(kbtest::MakeDeepTree(root_, name, kLevels));
  std::u16string path = u"C:\\tree";
  for (int i = 0; i < kLevels; ++i) path += u"\\" + W(name);
  ASSERT_GT(root_.size() + 41 * kLevels, size_t{PATH_MAX});
  const Listing bottom = List(path + u"\\*");
  const Listing again = List(path + u"\\*");  // from what was kept
  const WIN32_FIND_DATAW up = Find(path + u"\\..");
  // Cuts the last name and the backslash before it, 41 characters, to list the folder one level
  // up.
  const Listing above = List(path.substr(0, path.size() - name.size() - 1) + u"\\*");
  // The results are all in hand by now, so the tree goes before they are checked.
  kbtest::RemoveDeepTree(root_ + "/" + name);
  EXPECT_EQ(bottom.names, (Names{u".", u"..", u"bottom.txt"}));
  EXPECT_EQ(bottom.error, 0u);
  EXPECT_EQ(again.names, bottom.names);
  EXPECT_EQ(up.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(above.names, (Names{u".", u"..", W(name)}));
}

// A listing that the host cuts short is no listing: the search fails with
// the reason, and the next one reads the folder whole.
TEST_F(FileTest, AListingCutShortIsNeitherReportedNorKept) {
  for (const char* f : {"cut/a", "cut/b", "cut/c"}) File(f);
  // The failure is planned for the call that reads the folder, so the search breaks off after its
  // path was found good.
  driver::FailCall("NtQueryDirectoryFile", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(List(u"C:\\tree\\cut\\*").error, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(driver::LiveFindHandles(), 0);
  // The planned failure is used up, so this search reads normally. Had part of the first listing
  // been kept, names would be missing here.
  EXPECT_EQ(List(u"C:\\tree\\cut\\*").names, (Names{u".", u"..", u"a", u"b", u"c"}));
}

int OpenDescriptors() {
  int n = 0;
  // The iterator's own descriptor is counted as well. It adds the same to each count, so two
  // counts can still be compared.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(FileTest, ManySearchesOpenAtOnceHoldNoDescriptor) {
  std::string rel = "d";
  // Makes 300 folders, one inside the other, with a file "f" in each.
  for (int i = 0; i < 300; ++i, rel += "/d") File(rel + "/f");
  List(u"C:\\tree\\*");  // what the session itself holds, it holds from now on
  const int before = OpenDescriptors();
  std::vector<HANDLE> handles;
  std::u16string pattern = u"C:\\tree";
  for (int i = 0; i < 300; ++i) {
    pattern += u"\\d";
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW((pattern + u"\\*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << i;
    // No handle value may be given out twice while its search is open.
    EXPECT_EQ(std::count(handles.begin(), handles.end(), h), 0);
    handles.push_back(h);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(driver::LiveFindHandles(), 300);
  for (const HANDLE h : handles) EXPECT_TRUE(FindClose(h));
  EXPECT_EQ(driver::LiveFindHandles(), 0);

  // A closed or made-up handle is refused.
  WIN32_FIND_DATAW fd;
  SetLastError(0);
  // The handle was closed in the loop above, so it stands for one that was valid once.
  EXPECT_FALSE(FindNextFileW(handles[0], &fd));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(0);
  EXPECT_FALSE(FindClose(handles[0]));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(FindNextFileW(0, &fd));
}

}  // namespace
