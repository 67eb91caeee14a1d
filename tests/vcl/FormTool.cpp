// The build's form converter, tools/formconv, run as the build runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "TinyDisk.h"

namespace {

namespace fs = std::filesystem;

// KB_BINARY_DIR is set at compile time, so the tests run the tool of the build tree they were
// built in.
const fs::path kTool = fs::path(KB_BINARY_DIR) / "tools" / "formconv";

// A file that cannot be opened reads as an empty string. Binary mode keeps \r\n and NUL bytes as
// they are on disk.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FormTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp here, so dir_ stays empty and TearDown must check it before
    // removing anything.
    if (!fs::exists(kTool)) GTEST_SKIP() << kTool << " was not built";
    // The process id keeps test processes that run side by side apart. Tests within one process
    // reuse the name, which works because TearDown removes the folder.
    dir_ = fs::temp_directory_path() / ("kb-formconv-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Runs formconv; its exit status, with its standard error in err.
  int Run(const std::string& args, std::string& err) {
    // The shell splits the command, so callers put their paths in single quotes. The redirection
    // truncates err on each run, so it holds the messages of the latest run alone.
    const std::string cmd = kTool.string() + " " + args + " 2>'" + (dir_ / "err").string() + "'";
    const int rc = std::system(cmd.c_str());
    err = ReadFile(dir_ / "err");
    // system() returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256,
    // and WEXITSTATUS turns it back into 1. A shell ended by a signal gives -1, which matches no
    // expected status.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  fs::path P(const char* name) { return dir_ / name; }
  fs::path dir_;
};

TEST_F(FormTool, ConvertsEveryWayAndBack) {
  // The round trips are compared byte for byte, so this text must already have the layout the tool
  // writes: two-space indents and \r\n line ends.
  const std::string text = "object frmA: TfrmA\r\n  Caption = 'A'\r\n  object btn: TButton\r\n  end\r\nend\r\n";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the tool opens it.
  std::ofstream(P("a.txt"), std::ios::binary) << text;
  std::string err;
  const auto run = [&](const std::string& mode, const char* in, const char* out) {
    return Run(mode + " '" + P(in).string() + "' '" + P(out).string() + "'", err);
  };
  ASSERT_EQ(run("text2bin", "a.txt", "a.bin"), 0) << err;
  EXPECT_EQ(ReadFile(P("a.bin")).substr(0, 4), "TPF0");
  ASSERT_EQ(run("bin2text", "a.bin", "b.txt"), 0) << err;
  EXPECT_EQ(ReadFile(P("b.txt")), text);
  ASSERT_EQ(run("text2res", "a.txt", "a.res"), 0) << err;
  // Three bytes precede the class name, which is stored in upper case and ends with a NUL. The
  // explicit length 6 keeps that NUL in the expected string; without it the string would stop at
  // five characters.
  EXPECT_EQ(ReadFile(P("a.res")).substr(3, 6), std::string("TFRMA\0", 6));
  ASSERT_EQ(run("res2text", "a.res", "c.txt"), 0) << err;
  EXPECT_EQ(ReadFile(P("c.txt")), text);
  ASSERT_EQ(run("classname", "a.bin", "a.class"), 0) << err;
  EXPECT_EQ(ReadFile(P("a.class")), "TfrmA");
  EXPECT_EQ(run("classname", "a.txt", "x.class"), 1) << "a text form is no binary image";
  EXPECT_FALSE(fs::exists(P("x.class")));
}

TEST_F(FormTool, FailsWithTheErrorOnStandardError) {
  std::ofstream(P("bad.txt"), std::ios::binary) << "object A: T\n  P 1\nend\n";
  std::string err;
  EXPECT_EQ(Run("text2bin '" + P("bad.txt").string() + "' '" + P("out").string() + "'", err), 1);
  EXPECT_NE(err.find("EParserError: '=' expected on line 2"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(P("out"))) << "no output from bad input";

  EXPECT_EQ(Run("bin2text '" + P("bad.txt").string() + "' '" + P("out").string() + "'", err), 1);
  EXPECT_NE(err.find("EReadError: Invalid stream format: no TPF0 signature at offset 0"), std::string::npos) << err;

  // An unknown mode gives status 2, which tells a wrong call apart from a failed conversion with
  // status 1.
  EXPECT_EQ(Run("sideways a b", err), 2);
  EXPECT_NE(err.find("usage: formconv"), std::string::npos) << err;
}

// Inputs that cannot be read and outputs that cannot be written: one line
// with the system's reason and status 1, never an abort, and no output.
TEST_F(FormTool, InputsAndOutputsItCannotUse) {
  const std::string text = "object frmA: TfrmA\r\nend\r\n";
  std::ofstream(P("a.txt"), std::ios::binary) << text;
  fs::create_directories(P("folder"));
  struct Case {
    fs::path in, out;
    std::string error;  // what standard error holds
  };
  // The first two cases fail on the input; the last two have a good input and fail on the output.
  const Case cases[] = {
      {P("missing.txt"), P("out"), P("missing.txt").string() + ": cannot read: No such file or directory"},
      {P("folder"), P("out"), P("folder").string() + ": cannot read: Is a directory"},
      {P("a.txt"), P("no/out"), P("no/out").string() + ": cannot write: No such file or directory"},
      {P("a.txt"), P("folder"), P("folder").string() + ": cannot write: Is a directory"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Run("text2bin '" + c.in.string() + "' '" + c.out.string() + "'", err), 1) << c.in;
    // The whole of standard error is compared, so a second line or a missing line end fails too.
    EXPECT_EQ(err, "formconv: " + c.error + "\n");
    EXPECT_FALSE(fs::exists(P("out")));
  }
  // Run's redirection makes err, and the test itself made a.txt and folder. Any other name would
  // be a leftover of a failed run.
  EXPECT_EQ(std::set<std::string>({"a.txt", "err", "folder"}), [&] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }()) << "no partial output anywhere";
}

// A full disk: the old output stays whole and no part of the new one is left.
TEST_F(FormTool, AFullDiskKeepsTheOldOutput) {
  kbtest::TinyDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  std::string big = "object frmA: TfrmA\r\n  Caption = '";
  big += std::string(200, 'x') + "'\r\n";
  std::string text = big;
  // 400 captions of 200 characters make at least 80,000 bytes of output, which is more than the
  // small disk takes.
  for (int i = 0; i < 400; ++i) text += "  object b" + std::to_string(i) + ": TButton\r\n    Caption = '" + std::string(200, 'y') + "'\r\n  end\r\n";
  text += "end\r\n";
  std::ofstream(P("big.txt"), std::ios::binary) << text;
  const fs::path out = fs::path(disk.Path()) / "a.bin";
  std::ofstream(out, std::ios::binary) << "the old form image";
  std::string err;
  EXPECT_EQ(Run("text2bin '" + P("big.txt").string() + "' '" + out.string() + "'", err), 1);
  EXPECT_EQ(err, "formconv: " + out.string() + ": cannot write: No space left on device\n");
  EXPECT_EQ(ReadFile(out), "the old form image");
  // The distance counts the folder's entries: a.bin is the one allowed, so a leftover temporary
  // file would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk.Path()), fs::directory_iterator()), 1);
}

}  // namespace
