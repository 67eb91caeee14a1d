// The GDI's drawing calls: lines, rectangles, text and icons, drawn with Cairo.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "win/error.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/gdi_state.h"
#include "win/session.h"

namespace win {
namespace session {
namespace {

// Cairo takes each channel as a fraction from 0 to 1, so 0x000080FF becomes red 1.0, green about
// 0.5, blue 0.
void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}
// A bitmap pixel keeps red and blue in the opposite places from a COLORREF, so it must be
// converted before SetColor splits it.
void SetPixelColor(cairo_t* cr, std::uint32_t p) { SetColor(cr, ToColor(p)); }

// Coordinates far outside any surface are pulled in, so Cairo's fixed point
// never wraps.
double Bound(std::int64_t v) { return static_cast<double>(std::clamp<std::int64_t>(v, -(1 << 20), 1 << 20)); }

// A text's lines and the places of its underlined characters.
struct Line {
  std::string text;
  int underline = -1;  // index in text of the "&"-marked character, or -1
};

// There is at least one line, even for empty text, so DrawTextA's height is never below one line.
// A final line feed adds an empty line that counts too.
std::vector<Line> SplitLines(std::string_view text, UINT format) {
  std::vector<Line> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Carriage returns are dropped wherever they stand. With DT_SINGLELINE both they and line
    // feeds stay in the text as ordinary characters.
    if (c == '\r' && !(format & DT_SINGLELINE)) continue;
    if (c == '\n' && !(format & DT_SINGLELINE)) {
      lines.emplace_back();
      continue;
    }
    // The index is taken before the character is appended: "A&&B &File" becomes "A&B File" with
    // underline 4, the F. A later mark in the same line replaces an earlier one, and an "&" that
    // ends the text is kept as it is.
    if (c == '&' && !(format & DT_NOPREFIX) && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') lines.back().underline = static_cast<int>(lines.back().text.size());
    }
    lines.back().text += text[i];
  }
  return lines;
}

// Draws one line of text at (x, y), its background first when opaque.
void ShowLine(cairo_t* cr, const DcView& v, double x, double y, const Line& line) {
  // Metrics and widths come from the font set in cr, so the caller must have called UseFont on it
  // first.
  const LineMetrics m = LineMetricsOf(cr);
  const int width = TextWidth(cr, line.text);
  if (v.opaque && width > 0) {
    SetColor(cr, v.bk);
    cairo_rectangle(cr, x, y, width, m.height);
    cairo_fill(cr);
  }
  SetColor(cr, v.text);
  DrawTextAt(cr, x, y, line.text);
  // Draws a bar one pixel high just below the baseline, in the text colour already set as the
  // source.
  auto underline = [&](int from, int to) {
    if (to <= from) return;
    cairo_rectangle(cr, x + from, y + m.ascent + 1, to - from, 1);
    cairo_fill(cr);
  };
  if (v.font.underline) underline(0, width);
  if (line.underline >= 0) {
    const std::string_view t = line.text;
    const auto u = static_cast<size_t>(line.underline);
    // The widths of the text before the marked character and up to its end give the bar's two
    // ends.
    underline(TextWidth(cr, t.substr(0, u)), TextWidth(cr, t.substr(0, u + 1)));
  }
}

}  // namespace
}  // namespace session

using namespace session;

BOOL LineTo(HDC hdc, int x, int y) {
  if (Fails("LineTo")) return FALSE;
  DcView v;
  if (!ViewDc(hdc, &v)) return FALSE;
  // The old position is copied first because v.pos points at the DC's own. The new one is stored
  // before any drawing, so the position moves even with a null pen or without a usable target.
  const POINT from = *v.pos;
  *v.pos = {x, y};
  if (v.pen.style == PS_NULL) return TRUE;
  TargetContext c(v.target);
  if (!c.Ok()) return TRUE;
  cairo_t* cr = c.get();
  SetColor(cr, v.pen.color);
  // Width 3 gives half 1 and covers one pixel on each side; width 2 covers the line's pixel and
  // the one before it.
  const double w = v.pen.width, half = std::floor(w / 2);
  const double x0 = Bound(from.x), y0 = Bound(from.y), x1 = Bound(x), y1 = Bound(y);
  // Going from x 10 to x 4 fills from 5 for 6 pixels, so 10 is drawn and 4 is not. Equal points
  // give an empty rectangle and draw nothing.
  if (y0 == y1 || x0 == x1) {
    // Straight lines cover whole pixels: the first point's, not the last's.
    if (y0 == y1) cairo_rectangle(cr, x1 > x0 ? x0 : x1 + 1, y0 - half, std::abs(x1 - x0), w);
    else cairo_rectangle(cr, x0 - half, y1 > y0 ? y0 : y1 + 1, w, std::abs(y1 - y0));
    cairo_fill(cr);
    return TRUE;
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(cr, x0 - half, y0 - half, w, w);  // the first point is the line's
  cairo_fill(cr);
  cairo_set_line_width(cr, w);
  // The half pixel moves the line from pixel corners to pixel centres.
  cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
  cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_stroke(cr);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  if (Fails("Rectangle")) return FALSE;
  DcView v;
  if (!ViewDc(hdc, &v)) return FALSE;
  TargetContext c(v.target);
  if (!c.Ok()) return TRUE;
  cairo_t* cr = c.get();
  // Corners may come in either order; sorting them keeps the sizes below from going negative.
  const double l = Bound(std::min(left, right)), r = Bound(std::max(left, right));
  const double t = Bound(std::min(top, bottom)), b = Bound(std::max(top, bottom));
  // The frame is held to half of the shorter side so that its inner edges cannot cross: a 4 by 10
  // rectangle with a pen of 5 gets w 2, is all frame, and skips the brush.
  const double w = v.pen.style == PS_NULL ? 0 : std::min({static_cast<double>(v.pen.width), (r - l) / 2, (b - t) / 2});
  if (v.brush && r - l > 2 * w && b - t > 2 * w) {
    SetPixelColor(cr, v.brushPixel);
    cairo_rectangle(cr, l + w, t + w, r - l - 2 * w, b - t - 2 * w);
    cairo_fill(cr);
  }
  if (w > 0) {
    SetColor(cr, v.pen.color);
    // Both rectangles run the same way round, so the default winding rule would paint the inside
    // as well; even-odd leaves only the ring between them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_rectangle(cr, l + w, t + w, r - l - 2 * w, b - t - 2 * w);
    cairo_fill(cr);
  }
  return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length) {
  if (Fails("TextOutA")) return FALSE;
  DcView v;
  if (!ViewDc(hdc, &v)) return FALSE;
  if (length < 0 || (!text && length > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TargetContext c(v.target);
  if (!c.Ok() || length == 0) return TRUE;
  UseFont(c.get(), v.font);
  // The line is built directly, without SplitLines, so "&" and line feeds get no special treatment
  // here.
  ShowLine(c.get(), v, Bound(x), Bound(y), Line{std::string(text, static_cast<size_t>(length))});
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int length, SIZE* size) {
  DcView v;
  if (!ViewDc(hdc, &v)) return FALSE;
  if (length < 0 || (!text && length > 0) || !size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Measuring needs no drawing target. Empty text still gets the height of a line, with width 0.
  MeasureContext c;
  UseFont(c.get(), v.font);
  size->cx = length ? TextWidth(c.get(), std::string_view(text, static_cast<size_t>(length))) : 0;
  size->cy = LineMetricsOf(c.get()).height;
  return TRUE;
}

int DrawTextA(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
  if (Fails("DrawTextA")) return 0;
  DcView v;
  if (!ViewDc(hdc, &v)) return 0;
  if (!text || !rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string_view s = length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
  const std::vector<Line> lines = SplitLines(s, format);
  MeasureContext m;
  UseFont(m.get(), v.font);
  const int lineHeight = LineMetricsOf(m.get()).height;
  const int height = lineHeight * static_cast<int>(lines.size());
  // This returns before the target is opened, so only the rectangle changes; its left and top stay
  // and the widest line sets the right.
  if (format & DT_CALCRECT) {
    int width = 0;
    for (const Line& l : lines) width = std::max(width, TextWidth(m.get(), l.text));
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  TargetContext c(v.target);
  if (!c.Ok()) return height;
  cairo_t* cr = c.get();
  UseFont(cr, v.font);
  if (!(format & DT_NOCLIP)) {
    cairo_rectangle(cr, rect->left, rect->top, Bound(std::int64_t{rect->right} - rect->left),
                    Bound(std::int64_t{rect->bottom} - rect->top));
    cairo_clip(cr);
  }
  double y = rect->top;
  // Vertical alignment applies to single-line text only, and DT_BOTTOM wins over DT_VCENTER. With
  // top 10, bottom 40 and height 16, centring gives y 10 + 14 / 2 = 17.
  if (format & DT_SINGLELINE) {
    if (format & DT_BOTTOM) y = rect->bottom - height;
    else if (format & DT_VCENTER) y = rect->top + (std::int64_t{rect->bottom} - rect->top - height) / 2;
  }
  for (const Line& l : lines) {
    const int w = TextWidth(cr, l.text);
    double x = rect->left;
    if (format & DT_RIGHT) x = rect->right - w;
    else if (format & DT_CENTER) x = rect->left + (std::int64_t{rect->right} - rect->left - w) / 2;
    ShowLine(cr, v, Bound(static_cast<std::int64_t>(x)), Bound(static_cast<std::int64_t>(y)), l);
    y += lineHeight;
  }
  return height;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags) {
  if (Fails("DrawIconEx")) return FALSE;
  DcView v;
  IconView iv;
  if (!ViewDc(hdc, &v) || !ViewIcon(icon, &iv)) return FALSE;
  // Sizes of zero or below take the icon's own, which also keeps cx and cy from being zero as
  // divisors below.
  if (cx <= 0) cx = iv.width;
  if (cy <= 0) cy = iv.height;
  const DrawTarget& t = v.target;
  // Pixels are written straight to the surface, without Cairo's clipping, so the icon's area is
  // moved by the origin and cut to the clip here. The 64-bit sums keep x + cx from overflowing.
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{x} + t.origin.x, t.clip.left);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + cx + t.origin.x, t.clip.right);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{y} + t.origin.y, t.clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + cy + t.origin.y, t.clip.bottom);
  for (std::int64_t py = top; py < bottom; ++py) {
    // Scales back to the nearest source row: an icon 32 high drawn 16 high takes row 10 for its
    // row 5. The loop bounds keep the offset between 0 and cy - 1, so sy stays inside the image.
    const std::int64_t sy = (py - y - t.origin.y) * iv.height / cy;
    for (std::int64_t px = left; px < right; ++px) {
      const std::int64_t sx = (px - x - t.origin.x) * iv.width / cx;
      const std::int64_t i = sy * iv.width + sx;
      // Masking drops other flags such as DI_DEFAULTSIZE, so no flags and DI_NORMAL both reach the
      // last branch, which draws only where the mask is black.
      const UINT part = flags & DI_NORMAL;
      if (part == DI_IMAGE) t.pixels[py * t.stride + px] = iv.color[i] & 0xFFFFFF;
      else if (part == DI_MASK) t.pixels[py * t.stride + px] = iv.mask[i] & 0xFFFFFF;
      else if ((iv.mask[i] & 0xFFFFFF) == 0) t.pixels[py * t.stride + px] = iv.color[i] & 0xFFFFFF;
    }
  }
  return TRUE;
}

}  // namespace win
