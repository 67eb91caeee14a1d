/*
 * Tests a recursive file search by running it over small trees built on the host and comparing its
 * reports, in order, with expected lists. The base fixture fixes the time zone, builds the tree,
 * gives chosen entries their attributes and attaches a handler that turns each report into a line
 * such as "D Alpha\Deep". Run clears that list, searches and returns it; a test with its own
 * handler pushes to the same list or keeps another. A second fixture widens the tree and switches
 * on reading ahead by worker threads, whose results must equal those of the plain walk. Several
 * tests also check that no find handle or worker is left.
 */
#include "components/FSearch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DeepTree.h"
#include "SessionTest.h"
#include "vcl/DateTime.h"
#include "win/codepage.h"
#include "win/driver.h"
#include "win/error.h"
#include "win/filesearch.h"
#include "win/filetime.h"

namespace {

using namespace kb;
using vcl::TObject;
namespace fs = std::filesystem;

using Hits = std::vector<std::string>;

// A session three hours east of UTC, without summer time, whose drive C:
// holds this tree:
//   a.txt  b.log (hidden)
//   Alpha\  a1.txt  Deep\  d.txt  Deep\Deeper\  z.txt
//   Beta\ (hidden)  b1.txt (read-only only)  Inner\  i.txt
//   Gamma.dir\ (system)  g.txt (no attributes at all)
class FSearchTest : public kbtest::SessionTest {
 protected:
  void SetUp() override {
    // Stays empty if TZ was not set, which tells TearDown to unset it again and not to set it to
    // an empty text.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    // POSIX counts the offset westwards, so -3 means three hours east of UTC. It is set before the
    // session starts, which makes the expected local times the same on each host.
    setenv("TZ", "XXX-3", 1);
    tzset();
    SessionTest::SetUp();
    // The component knows this folder as C:\tree, while the file helpers use its host path.
    root_ = win::session::ProfilePath() + "/drive_c/tree";
    for (const char* f : {"a.txt", "b.log", "Alpha/a1.txt", "Alpha/Deep/d.txt", "Alpha/Deep/Deeper/z.txt",
                          "Beta/b1.txt", "Beta/Inner/i.txt", "Gamma.dir/g.txt"})
      File(f);
    // Presets apply to existing entries, so they follow the loop that creates the files.
    Preset("b.log", win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_ARCHIVE);
    Preset("Beta", win::FILE_ATTRIBUTE_HIDDEN);
    Preset("Beta/b1.txt", win::FILE_ATTRIBUTE_READONLY);
    Preset("Gamma.dir", win::FILE_ATTRIBUTE_SYSTEM);
    // A preset of 0 is not the same as no preset: files without one count as archive files in the
    // filter tests below, and this one does not.
    Preset("Gamma.dir/g.txt", 0);
    search_ = new TFileSearch(nullptr);
    search_->SetSearchPath(u"C:\\tree\\");
    search_->SetOnFound([this](TObject*, const TFileInfo& info, bool&) { hits_.push_back(Hit(info)); });
  }
  void TearDown() override {
    // Freed while the session still runs. TZ is put back last, so the base class is torn down
    // under the zone it was set up in.
    search_->Free();
    SessionTest::TearDown();
    if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  // Creates the parent folders too, so a test can name a deep file directly. The temporary stream
  // is closed at the end of its statement, so the text is on disk when this returns.
  void File(const std::string& rel, const std::string& text = "x") const {
    fs::create_directories(fs::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << text;
  }
  void Preset(const std::string& rel, win::DWORD attributes) const {
    ASSERT_TRUE(win::driver::PresetAttributes(Host(rel), attributes)) << rel;
  }

  // "D Alpha\Deep" or "F Alpha\a1.txt": the kind and the path below the tree.
  static std::string Hit(const TFileInfo& info) {
    std::u16string path = info.FolderPath + info.LongName;
    if (path.starts_with(u"C:\\tree\\")) path.erase(0, 8);
    return (info.IsFolder ? "D " : "F ") + win::WideToUtf8(path);
  }
  // Clears the list before the search and not after it, so it also works for handlers of a test's
  // own, provided they push to hits_.
  Hits Run() {
    hits_.clear();
    search_->Search();
    return hits_;
  }

  std::string root_;
  // Created without an owner, so the fixture has to free it.
  TFileSearch* search_ = nullptr;
  Hits hits_;
  std::optional<std::string> savedTz_;
};

// The order is part of what is tested: in each folder the subfolders come first, each followed at
// once by its own content, and then the files. The abort test takes slices of this list by
// position, so adding an entry means adjusting them.
const Hits kEverything = {"D Alpha",      "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "F Alpha\\Deep\\Deeper\\z.txt",
                          "F Alpha\\Deep\\d.txt", "F Alpha\\a1.txt", "D Beta", "D Beta\\Inner",
                          "F Beta\\Inner\\i.txt", "F Beta\\b1.txt", "D Gamma.dir", "F Gamma.dir\\g.txt",
                          "F a.txt",      "F b.log"};

TEST_F(FSearchTest, OptionsFiltersAndMasksSelectTheHits) {
  const TSearchOptions base = kDefaultSearchOptions;
  // A filter that is switched on with an empty set passes nothing, unlike one that is switched
  // off. Folder filters also decide what is entered: with hidden folders alone, Beta and its
  // b1.txt are reported but Inner, which is not hidden, is lost with its content. File filters
  // leave the folder reports alone.
  const struct {
    const char* name;
    // Without soRecurseSubfolders the folders of the first level are entered, while those on the
    // second are reported but not opened: Alpha\Deep appears and d.txt does not. Without soFolders
    // as well, no folder is entered.
    TSearchOptions options;
    TAttributes fileAttributes, folderAttributes;
    // Masks ignore letter case: *.TXT finds a.txt, and a* finds Alpha. Files next to a folder that
    // fails its mask are still reported.
    const char16_t* fileMask;
    const char16_t* folderMask;
    Hits hits;
  } cases[] = {
      {"default", base, {}, {}, u"*", u"*", kEverything},
      {"without recursion the first level is still entered",
       {soFiles, soFolders}, {}, {}, u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "F Alpha\\a1.txt", "D Beta", "D Beta\\Inner", "F Beta\\b1.txt", "D Gamma.dir",
        "F Gamma.dir\\g.txt", "F a.txt", "F b.log"}},
      {"files only", {soFiles}, {}, {}, u"*", u"*", {"F a.txt", "F b.log"}},
      {"folders only", {soFolders, soRecurseSubfolders}, {}, {}, u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "D Beta", "D Beta\\Inner", "D Gamma.dir"}},
      {"folders one level down", {soFolders}, {}, {}, u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Beta", "D Beta\\Inner", "D Gamma.dir"}},
      {"nothing", {}, {}, {}, u"*", u"*", {}},
      {"an empty file filter passes no file", base + TSearchOptions{soFileAttributes}, {}, {}, u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "D Beta", "D Beta\\Inner", "D Gamma.dir"}},
      {"hidden files", base + TSearchOptions{soFileAttributes}, {atHidden}, {}, u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "D Beta", "D Beta\\Inner", "D Gamma.dir", "F b.log"}},
      {"any one of the attributes is enough", base + TSearchOptions{soFileAttributes}, {atReadOnly, atHidden}, {},
       u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "D Beta", "D Beta\\Inner", "F Beta\\b1.txt",
        "D Gamma.dir", "F b.log"}},
      {"archive files", base + TSearchOptions{soFileAttributes}, {atArchive}, {}, u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "F Alpha\\Deep\\Deeper\\z.txt", "F Alpha\\Deep\\d.txt",
        "F Alpha\\a1.txt", "D Beta", "D Beta\\Inner", "F Beta\\Inner\\i.txt", "D Gamma.dir", "F a.txt", "F b.log"}},
      {"a volume label matches nothing", base + TSearchOptions{soFileAttributes}, {atVolumeID}, {}, u"*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "D Beta", "D Beta\\Inner", "D Gamma.dir"}},
      {"an empty folder filter enters no folder", base + TSearchOptions{soFolderAttributes}, {}, {}, u"*", u"*",
       {"F a.txt", "F b.log"}},
      {"hidden folders, and only they are entered", base + TSearchOptions{soFolderAttributes}, {}, {atHidden}, u"*",
       u"*", {"D Beta", "F Beta\\b1.txt", "F a.txt", "F b.log"}},
      {"hidden or system folders", base + TSearchOptions{soFolderAttributes}, {}, {atHidden, atSystem}, u"*", u"*",
       {"D Beta", "F Beta\\b1.txt", "D Gamma.dir", "F Gamma.dir\\g.txt", "F a.txt", "F b.log"}},
      {"both filters", base + TSearchOptions{soFileAttributes, soFolderAttributes}, {atReadOnly}, {atHidden}, u"*",
       u"*", {"D Beta", "F Beta\\b1.txt"}},
      {"a file mask", base, {}, {}, u"*.TXT", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "F Alpha\\Deep\\Deeper\\z.txt", "F Alpha\\Deep\\d.txt",
        "F Alpha\\a1.txt", "D Beta", "D Beta\\Inner", "F Beta\\Inner\\i.txt", "F Beta\\b1.txt", "D Gamma.dir",
        "F Gamma.dir\\g.txt", "F a.txt"}},
      {"one-letter names", base, {}, {}, u"?.*", u"*",
       {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "F Alpha\\Deep\\Deeper\\z.txt", "F Alpha\\Deep\\d.txt",
        "D Beta", "D Beta\\Inner", "F Beta\\Inner\\i.txt", "D Gamma.dir", "F Gamma.dir\\g.txt", "F a.txt",
        "F b.log"}},
      {"folders that do not match are not entered", base, {}, {}, u"*", u"a*",
       {"D Alpha", "F Alpha\\a1.txt", "F a.txt", "F b.log"}},
      {"a folder mask with a dot", base, {}, {}, u"*", u"*.dir", {"D Gamma.dir", "F Gamma.dir\\g.txt", "F a.txt", "F b.log"}},
  };
  for (const auto& c : cases) {
    // All five properties are set in each pass, so no case depends on the one before it.
    search_->SetOptions(c.options);
    search_->SetFileAttributes(c.fileAttributes);
    search_->SetFolderAttributes(c.folderAttributes);
    search_->SetFileMask(c.fileMask);
    search_->SetFolderMask(c.folderMask);
    EXPECT_EQ(Run(), c.hits) << c.name;
    // The expected counts come from the list itself: lines starting with D are folders and the
    // rest are files. The default case has 14 lines, 6 folders and 8 files.
    int folders = 0;
    for (const auto& h : c.hits) folders += h[0] == 'D';
    EXPECT_EQ(search_->FolderCount(), folders) << c.name;
    EXPECT_EQ(search_->FileCount(), static_cast<int>(c.hits.size()) - folders) << c.name;
    EXPECT_FALSE(search_->Aborted()) << c.name;
  }
  EXPECT_EQ(win::driver::LiveFindHandles(), 0);
}

TEST_F(FSearchTest, EachReportCarriesTheEntry) {
  // The access time comes first and the modification time second. The latter is 31.9 seconds past
  // the minute and has to read as 30; rounding up would give 32.
  const timespec times[2] = {{1'623'752'431, 0}, {1'623'752'431, 900'000'000}};  // 2021-06-15 10:20:31 UTC
  ASSERT_EQ(utimensat(AT_FDCWD, Host("b.log").c_str(), times, 0), 0);
  // This is 2001-09-09 01:46:40 UTC, which three hours further east is the 04:46:40 expected
  // below.
  ASSERT_TRUE(win::driver::PresetCreationTime(Host("b.log"), win::UnixTimeToFileTime(1'000'000'000, 0)));
  File("Alpha/size.bin", "0123456789");
  std::vector<TFileInfo> infos;
  search_->SetOnFound([&](TObject* sender, const TFileInfo& info, bool& abort) {
    EXPECT_EQ(sender, search_);
    EXPECT_FALSE(abort);
    infos.push_back(info);
  });
  search_->Search();
  // Returns a copy, and after recording a failure a blank entry, so a missing name leads to failed
  // checks and not to a crash.
  auto find = [&](std::u16string_view name) {
    for (const auto& i : infos)
      if (i.LongName == name) return i;
    ADD_FAILURE() << win::WideToUtf8(name);
    return TFileInfo{};
  };
  const TFileInfo b = find(u"b.log");
  EXPECT_FALSE(b.IsFolder);
  EXPECT_EQ(b.Attributes, (TAttributes{atArchive, atHidden}));
  EXPECT_EQ(b.AttributesText, u"A H");
  // FolderPath names the folder that holds the entry and ends in a backslash, so FolderPath +
  // LongName is the full path.
  EXPECT_EQ(b.FolderPath, u"C:\\tree\\");
  EXPECT_EQ(b.ShortName, u"");
  EXPECT_EQ(b.FileSize, 1);
  // Local time three hours on, the odd second down to the even one.
  EXPECT_EQ(b.LastWriteTime, vcl::EncodeDate(2021, 6, 15) + vcl::EncodeTime(13, 20, 30, 0));
  // The two times lie 0.9 seconds apart within the same odd second, so both come down to the same
  // even one.
  EXPECT_EQ(b.LastAccessTime, b.LastWriteTime);
  EXPECT_EQ(b.CreationTime, vcl::EncodeDate(2001, 9, 9) + vcl::EncodeTime(4, 46, 40, 0));

  const TFileInfo beta = find(u"Beta");
  EXPECT_TRUE(beta.IsFolder);
  EXPECT_EQ(beta.Attributes, TAttributes{atHidden});
  EXPECT_EQ(beta.AttributesText, u"H");
  EXPECT_EQ(beta.FileSize, 0);
  const TFileInfo g = find(u"g.txt");
  EXPECT_EQ(g.Attributes, TAttributes{});
  EXPECT_EQ(g.AttributesText, u"");
  EXPECT_EQ(g.FolderPath, u"C:\\tree\\Gamma.dir\\");
  EXPECT_EQ(find(u"size.bin").FileSize, 10);
  EXPECT_EQ(find(u"Deeper").FolderPath, u"C:\\tree\\Alpha\\Deep\\");
}

TEST_F(FSearchTest, TimesTheDosFormatCannotHoldReadAsItsFirstMoment) {
  const TDateTime first = vcl::EncodeDate(1980, 1, 1);
  // A time before 1980, one after 2107 and a value that is no valid time all have to give the same
  // first moment, without an exception leaving the search.
  const struct {
    const char* name;
    win::FILETIME created;
  } cases[] = {
      {"zero", win::FILETIME{}},
      {"1975", win::UnixTimeToFileTime(157'766'400, 0)},
      {"2110", win::UnixTimeToFileTime(4'418'064'000, 0)},
      {"invalid", win::FILETIME{0, 0x90000000}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(win::driver::PresetCreationTime(Host("a.txt"), c.created));
    // Optional, so that a file that was never reported cannot pass for one with the right time.
    std::optional<TDateTime> created;
    search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
      if (info.LongName == u"a.txt") created = info.CreationTime;
    });
    search_->SetOptions({soFiles});
    EXPECT_NO_THROW(search_->Search()) << c.name;
    EXPECT_EQ(created, first) << c.name;
    // Both top-level files are still counted, so an odd time does not cost an entry its report.
    EXPECT_EQ(search_->FileCount(), 2) << c.name;
  }
  // The first and last moments the format holds, in local time.
  win::FILETIME utc = win::UnixTimeToFileTime(315'532'800 - 3 * 3600, 0);  // 1980-01-01 00:00 local
  EXPECT_EQ(TCustomFileSearch::FileTimeToDateTime(utc), first);
  // The local time ends in second 59, which the format's steps of two seconds bring down to 58.
  utc = win::UnixTimeToFileTime(4'354'819'199 - 3 * 3600, 0);  // 2107-12-31 23:59:59 local
  EXPECT_EQ(TCustomFileSearch::FileTimeToDateTime(utc), vcl::EncodeDate(2107, 12, 31) + vcl::EncodeTime(23, 59, 58, 0));
}

TEST_F(FSearchTest, ASkippedFolderIsNeitherCountedNorReportedNorEntered) {
  Hits events;
  search_->SetOnFolderSkip([&](TObject* sender, const TFileInfo& info, bool& skip) {
    EXPECT_EQ(sender, search_);
    EXPECT_FALSE(skip);
    EXPECT_TRUE(info.IsFolder);
    events.push_back("skip? " + Hit(info));
    // Deep is skipped below a folder that is entered, and Beta at the top, which covers both
    // levels.
    skip = info.LongName == u"Deep" || info.LongName == u"Beta";
  });
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) { events.push_back(Hit(info)); });
  search_->Search();
  // The question comes before the report of the same folder. Skipping Deep does not cost Alpha its
  // a1.txt, while Beta's b1.txt and Inner are gone with it, without even a question for Inner.
  EXPECT_EQ(events, (Hits{"skip? D Alpha", "D Alpha", "skip? D Alpha\\Deep", "F Alpha\\a1.txt", "skip? D Beta",
                          "skip? D Gamma.dir", "D Gamma.dir", "F Gamma.dir\\g.txt", "F a.txt", "F b.log"}));
  // Alpha and Gamma.dir are left, with the files a1.txt, g.txt, a.txt and b.log.
  EXPECT_EQ(search_->FolderCount(), 2);
  EXPECT_EQ(search_->FileCount(), 4);
}

TEST_F(FSearchTest, TheCountersIncludeTheEntryBeingReported) {
  int folders = 0, files = 0;
  // The local tally goes up before it is compared, so the component has to raise its own counter
  // before it calls the handler.
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    (info.IsFolder ? folders : files)++;
    EXPECT_EQ(search_->FolderCount(), folders);
    EXPECT_EQ(search_->FileCount(), files);
  });
  search_->Search();
  EXPECT_EQ(search_->FolderCount(), 6);
  EXPECT_EQ(search_->FileCount(), 8);
  // A search with no handler counts the same.
  search_->SetOnFound(nullptr);
  search_->Search();
  // Still 6 and not 12, as the counters start again with each search.
  EXPECT_EQ(search_->FolderCount(), 6);
  EXPECT_EQ(search_->FileCount(), 8);
}

TEST_F(FSearchTest, AListingThatFailsContributesNothingAndTheWalkGoesOn) {
  // The folders and the files of a level come from separate listings. One failing FindFirstFileW
  // loses the top folders but keeps a.txt and b.log; two failing calls lose those as well.
  const struct {
    const char* call;
    int count;
    Hits hits;
  } cases[] = {
      {"FindFirstFileW", 1, {"F a.txt", "F b.log"}},  // the top level's folders
      {"FindFirstFileW", 2, {}},
      {"FindNextFileW", 1, {"F a.txt", "F b.log"}},   // after the top level's "."
  };
  for (const auto& c : cases) {
    win::driver::FailCall(c.call, win::ERROR_ACCESS_DENIED, c.count);
    EXPECT_EQ(Run(), c.hits) << c.call << " " << c.count;
    // Drops any failure not used up, which would otherwise hit the next case.
    win::driver::ClearFailures();
  }
  // A folder below that cannot be listed: its siblings still are.
  int listed = 0;
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    hits_.push_back(Hit(info));
    // Armed while Alpha is being reported, so the next two listings are Alpha's own, first folders
    // and then files. Both fail, Alpha's content is missing, and Beta is listed as usual.
    if (hits_.back() == "D Alpha" && ++listed == 1) win::driver::FailCall("FindFirstFileW", win::ERROR_ACCESS_DENIED, 2);
  });
  EXPECT_EQ(Run(), (Hits{"D Alpha", "D Beta", "D Beta\\Inner", "F Beta\\Inner\\i.txt", "F Beta\\b1.txt",
                         "D Gamma.dir", "F Gamma.dir\\g.txt", "F a.txt", "F b.log"}));
  EXPECT_EQ(win::driver::LiveFindHandles(), 0);
}

TEST_F(FSearchTest, AHandlerMayReplaceItself) {
  // Shared, so the count can still be read here after the handler and its copy of the pointer are
  // gone.
  auto calls = std::make_shared<int>(0);
  search_->SetOnFound([this, calls](TObject*, const TFileInfo&, bool&) {
    // Replacing the handler would destroy its captures if the component kept no hold on it during
    // the call. The increment on the next line relies on that hold.
    search_->SetOnFound(nullptr);
    ++*calls;  // its own capture, after it was replaced
  });
  search_->Search();
  EXPECT_EQ(*calls, 1);
  // One report was heard, yet all 8 files are counted, so losing the handler does not end the
  // walk.
  EXPECT_EQ(search_->FileCount(), 8);
}

TEST_F(FSearchTest, AnAbortStopsEverythingAtOnce) {
  const struct {
    const char* at;  // the report whose handler aborts
    bool byMethod;   // Abort() rather than the argument
    // The report that aborts is the last one in the list. The first 11 entries of kEverything end
    // with D Gamma.dir, and all but the last end with F a.txt.
    Hits hits;
  } cases[] = {
      {"D Alpha\\Deep", false, {"D Alpha", "D Alpha\\Deep"}},
      {"F Alpha\\Deep\\Deeper\\z.txt", true, {"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "F Alpha\\Deep\\Deeper\\z.txt"}},
      {"D Gamma.dir", true, Hits(kEverything.begin(), kEverything.begin() + 11)},
      {"F a.txt", false, Hits(kEverything.begin(), kEverything.end() - 1)},
  };
  for (const auto& c : cases) {
    int finished = 0;
    // No real count is -1, so the value shows whether OnFinished ran at all.
    int liveAtFinish = -1;
    search_->SetOnFinished([&](TObject*) {
      ++finished;
      // Read inside the event, because the handles must be closed before OnFinished is raised and
      // not merely by the time Search returns.
      liveAtFinish = win::driver::LiveFindHandles();
    });
    search_->SetOnFound([&](TObject*, const TFileInfo& info, bool& abort) {
      hits_.push_back(Hit(info));
      if (hits_.back() != c.at) return;
      if (c.byMethod) search_->Abort();
      else abort = true;
    });
    EXPECT_EQ(Run(), c.hits) << c.at;
    EXPECT_TRUE(search_->Aborted()) << c.at;
    EXPECT_EQ(finished, 1) << c.at;
    EXPECT_EQ(liveAtFinish, 0) << c.at;
  }
}

TEST_F(FSearchTest, AbortFromOnStartedReportsNothing) {
  int finished = 0;
  search_->SetOnStarted([&](TObject* sender) {
    EXPECT_EQ(sender, search_);
    EXPECT_EQ(search_->FolderCount(), 0);
    search_->Abort();
  });
  search_->SetOnFinished([&](TObject*) { ++finished; });
  // No entry is reported, yet OnFinished still comes once, as after a full search.
  EXPECT_EQ(Run(), Hits{});
  EXPECT_TRUE(search_->Aborted());
  EXPECT_EQ(finished, 1);
  // Abort outside a search does not reach the next one.
  search_->SetOnStarted(nullptr);
  search_->Abort();
  EXPECT_EQ(Run(), kEverything);
  EXPECT_FALSE(search_->Aborted());
}

TEST_F(FSearchTest, AnExceptionFromAHandlerClosesEverythingAndStillFinishes) {
  int finished = 0;
  int liveAtFinish = -1;
  // A folder on the third level, a file below it and the last entry of all, so the exception
  // starts its way out from different depths of the walk.
  for (const char* at : {"D Alpha\\Deep\\Deeper", "F Alpha\\Deep\\Deeper\\z.txt", "F b.log"}) {
    finished = 0;
    liveAtFinish = -1;
    // Runs while the exception is on its way to the caller, so it has to come exactly once and
    // with the handles already closed.
    search_->SetOnFinished([&](TObject*) {
      ++finished;
      liveAtFinish = win::driver::LiveFindHandles();
    });
    search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
      if (Hit(info) == at) throw std::runtime_error(at);
    });
    EXPECT_THROW(search_->Search(), std::runtime_error) << at;
    EXPECT_EQ(finished, 1) << at;
    EXPECT_EQ(liveAtFinish, 0) << at;
    EXPECT_EQ(win::driver::LiveFindHandles(), 0) << at;
  }
  // One from OnFolderSkip too.
  finished = 0;
  // Thrown from the question that comes before the first folder is reported, a separate path
  // through the walk from the throws above.
  search_->SetOnFolderSkip([](TObject*, const TFileInfo&, bool&) { throw std::runtime_error("skip"); });
  EXPECT_THROW(search_->Search(), std::runtime_error);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(win::driver::LiveFindHandles(), 0);
}

TEST_F(FSearchTest, HandlersChangeTheRestOfTheWalkButNotWhereItStarted) {
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    hits_.push_back(Hit(info));
    if (hits_.back() == "D Alpha") {
      // Applies to files listed from now on, those inside Alpha included: none of the .txt files
      // appear, and b.log does.
      search_->SetFileMask(u"*.log");
      // Has no effect on the running search, so Gamma.dir and b.log from the old start are still
      // reported.
      search_->SetSearchPath(u"C:\\tree\\Beta\\");
    }
    // Beta is on the first level, which is entered even without the recursion option, so Inner is
    // still reported.
    if (hits_.back() == "D Beta") search_->SetOptions({soFiles, soFolders});
  });
  EXPECT_EQ(Run(), (Hits{"D Alpha", "D Alpha\\Deep", "D Alpha\\Deep\\Deeper", "D Beta", "D Beta\\Inner",
                         "D Gamma.dir", "F b.log"}));
}

TEST_F(FSearchTest, WhereTheSearchStarts) {
  File("Only/one.txt");
  // An empty search path means the current folder, so that is set to a known one holding a single
  // file.
  ASSERT_TRUE(win::driver::SetCurrentFolder(u"C:\\tree\\Only"));
  const struct {
    const char16_t* path;
    Hits hits;
    // With an empty path FolderPath stays empty too and does not become the name of the current
    // folder. The last two rows give no report, so their value here is not compared.
    std::u16string topFolder;  // FolderPath of the first report
  } cases[] = {
      {u"C:\\tree\\Beta", {"D Inner", "F Inner\\i.txt", "F b1.txt"}, u"C:\\tree\\Beta\\"},
      {u"", {"F one.txt"}, u""},
      {u"C:\\tree\\missing", {}, u""},
      {u"Q:\\", {}, u""},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> folders;
    int started = 0, finished = 0;
    search_->SetOnStarted([&](TObject*) { ++started; });
    search_->SetOnFinished([&](TObject*) { ++finished; });
    search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
      folders.push_back(info.FolderPath);
      std::u16string rel = info.FolderPath + info.LongName;
      // 13 is the length of C:\tree\Beta\.
      if (rel.starts_with(u"C:\\tree\\Beta\\")) rel.erase(0, 13);
      hits_.push_back((info.IsFolder ? "D " : "F ") + win::WideToUtf8(rel));
    });
    search_->SetSearchPath(c.path);
    EXPECT_EQ(Run(), c.hits) << win::WideToUtf8(c.path);
    // Both events come even when the folder or the drive does not exist.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    if (!folders.empty()) {
      EXPECT_EQ(folders[0], c.topFolder) << win::WideToUtf8(c.path);
    }
  }
  // These handlers refer to counters local to the loop body, so they have to be gone before the
  // next search.
  search_->SetOnStarted(nullptr);
  search_->SetOnFinished(nullptr);
  // A host path, given without its final backslash.
  search_->SetSearchPath(win::Utf8ToWide(root_ + "/Beta"));
  std::vector<std::u16string> folders;
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) { folders.push_back(info.FolderPath + info.LongName); });
  search_->Search();
  // The slashes of the host path are kept and a backslash is added at the end, so the two kinds
  // meet after Beta.
  const std::u16string beta = win::Utf8ToWide(root_ + "/Beta\\");
  EXPECT_EQ(folders, (std::vector<std::u16string>{beta + u"Inner", beta + u"Inner\\i.txt", beta + u"b1.txt"}));
}

TEST_F(FSearchTest, NamesOutsideTheCodePageArriveIntact) {
  File("\xCE\xA9mega/\xE6\x97\xA5\xE6\x9C\xAC.txt");        // Greek folder, CJK file
  // This folder's name is a single character that takes two UTF-16 units, and both have to arrive
  // for the comparison below to hold.
  File("\xCE\xA9mega/\xF0\x9F\x98\x80/caf\xC3\xA9.txt");   // a folder outside the 16-bit range
  search_->SetSearchPath(u"C:\\tree\\\u03A9mega");
  std::vector<std::u16string> paths;
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) { paths.push_back(info.FolderPath + info.LongName); });
  search_->Search();
  const std::u16string top = u"C:\\tree\\\u03A9mega\\";
  EXPECT_EQ(paths, (std::vector<std::u16string>{top + u"\U0001F600", top + u"\U0001F600\\caf\u00E9.txt",
                                                top + u"\u65E5\u672C.txt"}));
}

TEST_F(FSearchTest, SizesFromTwoGibibytesReadNegative) {
  // FileSize keeps the low 32 bits of the size as a signed number. 3 GiB is 3221225472, which less
  // 4294967296 reads as -1073741824; 4 GiB reads as 0 and 5 GiB as 1 GiB.
  const struct {
    const char* name;
    unsigned long long size;
    Integer fileSize;
  } cases[] = {
      {"2g", 0x80000000ull, -2147483647 - 1},
      {"2g-1", 0x7FFFFFFFull, 0x7FFFFFFF},
      {"3g", 3ull << 30, -1073741824},
      {"4g", 4ull << 30, 0},
      {"5g", 5ull << 30, 1073741824},
  };
  for (const auto& c : cases) {
    File(std::string("Big/") + c.name, "");
    // Grown and not written, since together the files claim about 16 GiB.
    fs::resize_file(Host(std::string("Big/") + c.name), c.size);  // sparse
  }
  search_->SetSearchPath(u"C:\\tree\\Big");
  std::vector<std::pair<std::string, Integer>> sizes;
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    sizes.emplace_back(win::WideToUtf8(info.LongName), info.FileSize);
  });
  search_->Search();
  // Stops the test on a mismatch, because the loop below uses one index for both arrays. The rows
  // therefore have to stand in the order of the walk, with 2g before 2g-1.
  ASSERT_EQ(sizes.size(), std::size(cases));
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(sizes[i].first, cases[i].name);
    EXPECT_EQ(sizes[i].second, cases[i].fileSize) << cases[i].name;
  }
}

TEST_F(FSearchTest, ASymbolicLinkIsAFileSoALoopIsNeverEntered) {
  Hits hits;
  fs::create_directories(Host("Loop/inner"));
  fs::create_directory_symlink("..", Host("Loop/inner/up"));   // back to Loop
  // An absolute link to the folder that holds it. Following this one or the relative one above
  // would lead back into Loop again and again.
  fs::create_directory_symlink(Host("Loop"), Host("Loop/self"));
  search_->SetSearchPath(u"C:\\tree\\Loop\\");
  std::vector<TAttributes> attributes;
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    std::u16string rel = info.FolderPath + info.LongName;
    // Removes C:\tree\Loop\, which is 13 characters long.
    rel.erase(0, 13);
    hits.push_back((info.IsFolder ? "D " : "F ") + win::WideToUtf8(rel));
    attributes.push_back(info.Attributes);
  });
  search_->Search();
  // Links are listed with the files, after the folders, and nothing appears below them.
  EXPECT_EQ(hits, (Hits{"D inner", "F inner\\up", "F self"}));
  EXPECT_EQ(attributes, (std::vector<TAttributes>{{}, {}, {}}));
}

// A folder replaced between being reported and being entered, by a link
// to a folder outside the tree or by another folder: the walk never enters
// the replacement, and reports nothing of what lies outside the tree.
TEST_F(FSearchTest, AFolderSwappedBeforeItIsEnteredIsNotEntered) {
  // Lies next to the tree on the host and not in it, so a report of this file would show that the
  // walk had followed the link out.
  File("../Outside/secret.txt");
  const struct {
    const char* name;
    // Runs during the report of Alpha, after the walk has seen the folder and before it enters it.
    // The target of a relative link is taken from the folder that holds the link, so both links
    // name the same Outside.
    std::function<void()> swap;  // takes Alpha's place
  } cases[] = {
      {"a link to a folder outside", [&] { fs::create_directory_symlink(Host("../Outside"), Host("Alpha")); }},
      {"a relative link", [&] { fs::create_directory_symlink("../Outside", Host("Alpha")); }},
      {"another folder", [&] { fs::rename(Host("../Spare"), Host("Alpha")); }},
  };
  search_->SetSearchPath(u"C:\\tree\\");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made again for each case, because the last one moves Spare into Alpha's place.
    File("../Spare/spare.txt");
    search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
      hits_.push_back(Hit(info));
      if (hits_.back() != "D Alpha") return;
      // The real folder is moved aside first, which frees its name for the replacement.
      fs::rename(Host("Alpha"), Host("Alpha.was"));
      c.swap();
    });
    const Hits hits = Run();
    for (const std::string& h : hits) {
      EXPECT_EQ(h.find("secret"), std::string::npos) << h;
      EXPECT_EQ(h.find("spare"), std::string::npos) << h;
    }
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "D Alpha"), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "D Beta"), 1) << "the walk goes on";
    EXPECT_EQ(win::driver::LiveFindHandles(), 0);
    fs::remove_all(Host("Alpha"));  // a link goes, not what it names
    // The next case has to find the original tree again.
    fs::rename(Host("Alpha.was"), Host("Alpha"));
  }
}

// A tree deeper than the host's path limit is walked to its bottom.
TEST_F(FSearchTest, ATreeDeeperThanTheHostsPathLimitIsWalkedWhole) {
  const std::string name(20, 'n');
  constexpr int kLevels = 300;  // 300 * 21 bytes: far past PATH_MAX
  ASSERT_TRUE(kbtest::MakeDeepTree(Host(""), name, kLevels));
  // The search starts inside the first of the 300 folders, which is therefore not reported itself;
  // that leaves 299 to count.
  search_->SetSearchPath(u"C:\\tree\\" + win::Utf8ToWide(name));
  int deepest = 0;
  std::u16string bottom;
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    if (info.IsFolder) ++deepest;
    else bottom = info.FolderPath + info.LongName;
  });
  search_->Search();
  // The whole path is too long to hand to the host in one piece, so the helper that goes with
  // MakeDeepTree removes the tree.
  kbtest::RemoveDeepTree(Host(name));
  EXPECT_EQ(search_->FolderCount(), kLevels - 1);
  EXPECT_EQ(search_->FileCount(), 1);
  std::u16string expected = u"C:\\tree";
  for (int i = 0; i < kLevels; ++i) expected += u"\\" + win::Utf8ToWide(name);
  // Compared inside EXPECT_TRUE, so that a mismatch prints a length and not two texts of more than
  // 6000 characters.
  EXPECT_TRUE(bottom == expected + u"\\bottom.txt") << bottom.size() << " characters";
}

TEST_F(FSearchTest, ThePathAndTheMasksAreKeptInShape) {
  TFileSearch* fresh = new TFileSearch(nullptr);
  EXPECT_EQ(fresh->SearchPath(), u"C:\\");
  EXPECT_EQ(fresh->FileMask(), u"*");
  EXPECT_EQ(fresh->FolderMask(), u"*");
  EXPECT_EQ(fresh->Options(), kDefaultSearchOptions);
  // 21 is 1 + 4 + 16: three bits for the three default options. The check pins their positions in
  // the set.
  EXPECT_EQ(fresh->Options().Bits(), 21u);
  EXPECT_EQ(fresh->FileAttributes(), TAttributes{});
  EXPECT_EQ(fresh->FolderAttributes(), TAttributes{});
  EXPECT_EQ(fresh->FolderCount(), 0);
  EXPECT_FALSE(fresh->Aborted());
  // A missing final backslash is added and an existing one is not doubled. An empty path stays
  // empty, because a lone backslash would name the root of the drive and not the current folder.
  const struct {
    const char16_t* value;
    const char16_t* stored;
  } paths[] = {
      {u"C:", u"C:\\"}, {u"C:\\", u"C:\\"}, {u"", u""}, {u"D:\\x\\y", u"D:\\x\\y\\"}, {u"/tmp/x", u"/tmp/x\\"},
      {u"a\\\\", u"a\\\\"},
  };
  for (const auto& p : paths) {
    fresh->SetSearchPath(p.value);
    EXPECT_EQ(fresh->SearchPath(), p.stored) << win::WideToUtf8(p.value);
  }
  // An empty mask turns back into "*", so clearing a mask selects everything and not nothing.
  fresh->SetFileMask(u"");
  fresh->SetFolderMask(u"");
  EXPECT_EQ(fresh->FileMask(), u"*");
  EXPECT_EQ(fresh->FolderMask(), u"*");
  fresh->SetFileMask(u"*.pas");
  EXPECT_EQ(fresh->FileMask(), u"*.pas");
  fresh->Free();
}

TEST_F(FSearchTest, TheAttributeHelpers) {
  using S = TCustomFileSearch;
  const TAttributes all{atArchive, atReadOnly, atHidden, atSystem, atVolumeID, atCompressed, atOffline, atTemporary};
  // No flag leads to atVolumeID: 0xFFFFFF7F has all bits but the one for normal set, and still
  // gives each attribute except that one.
  const struct {
    win::DWORD flags;
    TAttributes attributes;
  } toSet[] = {
      {0x20, {atArchive}},
      {0x01 | 0x02 | 0x04, {atReadOnly, atHidden, atSystem}},
      {0x800 | 0x1000 | 0x100, {atCompressed, atOffline, atTemporary}},
      {0x80, {}},
      {0x80 | 0x20 | 0x02, {}},  // normal empties the set, whatever else is set
      {0x10 | 0x400 | 0x2000 | 0x8, {}},
      {0xFFFFFF7F, all - TAttributes{atVolumeID}},
  };
  for (const auto& c : toSet) EXPECT_EQ(S::FlagsToFileAttributes(c.flags), c.attributes) << std::hex << c.flags;
  // 0x1000 + 0x800 + 0x100 + 0x20 + 0x04 + 0x02 + 0x01 is 0x1927; the volume label adds nothing.
  EXPECT_EQ(S::FileAttributesToFlags(all), 0x1927u);
  EXPECT_EQ(S::FileAttributesToFlags({atVolumeID}), 0u);
  EXPECT_EQ(S::FileAttributesToFlags({atHidden, atArchive}), 0x22u);

  const struct {
    TAttributes attributes;
    win::DWORD flags;
    // One attribute in common is enough. The last row passes although the bit for normal is set,
    // which would have emptied the set in FlagsToFileAttributes, so the comparison has to look at
    // the flags themselves.
    bool passes;
  } compare[] = {
      {{atHidden}, 0x22, true},
      {{atReadOnly}, 0x22, false},
      {{}, 0x22, false},
      {{atVolumeID}, 0xFFFFFFFF, false},
      {all, 0x80, false},
      {all, 0x10, false},
      {{atTemporary}, 0x90 | 0x100, true},
  };
  for (const auto& c : compare)
    EXPECT_EQ(S::CompareAttributes(c.attributes, c.flags), c.passes) << std::hex << c.flags;

  EXPECT_EQ(S::AttributesToText({}), "");
  // The letters have a fixed order that does not depend on how the set was written, with one space
  // between them and none at the end.
  EXPECT_EQ(S::AttributesToText({atHidden, atReadOnly, atArchive}), "A R H");
  EXPECT_EQ(S::AttributesToText(all), "V A R S H C O T");
  EXPECT_EQ(S::AttributesToText({atTemporary}), "T");
  EXPECT_TRUE(S::UpDir(u"."));
  EXPECT_TRUE(S::UpDir(u".."));
  // Just the two exact names count; an entry that merely begins with a dot is an ordinary one.
  EXPECT_FALSE(S::UpDir(u"..."));
  EXPECT_FALSE(S::UpDir(u".git"));
}

TEST_F(FSearchTest, PublishedProperties) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : vcl::GetPropList(TFileSearch::StaticClass())) names.push_back(p->name);
  // The inherited properties come first and the component's own follow in a fixed order, so
  // publishing another one or moving one changes this list.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "FileAttributes", "FolderAttributes", "SearchPath",
                                             "FileMask", "FolderMask", "Options", "OnFolderSkip", "OnFound",
                                             "OnStarted", "OnFinished"}));
  TFileSearch* fresh = new TFileSearch(nullptr);
  EXPECT_EQ(vcl::GetSetProp(fresh, "Options"), "[soFiles,soFolders,soRecurseSubfolders]");
  EXPECT_TRUE(vcl::IsDefaultValue(fresh, "Options"));
  EXPECT_TRUE(vcl::IsDefaultValue(fresh, "FileAttributes"));
  // The path and the mask are untouched here as well, yet unlike the sets they do not count as
  // defaults.
  EXPECT_FALSE(vcl::IsDefaultValue(fresh, "SearchPath"));
  EXPECT_FALSE(vcl::IsDefaultValue(fresh, "FileMask"));
  vcl::SetSetProp(fresh, "FolderAttributes", "[atHidden,atTemporary]");
  EXPECT_EQ(fresh->FolderAttributes(), (TAttributes{atHidden, atTemporary}));
  EXPECT_FALSE(vcl::IsDefaultValue(fresh, "FolderAttributes"));
  // Goes through the property's setter, which is why the backslash appears below.
  vcl::SetWideStrProp(fresh, "SearchPath", u"C:\\tree");
  EXPECT_EQ(fresh->SearchPath(), u"C:\\tree\\");
  vcl::SetSetProp(fresh, "Options", "[soFiles]");
  EXPECT_EQ(fresh->Options(), TSearchOptions{soFiles});
  // The counters can be read in code but are not published, so looking one up by name gives null.
  EXPECT_EQ(vcl::GetPropInfo(fresh, "FolderCount"), nullptr);
  fresh->Free();
}

// Reading ahead: the walk sees exactly what it sees without, however the
// workers are ahead of it, and nothing of them outlives a search.
class FSearchReadAheadTest : public FSearchTest {
 protected:
  // Adds 12 folders with 3 subfolders each below Wide, 48 folders and 36 files, on top of the
  // basic tree.
  void SetUp() override {
    FSearchTest::SetUp();
    // A wider tree below Wide\, so that the workers have folders to read.
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 3; ++j) File("Wide/w" + std::to_string(i) + "/s" + std::to_string(j) + "/f.txt");
  }
  void TearDown() override {
    // The setting belongs to the driver and not to the component, so it is switched off here to
    // keep it from reaching other tests.
    win::driver::SetReadAhead(0, 16);
    FSearchTest::TearDown();
  }
  // Every report in full: the hit, its attributes, times and size.
  Hits RunFull() {
    // The handler set below refers to this local list and stays attached, so another has to be set
    // before any search that does not go through this method.
    Hits full;
    search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
      full.push_back(Hit(info) + " " + win::WideToUtf8(info.AttributesText) + " " +
                     std::to_string(info.CreationTime) + " " + std::to_string(info.LastAccessTime) + " " +
                     std::to_string(info.LastWriteTime) + " " + std::to_string(info.FileSize));
      // Counts the reports made while at least one worker was alive, which shows that reading
      // ahead really took place.
      if (win::driver::ReadAheadWorkers() > 0) ++sawWorkers_;
    });
    search_->Search();
    return full;
  }
  int sawWorkers_ = 0;
};

TEST_F(FSearchReadAheadTest, TheSameHitsInTheSameOrderWithAndWithout) {
  const struct {
    const char* name;
    TSearchOptions options;
    const char16_t* folderMask;
    const char16_t* fileMask;
  } cases[] = {
      {"default", kDefaultSearchOptions, u"*", u"*"},
      {"one level down", {soFiles, soFolders}, u"*", u"*"},
      {"a folder mask", kDefaultSearchOptions, u"w1*", u"*"},
      {"a file mask", kDefaultSearchOptions, u"*", u"*.txt"},
      {"folders only", {soFolders, soRecurseSubfolders}, u"*", u"*"},
  };
  for (const auto& c : cases) {
    search_->SetOptions(c.options);
    search_->SetFolderMask(c.folderMask);
    search_->SetFileMask(c.fileMask);
    // Read ahead first, while nothing is kept (the first case), then without.
    win::driver::SetReadAhead(4, 0);
    const Hits with = RunFull();
    win::driver::SetReadAhead(0, 16);
    const Hits without = RunFull();
    // Two empty lists would be equal as well, so the comparison below means something only if
    // entries were found.
    EXPECT_FALSE(without.empty()) << c.name;
    EXPECT_EQ(with, without) << c.name;
  }
}

TEST_F(FSearchReadAheadTest, TheWorkersRunDuringTheWalkOnly) {
  win::driver::SetReadAhead(4, 0);
  RunFull();
  // On a single processor the workers may not get to run before the walk is done.
  // hardware_concurrency may also return 0 when the number is unknown, and then the check is left
  // out too.
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(sawWorkers_, 0) << "nothing was read ahead";
  }
  EXPECT_EQ(win::driver::ReadAheadWorkers(), 0);
  EXPECT_EQ(win::driver::LiveFindHandles(), 0);
}

TEST_F(FSearchReadAheadTest, AnAbortMidWalkLeavesNoWorkerAndNoSearch) {
  win::driver::SetReadAhead(4, 0);
  // Stops at the top of the wide part, at a folder in the middle of it, one level further down and
  // at a file, each time with other folders still ahead of the walk.
  for (const char* at : {"D Wide", "D Wide\\w3", "D Wide\\w3\\s1", "F Wide\\w7\\s0\\f.txt"}) {
    int workersAtFinish = -1, liveAtFinish = -1;
    // Guards against a misspelt entry: if its report never came, there would be no abort and the
    // checks on workers and handles would prove little.
    bool reached = false;
    search_->SetOnFinished([&](TObject*) {
      // Read inside the event, as the workers have to be gone before OnFinished is raised.
      workersAtFinish = win::driver::ReadAheadWorkers();
      liveAtFinish = win::driver::LiveFindHandles();
    });
    search_->SetOnFound([&](TObject*, const TFileInfo& info, bool& abort) {
      if (Hit(info) == at) reached = abort = true;
    });
    search_->Search();
    EXPECT_TRUE(reached) << at;
    EXPECT_TRUE(search_->Aborted()) << at;
    EXPECT_EQ(workersAtFinish, 0) << at;
    EXPECT_EQ(liveAtFinish, 0) << at;
  }
}

TEST_F(FSearchReadAheadTest, AFolderChangedAfterItWasReadAheadIsSeenAsItIsNow) {
  win::driver::SetReadAhead(4, 0);
  Hits hits;
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    hits.push_back(Hit(info));
    // Alpha is the first report, so Beta and Wide, where the changes are made, still lie ahead of
    // the walk.
    if (hits.back() != "D Alpha") return;
    // Whatever the workers have read by now, changed under them.
    win::driver::SettleReadAhead();
    File("Wide/w5/s2/new.txt");
    fs::remove(Host("Wide/w9/s0/f.txt"));
    fs::create_directory(Host("Wide/w2/s1/fresh"));
    Preset("Beta/Inner/i.txt", win::FILE_ATTRIBUTE_SYSTEM);
  });
  search_->Search();
  const auto has = [&](const std::string& h) { return std::find(hits.begin(), hits.end(), h) != hits.end(); };
  EXPECT_TRUE(has("F Wide\\w5\\s2\\new.txt"));
  // The older file has to appear beside the new one, so the folder's content is complete and not
  // just the difference.
  EXPECT_TRUE(has("F Wide\\w5\\s2\\f.txt"));
  EXPECT_FALSE(has("F Wide\\w9\\s0\\f.txt"));
  EXPECT_TRUE(has("D Wide\\w2\\s1\\fresh"));
  // The first search did not check attributes, so a second one with a file filter looks for the
  // change made to i.txt.
  search_->SetOptions(kDefaultSearchOptions + TSearchOptions{soFileAttributes});
  search_->SetFileAttributes({atSystem});
  hits.clear();
  search_->SetOnFound([&](TObject*, const TFileInfo& info, bool&) {
    // Folders are left out, because the file filter does not hold them back and they would all be
    // in the list.
    if (!info.IsFolder) hits.push_back(Hit(info));
  });
  search_->Search();
  EXPECT_EQ(hits, (Hits{"F Beta\\Inner\\i.txt"}));
}

}  // namespace
