/*
 * Runs SaveFileSafely with writers that succeed, raise halfway or run out of room, and checks that
 * a failed save leaves the old file whole. Files are planted and read back straight from the
 * host's folders, so the results do not rest on the file calls under test. SaveError turns the
 * expected exception into its message for comparing, and the folder listings show that no
 * temporary file stays behind.
 */
#include "vcl/SafeSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "SessionTest.h"
#include "TinyDisk.h"
#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/driver.h"
#include "win/error.h"

namespace {

using namespace vcl;
namespace fs = std::filesystem;

class SafeSave : public kbtest::SessionTest {
 protected:
  // Names take forward slashes here: "data/a.his" is the host's side of C:\data\a.his.
  std::string Host(const std::string& name) { return win::session::ProfilePath() + "/drive_c/" + name; }
  void Put(const std::string& name, const std::string& bytes) { std::ofstream(Host(name), std::ios::binary) << bytes; }
  // A missing file reads as "", the same as an empty one.
  std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  }
  // What SaveFileSafely raised as EFCreateError, or "" when it saved.
  std::string SaveError(const String& name, const std::string& bytes) {
    try {
      // The writer gets all its bytes out in a single call, so a size that does not fit fails
      // inside WriteBuffer.
      SaveFileSafely(name, [&](TStream& s) { s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size())); });
    } catch (const EFCreateError& e) {
      // Other exception types pass through and fail the test that called.
      return e.Message();
    }
    return "";
  }
};

TEST_F(SafeSave, WritesWhatTheWriterMade) {
  // The folder has to exist beforehand, because a save into a missing one fails, as a later test
  // shows.
  fs::create_directories(Host("data"));
  EXPECT_EQ(SaveError("C:\\data\\a.his", "abc"), "");
  EXPECT_EQ(Contents(Host("data/a.his")), "abc");
  EXPECT_EQ(SaveError(String(Host("data/a.his")), "host path"), "") << "a path starting with / is the host's";
  EXPECT_EQ(Contents(Host("data/a.his")), "host path");
  EXPECT_EQ(Names(Host("data")), std::set<std::string>{"a.his"});
}

TEST_F(SafeSave, AWriterThatRaisesWritesNothing) {
  Put("keep.his", "old");
  EXPECT_THROW(SaveFileSafely("C:\\keep.his",
                              [](TStream& s) {
                                s.WriteBuffer("new", 3);
                                // The exception comes after three bytes were written, and it must
                                // reach the caller with its own type, not as EFCreateError.
                                throw EWriteError(SWriteError);
                              }),
               EWriteError);
  EXPECT_EQ(Contents(Host("keep.his")), "old");
}

TEST_F(SafeSave, FailuresNameTheFileAndTheSystemsReason) {
  Put("keep.his", "old");
  // The driver makes WriteFile fail with this code, and the message must carry the host's wording
  // for it.
  win::driver::FailCall("WriteFile", win::ERROR_DISK_FULL);
  EXPECT_EQ(SaveError("C:\\keep.his", "new"), "Cannot create file \"C:\\keep.his\". No space left on device");
  EXPECT_EQ(Contents(Host("keep.his")), "old");
  EXPECT_EQ(SaveError("C:\\no such folder\\x.his", "x"),
            "Cannot create file \"C:\\no such folder\\x.his\". No such file or directory");
  EXPECT_EQ(SaveError("Q:\\x.his", "x"), "Cannot create file \"Q:\\x.his\". No such file or directory")
      << "a drive the table does not hold";
  EXPECT_EQ(SaveError("C:\\a|b.his", "x"), "Cannot create file \"C:\\a|b.his\". Invalid argument");
}

TEST_F(SafeSave, AFullDiskKeepsTheOldFile) {
  kbtest::TinyDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  // The disk is mounted outside drive C:, so the save goes by its host path.
  const String name = disk.Path() + "/demo.his";
  // The first save must succeed, or there would be no old file to keep: 30,000 bytes fit on the
  // disk and 100,000 do not.
  ASSERT_EQ(SaveError(name, std::string(30000, 'o')), "");
  EXPECT_EQ(SaveError(name, std::string(100000, 'n')),
            "Cannot create file \"" + name + "\". No space left on device");
  EXPECT_EQ(Contents(name), std::string(30000, 'o'));
  EXPECT_EQ(Names(disk.Path()), std::set<std::string>{"demo.his"});
}

}  // namespace
