/*
 * Exercises session::WriteFileWhole on real files: a save that succeeds puts the complete new
 * bytes in place, and one that fails leaves the old bytes, the folder's listing and a reason that
 * can be checked. Cases work in a folder made afresh under the session's profile, except the
 * full-disk case, which mounts a small disk of its own. Results are judged through standard
 * streams and POSIX calls rather than through the code under test. Failures come either from
 * driver::FailCall, which makes a named call fail, or from real conditions such as modes, absent
 * folders and lack of space.
 */
#include "win/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "SessionTest.h"
#include "TinyDisk.h"
#include "win/error.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

// A file that cannot be opened reads as "", the same as an empty one, so a check for "" needs
// Names beside it to show that the file exists.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The names in a folder: a failed save must leave no file of its own.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

class AtomicFile : public kbtest::SessionTest {
 protected:
  // The base set-up runs first, because the folder is placed under the session's profile path.
  void SetUp() override {
    SessionTest::SetUp();
    dir_ = session::ProfilePath() + "/drive_c/save";
    fs::create_directories(dir_);
  }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(AtomicFile, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  // A marker text: a success that wrote or cleared the reason would show.
  std::string reason = "untouched";
  ASSERT_TRUE(session::WriteFileWhole(P("a.his"), "first", &reason));
  EXPECT_EQ(Read(P("a.his")), "first");
  EXPECT_EQ(reason, "untouched") << "no reason on success";

  ::chmod(P("a.his").c_str(), 0640);
  struct stat st {};
  ::stat(P("a.his").c_str(), &st);
  // The inode number identifies the file behind the name, so a different one after the next save
  // means the name now leads to another file.
  const ino_t before = st.st_ino;
  ASSERT_TRUE(session::WriteFileWhole(P("a.his"), std::string(100000, 'x'), nullptr));
  EXPECT_EQ(Read(P("a.his")), std::string(100000, 'x'));
  ::stat(P("a.his").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "a replaced file keeps its mode";
  EXPECT_NE(st.st_ino, before) << "the new bytes arrive as a whole new file";
  // Empty contents are a valid save: the file stays, with no bytes in it, as the listing below
  // confirms.
  ASSERT_TRUE(session::WriteFileWhole(P("a.his"), "", nullptr));
  EXPECT_EQ(Read(P("a.his")), "");
  EXPECT_EQ(Names(dir_), std::set<std::string>{"a.his"});
}

TEST_F(AtomicFile, WritesThroughASymbolicLink) {
  Put(P("real.his"), "old");
  // The link's target is relative, so it is resolved in the link's own folder and not in the
  // current directory.
  fs::create_symlink("real.his", P("link.his"));
  ASSERT_TRUE(session::WriteFileWhole(P("link.his"), "new", nullptr));
  EXPECT_TRUE(fs::is_symlink(P("link.his")));
  EXPECT_EQ(Read(P("real.his")), "new");
}

// A device or a pipe is written into, never replaced by a file.
TEST_F(AtomicFile, APipeIsWrittenIntoNotReplaced) {
  ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0644), 0);
  // The reading end is opened before the write, since opening a pipe for writing normally waits
  // for a reader. O_NONBLOCK lets this open return with no writer there yet.
  const int reader = ::open(P("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string reason;
  EXPECT_TRUE(session::WriteFileWhole(P("pipe"), "through", &reason)) << reason;
  char buf[16] = {};
  // "through" is 7 bytes; the zeroed buffer supplies the terminator that the string comparison
  // needs.
  EXPECT_EQ(::read(reader, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "through");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(P("pipe")));
  EXPECT_EQ(Names(dir_), std::set<std::string>{"pipe"});
}

// Every step that can fail leaves the old file whole, no partial file, and
// says why in the system's words.
TEST_F(AtomicFile, AFailedStepLeavesTheOldFileAndNoPartOfTheNew) {
  struct Case {
    const char* api;  // the step made to fail
    DWORD error;      // as what
    const char* reason;
    DWORD lastError;
  };
  const Case cases[] = {
      {"CreateFileA", ERROR_ACCESS_DENIED, "Permission denied", ERROR_ACCESS_DENIED},
      {"WriteFile", ERROR_DISK_FULL, "No space left on device", ERROR_DISK_FULL},
      {"WriteFile", ERROR_INVALID_FUNCTION, "Input/output error", ERROR_WRITE_FAULT},
      {"MoveFileExA", ERROR_ACCESS_DENIED, "Permission denied", ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // Put back in each round, so that every row starts from the same old file.
    Put(P("keep.his"), "the good old history");
    driver::FailCall(c.api, c.error);
    std::string reason;
    EXPECT_FALSE(session::WriteFileWhole(P("keep.his"), "a new history that never lands", &reason)) << c.api;
    EXPECT_EQ(reason, c.reason) << c.api;
    EXPECT_EQ(GetLastError(), c.lastError) << c.api;
    EXPECT_EQ(Read(P("keep.his")), "the good old history") << c.api;
    EXPECT_EQ(Names(dir_), std::set<std::string>{"keep.his"}) << c.api;
    // An injected failure must not reach into the next row.
    session::ClearFailures();
  }
}

TEST_F(AtomicFile, RefusesWhatTheHostWouldNotWrite) {
  fs::create_directories(P("folder"));
  Put(P("locked.his"), "read only");
  ::chmod(P("locked.his").c_str(), 0444);
  struct Case {
    std::string path;
    const char* reason;
    DWORD lastError;
  };
  // Renaming over a file needs write permission on its folder, not on the file, so the refusal of
  // locked.his has to follow from the file's own mode. A missing folder and a file used as a
  // folder differ in the reason but share one last error.
  const Case cases[] = {
      {P("folder"), "Is a directory", ERROR_ACCESS_DENIED},
      {P("locked.his"), "Permission denied", ERROR_ACCESS_DENIED},
      {P("missing/x.his"), "No such file or directory", ERROR_PATH_NOT_FOUND},
      {P("locked.his/x"), "Not a directory", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(session::WriteFileWhole(c.path, "x", &reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_EQ(GetLastError(), c.lastError) << c.path;
  }
  EXPECT_TRUE(fs::is_directory(P("folder")));
  EXPECT_EQ(Read(P("locked.his")), "read only");
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"folder", "locked.his"}));
  ::chmod(P("locked.his").c_str(), 0644);
}

TEST_F(AtomicFile, AFullDiskKeepsTheOldFile) {
  kbtest::TinyDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string path = disk.Path() + "/demo.his";
  const std::string old(20000, 'o');
  ASSERT_TRUE(session::WriteFileWhole(path, old, nullptr));
  std::string reason;
  // The 20000 old bytes fit on this disk and the 200000 new ones do not, so the failure comes
  // while the old file is still needed.
  EXPECT_FALSE(session::WriteFileWhole(path, std::string(200000, 'n'), &reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(Read(path), old);
  EXPECT_EQ(Names(disk.Path()), std::set<std::string>{"demo.his"});
  // A new file that does not fit leaves nothing.
  EXPECT_FALSE(session::WriteFileWhole(disk.Path() + "/new.his", std::string(200000, 'n'), &reason));
  EXPECT_EQ(Names(disk.Path()), std::set<std::string>{"demo.his"});
}

}  // namespace
