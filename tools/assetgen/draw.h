#pragma once
// Shapes shared by the painters: rounded boxes with a soft shadow and a pressed-key lip, stars,
// gradients. Sizes are in pixels; the origin is the top left.
#include <cairo.h>

#include <string>

#include "tools/assetgen/colour.h"

namespace assetgen {

void setColour(cairo_t* cr, const Rgba& c);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& c);
void strokeRoundRect(cairo_t* cr, double x, double y, double w, double h, double r,
                     const Rgba& c, double width);
// A soft shadow below a rounded box: layers of growing, fading boxes (no blur filter needed).
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                const Rgba& c);
// A vertical gradient fill of the current path.
void fillVertical(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1);

struct Face {
  Rgba fill{1, 1, 1, 1}, fillBottom{0, 0, 0, 0}, lip{0, 0, 0, 0}, border{0, 0, 0, 0}, gloss{0, 0, 0, 0};
  double borderWidth = 0;
};
// A key: a face over a darker lip, the way a button stands off the page.
void drawKey(cairo_t* cr, double x, double y, double w, double h, double r, double lip,
             const Face& f);

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double turn = 0);
void circle(cairo_t* cr, double cx, double cy, double r, const Rgba& c);

// A small shape that tells a piece apart without its colour, within radius r of (cx, cy): none,
// dot, ring, cross, plus, bar, stripes, triangle, diamond, square, star, dots, chevron. False for
// any other name.
bool drawMark(cairo_t* cr, const std::string& name, double cx, double cy, double r, const Rgba& ink);

// A small deterministic random source, seeded from a recipe's name.
struct Rng {
  unsigned long long s;
  explicit Rng(unsigned long long seed) : s(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  double next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return (s >> 11) * (1.0 / 9007199254740992.0);
  }
};
unsigned long long hashName(const char* s);

}  // namespace assetgen
