/*
 * Picks a font family for a face name, measures and draws ANSI text through Cairo, and wraps pixel
 * buffers in Cairo contexts. A caller takes a context from one of the two classes, calls UseFont
 * on it, and only then measures or draws, because the text functions read the font from the
 * context. Text is turned into UTF-8 on the way, the form Cairo's text calls take.
 */
#include "win/font.h"

#include <algorithm>
#include <cmath>

#include "win/ascii.h"
#include "win/codepage.h"

namespace win::session {
namespace {

std::string Utf8(std::string_view ansi) { return WideToUtf8(AnsiToWide(ansi)); }

}  // namespace

// Substrings of the lower-cased face decide, fixed-pitch names first. "MS Sans Serif" contains
// "serif", but the "sans" test keeps it out of the serif family, so it ends as DejaVu Sans.
std::string FontFamily(std::string_view face) {
  const std::string f = LowerAscii(face);
  for (const char* mono : {"courier", "mono", "fixedsys", "terminal", "consolas", "lucida console"})
    if (f.find(mono) != std::string::npos) return "DejaVu Sans Mono";
  for (const char* serif : {"times", "serif", "georgia", "roman"})
    if (f.find(serif) != std::string::npos && f.find("sans") == std::string::npos) return "DejaVu Serif";
  return "DejaVu Sans";
}

void UseFont(cairo_t* cr, const FontStyle& font) {
  cairo_select_font_face(cr, FontFamily(font.face).c_str(),
                         font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // A negative height is the character height, a positive one the cell's,
  // of which the character takes about seven eighths. Bounded so that a
  // silly height costs nothing.
  double px = font.height < 0 ? -static_cast<double>(font.height) : font.height * 0.875;
  // A height of -12 gives 12 pixels, 16 gives 14, and 0 is raised to 1.
  px = std::clamp(px, 1.0, 1024.0);
  cairo_set_font_size(cr, px);
}

LineMetrics LineMetricsOf(cairo_t* cr) {
  cairo_font_extents_t e;
  cairo_font_extents(cr, &e);
  return {static_cast<int>(std::ceil(e.ascent + e.descent)), static_cast<int>(std::ceil(e.ascent))};
}

int TextWidth(cairo_t* cr, std::string_view text) {
  if (text.empty()) return 0;
  cairo_text_extents_t e;
  cairo_text_extents(cr, Utf8(text).c_str(), &e);
  return static_cast<int>(std::lround(e.x_advance));
}

void DrawTextAt(cairo_t* cr, double x, double y, std::string_view text) {
  if (text.empty()) return;
  // Cairo places text by its baseline, so the ascent is added to turn the cell's top into one.
  cairo_move_to(cr, x, y + LineMetricsOf(cr).ascent);
  cairo_show_text(cr, Utf8(text).c_str());
}

// The surface borrows the target's pixels, which must outlive this object. The clip is set before
// the translation because it is in surface pixels, not logical units.
TargetContext::TargetContext(const DrawTarget& t) {
  if (!t.pixels || t.clip.left >= t.clip.right || t.clip.top >= t.clip.bottom) return;
  surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(t.pixels), CAIRO_FORMAT_RGB24,
                                                 t.width, t.height, t.stride * 4);
  cr_ = cairo_create(surface_);
  cairo_rectangle(cr_, t.clip.left, t.clip.top, t.clip.right - t.clip.left, t.clip.bottom - t.clip.top);
  cairo_clip(cr_);
  cairo_translate(cr_, t.origin.x, t.origin.y);
}

TargetContext::~TargetContext() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) {
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
  }
}

MeasureContext::MeasureContext() {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cr_ = cairo_create(surface_);
}

MeasureContext::~MeasureContext() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

}  // namespace win::session
