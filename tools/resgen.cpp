// resgen SCRIPT OUT.cpp INIT
//
// Builds a program's resources from its resource script and writes a source
// defining `void INIT()`, which registers them in the program's resource
// table (module 0). The script's lines:
//
//   # a comment
//   icon NAME R,G,B              a 32 x 32 icon of that colour with a key drawn on it
//   cursor NAME X,Y SHAPE        a 32 x 32 cursor of 16 colours with its hot spot at
//                                X,Y, drawing SHAPE (arrow, busy, help, cross, hand,
//                                ibeam, no, sizeall, sizenesw, sizens, sizenwse,
//                                sizewe, wait) around it
//   version A.B.C.D LANG CODEPAGE   a version block; then its strings:
//     Key = Value                one string of the block (leading blanks)
//   bitmap NAME LANG BPP R,G,B   a 24 x 24 palette bitmap (4 or 8 bits a pixel) of that colour
//   text NAME LANG TEXT...       raw data: the text in UTF-16 with a terminating zero
//   file NAME LANG PATH          raw data: the bytes of a file
//   packageinfo                  the package information of a package module; then
//     requires PACKAGE...        the packages it needs (leading blanks)
//     contains UNIT[:KIND]...    its units; KIND package (the package's own unit) or implicit
//
// LANG is a language number in hexadecimal (0419: Russian).
//
// The version block has the platform's layout: the fixed part with the
// version numbers, one string table for LANG and CODEPAGE (hexadecimal
// name "LLLLCCCC") and the translation entry.
//
// The same resources also go, as the resource directory of an image, into
// the program file's own section ".rsrc" (addresses relative to the
// section's start), so that the file carries them as an image does and a
// reader of the file finds them there.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/rsrc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Align32(Bytes& b) {
  while (b.size() % 4) b.push_back(0);
}
void PutWide(Bytes& b, const std::string& s) {
  for (unsigned char c : s) Put16(b, c);  // the scripts hold ASCII
  Put16(b, 0);
}
void Set16(Bytes& b, size_t at, size_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// One node of a version block: header, key, value, then the children, each
// on a 32-bit boundary; the length counts it all.
Bytes Node(const std::string& key, int type, const Bytes& value, size_t valueLength, const std::vector<Bytes>& children) {
  Bytes b;
  Put16(b, 0);
  Put16(b, static_cast<std::uint32_t>(valueLength));
  Put16(b, static_cast<std::uint32_t>(type));
  PutWide(b, key);
  Align32(b);
  b.insert(b.end(), value.begin(), value.end());
  for (const Bytes& c : children) {
    Align32(b);
    b.insert(b.end(), c.begin(), c.end());
  }
  Set16(b, 0, b.size());
  return b;
}

struct Version {
  std::uint16_t part[4] = {};
  unsigned lang = 0, codePage = 0;
  std::vector<std::pair<std::string, std::string>> strings;
};

Bytes VersionBlock(const Version& v) {
  Bytes fixed;
  const std::uint32_t ms = static_cast<std::uint32_t>(v.part[0]) << 16 | v.part[1];
  const std::uint32_t ls = static_cast<std::uint32_t>(v.part[2]) << 16 | v.part[3];
  for (std::uint32_t x : {0xFEEF04BDu, 0x00010000u, ms, ls, ms, ls, 0x3Fu, 0u, 0x00040004u, 1u, 0u, 0u, 0u})
    Put32(fixed, x);
  std::vector<Bytes> strings;
  for (const auto& [key, value] : v.strings) {
    Bytes text;
    PutWide(text, value);
    strings.push_back(Node(key, 1, text, value.size() + 1, {}));
  }
  char table[9];
  std::snprintf(table, sizeof table, "%04X%04X", v.lang & 0xFFFF, v.codePage & 0xFFFF);
  const Bytes stringFileInfo = Node("StringFileInfo", 1, {}, 0, {Node(table, 1, {}, 0, strings)});
  Bytes translation;
  Put16(translation, v.lang);
  Put16(translation, v.codePage);
  const Bytes varFileInfo = Node("VarFileInfo", 1, {}, 0, {Node("Translation", 0, translation, 4, {})});
  return Node("VS_VERSION_INFO", 0, fixed, fixed.size(), {stringFileInfo, varFileInfo});
}

// A 32 x 32 icon image (header, 32-bit pixels bottom-up, and-mask) of colour
// rgb with a key in white: a ring and a bit with two teeth.
Bytes IconImage(unsigned r, unsigned g, unsigned bl) {
  constexpr int n = 32;
  Bytes b;
  for (std::uint32_t x : {40u, 32u, 64u}) Put32(b, x);  // size, width, height (image and mask)
  Put16(b, 1);
  Put16(b, 32);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  auto inKey = [](int x, int y) {
    const int dx = x - 10, dy = y - 16;
    const int d = dx * dx + dy * dy;
    if (d <= 49 && d >= 9) return true;                          // the ring
    if (y >= 14 && y <= 17 && x >= 16 && x <= 28) return true;   // the shaft
    if (x >= 22 && x <= 23 && y >= 18 && y <= 21) return true;   // a tooth
    if (x >= 26 && x <= 27 && y >= 18 && y <= 22) return true;   // a tooth
    return false;
  };
  for (int row = n - 1; row >= 0; --row)
    for (int x = 0; x < n; ++x) {
      const bool edge = x == 0 || row == 0 || x == n - 1 || row == n - 1;
      const bool key = inKey(x, row);
      b.push_back(static_cast<std::uint8_t>(key ? 255 : edge ? bl / 2 : bl));
      b.push_back(static_cast<std::uint8_t>(key ? 255 : edge ? g / 2 : g));
      b.push_back(static_cast<std::uint8_t>(key ? 255 : edge ? r / 2 : r));
      b.push_back(255);
    }
  b.insert(b.end(), n * n / 8, 0);  // every pixel opaque
  return b;
}

// The icon directory of one image of id.
Bytes IconGroup(size_t imageSize, std::uint16_t id) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, 1);
  b.push_back(32);
  b.push_back(32);
  b.push_back(0);
  b.push_back(0);
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, static_cast<std::uint32_t>(imageSize));
  Put16(b, id);
  return b;
}

// Whether pixel (x, y) lies in the shape drawn around the hot spot (hx, hy);
// nothing for an unknown shape.
bool InShape(const std::string& shape, int x, int y, int hx, int hy, bool* known) {
  *known = true;
  const int dx = x - hx, dy = y - hy;
  auto line = [](int ax, int ay, int bx, int by, int px, int py, int w) {
    // Within w of the segment from a to b.
    const int vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    int t = len2 ? ((px - ax) * vx + (py - ay) * vy) * 100 / len2 : 0;
    if (t < 0) t = 0;
    if (t > 100) t = 100;
    const int qx = ax * 100 + vx * t - px * 100, qy = ay * 100 + vy * t - py * 100;
    return qx * qx + qy * qy <= w * w * 10000;
  };
  auto arrow = [&] { return dy >= 0 && dy < 17 && dx >= 0 && dx <= dy * 2 / 3 && !(dy > 12 && dx > 3); };
  auto ring = [&](int cx, int cy, int r1, int r2) {
    const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d <= r2 * r2 && d >= r1 * r1;
  };
  if (shape == "arrow") return arrow();
  if (shape == "busy") return arrow() || ring(hx + 15, hy + 17, 3, 6);
  if (shape == "help") return arrow() || ring(hx + 15, hy + 6, 2, 4) || (x == hx + 15 && y >= hy + 11 && y <= hy + 13);
  if (shape == "cross") return (std::abs(dx) <= 0 && std::abs(dy) <= 8) || (std::abs(dy) <= 0 && std::abs(dx) <= 8);
  if (shape == "hand") return (dx >= -1 && dx <= 1 && dy >= 0 && dy <= 10) || (dx >= -3 && dx <= 8 && dy >= 8 && dy <= 18);
  if (shape == "ibeam") return (dx == 0 && std::abs(dy) <= 7) || (std::abs(dy) == 7 && std::abs(dx) <= 3);
  if (shape == "no") return ring(hx + 8, hy + 8, 6, 8) || line(hx + 3, hy + 13, hx + 13, hy + 3, x, y, 1);
  if (shape == "sizeall")
    return (dx == 0 && std::abs(dy) <= 9) || (dy == 0 && std::abs(dx) <= 9) ||
           (std::abs(dy) >= 7 && std::abs(dy) <= 9 && std::abs(dx) <= 9 - std::abs(dy) + 1 - 1 + (9 - std::abs(dy))) ||
           (std::abs(dx) >= 7 && std::abs(dx) <= 9 && std::abs(dy) <= 9 - std::abs(dx) + (9 - std::abs(dx)));
  if (shape == "sizenesw") return line(hx - 7, hy + 7, hx + 7, hy - 7, x, y, 1) || (dx >= 3 && dy <= -3 && dx - dy >= 10 && dx - dy <= 14) || (dx <= -3 && dy >= 3 && dy - dx >= 10 && dy - dx <= 14);
  if (shape == "sizenwse") return line(hx, hy, hx + 14, hy + 14, x, y, 1) || (dx + dy <= 5 && dx >= 0 && dy >= 0) || (dx + dy >= 23 && dx <= 14 && dy <= 14);
  if (shape == "sizens") return (dx == 0 && std::abs(dy) <= 10) || (std::abs(dy) >= 7 && std::abs(dy) <= 10 && std::abs(dx) <= 10 - std::abs(dy));
  if (shape == "sizewe") return (dy == 0 && std::abs(dx) <= 10) || (std::abs(dx) >= 7 && std::abs(dx) <= 10 && std::abs(dy) <= 10 - std::abs(dx));
  if (shape == "wait") return std::abs(dy) <= 10 && std::abs(dx) <= 6 && std::abs(dx) <= std::abs(dy) * 6 / 10 + 1;
  *known = false;
  return false;
}

// A 32 x 32 cursor image of 16 colours: the hot spot, then a DIB header,
// the palette, the colour rows (4 bits a pixel) and the and-mask, rows
// bottom-up. The shape is teal with a black outline; the rest is clear.
Bytes CursorImage(const std::string& shape, int hx, int hy, bool* known) {
  constexpr int n = 32;
  bool in[n][n] = {};
  *known = true;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool k = true;
      in[y][x] = InShape(shape, x, y, hx, hy, &k);
      if (!k) *known = false;
    }
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && in[y][x]; };
  Bytes b;
  Put16(b, static_cast<std::uint32_t>(hx));
  Put16(b, static_cast<std::uint32_t>(hy));
  for (std::uint32_t x : {40u, 32u, 64u}) Put32(b, x);
  Put16(b, 1);
  Put16(b, 4);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  // The platform's sixteen colours, as blue, green, red, 0.
  static const std::uint8_t kPalette[16][3] = {{0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                               {128, 0, 0},   {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                               {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
                                               {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
  for (const auto& c : kPalette) {
    b.push_back(c[2]);
    b.push_back(c[1]);
    b.push_back(c[0]);
    b.push_back(0);
  }
  Bytes mask;
  for (int row = n - 1; row >= 0; --row) {
    for (int x = 0; x < n; x += 2) {
      auto colour = [&](int px) -> int {
        if (at(px, row)) return 3;  // teal
        for (int oy = -1; oy <= 1; ++oy)
          for (int ox = -1; ox <= 1; ++ox)
            if (at(px + ox, row + oy)) return 0;  // the outline, black
        return 0;
      };
      b.push_back(static_cast<std::uint8_t>(colour(x) << 4 | colour(x + 1)));
    }
    for (int x = 0; x < n; x += 8) {
      std::uint8_t bits = 0;
      for (int i = 0; i < 8; ++i) {
        bool drawn = false;
        for (int oy = -1; oy <= 1 && !drawn; ++oy)
          for (int ox = -1; ox <= 1 && !drawn; ++ox) drawn = at(x + i + ox, row + oy);
        if (!drawn) bits |= static_cast<std::uint8_t>(0x80 >> i);  // clear
      }
      mask.push_back(bits);
    }
  }
  b.insert(b.end(), mask.begin(), mask.end());
  return b;
}

// The cursor directory of one image of id (the image's size without its hot spot).
Bytes CursorGroup(size_t imageSize, std::uint16_t id) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 2);
  Put16(b, 1);
  Put16(b, 32);
  Put16(b, 64);
  Put16(b, 1);
  Put16(b, 4);
  Put32(b, static_cast<std::uint32_t>(imageSize));
  Put16(b, id);
  return b;
}

// A 24 x 24 device-independent bitmap of bpp 4 or 8 bits a pixel with a full
// colour table: a frame in the darkest colour around a face of the colour
// nearest rgb, crossed by a light diagonal band.
Bytes PaletteBitmap(int bpp, unsigned r, unsigned g, unsigned bl) {
  constexpr int n = 24;
  std::vector<std::array<unsigned, 3>> palette;
  if (bpp == 4) {
    palette = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
               {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
               {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  } else {
    for (unsigned i = 0; i < 216; ++i) palette.push_back({i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51});
    for (unsigned i = 216; i < 256; ++i) palette.push_back({(i - 216) * 255 / 39, (i - 216) * 255 / 39, (i - 216) * 255 / 39});
  }
  auto nearest = [&](unsigned x, unsigned y, unsigned z) {
    size_t best = 0;
    long bestD = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
      const long dx = long(palette[i][0]) - long(x), dy = long(palette[i][1]) - long(y), dz = long(palette[i][2]) - long(z);
      const long d = dx * dx + dy * dy + dz * dz;
      if (bestD < 0 || d < bestD) bestD = d, best = i;
    }
    return static_cast<std::uint8_t>(best);
  };
  const std::uint8_t face = nearest(r, g, bl), frame = nearest(0, 0, 0), band = nearest(255, 255, 255);
  const size_t stride = static_cast<size_t>(n * bpp / 8 + 3) / 4 * 4;
  Bytes b;
  for (std::uint32_t x : {40u, std::uint32_t{n}, std::uint32_t{n}}) Put32(b, x);  // size, width, height (bottom-up)
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bpp));
  Put32(b, 0);                                     // no compression
  Put32(b, static_cast<std::uint32_t>(stride * n));  // the pixels' size
  for (int i = 0; i < 4; ++i) Put32(b, 0);         // resolution; colours used and important: all
  for (const auto& c : palette) {
    b.push_back(static_cast<std::uint8_t>(c[2]));
    b.push_back(static_cast<std::uint8_t>(c[1]));
    b.push_back(static_cast<std::uint8_t>(c[0]));
    b.push_back(0);
  }
  for (int row = n - 1; row >= 0; --row) {
    Bytes line(stride, 0);
    for (int x = 0; x < n; ++x) {
      const bool edge = x == 0 || row == 0 || x == n - 1 || row == n - 1;
      const int d = x - row;
      const std::uint8_t c = edge ? frame : (d >= -2 && d <= 2) ? band : face;
      if (bpp == 8) line[static_cast<size_t>(x)] = c;
      else line[static_cast<size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 ? c : c << 4);
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

// The package information: flags, the packages required (a hash byte and
// the name, zero-terminated, each) and the units contained (flags, hash
// byte, name). The flags say a package module that is neither design-only
// nor run-only; a unit's flags, the package's own unit or an implicit one.
// The hash bytes are left zero: the names are compared whole.
Bytes PackageInfo(const std::vector<std::string>& requires_, const std::vector<std::pair<std::string, std::uint8_t>>& units) {
  constexpr std::uint32_t kPackageModule = 0x40000000u, kProducedHere = 0x0C000000u;
  Bytes b;
  Put32(b, kPackageModule | kProducedHere);
  Put32(b, static_cast<std::uint32_t>(requires_.size()));
  for (const std::string& r : requires_) {
    b.push_back(0);
    b.insert(b.end(), r.begin(), r.end());
    b.push_back(0);
  }
  Put32(b, static_cast<std::uint32_t>(units.size()));
  for (const auto& [unit, flags] : units) {
    b.push_back(flags);
    b.push_back(0);
    b.insert(b.end(), unit.begin(), unit.end());
    b.push_back(0);
  }
  return b;
}

std::string Array(const std::string& name, const Bytes& b) {
  std::string s = "constexpr unsigned char " + name + "[] = {";
  for (size_t i = 0; i < b.size(); ++i) {
    if (i % 16 == 0) s += "\n    ";
    s += std::to_string(b[i]) + ",";
  }
  return s + "};\n";
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

int Fail(const std::string& script, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", script.c_str(), line, what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: resgen SCRIPT OUT.cpp INIT\n");
    return 2;
  }
  const std::string script = argv[1];
  std::ifstream in(script);
  if (!in) return Fail(script, 0, "cannot read the script");
  std::string arrays, calls;
  std::vector<rsrc::Resource> section;  // what the file's resource section holds
  Version version;
  bool haveVersion = false;
  bool havePackage = false;
  std::vector<std::string> packageRequires;
  std::vector<std::pair<std::string, std::uint8_t>> packageUnits;
  std::uint16_t nextIconId = 1;
  std::uint16_t nextCursorId = 1;
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    const std::string text = Trim(raw);
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    std::string word;
    words >> word;
    if (word == "icon") {
      std::string name;
      unsigned r = 0, g = 0, b = 0;
      char c1 = 0, c2 = 0;
      if (!(words >> name >> r >> c1 >> g >> c2 >> b) || c1 != ',' || c2 != ',' || r > 255 || g > 255 || b > 255)
        return Fail(script, line, "icon NAME R,G,B");
      const std::uint16_t id = nextIconId++;
      const Bytes image = IconImage(r, g, b);
      const std::string a = "kIcon" + std::to_string(id), d = "kIconGroup" + std::to_string(id);
      arrays += Array(a, image) + Array(d, IconGroup(image.size(), id));
      section.push_back({std::uint16_t{3}, id, 0, image});
      section.push_back({std::uint16_t{14}, name, 0, IconGroup(image.size(), id)});
      calls += "  Register(win::RT_ICON, win::MAKEINTRESOURCEA(" + std::to_string(id) + "), " + a + ", sizeof " + a +
               ");\n  Register(win::RT_GROUP_ICON, \"" + name + "\", " + d + ", sizeof " + d + ");\n";
    } else if (word == "cursor") {
      std::string name, shape;
      int x = -1, y = -1;
      char comma = 0;
      if (!(words >> name >> x >> comma >> y >> shape) || comma != ',' || x < 0 || y < 0 || x > 31 || y > 31)
        return Fail(script, line, "cursor NAME X,Y SHAPE");
      bool known = true;
      const Bytes image = CursorImage(shape, x, y, &known);
      if (!known) return Fail(script, line, "unknown cursor shape " + shape);
      const std::uint16_t id = nextCursorId++;
      const std::string a = "kCursor" + std::to_string(id), d = "kCursorGroup" + std::to_string(id);
      arrays += Array(a, image) + Array(d, CursorGroup(image.size(), id));
      section.push_back({std::uint16_t{1}, id, 0, image});
      section.push_back({std::uint16_t{12}, name, 0, CursorGroup(image.size(), id)});
      calls += "  Register(win::RT_CURSOR, win::MAKEINTRESOURCEA(" + std::to_string(id) + "), " + a + ", sizeof " +
               a + ");\n  Register(win::RT_GROUP_CURSOR, \"" + name + "\", " + d + ", sizeof " + d + ");\n";
    } else if (word == "version") {
      std::string number;
      char dot[3] = {};
      if (!(words >> version.part[0] >> dot[0] >> version.part[1] >> dot[1] >> version.part[2] >> dot[2] >>
            version.part[3] >> std::hex >> version.lang >> std::dec >> version.codePage) ||
          dot[0] != '.' || dot[1] != '.' || dot[2] != '.')
        return Fail(script, line, "version A.B.C.D LANG CODEPAGE");
      haveVersion = true;
    } else if (word == "bitmap" || word == "text" || word == "file") {
      std::string name;
      unsigned lang = 0;
      if (!(words >> name >> std::hex >> lang >> std::dec)) return Fail(script, line, word + " NAME LANG ...");
      Bytes data;
      const char* type = "win::RT_RCDATA";
      std::uint16_t typeId = 10;
      if (word == "bitmap") {
        int bpp = 0;
        unsigned r = 0, g = 0, b = 0;
        char c1 = 0, c2 = 0;
        if (!(words >> bpp >> r >> c1 >> g >> c2 >> b) || (bpp != 4 && bpp != 8) || c1 != ',' || c2 != ',' || r > 255 ||
            g > 255 || b > 255)
          return Fail(script, line, "bitmap NAME LANG 4|8 R,G,B");
        data = PaletteBitmap(bpp, r, g, b);
        type = "win::RT_BITMAP";
        typeId = 2;
      } else if (word == "text") {
        std::string rest;
        std::getline(words, rest);
        for (char16_t c : rsrc::Utf16(Trim(rest))) Put16(data, c);
        Put16(data, 0);
      } else {
        std::string path;
        if (!(words >> path)) return Fail(script, line, "file NAME LANG PATH");
        if (path[0] != '/') path = script.substr(0, script.find_last_of('/') + 1) + path;
        std::ifstream f(path, std::ios::binary);
        if (!f) return Fail(script, line, "cannot read " + path);
        data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
      }
      const std::string a = "kData" + std::to_string(section.size());
      arrays += Array(a, data);
      section.push_back({typeId, name, static_cast<std::uint16_t>(lang), data});
      calls += std::string("  Register(") + type + ", \"" + name + "\", " + a + ", sizeof " + a + ");\n";
    } else if (word == "packageinfo") {
      havePackage = true;
    } else if (havePackage && (raw[0] == ' ' || raw[0] == '\t') && (word == "requires" || word == "contains")) {
      for (std::string item; words >> item;) {
        if (word == "requires") {
          packageRequires.push_back(item);
          continue;
        }
        std::uint8_t flags = 0;
        const size_t colon = item.find(':');
        if (colon != std::string::npos) {
          const std::string kind = item.substr(colon + 1);
          if (kind == "package") flags = 0x02;
          else if (kind == "implicit") flags = 0x10;
          else return Fail(script, line, "a unit's kind is package or implicit");
          item.resize(colon);
        }
        packageUnits.emplace_back(item, flags);
      }
    } else if (raw.find('=') != std::string::npos && (raw[0] == ' ' || raw[0] == '\t')) {
      if (!haveVersion) return Fail(script, line, "a string outside a version block");
      const size_t eq = text.find('=');
      version.strings.emplace_back(Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)));
    } else {
      return Fail(script, line, "unknown line");
    }
  }
  if (haveVersion) {
    arrays += Array("kVersion", VersionBlock(version));
    section.push_back({std::uint16_t{16}, std::uint16_t{1}, static_cast<std::uint16_t>(version.lang), VersionBlock(version)});
    calls += "  Register(win::RT_VERSION, win::MAKEINTRESOURCEA(1), kVersion, sizeof kVersion);\n";
  }
  if (havePackage) {
    const Bytes info = PackageInfo(packageRequires, packageUnits);
    arrays += Array("kPackageInfo", info);
    section.push_back({std::uint16_t{10}, std::string("PACKAGEINFO"), 0, info});
    calls += "  Register(win::RT_RCDATA, \"PACKAGEINFO\", kPackageInfo, sizeof kPackageInfo);\n";
  }
  if (!section.empty()) {
    std::string image = Array("kSection", rsrc::ResourceDirectory(section, 0));
    image.replace(0, 9, "[[gnu::used, gnu::section(\".rsrc\"), gnu::aligned(16)]] constexpr");
    arrays += "// The resource section of the program file.\n" + image;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "// Generated by resgen from " << script << ".\n#include <string_view>\n\n#include \"win/resource.h\"\n\n"
      << "namespace {\n\n" << arrays
      << "\nvoid Register(const char* type, const char* name, const unsigned char* bytes, size_t size) {\n"
      << "  win::RegisterResource(0, type, name, std::string_view(reinterpret_cast<const char*>(bytes), size));\n}\n\n"
      << "}  // namespace\n\nvoid " << argv[3] << "();\nvoid " << argv[3] << "() {\n" << calls << "}\n";
  return out ? 0 : Fail(argv[2], 0, "cannot write");
}
