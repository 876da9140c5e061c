// Hexagon pictures: flat-topped cells with a mark of their own (so two parts never differ by
// colour alone), and the short bars that outline a board of them.
#include <cmath>

#include "tools/assetgen/painters.h"

namespace assetgen {
namespace {

// The six corners of a flat-topped hexagon filling the box (x, y, w, h), top-left origin.
void hexPath(cairo_t* cr, double x, double y, double w, double h) {
  // Corners lie at the quarter points of the top and bottom edges and halfway down the sides. A
  // 100 by 86 box gives (25,0), (75,0), (100,43), (75,86), (25,86) and (0,43), close to regular;
  // other proportions stretch the shape. The path is left unpainted so the caller can fill, clip
  // or stroke it.
  cairo_move_to(cr, x + w * 0.25, y);
  cairo_line_to(cr, x + w * 0.75, y);
  cairo_line_to(cr, x + w, y + h / 2);
  cairo_line_to(cr, x + w * 0.75, y + h);
  cairo_line_to(cr, x + w * 0.25, y + h);
  cairo_line_to(cr, x, y + h / 2);
  cairo_close_path(cr);
}

}  // namespace

Surface paintHexagon(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a hexagon needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  const double inset = s.num("inset", 1.5), lip = s.num("lip", 0);
  const Rgba fill = s.colour("fill", "primary");
  // The lip: the same hexagon a little lower and darker, so the cell stands off the board.
  if (lip > 0) {
    hexPath(cr, inset, inset + lip, w - 2 * inset, h - 2 * inset - lip);
    setColour(cr, s.colour("lip-colour", "primary-dark"));
    cairo_fill(cr);
  }
  hexPath(cr, inset, inset, w - 2 * inset, h - 2 * inset - lip);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  fillVertical(cr, fill.shade(0.06), s.colour("fill-bottom", "none").a > 0 ? s.colour("fill-bottom", "none") : fill.shade(-0.04), 0, h);
  cairo_restore(cr);
  const Rgba border = s.colour("border", "none");
  if (border.a > 0) {
    const double bw = s.num("border-width", 2);
    hexPath(cr, inset + bw / 2, inset + bw / 2, w - 2 * inset - bw, h - 2 * inset - lip - bw);
    setColour(cr, border);
    cairo_set_line_width(cr, bw);
    cairo_stroke(cr);
  }
  const std::string mark = s.str("mark", "none");
  if (!drawMark(cr, mark, w / 2.0, (h - lip) / 2.0, std::min(w, h) * 0.3, s.colour("mark-colour", "white/0.75")))
    s.fail("unknown hexagon mark '" + mark + "'");
  cairo_destroy(cr);
  return surf;
}

Surface paintHexSide(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a hexagon side needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  const double t = s.num("thickness", 6);
  const std::string side = s.str("side", "top");
  double x0, y0, x1, y1;
  // Opposite sides of a hexagon are parallel, so each pair of names shares one picture.
  if (side == "top" || side == "bottom") {
    // Round caps add t / 2 beyond each end, hence the shortened line: with w = 60 and t = 6 it
    // runs from 3 to 57 and the caps reach 0 and 60.
    x0 = t / 2, y0 = h / 2.0, x1 = w - t / 2, y1 = h / 2.0;
  } else if (side == "rightUp" || side == "leftDown") {
    x0 = t / 2, y0 = t / 2, x1 = w - t / 2, y1 = h - t / 2;  // top left to bottom right
  } else if (side == "rightDown" || side == "leftUp") {
    x0 = t / 2, y0 = h - t / 2, x1 = w - t / 2, y1 = t / 2;
  } else {
    // The end points have no values on this branch, so fail must not return.
    s.fail("side is top, rightUp, rightDown, bottom, leftDown or leftUp");
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, t);
  setColour(cr, s.colour("colour", "primary-dark"));
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return surf;
}

}  // namespace assetgen
