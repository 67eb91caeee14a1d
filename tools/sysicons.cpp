// sysicons OUT.h
//
// Draws the session's 32 x 32 system icons (IDI_APPLICATION, IDI_HAND,
// IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK) from circles, a triangle,
// strokes and small letters, and writes them as rows of palette letters
// (win/sysicons.cpp says what each letter is; '.' is see-through).
// scripts/icons runs it on win/sysicons_data.h.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int N = 32;

class Picture {
 public:
  Picture() : px_(N, std::string(N, '.')) {}
  void Dot(int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < N && y < N) px_[y][x] = c;
  }
  // Every pixel whose centre the test holds for.
  void Where(const std::function<bool(double, double)>& in, char c) {
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x)
        if (in(x + 0.5, y + 0.5)) Dot(x, y, c);
  }
  void Disc(double cx, double cy, double r, char c) {
    Where([=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; }, c);
  }
  void Box(int x0, int y0, int x1, int y1, char c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Dot(x, y, c);
  }
  // A stroke of width w from (x0, y0) to (x1, y1).
  void Stroke(double x0, double y0, double x1, double y1, double w, char c) {
    Where([=](double x, double y) {
      const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
      const double t = std::fmax(0, std::fmin(1, ((x - x0) * dx + (y - y0) * dy) / len2));
      return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= w / 2;
    }, c);
  }
  // The triangle of three points, grown by grow pixels.
  void Triangle(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c, double grow,
                char colour) {
    Where([=](double x, double y) {
      const auto side = [&](std::pair<double, double> p, std::pair<double, double> q) {
        const double nx = q.second - p.second, ny = p.first - q.first, len = std::hypot(nx, ny);
        return ((x - p.first) * nx + (y - p.second) * ny) / len;
      };
      return side(a, b) <= grow && side(b, c) <= grow && side(c, a) <= grow;
    }, colour);
  }
  const std::vector<std::string>& Rows() const { return px_; }

 private:
  std::vector<std::string> px_;
};

// The round face the information, question and error icons share: a grey
// shadow, a black rim and the inside.
void Face(Picture& p, char inside) {
  p.Disc(17, 17, 14.5, 'g');
  p.Disc(15.5, 15.5, 14.5, 'k');
  p.Disc(15.5, 15.5, 13.3, inside);
}

Picture Information() {
  Picture p;
  Face(p, 'w');
  p.Disc(15.5, 8.5, 2.3, 'b');
  p.Box(13, 12, 17, 24, 'b');
  p.Box(11, 12, 13, 13, 'b');
  p.Box(11, 23, 20, 24, 'b');
  return p;
}

Picture Question() {
  Picture p;
  Face(p, 'w');
  // The hook of the question mark, then its stem and dot.
  p.Where([](double x, double y) {
    const double d = std::hypot(x - 15.5, y - 11.5);
    return d >= 3.2 && d <= 6.2 && !(y > 11.5 && x < 15.5);
  }, 'b');
  p.Box(14, 16, 17, 19, 'b');
  p.Disc(15.5, 23.5, 2.2, 'b');
  return p;
}

Picture Error() {
  Picture p;
  Face(p, 'r');
  p.Stroke(10, 10, 21, 21, 3.4, 'w');
  p.Stroke(21, 10, 10, 21, 3.4, 'w');
  return p;
}

Picture Warning() {
  Picture p;
  const std::pair<double, double> a{16, 2.5}, b{30, 28.5}, c{2, 28.5};
  p.Triangle({a.first + 1.5, a.second + 1.5}, {b.first + 1.5, b.second + 1.5}, {c.first + 1.5, c.second + 1.5}, 0.8, 'g');
  p.Triangle(a, b, c, 0.8, 'k');
  p.Triangle(a, b, c, -0.7, 'y');
  p.Box(14, 10, 17, 20, 'k');
  p.Box(14, 23, 17, 25, 'k');
  return p;
}

Picture Application() {
  Picture p;
  p.Box(2, 4, 29, 27, 'k');
  p.Box(3, 5, 28, 26, 'w');
  p.Box(3, 5, 28, 9, 'n');
  p.Box(24, 6, 27, 8, 's');
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sysicons OUT.h\n");
    return 2;
  }
  const std::pair<const char*, Picture> icons[] = {{"kApplication", Application()}, {"kHand", Error()},
                                                  {"kQuestion", Question()},       {"kExclamation", Warning()},
                                                  {"kAsterisk", Information()}};
  std::ofstream out(argv[1]);
  out << "// Written by tools/sysicons (scripts/icons): do not edit.\n#pragma once\n\nnamespace win::session {\n";
  for (const auto& [name, picture] : icons) {
    out << "\ninline constexpr const char* " << name << "[] = {\n";
    for (const std::string& row : picture.Rows()) out << "    \"" << row << "\",\n";
    out << "};\n";
  }
  out << "\n}  // namespace win::session\n";
  return out ? 0 : 1;
}
