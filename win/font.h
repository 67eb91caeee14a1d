// Fonts for the session's text: the faces the forms name map to the DejaVu
// faces fontconfig finds, and text is measured and drawn with Cairo.
#pragma once
#include <cairo.h>

#include <string>
#include <string_view>

#include "win/gdi_state.h"

namespace win::session {

// The family drawn for a face: DejaVu Sans Mono for the fixed-pitch faces,
// DejaVu Serif for the serif ones, DejaVu Sans for every other.
std::string FontFamily(std::string_view face);
// Makes the font current in cr.
void UseFont(cairo_t* cr, const FontStyle& font);

// The height of a line and its ascent, in pixels, of the current font.
struct LineMetrics {
  int height = 0;
  int ascent = 0;
};
LineMetrics LineMetricsOf(cairo_t* cr);
// The width in pixels of text (ANSI) in the current font.
int TextWidth(cairo_t* cr, std::string_view text);
// Draws text (ANSI) with its cell's top-left corner at (x, y).
void DrawTextAt(cairo_t* cr, double x, double y, std::string_view text);

// A Cairo context on a target's pixels, its logical (0, 0) at the origin,
// cut to the clip; Ok() is false when there is nothing to draw on.
class TargetContext {
 public:
  explicit TargetContext(const DrawTarget& t);
  ~TargetContext();
  TargetContext(const TargetContext&) = delete;
  TargetContext& operator=(const TargetContext&) = delete;
  bool Ok() const { return cr_ != nullptr; }
  cairo_t* get() const { return cr_; }

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// A context for measuring only.
class MeasureContext {
 public:
  MeasureContext();
  ~MeasureContext();
  MeasureContext(const MeasureContext&) = delete;
  MeasureContext& operator=(const MeasureContext&) = delete;
  cairo_t* get() const { return cr_; }

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace win::session
