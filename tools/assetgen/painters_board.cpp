// Digit strips for char-map labels and the board grids.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/painters.h"

namespace assetgen {
namespace {

// A char map reads glyphs left to right in cells of exactly the glyph size, so each glyph is
// centred in its own cell and all share one baseline.
void drawStripGlyph(const Spec& s, cairo_t* cr, const std::string& ch, const TextStyle& st,
                    const TextBox& all, double cellX, double gw, double centreY) {
  TextBox one;
  try {
    one = measureText(ch, st, s.lang());
  } catch (const std::exception& e) {
    s.fail(e.what());
  }
  double x = cellX + gw / 2 - one.inkX - one.inkWidth / 2;
  double y = centreY - all.inkY - all.inkHeight / 2;
  try {
    drawTextAt(cr, ch, st, s.lang(), x, y);
  } catch (const std::exception& e) {
    s.fail(e.what());
  }
}

}  // namespace

Surface paintDigits(const Spec& s) {
  std::vector<double> g = s.nums("glyph");
  if (g.size() != 2 || g[0] < 2 || g[1] < 2) s.fail("glyph wants a width and a height");
  const double gw = g[0], gh = g[1];
  const std::string chars = s.str("chars", "0123456789");
  TextStyle st;
  st.bold = s.flag("bold", true);
  st.colour = s.colour("colour", "ink");
  st.outline = s.colour("outline", "none");
  st.outlineWidth = s.num("outline-width", st.outline.a > 0 ? 2 : 0);
  // Size the font so the tallest glyph fills the wanted share of the cell and the widest fits.
  st.px = 100;
  TextBox ref = measureText(chars, st, s.lang());
  double wantH = gh * s.num("ink-height", 0.74);
  st.px = std::floor(100 * wantH / std::max(1.0, ref.inkHeight));
  for (;;) {
    double widest = 0;
    for (char c : chars) widest = std::max(widest, measureText(std::string(1, c), st, s.lang()).inkWidth);
    if (widest + 2 * st.outlineWidth <= gw * s.num("ink-width", 0.9) || st.px <= 6) break;
    st.px -= 1;
  }
  TextBox all = measureText(chars, st, s.lang());
  const int n = static_cast<int>(chars.size());
  Surface surf = newSurface(static_cast<int>(gw) * n, static_cast<int>(gh));
  cairo_t* cr = cairo_create(surf.get());
  double centreY = gh * s.num("centre-y", 0.5);
  std::string mark = s.str("mark", "none");
  Rgba markColour = s.has("mark-colour") ? s.colour("mark-colour", "ink") : st.colour;
  for (int i = 0; i < n; ++i) {
    double cellX = i * gw;
    drawStripGlyph(s, cr, std::string(1, chars[i]), st, all, cellX, gw, centreY);
    // Marks tell the kinds of digits apart by shape as well as by colour.
    double inkBottom = centreY + all.inkHeight / 2;
    double room = gh - inkBottom;
    if (mark == "dot") {
      circle(cr, cellX + gw / 2, inkBottom + room * 0.55, std::max(1.5, std::min(room * 0.32, gw * 0.1)), markColour);
    } else if (mark == "bar") {
      double bw = gw * 0.62, bh = std::max(2.0, std::min(room * 0.5, gh * 0.07));
      fillRoundRect(cr, cellX + (gw - bw) / 2, inkBottom + (room - bh) / 2, bw, bh, bh / 2, markColour);
    } else if (mark != "none") {
      s.fail("mark is none, dot or bar");
    }
  }
  cairo_destroy(cr);
  return surf;
}

Surface paintGrid(const Spec& s) {
  const int n = static_cast<int>(s.num("cells", 9));
  const int cell = static_cast<int>(s.num("cell", 74));
  std::vector<double> box = s.nums("box");
  if (box.size() != 2) s.fail("box wants a width and a height in cells");
  const int bw = static_cast<int>(box[0]), bh = static_cast<int>(box[1]);
  if (n < 2 || n > 16 || bw < 1 || bh < 1 || n % bw || n % bh) s.fail("cells must split into whole boxes");
  const int W = gridSpan(n, cell, bw), H = gridSpan(n, cell, bh);
  Surface surf = newSurface(W, H);
  cairo_t* cr = cairo_create(surf.get());
  const double r = s.num("radius", 10);
  fillRoundRect(cr, 0, 0, W, H, r, s.colour("border", "ink"));
  fillRoundRect(cr, 4, 4, W - 8, H - 8, std::max(0.0, r - 4), s.colour("box-line", "line-strong"));
  // Inside each box the 2-unit gaps between cells show the light line colour.
  Rgba thin = s.colour("line", "line");
  for (int by = 0; by < n / bh; ++by)
    for (int bx = 0; bx < n / bw; ++bx) {
      int x0 = cellStart(bx * bw, cell, bw), x1 = cellStart(bx * bw + bw - 1, cell, bw) + cell;
      int y0 = cellStart(by * bh, cell, bh), y1 = cellStart(by * bh + bh - 1, cell, bh) + cell;
      cairo_rectangle(cr, x0, H - y1, x1 - x0, y1 - y0);
      setColour(cr, thin);
      cairo_fill(cr);
    }
  std::string extra = s.str("extra", "none");
  if (extra != "none" && extra != "x" && extra != "p") s.fail("extra is none, x or p");
  if (extra != "none" && n != 9) s.fail("the x and p regions are drawn on 9x9 boards");
  auto onDiagonal = [&](int x, int y) { return x == y || (extra == "x" && x == n - 1 - y); };
  auto inWindow = [&](int x, int y) {
    return extra == "p" && ((x >= 1 && x <= 3 && y >= 5 && y <= 7) || (x >= 5 && x <= 7 && y >= 1 && y <= 3));
  };
  Rgba fill = s.colour("cell-fill", "white");
  Rgba diag = s.colour("extra-fill", "violet-soft");
  Rgba window = s.colour("window-fill", "mint-soft");
  Rgba hatch = s.colour("hatch", "violet/0.22");
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      // Cells are placed with y upward, as the board places them; the picture's rows run down.
      double px = cellStart(x, cell, bw), py = H - cellStart(y, cell, bh) - cell;
      bool d = extra != "none" && onDiagonal(x, y), wdw = inWindow(x, y);
      cairo_rectangle(cr, px, py, cell, cell);
      setColour(cr, d ? diag : wdw ? window : fill);
      cairo_fill(cr);
      if (d) {
        // Hatching marks the extra region for players who cannot tell the tint apart.
        cairo_save(cr);
        cairo_rectangle(cr, px, py, cell, cell);
        cairo_clip(cr);
        cairo_set_line_width(cr, std::max(2.0, cell * 0.035));
        setColour(cr, hatch);
        for (double k = -cell; k < cell; k += cell / 5.0) {
          cairo_move_to(cr, px + k, py + cell);
          cairo_line_to(cr, px + k + cell, py);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
      } else if (wdw) {
        cairo_save(cr);
        Rgba dots = s.colour("window-dots", "mint-dark/0.25");
        for (double yy = cell / 8.0; yy < cell; yy += cell / 4.0)
          for (double xx = cell / 8.0; xx < cell; xx += cell / 4.0)
            circle(cr, px + xx, py + yy, std::max(1.5, cell * 0.03), dots);
        cairo_restore(cr);
      }
    }
  cairo_destroy(cr);
  return surf;
}

}  // namespace assetgen
