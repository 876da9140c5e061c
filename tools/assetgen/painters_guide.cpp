// The pages of the how-to-play guide and the app's logo. Guide pages are whole screens
// (720 x 1280) that the guide stretches to the visible area.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/assetgen/icons.h"
#include "tools/assetgen/painters.h"

namespace assetgen {
namespace {

// A valid solved board of any of the three sizes, from the usual shifted-row pattern.
int solvedValue(int n, int row, int col) {
  // Boxes are 2 high on the 4 and 6 boards and 3 high on the 9 board. Sizes outside 4, 6 and 9
  // must be rejected before this is called, as pageRules does.
  int bh = n == 9 ? 3 : 2;
  int shift = n / bh;  // cells a row moves along inside its band
  // Rows in one band differ by a whole box width, so a box gets no repeats; row / bh adds one step
  // per band, so columns don't repeat either. For n = 6, row 3, column 4: 3 * 3 + 1 + 4 = 14, 14 %
  // 6 = 2, giving 3.
  return (row * shift + row / bh + col) % n + 1;
}

TextBox say(const Spec& s, cairo_t* cr, const std::string& text, TextStyle st, double cx, double cy) {
  try {
    return drawText(cr, text, st, s.lang(), cx, cy);
  } catch (const std::exception& e) {
    // Text errors are passed on as errors of the recipe block. No value is returned after this
    // call, so fail must not come back.
    s.fail(e.what());
  }
}

void drawMiniBoard(const Spec& s, cairo_t* cr, int n, double x, double y, double size) {
  // Boxes are 2x2 for 4, 3 wide by 2 high for 6 and 3x3 for 9. The heights must agree with
  // solvedValue, or the drawn boxes would hold repeated digits.
  int bw = n == 4 ? 2 : 3, bh = n == 9 ? 3 : 2;
  double c = size / n;
  Rgba rowTint = s.colour("row-tint", "accent-soft"), colTint = s.colour("col-tint", "primary-soft"),
       boxTint = s.colour("box-tint", "mint-soft");
  // The edge goes down first and 6 units larger on each side; the white square then covers all but
  // a frame of that width.
  fillRoundRect(cr, x - 6, y - 6, size + 12, size + 12, 14, s.colour("board-edge", "ink"));
  cairo_rectangle(cr, x, y, size, size);
  setColour(cr, s.colour("cell-fill", "white"));
  cairo_fill(cr);
  // The last row and last column are lit because they stay clear of the top-left box at all three
  // sizes, so the three tints remain separate areas.
  int hiRow = n - 1, hiCol = n - 1;
  for (int r = 0; r < n; ++r)
    for (int col = 0; col < n; ++col) {
      bool inRow = r == hiRow, inCol = col == hiCol, inBox = r < bh && col < bw;
      // The lit row and column cross in the bottom-right cell, where the row tint wins because it
      // is tested first. Zero alpha means no tint and leaves the white square showing.
      Rgba tint = inBox ? boxTint : inRow ? rowTint : inCol ? colTint : Rgba{0, 0, 0, 0};
      if (tint.a > 0) {
        cairo_rectangle(cr, x + col * c, y + r * c, c, c);
        setColour(cr, tint);
        cairo_fill(cr);
      }
    }
  // lines: thin inside boxes, thick between them
  for (int i = 1; i < n; ++i) {
    bool thickV = i % bw == 0, thickH = i % bh == 0;
    cairo_set_line_width(cr, thickV ? 4 : 1.5);
    setColour(cr, thickV ? s.colour("box-line", "line-strong") : s.colour("line", "line"));
    cairo_move_to(cr, x + i * c, y);
    cairo_line_to(cr, x + i * c, y + size);
    cairo_stroke(cr);
    cairo_set_line_width(cr, thickH ? 4 : 1.5);
    setColour(cr, thickH ? s.colour("box-line", "line-strong") : s.colour("line", "line"));
    cairo_move_to(cr, x, y + i * c);
    cairo_line_to(cr, x + size, y + i * c);
    cairo_stroke(cr);
  }
  // The seed depends on the board size alone, so pages that differ only in language or colours
  // show the same cells.
  Rng rng(1234 + n);
  TextStyle given;
  given.px = c * 0.62;
  given.bold = true;
  given.colour = s.colour("given", "given-ink");
  TextStyle entry = given;
  entry.bold = false;
  entry.colour = s.colour("entry", "entry-ink");
  for (int r = 0; r < n; ++r)
    for (int col = 0; col < n; ++col) {
      // Lit cells always show their digit, so the row, column and box each read as a full set. The
      // random draw is made only for the other cells; changing the order of these tests would
      // shift all later draws and alter the picture.
      bool shown = r == hiRow || col == hiCol || (r < bh && col < bw) || rng.next() < 0.35;
      if (!shown) continue;
      // A second draw, made for shown cells only, styles about three in ten as the player's own
      // entries instead of givens.
      bool isEntry = rng.next() < 0.3;
      std::string d = std::to_string(solvedValue(n, r, col));
      try {
        drawTextInkCentred(cr, d, isEntry ? entry : given, s.lang(), x + (col + 0.5) * c, y + (r + 0.5) * c);
      } catch (const std::exception& e) {
        s.fail(e.what());
      }
    }
}

void legendChip(const Spec& s, cairo_t* cr, const Rgba& tint, const std::string& text, double cx, double cy) {
  TextStyle st;
  st.px = 28;
  st.colour = s.colour("text-colour", "ink");
  TextBox b = measureText(text, st, s.lang());
  // Swatch (44), gap (14) and text are centred on cx as one unit. With text 100 wide, w is 158,
  // the swatch starts at cx - 79 and the text ends at cx + 79.
  double w = 44 + 14 + b.width, x = cx - w / 2;
  fillRoundRect(cr, x, cy - 22, 44, 44, 10, tint);
  strokeRoundRect(cr, x, cy - 22, 44, 44, 10, s.colour("line-strong", "line-strong"), 2);
  say(s, cr, text, st, x + 58 + b.width / 2, cy);
}

void cellBox(cairo_t* cr, double x, double y, double c, const Rgba& fill, const Rgba& ring) {
  fillRoundRect(cr, x, y, c, c, c * 0.14, fill);
  // A ring with zero alpha means no ring. The line is 6% of the cell but at least 3, a minimum
  // that takes over for cells under 50.
  if (ring.a > 0) strokeRoundRect(cr, x, y, c, c, c * 0.14, ring, std::max(3.0, c * 0.06));
}

void key(cairo_t* cr, double x, double y, double sz, bool pressed, const Spec& s) {
  Face f;
  // The first name is the recipe's own setting and the second is the fallback, so a recipe can
  // recolour pressed and idle keys separately.
  f.fill = s.colour(pressed ? "key-on" : "key-off", pressed ? "primary" : "white");
  f.fillBottom = f.fill.shade(-0.05);
  f.lip = s.colour(pressed ? "key-on-lip" : "key-off-lip", pressed ? "primary-dark" : "line");
  f.border = pressed ? Rgba{0, 0, 0, 0} : s.colour("line-soft", "line-soft");
  f.borderWidth = pressed ? 0 : 2;
  // The lip of 6 is repeated in pageInput, which centres its digits at (ks - 6) / 2; change both
  // together or the digits sit off the key's face.
  drawKey(cr, x, y, sz, sz, sz * 0.26, 6, f);
}

void pageRules(const Spec& s, cairo_t* cr, double top) {
  int n = static_cast<int>(s.num("board", 9));
  if (n != 4 && n != 6 && n != 9) s.fail("board is 4, 6 or 9");
  double size = 470;
  drawMiniBoard(s, cr, n, 360 - size / 2, top + 40, size);
  double ly = top + 40 + size + 58;
  // The chips use the same colour settings and fallbacks as drawMiniBoard, and must keep doing so
  // for the legend to match the board. Centres are 210 apart, so labels of equal width start to
  // touch once they reach 152, as swatch and gap take 58.
  legendChip(s, cr, s.colour("row-tint", "accent-soft"), s.need("label-row"), 150, ly);
  legendChip(s, cr, s.colour("col-tint", "primary-soft"), s.need("label-col"), 360, ly);
  legendChip(s, cr, s.colour("box-tint", "mint-soft"), s.need("label-box"), 570, ly);
}

void pageInput(const Spec& s, cairo_t* cr, double top) {
  // a corner of a board with the chosen cell, then the number keys, then a cell with notes
  double c = 84, x0 = 360 - 1.5 * c, y0 = top + 40;
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) {
      bool chosen = r == 1 && col == 1;
      // Each cell is pulled in by 3 on every side, which leaves a gap of 6 between neighbours.
      cellBox(cr, x0 + col * c + 3, y0 + r * c + 3, c - 6,
              chosen ? s.colour("select", "select-fill") : s.colour("cell", "given-bg"),
              chosen ? s.colour("select-ring", "select-ring") : Rgba{0, 0, 0, 0});
    }
  TextStyle big;
  big.px = 60;
  big.bold = true;
  big.colour = s.colour("given", "given-ink");
  drawTextInkCentred(cr, "4", big, s.lang(), x0 + 0.5 * c, y0 + 0.5 * c);
  drawTextInkCentred(cr, "9", big, s.lang(), x0 + 2.5 * c, y0 + 1.5 * c);
  big.bold = false;
  big.colour = s.colour("entry", "entry-ink");
  // This 7 stands in the chosen cell as an entry and pairs with the pressed key below; a different
  // digit here needs the key test changed too.
  drawTextInkCentred(cr, "7", big, s.lang(), x0 + 1.5 * c, y0 + 1.5 * c);
  TextStyle cap;
  cap.px = 28;
  cap.colour = s.colour("text-colour", "ink");
  say(s, cr, s.need("step1"), cap, 360, y0 + 3 * c + 30);
  double ky = y0 + 3 * c + 70, ks = 76;
  for (int i = 0; i < 5; ++i) {
    // Five keys of 76 and four gaps of 12 span 428, so the row starts 214 left of the middle at
    // 146 and ends at 574.
    double kx = 360 - 2.5 * ks - 2 * 12 + i * (ks + 12);
    bool on = i + 5 == 7;  // the key that was just pressed
    key(cr, kx, ky, ks, on, s);
    TextStyle kt;
    kt.px = 40;
    kt.bold = true;
    kt.colour = on ? Rgba{1, 1, 1, 1} : s.colour("given", "given-ink");
    drawTextInkCentred(cr, std::to_string(i + 5), kt, s.lang(), kx + ks / 2, ky + (ks - 6) / 2);
  }
  say(s, cr, s.need("step2"), cap, 360, ky + ks + 30);
  // notes
  double ny = ky + ks + 70, nc = 120, nx = 360 - nc - 30;
  cellBox(cr, nx, ny, nc, s.colour("cell", "white"), s.colour("line-strong", "line-strong"));
  TextStyle note;
  note.px = 30;
  note.colour = s.colour("note", "note-ink");
  const int notes[] = {1, 3, 7};
  for (int d : notes) {
    // Notes sit on a 3x3 grid a quarter cell apart, using whole-number division for the row. For
    // 7, (7 - 1) % 3 = 0 and (7 - 1) / 3 = 2, so it lands at the lower left, 30 across and 90
    // down.
    double px = nx + nc / 4 + ((d - 1) % 3) * nc / 4, py = ny + nc / 4 + ((d - 1) / 3) * nc / 4;
    drawTextInkCentred(cr, std::to_string(d), note, s.lang(), px, py);
  }
  double bx = 360 + 30, bs = 120;
  Face f;
  f.fill = s.colour("accent", "accent");
  f.fillBottom = f.fill.shade(-0.05);
  f.lip = s.colour("accent-dark", "accent-dark");
  drawKey(cr, bx, ny, bs, bs, 30, 7, f);
  drawIcon(cr, "pencil", bx + 25, ny + 18, 70, s.colour("accent-ink", "accent-ink"), Rgba{0, 0, 0, 0});
  TextStyle body;
  body.px = 28;
  body.colour = s.colour("text-colour", "ink");
  body.wrap = 560;
  say(s, cr, s.need("step3"), body, 360, ny + nc + 64);
}

void pageTools(const Spec& s, cairo_t* cr, double top) {
  double y = top + 30;
  for (int i = 1; i <= 8; ++i) {
    std::string item = s.str("item" + std::to_string(i));
    // A skipped item leaves no hole, because y moves on only after a row has been drawn.
    if (item.empty()) continue;
    // Only the first bar splits the item, so the text itself may contain more of them.
    size_t bar = item.find('|');
    if (bar == std::string::npos) s.fail("item" + std::to_string(i) + " reads 'icon|text'");
    std::string icon = item.substr(0, bar), text = item.substr(bar + 1);
    double ks = 86;
    Face f;
    f.fill = s.colour("key", "white");
    f.fillBottom = f.fill.shade(-0.05);
    f.lip = s.colour("key-lip", "line");
    f.border = s.colour("line-soft", "line-soft");
    f.borderWidth = 2;
    drawKey(cr, 80, y, ks, ks, 22, 6, f);
    try {
      drawIcon(cr, icon, 80 + 19, y + 16, 48, s.colour("icon-colour", "ink"), s.colour("icon-accent", "accent"));
    } catch (const std::exception& e) {
      s.fail(e.what());
    }
    TextStyle st;
    st.px = 28;
    st.colour = s.colour("text-colour", "ink");
    st.align = Align::Left;
    st.wrap = 440;
    try {
      TextBox b = measureText(text, st, s.lang());
      // The text block is centred on y + 40, the middle of the key's face once the lip of 6 is
      // taken from its 86.
      drawTextAt(cr, text, st, s.lang(), 200, y + 40 - b.height / 2);
    } catch (const std::exception& e) {
      s.fail(e.what());
    }
    y += 104;
  }
}

}  // namespace

Surface paintGuide(const Spec& s) {
  int w, h;
  s.size(w, h);
  // The layout below uses fixed coordinates, such as 360 for the middle, so no other size would
  // fit it.
  if (w != 720 || h != 1280) s.fail("a guide page is 720 x 1280");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  cairo_rectangle(cr, 0, 0, w, h);
  fillVertical(cr, s.colour("top", "sky-top"), s.colour("bottom", "sky-bottom"), 0, h);
  // the page number as a soft badge, so a player knows where in the guide they are
  TextStyle title = textStyle(s, "title", 50, "ink", true);
  title.px = fitText(s.need("title"), title, s.lang(), 600, 120, 24);
  say(s, cr, s.need("title"), title, 360, 150);
  double cardTop = 250, cardH = 800;
  Face card;
  card.fill = s.colour("card", "white");
  card.fillBottom = s.colour("card-bottom", "paper");
  card.lip = s.colour("card-lip", "line");
  // The card covers 40 to 680 across and 250 to 1050 down. It has to be drawn before the page
  // content, which is painted on top of it.
  drawKey(cr, 40, cardTop, 640, cardH, 40, 10, card);
  std::string page = s.need("page");
  if (page == "rules")
    pageRules(s, cr, cardTop);
  else if (page == "input")
    pageInput(s, cr, cardTop);
  else if (page == "tools")
    pageTools(s, cr, cardTop);
  else
    s.fail("page is rules, input or tools");
  if (s.has("body")) {
    TextStyle body = textStyle(s, "body", 30, "ink", false);
    body.wrap = 560;
    body.spacing = 6;
    say(s, cr, s.need("body"), body, 360, cardTop + cardH - 130);
  }
  if (s.has("tap")) {
    TextStyle tap = textStyle(s, "tap", 28, "ink-soft", false);
    say(s, cr, s.need("tap"), tap, 360, 1140);
  }
  cairo_destroy(cr);
  return surf;
}

namespace {

// The app's mark: four tiles numbered 1 to 4 in a square of side `side` at (x, y), one for
// each colour of the palette's accents. Digits are left out when they would be too small to read.
void drawMark(const Spec& s, cairo_t* cr, double x, double y, double side, bool digits) {
  const char* tiles[] = {"primary", "accent", "mint", "coral"};
  // Two tiles and one gap fill the side exactly: a side of 100 gives a gap of 6 and tiles of 47.
  const double gap = side * 0.06, ts = (side - gap) / 2;
  TextStyle digit;
  digit.px = ts * 0.62;
  digit.bold = true;
  for (int i = 0; i < 4; ++i) {
    double tx = x + (i % 2) * (ts + gap), ty = y + (i / 2) * (ts + gap);
    Face f;
    // Lip and lower shade derive from the fill, so a recipe recolours a whole tile with one
    // setting, tile1 to tile4.
    f.fill = s.colour(std::string("tile") + std::to_string(i + 1), tiles[i]);
    f.fillBottom = f.fill.shade(-0.06);
    f.lip = f.fill.shade(-0.25);
    drawKey(cr, tx, ty, ts, ts, ts * 0.26, ts * 0.08, f);
    if (!digits) continue;
    digit.colour = i == 1 ? s.colour("accent-ink", "accent-ink") : Rgba{1, 1, 1, 1};
    // The lip takes 8% of the tile, so the middle of the face is at 46% of its height, not at
    // half.
    drawTextInkCentred(cr, std::to_string(i + 1), digit, s.lang(), tx + ts / 2, ty + ts * 0.46);
  }
}

}  // namespace

Surface paintAppIcon(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w <= 0 || w != h) s.fail("an app icon is a square of fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  // A rounded plate in the page colour with the mark inside; tiny sizes drop the plate's margin
  // and the digits so the four colours stay apart.
  const bool tiny = w < 32;
  const double margin = tiny ? 0 : w * 0.06;
  fillRoundRect(cr, margin, margin, w - 2 * margin, h - 2 * margin, w * 0.2, s.colour("plate", "paper"));
  const double inner = tiny ? w * 0.04 : w * 0.2;
  // Digits need a width of 48, while the margin returns at 32, so sizes from 32 to 47 have a
  // margin but no digits.
  drawMark(s, cr, inner, inner, w - 2 * inner, w >= 48);
  cairo_destroy(cr);
  return surf;
}

Surface paintLogo(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a logo needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double ts = h * 0.3, gap = h * 0.04, x0 = h * 0.12, y0 = (h - 2 * ts - gap) / 2;
  // Only the total side is handed over; drawMark works out its own gap from it. At h = 200 the
  // side is 128 and the gap inside becomes 7.68, not the 8 used here.
  drawMark(s, cr, x0, y0, 2 * ts + gap, true);
  double textX = x0 + 2 * ts + gap + h * 0.14, room = w - textX - h * 0.06;
  TextStyle name = textStyle(s, "name", h * 0.36, "ink", true);
  name.px = fitText(s.need("name"), name, s.lang(), room, h * 0.5, 16);
  TextBox nb = measureText(s.need("name"), name, s.lang());
  TextStyle tag = textStyle(s, "tagline", h * 0.15, "ink-soft", false);
  std::string tagline = s.str("tagline");
  double tagH = 0;
  if (!tagline.empty()) {
    tag.px = fitText(tagline, tag, s.lang(), room, h * 0.25, 10);
    tagH = measureText(tagline, tag, s.lang()).height;
  }
  // Name and tagline are centred as one stack, so both heights are measured after fitting. With h
  // = 200 and heights 80 and 30, the name starts at 45 and the tagline at 125. Without a tagline
  // tagH stays 0 and the name is centred alone.
  double top = (h - nb.height - tagH) / 2;
  name.align = Align::Left;
  drawTextAt(cr, s.need("name"), name, s.lang(), textX, top);
  if (!tagline.empty()) drawTextAt(cr, tagline, tag, s.lang(), textX, top + nb.height);
  cairo_destroy(cr);
  return surf;
}

}  // namespace assetgen
