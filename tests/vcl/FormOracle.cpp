// Byte-for-byte agreement with an independent converter: a small program
// built with Free Pascal's Classes unit (tests/vcl/oracle/fpcconv.pas), run
// as a black box on the fixture forms where the two formats agree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FormFixtures.h"
#include "vcl/FormConvert.h"

namespace {

namespace fs = std::filesystem;
using namespace vcl;

const fs::path kOracle = fs::path(KB_BINARY_DIR) / "fpc-oracle" / "fpcconv";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

std::string Ours(void (*convert)(TStream*, TStream*), const std::string& input) {
  TMemoryStream in, out;
  in.WriteBuffer(input.data(), static_cast<Integer>(input.size()));
  in.SetPosition(0);
  convert(&in, &out);
  return std::string(reinterpret_cast<const char*>(out.Memory()), out.Size());
}

class FormOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kOracle))
      GTEST_SKIP() << "fpc is not installed, so " << kOracle << " was not built; install fp-compiler and fp-units-rtl";
    dir_ = fs::temp_directory_path() / ("kb-form-oracle-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the oracle on input; its output, or a failure with its message.
  std::string Theirs(const char* mode, const std::string& input) {
    const fs::path in = dir_ / "in", out = dir_ / "out", err = dir_ / "err";
    WriteFile(in, input);
    fs::remove(out);
    const std::string cmd = kOracle.string() + " " + mode + " '" + in.string() + "' '" + out.string() + "' 2>'" +
                            err.string() + "'";
    if (std::system(cmd.c_str()) != 0) {
      ADD_FAILURE() << "fpcconv " << mode << " failed: " << ReadFile(err);
      return {};
    }
    return ReadFile(out);
  }

  fs::path dir_;
};

std::string Hex(const std::string& s) {
  std::string h;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    h += buf;
  }
  return h;
}

TEST_F(FormOracle, TextToBinaryAndResourceAgreeByteForByte) {
  int compared = 0;
  for (const auto& f : formfixtures::Fixtures()) {
    if (!f.comparable) continue;
    SCOPED_TRACE(f.name);
    const std::string text = formfixtures::Crlf(f.text);
    EXPECT_EQ(Hex(Ours(ObjectTextToBinary, text)), Hex(Theirs("text2bin", text)));
    EXPECT_EQ(Hex(Ours(ObjectTextToResource, text)), Hex(Theirs("text2res", text)));
    ++compared;
  }
  EXPECT_GE(compared, 8);
}

TEST_F(FormOracle, TheirReadingOfOurBinaryComesBackToTheSameBytes) {
  // Their text layout differs from ours, but what they read from our binary
  // and print must parse back to the same image.
  for (const auto& f : formfixtures::Fixtures()) {
    if (!f.comparable) continue;
    SCOPED_TRACE(f.name);
    const std::string bin = Ours(ObjectTextToBinary, formfixtures::Crlf(f.text));
    EXPECT_EQ(Hex(Ours(ObjectTextToBinary, Theirs("bin2text", bin))), Hex(bin));
  }
}

}  // namespace
