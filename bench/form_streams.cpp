// Form stream throughput on a large generated form (10,000 components):
// text -> binary, binary -> text, and beside them Free Pascal's converter on
// the same text when it was built (build/fpc-oracle/fpcconv, or the path in
// $KB_FPC_ORACLE). The last line is ratio_vs_fpc=N.NN: our time over
// theirs for text -> binary.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vcl/FormConvert.h"

namespace {

namespace fs = std::filesystem;
using namespace vcl;
using Clock = std::chrono::steady_clock;

constexpr int kComponents = 10000;
constexpr int kRounds = 10;

// A form of panels, each holding labels, edits, buttons and a list box.
std::string GenerateForm() {
  std::string t = "object frmBig: TfrmBig\n  Left = 192\n  Top = 107\n  Caption = 'A large form'\n"
                  "  Font.Charset = DEFAULT_CHARSET\n  Font.Name = 'Tahoma'\n  Font.Style = []\n"
                  "  OnCreate = FormCreate\n";
  int made = 0;
  for (int panel = 0; made < kComponents; ++panel) {
    const std::string p = std::to_string(panel);
    t += "  object pnl" + p + ": TPanel\n    Left = " + std::to_string(panel % 50 * 8) + "\n    Top = " +
         std::to_string(panel * 24) + "\n    Width = 400\n    Height = 200\n    Align = alTop\n    TabOrder = " + p +
         "\n";
    ++made;
    for (int i = 0; i < 9 && made < kComponents; ++i, ++made) {
      const std::string n = p + "_" + std::to_string(i);
      switch (i % 4) {
        case 0:
          t += "    object lbl" + n + ": TLabel\n      Left = 8\n      Top = " + std::to_string(i * 20) +
               "\n      Caption = 'Label number " + n + "'\n      Font.Style = [fsBold]\n    end\n";
          break;
        case 1:
          t += "    object edt" + n + ": TEdit\n      Left = 100\n      Top = " + std::to_string(i * 20) +
               "\n      Width = 121\n      Text = 'it''s value " + n + "'\n      OnChange = edtChange\n    end\n";
          break;
        case 2:
          t += "    object btn" + n + ": TButton\n      Left = 240\n      Caption = '&Go'\n      Default = True\n"
               "      Anchors = [akLeft, akTop, akRight]\n      OnClick = btnClick\n    end\n";
          break;
        default:
          t += "    object lsb" + n + ": TListBox\n      ItemHeight = 13\n      Items.Strings = (\n        'one'\n"
               "        'two'\n        'three')\n      Columns = <\n        item\n          Width = 64\n        end>\n"
               "      Ratio = 0.75\n    end\n";
      }
    }
    t += "  end\n";
  }
  return t + "end\n";
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Milliseconds fpcconv takes for kRounds conversions, or a negative number.
double FpcMillis(const std::string& text) {
  fs::path oracle;
  if (const char* env = std::getenv("KB_FPC_ORACLE")) oracle = env;
  else oracle = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "fpc-oracle" / "fpcconv";
  if (!fs::exists(oracle)) return -1;
  const fs::path file = fs::temp_directory_path() / ("kb-form-bench-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file, std::ios::binary) << text;
  const std::string cmd = oracle.string() + " bench " + std::to_string(kRounds) + " '" + file.string() + "'";
  double ms = -1;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
    ::pclose(p);
  }
  fs::remove(file);
  return ms;
}

}  // namespace

int main() {
  const std::string text = GenerateForm();
  TMemoryStream src, bin, back;
  src.WriteBuffer(text.data(), static_cast<Integer>(text.size()));

  Clock::duration toBin{}, toText{};
  for (int r = 0; r < kRounds; ++r) {
    src.SetPosition(0);
    bin.Clear();
    auto t0 = Clock::now();
    ObjectTextToBinary(&src, &bin);
    toBin += Clock::now() - t0;
    bin.SetPosition(0);
    back.Clear();
    t0 = Clock::now();
    ObjectBinaryToText(&bin, &back);
    toText += Clock::now() - t0;
  }
  const double perComponent = 1e9 / kRounds / kComponents;  // ns per component per second of total
  std::printf("form: %d components, %zu bytes of text, %lld bytes of binary\n", kComponents, text.size(),
              static_cast<long long>(bin.Size()));
  std::printf("text -> binary: %.0f ns per component\n", Seconds(toBin) * perComponent);
  std::printf("binary -> text: %.0f ns per component\n", Seconds(toText) * perComponent);

  const double fpcMs = FpcMillis(text);
  if (fpcMs <= 0) {
    std::printf("fpc text -> binary: not measured (fpcconv was not built)\n");
    std::printf("ratio_vs_fpc=n/a\n");
    return 0;
  }
  std::printf("fpc text -> binary: %.0f ns per component\n", fpcMs / 1000 * perComponent);
  std::printf("ratio_vs_fpc=%.2f\n", Seconds(toBin) * 1000 / fpcMs);
  return 0;
}
