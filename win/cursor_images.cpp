#include "win/cursor_images.h"

#include <cmath>
#include <string>
#include <vector>

namespace win::session {
namespace {

// A small drawing: 'o' white, 'X' black, ' ' see-through.
struct Sketch {
  int w = 32, h = 32;
  std::vector<char> px = std::vector<char>(32 * 32, ' ');
  POINT hot{};

  void Put(int x, int y, char c = 'o') {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
  }
  char At(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h ? px[static_cast<size_t>(y * w + x)] : ' ';
  }
  // A straight line, each step one pixel.
  void Line(int x0, int y0, int x1, int y1, char c = 'o') {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      Put(n ? x0 + (x1 - x0) * i / n : x0, n ? y0 + (y1 - y0) * i / n : y0, c);
  }
  void Fill(int left, int top, int right, int bottom, char c = 'o') {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Put(x, y, c);
  }
  // A filled triangle-shaped head with its tip at (x, y), pointing away from
  // the direction (dx, dy), length pixels long.
  void Head(int x, int y, int dx, int dy, double length) {
    const double d = std::hypot(dx, dy);
    for (int py = 0; py < h; ++py)
      for (int px2 = 0; px2 < w; ++px2) {
        const double qx = px2 - x, qy = py - y;
        const double along = (qx * dx + qy * dy) / d, across = std::abs(qx * -dy + qy * dx) / d;
        if (along >= -0.01 && along <= length && across <= along + 0.5) Put(px2, py);
      }
  }
  // A double arrow between two points.
  void DoubleArrow(int x0, int y0, int x1, int y1) {
    Line(x0, y0, x1, y1);
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    Head(x0, y0, dx, dy, 4);
    Head(x1, y1, -dx, -dy, 4);
  }
  void Ring(int cx, int cy, double r, double thick) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (std::abs(std::hypot(x - cx, y - cy) - r) <= thick / 2) Put(x, y);
  }
  // Every see-through pixel beside a white one turns black.
  void Edge() {
    std::vector<char> out = px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (At(x, y) != ' ') continue;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i)
            if (At(x + i, y + j) == 'o') out[static_cast<size_t>(y * w + x)] = 'X';
      }
    px = out;
  }
  void Art(int x, int y, const char* const* rows, int count) {
    for (int r = 0; r < count; ++r)
      for (int c = 0; rows[r][c]; ++c)
        if (rows[r][c] != ' ') Put(x + c, y + r, rows[r][c]);
  }
};

// X the edge, o the inside, blank the see-through rest.
constexpr const char* kArrow[] = {
    "X           ", "XX          ", "XoX         ", "XooX        ", "XoooX       ", "XooooX      ", "XoooooX     ",
    "XooooooX    ", "XoooooooX   ", "XooooooooX  ", "XoooooooooX ", "XooooooXXXXX", "XoooXooX    ", "XooXXooX    ",
    "XoX  XooX   ", "XX   XooX   ", "X     XooX  ", "      XooX  ", "       XX   ",
};
constexpr int kArrowRows = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);

constexpr const char* kQuestion[] = {
    " XXXXX ", "XoooooX", "XoXXXoX", " X  XoX", "   XooX", "  XoXX ", "  XoX  ", "   X   ", "  XoX  ", "   X   ",
};

void Hourglass(Sketch& s, int left, int top, int width, int height) {
  const int right = left + width - 1, bottom = top + height - 1;
  s.Fill(left, top, right + 1, top + 2);
  s.Fill(left, bottom - 1, right + 1, bottom + 1);
  s.Line(left + 1, top + 2, right - 1, bottom - 2);
  s.Line(right - 1, top + 2, left + 1, bottom - 2);
  s.Line(left + 1, top + 2, left + 1, top + 3);
  s.Line(right - 1, top + 2, right - 1, top + 3);
  s.Line(left + 1, bottom - 3, left + 1, bottom - 2);
  s.Line(right - 1, bottom - 3, right - 1, bottom - 2);
}

bool Draw(WORD id, Sketch& s) {
  switch (id) {
    case 32512:  // arrow
      s.Art(0, 0, kArrow, kArrowRows);
      return true;
    case 32513:  // I-beam
      s.Fill(4, 2, 7, 3);
      s.Fill(10, 2, 13, 3);
      s.Fill(7, 3, 10, 4);
      s.Fill(8, 4, 9, 20);
      s.Fill(7, 20, 10, 21);
      s.Fill(4, 21, 7, 22);
      s.Fill(10, 21, 13, 22);
      s.Edge();
      s.hot = {8, 12};
      return true;
    case 32514:  // hourglass
      Hourglass(s, 4, 2, 15, 21);
      s.Edge();
      s.hot = {11, 12};
      return true;
    case 32515:  // cross
      s.Line(12, 2, 12, 22);
      s.Line(2, 12, 22, 12);
      s.Edge();
      s.hot = {12, 12};
      return true;
    case 32516:  // up arrow
      s.Line(8, 2, 8, 22);
      s.Fill(7, 8, 10, 22);
      s.Head(8, 2, 0, 1, 6);
      s.Edge();
      s.hot = {8, 2};
      return true;
    case 32642:  // north-west to south-east
      s.DoubleArrow(4, 4, 18, 18);
      s.Edge();
      s.hot = {11, 11};
      return true;
    case 32643:  // north-east to south-west
      s.DoubleArrow(18, 4, 4, 18);
      s.Edge();
      s.hot = {11, 11};
      return true;
    case 32644:  // west to east
      s.DoubleArrow(2, 12, 22, 12);
      s.Edge();
      s.hot = {12, 12};
      return true;
    case 32645:  // north to south
      s.DoubleArrow(12, 2, 12, 22);
      s.Edge();
      s.hot = {12, 12};
      return true;
    case 32640:  // the older four-way arrow
    case 32646:  // four-way arrow
      s.DoubleArrow(2, 12, 22, 12);
      s.DoubleArrow(12, 2, 12, 22);
      s.Edge();
      s.hot = {12, 12};
      return true;
    case 32648:  // slashed circle
      s.Ring(12, 12, 8, 3);
      s.Line(7, 7, 17, 17);
      s.Line(8, 7, 18, 17);
      s.Line(7, 8, 17, 18);
      s.Edge();
      s.hot = {12, 12};
      return true;
    case 32649:  // pointing hand
      s.Fill(7, 2, 10, 12);    // the finger
      s.Fill(10, 8, 13, 12);   // the knuckles
      s.Fill(13, 9, 16, 12);
      s.Fill(16, 10, 19, 12);
      s.Fill(4, 12, 19, 20);   // the palm
      s.Fill(3, 11, 5, 15);    // the thumb
      s.Fill(6, 20, 18, 23);   // the wrist
      s.Edge();
      s.hot = {8, 2};
      return true;
    case 32650:  // arrow with a small hourglass
      s.Art(0, 0, kArrow, kArrowRows);
      Hourglass(s, 13, 10, 9, 13);
      s.Edge();
      return true;
    case 32651:  // arrow with a question mark
      s.Art(0, 0, kArrow, kArrowRows);
      s.Art(13, 8, kQuestion, static_cast<int>(sizeof kQuestion / sizeof kQuestion[0]));
      return true;
    default: return false;
  }
}

}  // namespace

bool SystemCursorImage(WORD id, IconImage* image) {
  Sketch s;
  if (!Draw(id, s)) return false;
  IconImage i;
  i.width = s.w;
  i.height = s.h;
  i.hotspot = s.hot;
  i.color.resize(s.px.size());
  i.mask.resize(s.px.size());
  for (size_t k = 0; k < s.px.size(); ++k) {
    i.color[k] = s.px[k] == 'o' ? 0xFFFFFFu : 0u;
    i.mask[k] = s.px[k] == ' ' ? 0xFFFFFFu : 0u;
  }
  *image = std::move(i);
  return true;
}

}  // namespace win::session
