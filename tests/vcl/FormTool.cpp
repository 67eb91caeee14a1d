// The build's form converter, tools/formconv, run as the build runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// KB_BINARY_DIR has to be defined by the build as a string literal; the tool is looked for below
// it.
const fs::path kTool = fs::path(KB_BINARY_DIR) / "tools" / "formconv";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FormTool : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test programs running at once apart.
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << kTool << " was not built";
    dir_ = fs::temp_directory_path() / ("kb-formconv-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // When SetUp skips, dir_ is still empty and there is nothing to remove.
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Runs formconv; its exit status, with its standard error in err.
  int Run(const std::string& args, std::string& err) {
    // std::system gives back a status and no output, so standard error goes through a file. The
    // shell parses args, which is why callers put their paths in single quotes.
    const std::string cmd = kTool.string() + " " + args + " 2>'" + (dir_ / "err").string() + "'";
    const int rc = std::system(cmd.c_str());
    err = ReadFile(dir_ / "err");
    // The -1 for anything but a normal exit matches none of the codes expected below: 0, 1 and 2.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  fs::path P(const char* name) { return dir_ / name; }
  fs::path dir_;
};

TEST_F(FormTool, ConvertsEveryWayAndBack) {
  // The results are compared byte for byte, so this must be laid out just as the converter writes
  // it: CRLF line ends and two spaces of indent.
  const std::string text = "object frmA: TfrmA\r\n  Caption = 'A'\r\n  object btn: TButton\r\n  end\r\nend\r\n";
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
  // The name follows three header bytes. It is the class name TfrmA in capitals, not the object
  // name frmA; the explicit length 6 keeps its closing zero in the comparison.
  EXPECT_EQ(ReadFile(P("a.res")).substr(3, 6), std::string("TFRMA\0", 6));
  ASSERT_EQ(run("res2text", "a.res", "c.txt"), 0) << err;
  EXPECT_EQ(ReadFile(P("c.txt")), text);
}

TEST_F(FormTool, FailsWithTheErrorOnStandardError) {
  std::ofstream(P("bad.txt"), std::ios::binary) << "object A: T\n  P 1\nend\n";
  std::string err;
  EXPECT_EQ(Run("text2bin '" + P("bad.txt").string() + "' '" + P("out").string() + "'", err), 1);
  EXPECT_NE(err.find("EParserError: '=' expected on line 2"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(P("out"))) << "no output from bad input";

  // The same text file serves as bad binary input, since it does not begin with TPF0.
  EXPECT_EQ(Run("bin2text '" + P("bad.txt").string() + "' '" + P("out").string() + "'", err), 1);
  EXPECT_NE(err.find("EReadError: Invalid stream format: no TPF0 signature at offset 0"), std::string::npos) << err;

  EXPECT_EQ(Run("text2bin '" + P("missing.txt").string() + "' '" + P("out").string() + "'", err), 1);
  EXPECT_NE(err.find("cannot open"), std::string::npos) << err;

  // A wrong command line exits with 2, a failed conversion with 1.
  EXPECT_EQ(Run("sideways a b", err), 2);
  EXPECT_NE(err.find("usage: formconv"), std::string::npos) << err;
}

}  // namespace
