/*
 * Draws the basic shapes of the generated images on a Cairo context: rounded boxes, soft shadows,
 * keys, small marks and circles. The path functions only add an outline, and the caller then
 * fills, strokes or clips it, which also uses the path up. The context is the shared state:
 * colour, gradient and line settings stay changed after a call, and only the clip for a key's
 * gloss is undone. Layers are painted from back to front, so the order of calls decides what
 * covers what.
 */
#include "tools/assetgen/draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void setColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps the corner arcs from overlapping: a 40 by 20 box asked for a radius of 15 gets 10. A
  // negative radius becomes 0.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Without a new sub-path, the first arc would be joined by a line to wherever the path stood
  // before. The arcs then run clockwise from the top right corner, and Cairo adds the straight
  // sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& c) {
  if (c.a <= 0) return;
  roundRectPath(cr, x, y, w, h, r);
  setColour(cr, c);
  cairo_fill(cr);
}

void strokeRoundRect(cairo_t* cr, double x, double y, double w, double h, double r,
                     const Rgba& c, double width) {
  if (c.a <= 0 || width <= 0) return;
  // A stroke lies half on each side of its path, so the path moves inwards by half the width and
  // the border stays inside the box. With a width of 4 and a radius of 10 the path is inset by 2
  // and has a radius of 8.
  roundRectPath(cr, x + width / 2, y + width / 2, w - width, h - width, std::max(0.0, r - width / 2));
  setColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                const Rgba& c) {
  if (spread <= 0 || c.a <= 0) return;
  int steps = std::max(2, static_cast<int>(spread));
  // Goes from the largest, faintest box to the smallest, strongest one, so the shadow gets denser
  // inwards. The alphas of all steps add up to c.a: with two steps they are a third and two thirds
  // of it.
  for (int i = steps; i >= 1; --i) {
    double g = spread * i / steps;
    double a = c.a * (1.0 - double(i) / (steps + 1)) * (2.0 / steps);
    // Each box grows by g / 2 on every side, and all of them sit a third of the spread lower, as
    // if lit from above.
    fillRoundRect(cr, x - g / 2, y - g / 2 + spread / 3, w + g, h + g, r + g / 2, c.withAlpha(a));
  }
}

// Fills the current path, so the caller sets one first. Above y0 and below y1 the end colours
// carry on.
void fillVertical(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // Gives up only this function's reference; the context holds its own for as long as the gradient
  // is its source.
  cairo_pattern_destroy(p);
}

void drawKey(cairo_t* cr, double x, double y, double w, double h, double r, double lip,
             const Face& f) {
  // The lip has the same height as the face and sits lower by lip. With h = 50 and lip = 6 the
  // face covers 0 to 44 and the lip 6 to 50, so 6 units show below.
  if (lip > 0) fillRoundRect(cr, x, y + lip, w, h - lip, r, f.lip);
  double fh = h - lip;
  roundRectPath(cr, x, y, w, fh, r);
  // A bottom colour with no alpha means none was given, and the face gets one flat colour.
  fillVertical(cr, f.fill, f.fillBottom.a > 0 ? f.fillBottom : f.fill, y, y + fh);
  if (f.gloss.a > 0) {
    // A faint band of light along the top edge keeps flat faces from looking dead.
    cairo_save(cr);
    roundRectPath(cr, x, y, w, fh, r);
    // Clipping to the face keeps the rectangle of the gloss out of the rounded corners. A clip can
    // only get smaller, so the save and restore around it are what bring the full area back for
    // the border.
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, fh * 0.45);
    fillVertical(cr, f.gloss, f.gloss.withAlpha(0), y, y + fh * 0.45);
    cairo_restore(cr);
  }
  if (f.borderWidth > 0) strokeRoundRect(cr, x, y, w, fh, r, f.border, f.borderWidth);
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius. The first points
// straight up, as y grows downwards; turn is in radians and moves them clockwise.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + turn + i * M_PI / 5;
    double rr = (i % 2 == 0) ? outer : inner;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// Returns false for an unknown name with nothing drawn, though colour and line settings have
// changed by then. "none" is a known name that draws nothing. Expects an empty path, because the
// round marks would be joined by a line to an open one.
bool drawMark(cairo_t* cr, const std::string& name, double cx, double cy, double r, const Rgba& ink) {
  setColour(cr, ink);
  // In proportion to the mark but never under 2: r = 20 gives 5.6, while r = 5 would give 1.4 and
  // gets 2.
  cairo_set_line_width(cr, std::max(2.0, r * 0.28));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (name == "none") return true;
  if (name == "dot") {
    cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
    cairo_fill(cr);
  } else if (name == "ring") {
    cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * M_PI);
    cairo_stroke(cr);
  } else if (name == "cross") {
    cairo_move_to(cr, cx - r * 0.55, cy - r * 0.55), cairo_line_to(cr, cx + r * 0.55, cy + r * 0.55);
    cairo_move_to(cr, cx + r * 0.55, cy - r * 0.55), cairo_line_to(cr, cx - r * 0.55, cy + r * 0.55);
    cairo_stroke(cr);
  } else if (name == "plus") {
    cairo_move_to(cr, cx - r * 0.65, cy), cairo_line_to(cr, cx + r * 0.65, cy);
    cairo_move_to(cr, cx, cy - r * 0.65), cairo_line_to(cr, cx, cy + r * 0.65);
    cairo_stroke(cr);
  } else if (name == "bar") {
    cairo_move_to(cr, cx - r * 0.7, cy), cairo_line_to(cr, cx + r * 0.7, cy);
    cairo_stroke(cr);
  } else if (name == "stripes") {
    for (int i = -1; i <= 1; ++i)
      cairo_move_to(cr, cx - r * 0.7, cy + i * r * 0.5), cairo_line_to(cr, cx + r * 0.7, cy + i * r * 0.5);
    cairo_stroke(cr);
  } else if (name == "triangle") {
    cairo_move_to(cr, cx, cy - r * 0.65);
    cairo_line_to(cr, cx + r * 0.6, cy + r * 0.45);
    cairo_line_to(cr, cx - r * 0.6, cy + r * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (name == "diamond") {
    cairo_move_to(cr, cx, cy - r * 0.7), cairo_line_to(cr, cx + r * 0.5, cy);
    cairo_line_to(cr, cx, cy + r * 0.7), cairo_line_to(cr, cx - r * 0.5, cy);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (name == "square") {
    cairo_rectangle(cr, cx - r * 0.42, cy - r * 0.42, r * 0.84, r * 0.84);
    cairo_fill(cr);
  } else if (name == "star") {
    starPath(cr, cx, cy, r * 0.7, r * 0.3);
    cairo_fill(cr);
  } else if (name == "dots") {
    // Filling inside the loop empties the path; otherwise the second arc would be joined to the
    // first dot by a line.
    for (int i = -1; i <= 1; i += 2) cairo_arc(cr, cx + i * r * 0.4, cy, r * 0.22, 0, 2 * M_PI), cairo_fill(cr);
  } else if (name == "chevron") {
    cairo_move_to(cr, cx - r * 0.55, cy + r * 0.3), cairo_line_to(cr, cx, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.55, cy + r * 0.3);
    cairo_stroke(cr);
  } else {
    return false;
  }
  return true;
}

void circle(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
  if (c.a <= 0) return;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColour(cr, c);
  cairo_fill(cr);
}

// The text must not be null and ends at its zero byte; an empty one gives the start value.
// Overflow wraps, as the type is unsigned, and the cast makes bytes above 127 count the same
// whether char is signed or not.
unsigned long long hashName(const char* s) {
  unsigned long long h = 1469598103934665603ULL;
  for (; *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ULL;
  return h;
}

}  // namespace assetgen
