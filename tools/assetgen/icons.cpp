/*
 * Turns an icon name into vector drawing on a cairo context. drawIcon looks the name up in a table
 * of plain functions, maps the unit square onto the target square and hands the function a Pen
 * with the context and two colours. The functions lay cairo paths and finish them with a fill or a
 * stroke, which empties the current path for the next part. Later parts are painted over earlier
 * ones, so the order of calls inside an icon decides what shows. iconNames reads the same table,
 * so a new icon takes one function and one table entry.
 */
#include "tools/assetgen/icons.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/text.h"

namespace assetgen {
namespace {

// Every icon draws in a unit square (0..1, y down) with round strokes of width kStroke.
constexpr double kStroke = 0.1;

// Borrows the context for one icon. An accent with alpha 0 means that none was given, and the
// icons that use it then fall back to ink or a fixed colour. line, ring and disc paint at once,
// while tri only adds to the path and waits for a fill.
struct Pen {
  cairo_t* cr;
  Rgba ink, accent;
  // Sets width, cap and join on each call because parts of an icon use different widths and cairo
  // keeps the last one. The width is in unit-square terms and scales with the icon: 0.1 at size 96
  // gives 9.6 px.
  void stroke(double w = kStroke) {
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, ink);
    cairo_stroke(cr);
  }
  void fill() {
    setColour(cr, ink);
    cairo_fill(cr);
  }
  void fillWith(const Rgba& c) {
    setColour(cr, c);
    cairo_fill(cr);
  }
  void line(double x0, double y0, double x1, double y1, double w = kStroke) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(w);
  }
  void tri(double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
  }
  void ring(double cx, double cy, double r, double w = kStroke) {
    // Without a new sub-path, cairo_arc would draw a straight line from any current point to the
    // start of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    stroke(w);
  }
  void disc(double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fill();
  }
};

void undoArrow(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.3, 0.36);
  cairo_line_to(cr, 0.58, 0.36);
  // The half circle runs clockwise from (0.58, 0.36) to (0.58, 0.78), so it joins the upper and
  // lower lines without a step. Changing its centre or radius means moving both lines too.
  cairo_arc(cr, 0.58, 0.57, 0.21, -M_PI / 2, M_PI / 2);
  cairo_line_to(cr, 0.34, 0.78);
  p.stroke();
  p.tri(0.1, 0.36, 0.34, 0.17, 0.34, 0.55);
  p.fill();
}

// Translate then scale maps x to 1 - x, so a tip at 0.1 lands at 0.9. The save and restore pair
// keeps the flip from reaching whatever is drawn next.
void mirrored(Pen& p, void (*f)(Pen&)) {
  cairo_save(p.cr);
  cairo_translate(p.cr, 1, 0);
  cairo_scale(p.cr, -1, 1);
  f(p);
  cairo_restore(p.cr);
}

void flag(Pen& p) {
  p.line(0.28, 0.14, 0.28, 0.88);
  cairo_move_to(p.cr, 0.3, 0.14);
  cairo_curve_to(p.cr, 0.5, 0.06, 0.6, 0.26, 0.84, 0.18);
  cairo_line_to(p.cr, 0.84, 0.52);
  cairo_curve_to(p.cr, 0.6, 0.6, 0.5, 0.4, 0.3, 0.5);
  cairo_close_path(p.cr);
  p.fill();
}

void pencil(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.5);
  // With y pointing down, a turn of -45 degrees sends the local +x axis to the upper right. The
  // tip at local (0.4, 0) ends near (0.78, 0.22), so the pencil can be described lying flat.
  cairo_rotate(cr, -M_PI / 4);
  roundRectPath(cr, -0.3, -0.11, 0.5, 0.22, 0.04);
  p.fill();
  p.tri(0.22, -0.11, 0.22, 0.11, 0.4, 0);
  p.fill();
  cairo_rectangle(cr, -0.42, -0.11, 0.09, 0.22);
  p.fillWith(p.accent.a > 0 ? p.accent : p.ink);
  cairo_restore(cr);
}

void eraser(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.46);
  cairo_rotate(cr, -M_PI / 4);
  roundRectPath(cr, -0.34, -0.15, 0.68, 0.3, 0.07);
  p.stroke(0.08);
  // Fills the left 0.3 of the 0.68 long outline, which makes the used end solid and leaves the
  // rest hollow.
  roundRectPath(cr, -0.34, -0.15, 0.3, 0.3, 0.07);
  p.fill();
  cairo_restore(cr);
  p.line(0.2, 0.86, 0.8, 0.86, 0.08);
}

void pause(Pen& p) {
  roundRectPath(p.cr, 0.26, 0.2, 0.16, 0.6, 0.05);
  roundRectPath(p.cr, 0.58, 0.2, 0.16, 0.6, 0.05);
  p.fill();
}

void home(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.12, 0.5);
  cairo_line_to(cr, 0.5, 0.16);
  cairo_line_to(cr, 0.88, 0.5);
  p.stroke();
  cairo_move_to(cr, 0.24, 0.46);
  cairo_line_to(cr, 0.24, 0.84);
  cairo_line_to(cr, 0.76, 0.84);
  cairo_line_to(cr, 0.76, 0.46);
  p.stroke();
  roundRectPath(cr, 0.42, 0.6, 0.16, 0.24, 0.03);
  p.fill();
}

void share(Pen& p) {
  p.line(0.28, 0.5, 0.72, 0.25, 0.08);
  p.line(0.28, 0.5, 0.72, 0.75, 0.08);
  // The discs come after the lines so that they cover the line ends.
  p.disc(0.28, 0.5, 0.13);
  p.disc(0.72, 0.25, 0.13);
  p.disc(0.72, 0.75, 0.13);
}

void speaker(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.12, 0.38);
  cairo_line_to(cr, 0.28, 0.38);
  cairo_line_to(cr, 0.5, 0.18);
  cairo_line_to(cr, 0.5, 0.82);
  cairo_line_to(cr, 0.28, 0.62);
  cairo_line_to(cr, 0.12, 0.62);
  cairo_close_path(cr);
  p.fill();
}

void soundOn(Pen& p) {
  speaker(p);
  cairo_new_sub_path(p.cr);
  cairo_arc(p.cr, 0.5, 0.5, 0.16, -M_PI / 3.2, M_PI / 3.2);
  p.stroke(0.08);
  cairo_new_sub_path(p.cr);
  cairo_arc(p.cr, 0.5, 0.5, 0.32, -M_PI / 3.2, M_PI / 3.2);
  p.stroke(0.08);
}

void soundOff(Pen& p) {
  speaker(p);
  p.line(0.64, 0.38, 0.88, 0.62, 0.08);
  p.line(0.88, 0.38, 0.64, 0.62, 0.08);
}

void video(Pen& p) {
  roundRectPath(p.cr, 0.08, 0.28, 0.58, 0.44, 0.08);
  p.fill();
  p.tri(0.62, 0.5, 0.92, 0.3, 0.92, 0.7);
  p.fill();
  // the lens: a play mark cut out of the body
  p.tri(0.29, 0.39, 0.29, 0.61, 0.47, 0.5);
  // The mark is painted over the body rather than left transparent, and turns white when there is
  // no accent.
  p.fillWith(p.accent.a > 0 ? p.accent : Rgba{1, 1, 1, 1});
}

void hint(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_new_sub_path(cr);
  // The arc goes clockwise from lower left over the top to lower right, leaving the bottom of the
  // circle open. The two lines and the closing edge then form the neck of the bulb.
  cairo_arc(cr, 0.5, 0.4, 0.24, M_PI * 0.8, M_PI * 2.2);
  cairo_line_to(cr, 0.62, 0.7);
  cairo_line_to(cr, 0.38, 0.7);
  cairo_close_path(cr);
  p.fill();
  p.line(0.4, 0.8, 0.6, 0.8, 0.07);
  p.line(0.44, 0.9, 0.56, 0.9, 0.07);
  // a glint so the bulb reads as lit
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.5, 0.4, 0.13, M_PI * 1.05, M_PI * 1.45);
  cairo_set_line_width(cr, 0.05);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, p.accent.a > 0 ? p.accent : Rgba{1, 1, 1, 0.8});
  cairo_stroke(cr);
}

void closeX(Pen& p) {
  p.line(0.26, 0.26, 0.74, 0.74, 0.12);
  p.line(0.74, 0.26, 0.26, 0.74, 0.12);
}

void tick(Pen& p) {
  cairo_move_to(p.cr, 0.18, 0.52);
  cairo_line_to(p.cr, 0.42, 0.74);
  cairo_line_to(p.cr, 0.82, 0.28);
  p.stroke(0.13);
}

void star(Pen& p) {
  starPath(p.cr, 0.5, 0.53, 0.44, 0.19);
  p.fill();
}

void coin(Pen& p) {
  Rgba gold = p.accent.a > 0 ? p.accent : Rgba{0.96, 0.7, 0.24, 1};
  // A disc of 0.36 over one of 0.44 leaves a rim 0.08 wide in ink.
  circle(p.cr, 0.5, 0.5, 0.44, p.ink);
  circle(p.cr, 0.5, 0.5, 0.36, gold);
  starPath(p.cr, 0.5, 0.52, 0.2, 0.09);
  p.fill();
}

void levels(Pen& p) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) roundRectPath(p.cr, 0.14 + c * 0.26, 0.14 + r * 0.26, 0.2, 0.2, 0.05);
  p.fill();
}

// With one head, a single arc sweeps 1.6 pi and ends at 1.25 pi. With two, each arc sweeps 0.85 pi
// and the second is the first turned by half a circle, leaving gaps of 0.15 pi for the heads.
void circularArrow(Pen& p, bool twoHeads) {
  cairo_t* cr = p.cr;
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.5, 0.52, 0.3, twoHeads ? -M_PI * 0.1 : -M_PI * 0.35, twoHeads ? M_PI * 0.75 : M_PI * 1.25);
  p.stroke();
  // Puts a triangle on the circle at angle ang: the base spans 0.14 to either side along the
  // radius and the tip lies 0.2 ahead along the tangent. At 1.25 pi the base centre is about
  // (0.29, 0.31) and the tip about (0.43, 0.17). The angle must equal the end of the arc just
  // drawn, or the head comes loose from it.
  auto head = [&](double ang) {
    double cx = 0.5 + 0.3 * std::cos(ang), cy = 0.52 + 0.3 * std::sin(ang);
    double tx = -std::sin(ang), ty = std::cos(ang);  // direction of travel (clockwise)
    double nx = std::cos(ang), ny = std::sin(ang);
    p.tri(cx + tx * 0.2, cy + ty * 0.2, cx + nx * 0.14, cy + ny * 0.14, cx - nx * 0.14,
          cy - ny * 0.14);
    p.fill();
  };
  if (twoHeads) {
    head(M_PI * 0.75);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.5, 0.52, 0.3, M_PI * 0.9, M_PI * 1.75);
    p.stroke();
    head(M_PI * 1.75);
  } else {
    head(M_PI * 1.25);
  }
}
void replay(Pen& p) { circularArrow(p, false); }
void refresh(Pen& p) { circularArrow(p, true); }

void next(Pen& p) {
  p.tri(0.2, 0.2, 0.2, 0.8, 0.66, 0.5);
  p.fill();
  roundRectPath(p.cr, 0.68, 0.2, 0.12, 0.6, 0.04);
  p.fill();
}

void play(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.3, 0.18);
  cairo_line_to(cr, 0.82, 0.5);
  cairo_line_to(cr, 0.3, 0.82);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 0.08);
  setColour(cr, p.ink);
  // Keeps the path so that the same triangle can be stroked. The stroke rounds the corners and
  // grows the shape by half its width, 0.04.
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
}

void lock(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_new_sub_path(cr);
  // The shackle goes from the left over the top to the right and down its right leg; the left leg
  // is a separate piece of the same path. Both legs end at 0.48, below the top of the body at
  // 0.46, so the body hides their round ends.
  cairo_arc(cr, 0.5, 0.4, 0.18, M_PI, 2 * M_PI);
  cairo_line_to(cr, 0.68, 0.48);
  cairo_move_to(cr, 0.32, 0.48);
  cairo_line_to(cr, 0.32, 0.4);
  p.stroke(0.09);
  roundRectPath(cr, 0.2, 0.46, 0.6, 0.42, 0.08);
  p.fill();
  circle(cr, 0.5, 0.64, 0.06, p.accent.a > 0 ? p.accent : Rgba{1, 1, 1, 0.9});
}

void clock(Pen& p) {
  p.ring(0.5, 0.52, 0.36);
  p.line(0.5, 0.52, 0.5, 0.32, 0.09);
  p.line(0.5, 0.52, 0.66, 0.6, 0.09);
  p.line(0.38, 0.08, 0.62, 0.08, 0.09);
}

void help(Pen& p) {
  p.ring(0.5, 0.5, 0.4, 0.09);
  cairo_t* cr = p.cr;
  cairo_new_sub_path(cr);
  // Starts at the left, passes over the top and stops at the lower right, from where the line
  // leads back to the middle for the stem of the question mark.
  cairo_arc(cr, 0.5, 0.38, 0.13, M_PI, M_PI * 2.3);
  cairo_line_to(cr, 0.5, 0.6);
  p.stroke(0.09);
  p.disc(0.5, 0.74, 0.055);
}

void feedback(Pen& p) {
  cairo_t* cr = p.cr;
  roundRectPath(cr, 0.1, 0.16, 0.8, 0.56, 0.16);
  p.fill();
  p.tri(0.26, 0.66, 0.46, 0.66, 0.24, 0.88);
  p.fill();
  Rgba dot = p.accent.a > 0 ? p.accent : Rgba{1, 1, 1, 1};
  circle(cr, 0.32, 0.44, 0.06, dot);
  circle(cr, 0.5, 0.44, 0.06, dot);
  circle(cr, 0.68, 0.44, 0.06, dot);
}

void task(Pen& p) {
  cairo_t* cr = p.cr;
  roundRectPath(cr, 0.18, 0.14, 0.64, 0.76, 0.08);
  p.stroke(0.08);
  roundRectPath(cr, 0.36, 0.08, 0.28, 0.14, 0.04);
  p.fill();
  cairo_move_to(cr, 0.3, 0.46);
  cairo_line_to(cr, 0.4, 0.56);
  cairo_line_to(cr, 0.56, 0.38);
  p.stroke(0.07);
  p.line(0.3, 0.72, 0.7, 0.72, 0.07);
  p.line(0.62, 0.5, 0.7, 0.5, 0.07);
}

void gift(Pen& p) {
  cairo_t* cr = p.cr;
  Rgba ribbon = p.accent.a > 0 ? p.accent : Rgba{1, 1, 1, 1};
  roundRectPath(cr, 0.16, 0.44, 0.68, 0.46, 0.05);
  p.fill();
  roundRectPath(cr, 0.1, 0.3, 0.8, 0.16, 0.04);
  p.fill();
  cairo_rectangle(cr, 0.45, 0.3, 0.1, 0.6);
  p.fillWith(ribbon);
  cairo_rectangle(cr, 0.16, 0.46, 0.68, 0.06);
  // Scales the ribbon's own alpha instead of setting a fixed one, so a translucent accent stays in
  // proportion.
  p.fillWith(ribbon.withAlpha(ribbon.a * 0.6));
  // the bow
  cairo_save(cr);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0.5, 0.3);
  // Both loops begin and end at (0.5, 0.3), the top of the lid, which forms the knot.
  cairo_curve_to(cr, 0.3, 0.06, 0.16, 0.26, 0.5, 0.3);
  cairo_move_to(cr, 0.5, 0.3);
  cairo_curve_to(cr, 0.7, 0.06, 0.84, 0.26, 0.5, 0.3);
  p.stroke(0.07);
  cairo_restore(cr);
}

void trophy(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.26, 0.14);
  cairo_line_to(cr, 0.74, 0.14);
  cairo_curve_to(cr, 0.74, 0.5, 0.62, 0.6, 0.5, 0.6);
  cairo_curve_to(cr, 0.38, 0.6, 0.26, 0.5, 0.26, 0.14);
  cairo_close_path(cr);
  p.fill();
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.26, 0.3, 0.12, M_PI / 2, M_PI * 1.5);
  p.stroke(0.07);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.74, 0.3, 0.12, -M_PI / 2, M_PI / 2);
  p.stroke(0.07);
  p.line(0.5, 0.6, 0.5, 0.76, 0.1);
  roundRectPath(cr, 0.3, 0.76, 0.4, 0.12, 0.03);
  p.fill();
}

void back(Pen& p) {
  p.line(0.22, 0.5, 0.8, 0.5, 0.12);
  cairo_move_to(p.cr, 0.46, 0.24);
  cairo_line_to(p.cr, 0.2, 0.5);
  cairo_line_to(p.cr, 0.46, 0.76);
  p.stroke(0.12);
}

// Draws n by n cells in boxes bw wide and bh high, with a thicker line at the box borders. For n
// 6, bw 3 and bh 2, the thick vertical is i = 3 and the thick horizontals are i = 2 and 4. All
// three numbers must be above zero, since they are used as divisors.
void miniGrid(Pen& p, int n, int bw, int bh) {
  cairo_t* cr = p.cr;
  double x0 = 0.1, s = 0.8, c = s / n;
  roundRectPath(cr, x0, x0, s, s, 0.08);
  p.stroke(0.07);
  for (int i = 1; i < n; ++i) {
    double w = (i % bw == 0) ? 0.06 : 0.025;
    p.line(x0 + i * c, x0, x0 + i * c, x0 + s, w);
  }
  for (int i = 1; i < n; ++i) {
    double w = (i % bh == 0) ? 0.06 : 0.025;
    p.line(x0, x0 + i * c, x0 + s, x0 + i * c, w);
  }
}
void grid4(Pen& p) { miniGrid(p, 4, 2, 2); }
void grid6(Pen& p) { miniGrid(p, 6, 3, 2); }
void grid9(Pen& p) { miniGrid(p, 9, 3, 3); }
void gridX(Pen& p) {
  miniGrid(p, 9, 3, 3);
  p.line(0.14, 0.86, 0.86, 0.14, 0.07);
  p.line(0.14, 0.14, 0.86, 0.86, 0.07);
}
void gridP(Pen& p) {
  miniGrid(p, 9, 3, 3);
  p.line(0.14, 0.86, 0.86, 0.14, 0.07);
  double c = 0.8 / 9;
  // The two shaded windows start at cells 1 and 5 counted from zero and are three cells wide, so
  // they cover cells 1 to 3 and 5 to 7 on both axes. They go on last, at 45 percent of the ink's
  // alpha, so the lines stay visible beneath.
  roundRectPath(p.cr, 0.1 + c, 0.1 + c, 3 * c, 3 * c, 0.02);
  roundRectPath(p.cr, 0.1 + 5 * c, 0.1 + 5 * c, 3 * c, 3 * c, 0.02);
  p.fillWith(p.ink.withAlpha(p.ink.a * 0.45));
}

void blocks(Pen& p) {
  const double cells[][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}};
  for (auto& c : cells) roundRectPath(p.cr, 0.12 + c[0] * 0.26, 0.12 + c[1] * 0.26, 0.23, 0.23, 0.05);
  p.fill();
  roundRectPath(p.cr, 0.12 + 2 * 0.26, 0.12 + 2 * 0.26, 0.23, 0.23, 0.05);
  // The seventh block fills the free corner at column 2, row 2, in its own colour so it stands out
  // from the six laid in one path.
  p.fillWith(p.accent.a > 0 ? p.accent : p.ink.withAlpha(0.5));
}

// Corners start at 30 degrees and step by 60, so a point faces up and down. Hexagons of radius r
// in this position tile with centres sqrt(3) * r apart in a row and rows 1.5 * r apart.
void hexPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) {
    double a = M_PI / 6 + i * M_PI / 3;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void hex(Pen& p) {
  // Centres are spaced for radius 0.17 but the shapes are drawn at 92 percent of it, which leaves
  // the gaps. The rows hold two, three and one hexagons, at y 0.32, 0.575 and 0.83.
  double r = 0.17, dx = r * std::sqrt(3.0);
  hexPath(p.cr, 0.5 - dx / 2, 0.32, r * 0.92);
  hexPath(p.cr, 0.5 + dx / 2, 0.32, r * 0.92);
  hexPath(p.cr, 0.5 - dx, 0.32 + 1.5 * r, r * 0.92);
  p.fill();
  hexPath(p.cr, 0.5, 0.32 + 1.5 * r, r * 0.92);
  hexPath(p.cr, 0.5 + dx, 0.32 + 1.5 * r, r * 0.92);
  hexPath(p.cr, 0.5 - dx / 2, 0.32 + 3 * r, r * 0.92);
  p.fillWith(p.accent.a > 0 ? p.accent : p.ink.withAlpha(0.5));
}

void starlink(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.24, 0.26);
  cairo_line_to(cr, 0.24, 0.72);
  cairo_line_to(cr, 0.74, 0.72);
  p.stroke(0.1);
  starPath(cr, 0.24, 0.24, 0.2, 0.09);
  p.fill();
  starPath(cr, 0.76, 0.72, 0.2, 0.09);
  p.fill();
  starPath(cr, 0.74, 0.28, 0.15, 0.07);
  p.fillWith(p.accent.a > 0 ? p.accent : p.ink.withAlpha(0.5));
}

void plusone(Pen& p) {
  roundRectPath(p.cr, 0.1, 0.1, 0.8, 0.8, 0.18);
  p.stroke(0.08);
  p.line(0.26, 0.5, 0.5, 0.5, 0.1);
  p.line(0.38, 0.38, 0.38, 0.62, 0.1);
  cairo_move_to(p.cr, 0.6, 0.36);
  cairo_line_to(p.cr, 0.68, 0.3);
  cairo_line_to(p.cr, 0.68, 0.72);
  p.stroke(0.1);
}

void arithmetic(Pen& p) {
  p.line(0.14, 0.3, 0.42, 0.3, 0.08);
  p.line(0.28, 0.16, 0.28, 0.44, 0.08);
  p.line(0.58, 0.3, 0.86, 0.3, 0.08);
  p.line(0.18, 0.6, 0.38, 0.8, 0.08);
  p.line(0.38, 0.6, 0.18, 0.8, 0.08);
  p.line(0.58, 0.7, 0.86, 0.7, 0.08);
  p.disc(0.72, 0.58, 0.045);
  p.disc(0.72, 0.82, 0.045);
}

// A hand pointing up with its index finger, the tip near (0.3, 0.1): white (ink) with a dark
// edge (accent) so it reads on light and dark ground alike. Every part is stroked first and
// filled after, so only the outline of the whole hand stays.
void hand(Pen& p) {
  cairo_t* cr = p.cr;
  // Lays the whole outline as one path. It is a lambda because the stroke empties the path, so the
  // fill needs it laid again.
  auto parts = [cr] {
    roundRectPath(cr, 0.21, 0.06, 0.17, 0.56, 0.085);  // index finger
    roundRectPath(cr, 0.37, 0.36, 0.15, 0.3, 0.075);   // the three curled fingers
    roundRectPath(cr, 0.5, 0.4, 0.14, 0.28, 0.07);
    roundRectPath(cr, 0.62, 0.45, 0.13, 0.25, 0.065);
    roundRectPath(cr, 0.21, 0.5, 0.54, 0.42, 0.16);    // palm
  };
  const Rgba edge = p.accent.a > 0 ? p.accent : Rgba{0.13, 0.19, 0.29, 1};
  parts();
  cairo_set_line_width(cr, 0.09);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, edge);
  cairo_stroke(cr);
  // The thumb, folded across the palm.
  cairo_move_to(cr, 0.3, 0.66);
  cairo_curve_to(cr, 0.16, 0.6, 0.1, 0.68, 0.18, 0.76);
  cairo_line_to(cr, 0.3, 0.84);
  cairo_set_line_width(cr, 0.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The thumb's edge must go down before the hand is filled, so that the fill hides the part lying
  // over the palm. The thumb is then drawn again at width 0.11 over this 0.2, leaving an edge of
  // 0.045, the same as the visible half of the 0.09 outline.
  cairo_stroke(cr);
  parts();
  setColour(cr, p.ink);
  cairo_fill(cr);
  cairo_move_to(cr, 0.3, 0.66);
  cairo_curve_to(cr, 0.16, 0.6, 0.1, 0.68, 0.18, 0.76);
  cairo_line_to(cr, 0.3, 0.84);
  cairo_set_line_width(cr, 0.11);
  cairo_stroke(cr);
  // Where the curled fingers meet the palm.
  setColour(cr, edge);
  cairo_set_line_width(cr, 0.03);
  for (double x : {0.505, 0.63}) {
    cairo_move_to(cr, x, 0.46);
    cairo_line_to(cr, x, 0.58);
  }
  cairo_stroke(cr);
}

// Built on the first call and kept for the life of the program. The keys are the names that
// callers pass to drawIcon, and a repeated key would be dropped without an error. The lambda for
// redo captures nothing, which lets it convert to a plain function pointer.
const std::map<std::string, void (*)(Pen&)>& table() {
  static const std::map<std::string, void (*)(Pen&)> t = {
      {"undo", undoArrow},
      {"redo", [](Pen& p) { mirrored(p, undoArrow); }},
      {"flag", flag},
      {"pencil", pencil},
      {"eraser", eraser},
      {"pause", pause},
      {"home", home},
      {"share", share},
      {"sound-on", soundOn},
      {"sound-off", soundOff},
      {"video", video},
      {"hint", hint},
      {"close", closeX},
      {"tick", tick},
      {"star", star},
      {"coin", coin},
      {"levels", levels},
      {"replay", replay},
      {"refresh", refresh},
      {"next", next},
      {"play", play},
      {"lock", lock},
      {"clock", clock},
      {"hand", hand},
      {"help", help},
      {"feedback", feedback},
      {"task", task},
      {"gift", gift},
      {"trophy", trophy},
      {"back", back},
      {"grid4", grid4},
      {"grid6", grid6},
      {"grid9", grid9},
      {"gridx", gridX},
      {"gridp", gridP},
      {"blocks", blocks},
      {"hex", hex},
      {"starlink", starlink},
      {"plusone", plusone},
      {"arithmetic", arithmetic},
  };
  return t;
}

}  // namespace

// Maps the unit square to a square of side size with its top left at (x, y): at size 96 and
// position (10, 20), the centre (0.5, 0.5) falls on (58, 68). The lookup comes before cairo_save,
// so an unknown name throws with the context untouched. Start with no pending path, since the
// saved state does not include it and the icon's first fill or stroke could paint it.
void drawIcon(cairo_t* cr, const std::string& name, double x, double y, double size,
              const Rgba& ink, const Rgba& accent) {
  auto it = table().find(name);
  if (it == table().end()) throw std::runtime_error("unknown icon '" + name + "'");
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size, size);
  Pen p{cr, ink, accent};
  it->second(p);
  cairo_restore(cr);
}

// Filled once from the map, so the names come in sorted order and the reference stays valid until
// the program ends.
const std::vector<std::string>& iconNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [k, f] : table()) v.push_back(k);
    return v;
  }();
  return names;
}

}  // namespace assetgen
