// glyphs IN.dfm OUT.dfm
//
// Draws the launcher's 16 x 16 button glyphs and writes the text form with
// each speed button's Glyph.Data set to its picture, chosen by the button's
// name (a button without a picture of its own is left as it is). The
// background is olive, the colour a glyph's bottom-left pixel makes
// transparent. scripts/glyphs runs it on demo/KnackboxMain.dfm.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int N = 16;
struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kBack{128, 128, 0}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGrey{128, 128, 128},
    kSilver{192, 192, 192}, kBlue{0, 0, 160}, kNavy{0, 0, 96}, kYellow{240, 200, 0}, kRed{200, 0, 0},
    kBrown{140, 90, 40}, kGreen{0, 140, 0};

class Picture {
 public:
  Picture() : px_(N * N, kBack) {}
  void Dot(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < N && y < N) px_[y * N + x] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Dot(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, Rgb c) {
    Line(x0, y0, x1, y0, c);
    Line(x0, y1, x1, y1, c);
    Line(x0, y0, x0, y1, c);
    Line(x1, y0, x1, y1, c);
  }
  void Line(int x0, int y0, int x1, int y1, Rgb c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
      Dot(x0, y0, c);
      if (x0 == x1 && y0 == y1) return;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // The pixels whose distance from (cx, cy) lies between r0 and r1.
  void Ring(double cx, double cy, double r0, double r1, Rgb c) {
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d >= r0 && d <= r1) Dot(x, y, c);
      }
  }
  // The bitmap file, 24-bit and bottom-up, after its 32-bit length.
  std::vector<std::uint8_t> Data() const {
    std::vector<std::uint8_t> b;
    auto put16 = [&](std::uint32_t v) {
      b.push_back(static_cast<std::uint8_t>(v));
      b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
      put16(v & 0xFFFF);
      put16(v >> 16);
    };
    const std::uint32_t size = 14 + 40 + N * N * 3;
    put32(size);
    b.push_back('B');
    b.push_back('M');
    for (std::uint32_t v : {size, 0u, 54u, 40u, static_cast<std::uint32_t>(N), static_cast<std::uint32_t>(N)}) put32(v);
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i) put32(0);
    for (int y = N - 1; y >= 0; --y)
      for (int x = 0; x < N; ++x) {
        const Rgb c = px_[y * N + x];
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
      }
    return b;
  }

 private:
  std::vector<Rgb> px_;
};

const std::map<std::string, std::function<void(Picture&)>>& Drawings() {
  static const std::map<std::string, std::function<void(Picture&)>> d = {
      {"sbtHotKeys", [](Picture& p) {  // a key
         p.Ring(4.5, 7.5, 1.5, 3.6, kYellow);
         p.Fill(8, 7, 15, 8, kYellow);
         p.Fill(11, 9, 11, 11, kYellow);
         p.Fill(14, 9, 14, 12, kYellow);
       }},
      {"sbtSysMouse", [](Picture& p) {  // a mouse
         p.Fill(4, 2, 11, 14, kSilver);
         p.Frame(4, 2, 11, 14, kBlack);
         p.Line(4, 7, 11, 7, kBlack);
         p.Line(7, 2, 7, 7, kBlack);
       }},
      {"sbtFSearch", [](Picture& p) {  // a magnifier
         p.Ring(6, 6, 0, 3.2, kWhite);
         p.Ring(6, 6, 3.2, 4.6, kNavy);
         p.Line(9, 9, 14, 14, kBrown);
         p.Line(10, 9, 15, 14, kBrown);
       }},
      {"sbtFileVer", [](Picture& p) {  // a document
         p.Fill(3, 1, 12, 14, kWhite);
         p.Frame(3, 1, 12, 14, kBlack);
         for (int y = 4; y <= 11; y += 2) p.Line(5, y, 10, y, kGrey);
       }},
      {"sbtWinInfo", [](Picture& p) {  // a window
         p.Fill(1, 2, 14, 13, kWhite);
         p.Fill(1, 2, 14, 4, kBlue);
         p.Frame(1, 2, 14, 13, kBlack);
       }},
      {"sbtFoldMon", [](Picture& p) {  // a folder
         p.Fill(1, 4, 6, 5, kYellow);
         p.Fill(1, 5, 14, 13, kYellow);
         p.Frame(1, 5, 14, 13, kBrown);
       }},
      {"sbtClipHist", [](Picture& p) {  // a clipboard
         p.Fill(2, 2, 13, 15, kBrown);
         p.Fill(4, 4, 11, 14, kWhite);
         p.Fill(6, 1, 9, 3, kGrey);
       }},
      {"sbtFormSave", [](Picture& p) {  // a diskette
         p.Fill(1, 1, 14, 14, kBlue);
         p.Fill(4, 1, 11, 5, kSilver);
         p.Fill(3, 9, 12, 14, kWhite);
       }},
      {"sbtDeskSets", [](Picture& p) {  // a monitor
         p.Fill(1, 1, 14, 10, kGrey);
         p.Fill(3, 3, 12, 8, kGreen);
         p.Fill(6, 11, 9, 12, kGrey);
         p.Fill(3, 13, 12, 14, kGrey);
       }},
      {"sbtShutdown", [](Picture& p) {  // the power sign
         p.Ring(7.5, 8.5, 4.2, 5.8, kRed);
         p.Fill(6, 1, 9, 8, kBack);
         p.Fill(7, 1, 8, 8, kRed);
       }},
      {"sbtWinEvent", [](Picture& p) {  // a flash
         p.Line(9, 1, 4, 8, kYellow);
         p.Line(10, 1, 5, 8, kYellow);
         p.Line(4, 8, 11, 8, kYellow);
         p.Line(11, 8, 6, 15, kYellow);
         p.Line(10, 8, 5, 15, kYellow);
       }},
      {"sbtKnackbox", [](Picture& p) {  // a globe
         p.Ring(7.5, 7.5, 0, 6.5, kBlue);
         p.Ring(7.5, 7.5, 5.6, 6.5, kNavy);
         p.Line(1, 7, 14, 7, kWhite);
         p.Line(7, 1, 7, 14, kWhite);
       }},
  };
  return d;
}

// The Glyph.Data lines of a picture, indented by indent.
std::string GlyphLines(const Picture& pic, const std::string& indent) {
  static const char* hex = "0123456789ABCDEF";
  std::string s = indent + "Glyph.Data = {\n";
  const std::vector<std::uint8_t> data = pic.Data();
  for (size_t i = 0; i < data.size(); i += 32) {
    s += indent + "  ";
    for (size_t j = i; j < data.size() && j < i + 32; ++j) {
      s += hex[data[j] >> 4];
      s += hex[data[j] & 15];
    }
    s += "\n";
  }
  return s + indent + "  }\n";
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glyphs IN.dfm OUT.dfm\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "glyphs: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::ostringstream out;
  std::string button;  // the speed button whose properties are being copied
  bool skipping = false;  // inside an old Glyph.Data value
  for (const std::string& line : lines) {
    const std::string t = Trim(line);
    if (skipping) {
      if (t.size() && t.back() == '}') skipping = false;
      continue;
    }
    if (t.rfind("object ", 0) == 0) {
      const size_t colon = t.find(':');
      const std::string name = Trim(t.substr(7, colon - 7));
      button = t.find("TSpeedButton") != std::string::npos && Drawings().count(name) ? name : "";
    }
    if (!button.empty() && t.rfind("Glyph.Data", 0) == 0) {
      skipping = t.back() != '}';
      continue;
    }
    if (!button.empty() && (t.rfind("Margin", 0) == 0)) {
      // The glyph goes before Margin, where the writer puts it.
      Picture pic;
      Drawings().at(button)(pic);
      out << GlyphLines(pic, line.substr(0, line.find_first_not_of(' ')));
      button.clear();
    }
    out << line << "\n";
  }
  std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
  o << out.str();
  return o ? 0 : 1;
}
