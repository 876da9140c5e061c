// Frames of the short animations. Each recipe repeats over its frame numbers ("for 1..9"); the
// painter draws frame `index` of `count`, so the frames of one animation come from one block.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/icons.h"
#include "tools/assetgen/painters.h"

namespace assetgen {
namespace {

double progress(const Spec& s) {
  const Recipe& r = s.recipe();
  if (r.count < 2) return 0;
  return double(r.index - 1) / double(r.count - 1);
}

void fixedSize(const Spec& s, int& w, int& h) {
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("an animation frame needs a fixed size");
}

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

// A ring that opens and fades, with four small stars flying out: a line just completed.
Surface paintSparkle(const Spec& s) {
  int w, h;
  fixedSize(s, w, h);
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double t = progress(s), side = std::min(w, h), cx = w / 2.0, cy = h / 2.0;
  Rgba c = s.colour("colour", "mint"), star = s.colour("star-colour", "accent");
  double fade = t < 0.5 ? 1 : 1 - (t - 0.5) / 0.5;
  circle(cr, cx, cy, side * (0.2 + 0.22 * easeOut(t)), c.withAlpha(0.28 * fade));
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, side * (0.22 + 0.24 * easeOut(t)), 0, 2 * M_PI);
  cairo_set_line_width(cr, side * 0.05 * (1 - 0.6 * t));
  setColour(cr, c.withAlpha(0.9 * fade));
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k) {
    double a = M_PI / 4 + k * M_PI / 2 + t * 0.6;
    double d = side * (0.16 + 0.3 * easeOut(t));
    double r = side * 0.08 * (0.6 + 0.4 * std::sin(t * M_PI));
    starPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), r, r * 0.42, t * 2);
    setColour(cr, star.withAlpha(fade));
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return surf;
}

// A star that pops up with rays turning behind it: the board is solved.
Surface paintBurst(const Spec& s) {
  int w, h;
  fixedSize(s, w, h);
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double t = progress(s), side = std::min(w, h), cx = w / 2.0, cy = h / 2.0;
  Rgba c = s.colour("colour", "accent"), ray = s.colour("ray-colour", "accent-soft");
  double grow = t < 0.4 ? easeOut(t / 0.4) * 1.15 : 1.15 - 0.15 * (t - 0.4) / 0.6;
  double fade = t < 0.7 ? 1 : 1 - (t - 0.7) / 0.3;
  for (int k = 0; k < 8; ++k) {
    double a = k * M_PI / 4 + t * 0.8;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, side * 0.48 * grow, a - 0.14, a + 0.14);
    cairo_close_path(cr);
  }
  setColour(cr, ray.withAlpha(0.7 * fade));
  cairo_fill(cr);
  starPath(cr, cx, cy, side * 0.3 * grow, side * 0.13 * grow, t * 0.4);
  setColour(cr, c.withAlpha(fade));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, side * 0.02);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, s.colour("edge", "accent-dark").withAlpha(fade));
  cairo_stroke(cr);
  cairo_destroy(cr);
  return surf;
}

// A band of light that sweeps across the whole board from the lower left to the upper right.
Surface paintShine(const Spec& s) {
  int w, h;
  fixedSize(s, w, h);
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double t = progress(s);
  Rgba c = s.colour("colour", "white/0.55");
  double pos = -0.25 + 1.5 * t;  // along the diagonal, 0 at the lower left corner
  double d = (w + h) * pos, half = (w + h) * 0.12;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, h, w, 0);
  double len = w + h;
  auto stop = [&](double at, double a) {
    at = std::clamp(at / len, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a * a);
  };
  stop(d - half, 0);
  stop(d, 1);
  stop(d + half, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Rng rng(hashName(s.recipe().name.c_str()));
  for (int k = 0; k < 6; ++k) {
    double u = rng.next(), v = rng.next();
    double along = (u * w + (1 - v) * h) / len;
    double near = 1 - std::min(1.0, std::fabs(along - pos) / 0.15);
    if (near <= 0) continue;
    double r = std::min(w, h) * 0.03 * near;
    starPath(cr, u * w, v * h, r, r * 0.4, u);
    setColour(cr, s.colour("star-colour", "white").withAlpha(near));
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return surf;
}

// A gift box that rocks and hops: a task reward is waiting.
Surface paintGiftbox(const Spec& s) {
  int w, h;
  fixedSize(s, w, h);
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double t = progress(s), side = std::min(w, h);
  double angle = std::sin(t * 2 * M_PI) * 0.16;
  double hop = std::fabs(std::sin(t * 2 * M_PI)) * side * 0.06;
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h * 0.86 - hop);
  cairo_rotate(cr, angle);
  double isz = side * 0.74;
  drawIcon(cr, "gift", -isz / 2, -isz * 0.94, isz, s.colour("colour", "coral"), s.colour("ribbon", "accent"));
  cairo_restore(cr);
  double glow = 0.5 + 0.5 * std::sin(t * 2 * M_PI + 1);
  double r = side * 0.07 * (0.5 + glow);
  starPath(cr, w * 0.16, h * 0.22, r, r * 0.42);
  starPath(cr, w * 0.86, h * 0.3, r * 0.8, r * 0.34);
  setColour(cr, s.colour("star-colour", "accent").withAlpha(0.5 + 0.5 * glow));
  cairo_fill(cr);
  cairo_destroy(cr);
  return surf;
}

}  // namespace assetgen
