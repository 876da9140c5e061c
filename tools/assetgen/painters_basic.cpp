// Backgrounds, panels, buttons, texts, icons and the small widgets (cells, bars, dots, switches,
// check boxes, ribbons).
#include <algorithm>
#include <cmath>

#include "tools/assetgen/icons.h"
#include "tools/assetgen/painters.h"

namespace assetgen {
namespace {

// Lists the looks that take white text; a new dark look has to be added here, or its label falls
// through to ink.
bool darkLook(const std::string& look) {
  return look == "primary" || look == "mint" || look == "coral" || look == "violet" ||
         look == "night";
}

// Returns the name of a colour, not its value. paintButton passes it on to textStyle as the
// default for the label.
std::string textColourFor(const std::string& look) {
  if (darkLook(look)) return "white";
  if (look == "accent") return "accent-ink";
  if (look == "disabled") return "grey-dark";
  return "ink";
}

// Nothing is returned after s.fail, so this relies on fail not coming back.
Align alignOf(const Spec& s) {
  std::string a = s.str("align", "centre");
  if (a == "left") return Align::Left;
  if (a == "right") return Align::Right;
  if (a == "centre" || a == "center") return Align::Centre;
  s.fail("align is left, centre or right");
}

// Hands the message of any standard exception to s.fail, so that an unknown icon name is reported
// as a problem of this recipe. The two text helpers below do the same for drawing and measuring.
void drawIconSafe(const Spec& s, cairo_t* cr, const std::string& name, double x, double y,
                  double size, const Rgba& ink, const Rgba& accent) {
  try {
    drawIcon(cr, name, x, y, size, ink, accent);
  } catch (const std::exception& e) {
    s.fail(e.what());
  }
}

TextBox drawTextSafe(const Spec& s, cairo_t* cr, const std::string& text, const TextStyle& st,
                     double cx, double cy) {
  try {
    return drawText(cr, text, st, s.lang(), cx, cy);
  } catch (const std::exception& e) {
    s.fail(e.what());
  }
}

TextBox measureSafe(const Spec& s, const std::string& text, const TextStyle& st) {
  try {
    return measureText(text, st, s.lang());
  } catch (const std::exception& e) {
    s.fail(e.what());
  }
}

double fitSafe(const Spec& s, const std::string& text, const TextStyle& st, double w, double h,
               double minPx) {
  try {
    double px = fitText(text, st, s.lang(), w, h, minPx);
    TextStyle t = st;
    t.px = px;
    TextBox b = measureText(text, t, s.lang());
    double used = b.lines > 1 ? b.height : b.inkHeight + 2;
    if (b.width > w + 0.5 || used > h + 0.5)
      s.fail("the text \"" + text + "\" does not fit " + std::to_string(int(w)) + "x" +
             std::to_string(int(h)) + " even at " + std::to_string(int(minPx)) + " px");
    return px;
  } catch (const RecipeError&) {
    // This handler comes first so that the failure raised just above passes on unchanged instead
    // of being handed to s.fail again.
    throw;
  } catch (const std::exception& e) {
    s.fail(e.what());
  }
}

// Puts six stars at fixed places near the left and right edges, given as fractions of the area, so
// they leave the middle free for text. Only size and turn vary, and the same seed gives the same
// stars. The radius is 5 to 9 percent of the shorter side: 10 to 18 px for a side of 200.
void sparkleStars(cairo_t* cr, double w, double h, const Rgba& c, unsigned long long seed) {
  Rng rng(seed);
  const double spots[][2] = {{0.08, 0.2}, {0.92, 0.26}, {0.14, 0.8}, {0.86, 0.78}, {0.05, 0.55}, {0.95, 0.55}};
  for (auto& sp : spots) {
    double r = std::min(w, h) * (0.05 + 0.04 * rng.next());
    starPath(cr, sp[0] * w, sp[1] * h, r, r * 0.42, rng.next());
    setColour(cr, c);
    cairo_fill(cr);
  }
}

}  // namespace

// Paints from back to front: gradient, glows, pattern, band. Random choices are seeded from the
// recipe's name, so a rebuild gives the same picture, while renaming the recipe rearranges it.
Surface paintBackground(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a background needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  cairo_rectangle(cr, 0, 0, w, h);
  fillVertical(cr, s.colour("top", "sky-top"), s.colour("bottom", "sky-bottom"), 0, h);
  // Soft pools of light keep a large plain area from looking flat.
  Rgba glow = s.colour("glow", "none");
  if (glow.a > 0) {
    // The seed differs from the one used for the pattern below, and each has its own Rng. Changing
    // the number of glows therefore leaves the pattern where it was.
    Rng rng(hashName(s.recipe().name.c_str()) ^ 0x51);
    int n = static_cast<int>(s.num("glows", 3));
    for (int i = 0; i < n; ++i) {
      double gx = w * (0.1 + 0.8 * rng.next()), gy = h * (0.1 + 0.8 * rng.next());
      // The radius is 25 to 45 percent of the longer side, so a picture of 1000 by 2000 gets pools
      // of 500 to 900 px.
      double gr = std::max(w, h) * (0.25 + 0.2 * rng.next());
      cairo_pattern_t* p = cairo_pattern_create_radial(gx, gy, 0, gx, gy, gr);
      cairo_pattern_add_color_stop_rgba(p, 0, glow.r, glow.g, glow.b, glow.a);
      cairo_pattern_add_color_stop_rgba(p, 1, glow.r, glow.g, glow.b, 0);
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      // The context holds its own reference to the pattern after cairo_set_source, so ours has to
      // be released on each round.
      cairo_pattern_destroy(p);
    }
  }
  std::string pattern = s.str("pattern", "none");
  Rgba pc = s.colour("pattern-colour", "white/0.3");
  double step = s.num("pattern-step", 96);
  Rng rng(hashName(s.recipe().name.c_str()));
  if (pattern == "dots") {
    // Odd rows shift by half a step to stagger the dots. With step 96 the first row starts at x =
    // 48 and the second at x = 96.
    for (double y = step / 2; y < h; y += step)
      for (double x = step / 2 + (int(y / step) % 2) * step / 2; x < w; x += step)
        circle(cr, x, y, step * 0.06, pc);
  } else if (pattern == "tiles" || pattern == "digits") {
    TextStyle st;
    st.bold = true;
    // Runs one step past the right and bottom edges so that shapes can be cut off there instead of
    // leaving a bare margin.
    for (double y = 0; y < h + step; y += step)
      for (double x = 0; x < w + step; x += step) {
        // Leaves about 45 percent of the places empty. The draws form one sequence, so adding,
        // removing or reordering a call to next changes the shapes that follow.
        if (rng.next() < 0.45) continue;
        double sz = step * (0.28 + 0.3 * rng.next());
        double cx = x + step * rng.next(), cy = y + step * rng.next();
        // Tilts by up to a quarter radian, about 14 degrees, to either side.
        double a = (rng.next() - 0.5) * 0.5;
        double fade = 0.5 + 0.5 * rng.next();
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        // In digits mode about half of the shapes are digits and the rest split evenly between
        // filled and outlined tiles. The extra draw happens only in that mode, so tiles and digits
        // do not give the same layout for one recipe.
        if (pattern == "digits" && rng.next() < 0.5) {
          st.px = sz;
          st.colour = pc.withAlpha(pc.a * fade);
          // next stays below 1, so the product truncates to 0 to 8 and the character is 1 to 9,
          // not 0.
          std::string d(1, char('1' + int(rng.next() * 9)));
          drawTextSafe(s, cr, d, st, 0, 0);
        } else if (rng.next() < 0.5) {
          fillRoundRect(cr, -sz / 2, -sz / 2, sz, sz, sz * 0.26, pc.withAlpha(pc.a * fade));
        } else {
          strokeRoundRect(cr, -sz / 2, -sz / 2, sz, sz, sz * 0.26, pc.withAlpha(pc.a * fade),
                          std::max(2.0, sz * 0.09));
        }
        cairo_restore(cr);
      }
  } else if (pattern != "none") {
    s.fail("pattern is none, dots, tiles or digits");
  }
  // An optional band of colour at the bottom or top, for the area behind a panel of buttons.
  Rgba band = s.colour("band", "none");
  if (band.a > 0) {
    // A visible band has no default place, so band-rect becomes required as soon as the band has a
    // colour.
    std::vector<double> b = s.nums("band-rect");
    if (b.size() != 4) s.fail("band-rect wants x y w h");
    fillRoundRect(cr, b[0], b[1], b[2], b[3], s.num("band-radius", 40), band);
  }
  cairo_destroy(cr);
  return surf;
}

// Draws the key first and then the optional layers in order: header, inset, sparkles, stars, icon,
// title, body. Default positions use fh, the height without the lip, so that content sits on the
// face; a panel 400 high with a lip of 8 places its stars at 30 percent of 392.
Surface paintPanel(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a panel needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double radius = s.num("radius", 36), lip = s.num("lip", 8);
  Face f;
  f.fill = s.colour("fill", "white");
  f.fillBottom = s.colour("fill-bottom", "paper");
  f.lip = s.colour("lip-colour", "line");
  f.border = s.colour("border", "none");
  // The width defaults to 3 only when the border has a visible colour, so naming the colour is
  // enough to get a border.
  f.borderWidth = s.num("border-width", f.border.a > 0 ? 3 : 0);
  drawKey(cr, 0, 0, w, h, radius, lip, f);
  double fh = h - lip;
  Rgba header = s.colour("header", "none");
  double hh = s.num("header-height", 0);
  if (header.a > 0 && hh > 0) {
    // The header is a plain rectangle, so it is clipped to the rounded face to follow the top
    // corners. The restore lifts the clip, which would otherwise also cut the layers that follow.
    cairo_save(cr);
    roundRectPath(cr, 0, 0, w, fh, radius);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, hh);
    fillVertical(cr, header, header.shade(-0.08), 0, hh);
    cairo_restore(cr);
  }
  Rgba inset = s.colour("inset", "none");
  if (inset.a > 0) {
    std::vector<double> r = s.nums("inset-rect");
    if (r.size() != 4) s.fail("inset-rect wants x y w h");
    fillRoundRect(cr, r[0], r[1], r[2], r[3], s.num("inset-radius", 24), inset);
  }
  if (s.flag("sparkles"))
    sparkleStars(cr, w, fh, s.colour("sparkle-colour", "accent"), hashName(s.recipe().name.c_str()));
  int stars = static_cast<int>(s.num("stars", 0));
  if (stars > 0) {
    double sy = s.num("stars-at", fh * 0.3), ss = s.num("stars-size", 40);
    for (int i = 0; i < stars; ++i) {
      // Spreads the stars evenly about the middle. With w = 600, size 40 and three stars, the
      // spacing is 92 and the centres are 208, 300 and 392. Only in a row of exactly three is the
      // middle one raised, here by 14, and enlarged, here to 50.
      double cx = w / 2 + (i - (stars - 1) / 2.0) * ss * 2.3;
      double lift = (stars == 3 && i == 1) ? ss * 0.35 : 0;
      double r = (stars == 3 && i == 1) ? ss * 1.25 : ss;
      starPath(cr, cx, sy - lift, r, r * 0.45);
      setColour(cr, s.colour("stars-colour", "accent"));
      // Keeps the star's path so that the edge can be stroked along it.
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 3);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      setColour(cr, s.colour("stars-edge", "accent-dark"));
      cairo_stroke(cr);
    }
  }
  if (s.has("icon")) {
    std::vector<double> at = s.nums("icon-at");
    double isz = s.num("icon-size", 96);
    // Anything but two numbers, including none, falls back to the middle of the panel at 30
    // percent of the face. The point is the icon's centre, so half the size is taken off below.
    if (at.size() != 2) at = {w / 2.0, fh * 0.3};
    drawIconSafe(s, cr, s.need("icon"), at[0] - isz / 2, at[1] - isz / 2, isz,
                 s.colour("icon-colour", "accent"), s.colour("icon-accent", "none"));
  }
  if (s.has("title")) {
    TextStyle st = textStyle(s, "title", 40, header.a > 0 ? "white" : "ink", true);
    double ty = s.num("title-at", hh > 0 ? hh / 2 : 56);
    double maxW = w - 2 * s.num("title-margin", 40);
    // The title shrinks to fit its margins, down to 18 px, and the recipe fails if that is still
    // too large. The body further down keeps its size and wraps instead.
    st.px = fitSafe(s, s.need("title"), st, maxW, s.num("title-max-height", 80), 18);
    drawTextSafe(s, cr, s.need("title"), st, w / 2.0, ty);
  }
  if (s.has("body")) {
    TextStyle st = textStyle(s, "body", 28, "ink-soft", false);
    st.wrap = static_cast<int>(w - 2 * s.num("body-margin", 48));
    drawTextSafe(s, cr, s.need("body"), st, w / 2.0, s.num("body-at", fh * 0.55));
  }
  cairo_destroy(cr);
  return surf;
}

// Works out the face first, then the text size, then the width, because each step depends on the
// one before. Content is centred on fh, the height without the lip, so it sits in the middle of
// the visible face.
Surface paintButton(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (h < 0) s.fail("a button needs a fixed height");
  std::string look = s.str("look", "primary");
  std::string text = s.str("text");
  std::string subtext = s.str("subtext");
  std::string icon = s.str("icon");
  // Without a layout in the recipe, no icon gives text, an icon alone gives icon, and both
  // together give left, with the icon in front of the label.
  std::string layout = s.str("layout", icon.empty() ? "text" : text.empty() ? "icon" : "left");
  // The lip is 7 percent of the height but at least 3 px: a height of 100 gives 7, a height of 30
  // gives 3.
  double lip = s.num("lip", std::max(3.0, std::round(h * 0.07)));
  double fh = h - lip;
  TextStyle st = textStyle(s, "text", std::round(fh * (layout == "top" ? 0.2 : 0.4)),
                           textColourFor(look), true);
  double iconSize = s.num("icon-size", std::round(layout == "top" ? fh * 0.48 : fh * 0.56));
  double pad = s.num("padding", std::round(fh * 0.32));
  // A negative width means that the button fits its label. With h = 100, fh is 93, the icon 52,
  // its gap 14.88 and the padding 30, so a label 200 wide gives 266.88 + 60, rounded up to 327.
  // The lower limit is the height unless min-width is set, so a short label does not make a narrow
  // button.
  if (w < 0) {
    TextBox tb = measureSafe(s, text.empty() ? " " : text, st);
    double content = tb.width + (layout == "left" && !icon.empty() ? iconSize + fh * 0.16 : 0);
    w = static_cast<int>(std::ceil(content + 2 * pad));
    w = std::max(w, static_cast<int>(s.num("min-width", h)));
  }
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  Face f = faceFor(s, look);
  double radius = s.num("radius", std::round(std::min<double>(w, fh) * 0.3));
  // This overrides any radius in the recipe. The face is a true circle only if the width equals
  // fh; otherwise its ends are half circles.
  if (s.str("shape") == "circle") radius = std::min<double>(w, fh) / 2;
  drawKey(cr, 0, 0, w, h, radius, lip, f);
  Rgba ink = st.colour;
  // The icon follows the label's colour unless the recipe names one, so changing the look
  // recolours both.
  Rgba iconInk = s.has("icon-colour") ? s.colour("icon-colour", "ink") : ink;
  Rgba iconAccent = s.colour("icon-accent", "none");
  Rgba plate = s.colour("icon-plate", "none");

  if (layout == "icon") {
    drawIconSafe(s, cr, icon, (w - iconSize) / 2, (fh - iconSize) / 2, iconSize, iconInk, iconAccent);
  } else if (layout == "top") {
    double gap = fh * 0.04;
    TextStyle t = st;
    // The caption may take up to 34 percent of the face height and shrinks to 9 px at the least.
    // It is fitted before the block is measured, since the icon and caption are centred together
    // as one block.
    t.px = fitSafe(s, text, st, w - 8, fh * 0.34, 9);
    TextBox tb = measureSafe(s, text, t);
    double block = iconSize + gap + tb.height;
    double y0 = (fh - block) / 2;
    drawIconSafe(s, cr, icon, (w - iconSize) / 2, y0, iconSize, iconInk, iconAccent);
    drawTextSafe(s, cr, text, t, w / 2.0, y0 + iconSize + gap + tb.height / 2);
  } else {
    bool withIcon = layout == "left" && !icon.empty();
    double iconGap = fh * 0.16;
    double textRoom = w - 2 * pad - (withIcon ? iconSize + iconGap : 0);
    TextStyle sub = textStyle(s, "subtext", std::round(st.px * 0.55), "ink", false);
    // textStyle was given ink as its default, which would not suit a dark look, so an unset colour
    // is replaced with the label's own at alpha 0.8.
    if (!s.has("subtext-colour")) sub.colour = ink.withAlpha(0.8);
    double subH = 0;
    if (!subtext.empty()) {
      // The second line is fitted first because its height is taken from the room left for the
      // main line. On a face of 93 it may be up to 27.9 high; if it measures 24, the main line
      // gets 74.4 - 24 = 50.4.
      sub.px = fitSafe(s, subtext, sub, textRoom, fh * 0.3, 10);
      subH = measureSafe(s, subtext, sub).height;
    }
    TextStyle t = st;
    t.px = fitSafe(s, text, st, textRoom, fh * 0.8 - subH, 10);
    TextBox tb = measureSafe(s, text, t);
    double contentW = (withIcon ? iconSize + iconGap : 0) + std::min(tb.width, textRoom);
    // With a second line the content takes all the room between the paddings. contentW is then w -
    // 2 * pad, so centred content would start at pad as well and content-align makes no
    // difference.
    if (!subtext.empty()) contentW = (withIcon ? iconSize + iconGap : 0) + textRoom;
    std::string align = s.str("content-align", subtext.empty() ? "centre" : "left");
    double x0 = align == "left" ? pad : (w - contentW) / 2;
    if (withIcon) {
      // The plate reaches 0.12 of the icon size past the icon's box on each side and goes down
      // first, so that the icon lies on top.
      if (plate.a > 0) circle(cr, x0 + iconSize / 2, fh / 2, iconSize * 0.62, plate);
      drawIconSafe(s, cr, icon, x0, (fh - iconSize) / 2, iconSize, iconInk, iconAccent);
      x0 += iconSize + iconGap;
    }
    double textW = subtext.empty() ? tb.width : textRoom;
    double cx = x0 + textW / 2;
    if (!subtext.empty()) {
      // Both lines start at the same left edge.
      t.align = Align::Left;
      sub.align = Align::Left;
      double block = tb.height + subH;
      double ty = (fh - block) / 2;
      // drawText places text by its centre, so half of a line's own width is added to x0 to make
      // it start at the left edge. The two lines have different widths and need separate centres.
      drawTextSafe(s, cr, text, t, x0 + tb.width / 2, ty + tb.height / 2);
      TextBox sb = measureSafe(s, subtext, sub);
      drawTextSafe(s, cr, subtext, sub, x0 + sb.width / 2, ty + tb.height + subH / 2);
    } else {
      drawTextSafe(s, cr, text, t, cx, fh / 2);
    }
  }
  // Corner marks: a small badge with text ("+3") or with an icon (a tick on a finished digit).
  if (s.has("badge") || s.has("mark")) {
    double br = s.num("badge-size", std::round(std::min<double>(w, fh) * 0.2));
    double bx = w - br * 0.9, by = br * 0.9;
    Rgba bc = s.colour("badge-colour", s.has("mark") ? "mint-dark" : "coral");
    // The ring is a disc 2 px larger laid under the badge, so it must be drawn before it.
    circle(cr, bx, by, br + 2, s.colour("badge-ring", "white"));
    circle(cr, bx, by, br, bc);
    // When a recipe gives both a mark and a badge, the mark is drawn and the badge text is left
    // out.
    if (s.has("mark")) {
      drawIconSafe(s, cr, s.need("mark"), bx - br * 0.8, by - br * 0.8, br * 1.6,
                   s.colour("badge-ink", "white"), Rgba{0, 0, 0, 0});
    } else {
      TextStyle bt;
      bt.px = br * 1.1;
      bt.bold = true;
      bt.colour = s.colour("badge-ink", "white");
      drawTextSafe(s, cr, s.need("badge"), bt, bx, by);
    }
  }
  cairo_destroy(cr);
  return surf;
}

// Works in two ways. With a fixed width and height the text shrinks to fit; with a negative side
// that side grows around the measured text. If just one side is fixed, the text keeps its size.
Surface paintText(const Spec& s) {
  int w, h;
  s.size(w, h);
  std::string text = s.need("text");
  TextStyle st = textStyle(s, "text", 32, s.str("colour", "ink"), s.flag("bold", true));
  st.align = alignOf(s);
  double pad = s.num("padding", 6);
  if (s.has("wrap")) st.wrap = static_cast<int>(s.num("wrap", 400));
  std::string icon = s.str("icon");
  double iconSize = s.num("icon-size", st.px * 1.2);
  double iconRoom = icon.empty() ? 0 : iconSize + st.px * 0.3;
  if (w > 0 && h > 0) {
    double room = w - 2 * pad - iconRoom;
    // The wrap width may not exceed the room left by the padding and the icon, so a larger value
    // from the recipe is cut down before fitting.
    if (st.wrap > 0) st.wrap = static_cast<int>(std::min<double>(st.wrap, room));
    st.px = fitSafe(s, text, st, room, h - 2 * pad, s.num("min-size", 12));
  }
  TextBox tb = measureSafe(s, text, st);
  // Wrapped text claims its full wrap width even when the lines are shorter, so the picture's
  // width does not depend on where they break.
  double textW = st.wrap > 0 ? st.wrap : tb.width;
  if (w < 0) w = static_cast<int>(std::ceil(textW + iconRoom + 2 * pad));
  // A single line is sized by its letters plus 4 px, not by its taller line box; several lines
  // need the whole box.
  double textH = tb.lines > 1 ? tb.height : tb.inkHeight + 4;
  if (h < 0) h = static_cast<int>(std::ceil(std::max(textH, icon.empty() ? 0 : iconSize) + 2 * pad));
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  Rgba plate = s.colour("plate", "none");
  if (plate.a > 0) {
    double lip = s.num("plate-lip", 0);
    Face f;
    f.fill = plate;
    f.fillBottom = plate.shade(-0.06);
    f.lip = s.colour("plate-lip-colour", "night-dark");
    drawKey(cr, 0, 0, w, h, s.num("plate-radius", h / 2.0), lip, f);
  }
  double blockW = iconRoom + textW;
  // Places icon and text as one block, so the icon moves with the text when it is aligned left or
  // right.
  double x0 = st.align == Align::Left ? pad : st.align == Align::Right ? w - pad - blockW : (w - blockW) / 2;
  if (!icon.empty())
    drawIconSafe(s, cr, icon, x0, (h - iconSize) / 2, iconSize, s.colour("icon-colour", "accent"),
                 s.colour("icon-accent", "none"));
  double cx = x0 + iconRoom + textW / 2;
  if (st.wrap <= 0 && st.align != Align::Centre) cx = x0 + iconRoom + tb.width / 2;
  // One line sits with its letters in the middle; the font's tall line box would push them up.
  double cy = h / 2.0;
  // For a line box 40 high with ink from 12 to 32, the ink's middle is 22 against the box's 20, so
  // the centre moves up by 2.
  if (tb.lines == 1) cy = h / 2.0 - (tb.inkTop + tb.inkHeight / 2 - tb.height / 2);
  drawTextSafe(s, cr, text, st, cx, cy);
  cairo_destroy(cr);
  return surf;
}

Surface paintIcon(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("an icon needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double side = std::min(w, h);
  Rgba plate = s.colour("plate", "none");
  if (plate.a > 0) {
    double lip = s.num("lip", 0);
    Face f;
    f.fill = plate;
    f.fillBottom = plate.shade(-0.05);
    f.lip = s.colour("lip-colour", "line");
    f.border = s.colour("ring", "none");
    f.borderWidth = s.num("ring-width", f.border.a > 0 ? 3 : 0);
    // A circle is a square key with a radius of half its side; any other plate-shape uses the
    // given radius.
    double r = s.str("plate-shape", "circle") == "circle" ? side / 2 : s.num("radius", side * 0.28);
    drawKey(cr, (w - side) / 2, (h - side) / 2, side, side, r, lip, f);
  }
  // On a plate the icon takes 60 percent of the side to leave a margin, and without one it fills
  // the square. The lip is counted below only with a plate, since otherwise there is no face to
  // centre on.
  double scale = s.num("icon-scale", plate.a > 0 ? 0.6 : 1.0);
  double isz = side * scale;
  double lip = plate.a > 0 ? s.num("lip", 0) : 0;
  if (s.has("mark")) {
    // A plain shape instead of a drawn icon: marks that tell pieces apart by form alone.
    const std::string mark = s.need("mark");
    // drawMark reports an unknown name by returning false, where drawIcon throws, so the failure
    // is raised here.
    if (!drawMark(cr, mark, w / 2.0, (h - lip) / 2.0, isz * 0.72, s.colour("colour", "ink")))
      s.fail("unknown mark '" + mark + "'");
  } else {
    drawIconSafe(s, cr, s.need("icon"), (w - isz) / 2, (h - lip - isz) / 2, isz,
                 s.colour("colour", "ink"), s.colour("accent", "none"));
  }
  cairo_destroy(cr);
  return surf;
}

Surface paintCell(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a cell needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double inset = s.num("inset", 0), radius = s.num("radius", std::round(w * 0.12));
  fillRoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius, s.colour("fill", "none"));
  Rgba ring = s.colour("ring", "none");
  double rw = s.num("ring-width", std::max(2.0, std::round(w * 0.05)));
  if (ring.a > 0) {
    if (s.has("dash")) {
      double d = s.num("dash", 6);
      // A stroke is centred on its path, so the path moves in by half the ring's width to stay
      // inside the fill's box. For a cell of 80 with no inset and a ring of 4, the path runs from
      // 2 to 78 and the stroke covers 0 to 80. The radius shrinks by the same amount but not below
      // zero.
      roundRectPath(cr, inset + rw / 2, inset + rw / 2, w - 2 * inset - rw, h - 2 * inset - rw,
                    std::max(0.0, radius - rw / 2));
      double dashes[] = {d, d * 0.7};
      cairo_set_dash(cr, dashes, 2, 0);
      cairo_set_line_width(cr, rw);
      setColour(cr, ring);
      cairo_stroke(cr);
      // Turns dashing off again, or the corner ticks below would be dashed too.
      cairo_set_dash(cr, nullptr, 0, 0);
    } else {
      strokeRoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius, ring, rw);
    }
  }
  // Corner ticks mark a cell without colour: they survive any colour vision.
  Rgba corners = s.colour("corners", "none");
  if (corners.a > 0) {
    // Half the line width plus 1 keeps a tick 1 px clear of the inset edge. For a cell of 80 with
    // no inset the arms are 17.6 long, 4 thick and start 3 from the edge.
    double c = w * 0.22, t = std::max(2.0, w * 0.05), m = inset + t / 2 + 1;
    cairo_set_line_width(cr, t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, corners);
    const double xs[] = {m, w - m}, ys[] = {m, h - m};
    for (double x : xs)
      for (double y : ys) {
        // The sign points both arms towards the middle from whichever corner this is.
        double dx = x < w / 2 ? c : -c, dy = y < h / 2 ? c : -c;
        cairo_move_to(cr, x + dx, y);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x, y + dy);
      }
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  return surf;
}

// Draws the body, then the pattern clipped to the bar, then the edge. The patterns narrow and
// double change the shape of the body itself and put no ink on top.
Surface paintBar(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a bar needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  const double radius = s.num("radius", 8);
  const Rgba fill = s.colour("fill", "primary/0.1");
  const std::string pattern = s.str("pattern", "none");
  // A road that must be told apart without its colour: a pattern along its length (in
  // `pattern-colour`) and an edge of its own. Patterns are symmetric about the middle, so
  // segments laid end to end read as one road.
  const Rgba ink = s.colour("pattern-colour", "white");
  const double cy = h / 2.0, len = w;
  if (pattern == "narrow") {
    fillRoundRect(cr, 0, h * 0.25, w, h * 0.5, std::min(radius, h * 0.25), fill);
  } else if (pattern == "double") {
    // Two strips of 36 percent leave a gap of 28 percent between them. The radius is capped at
    // half a strip's height, 0.18 of h, since a larger one would not fit.
    fillRoundRect(cr, 0, 0, w, h * 0.36, std::min(radius, h * 0.18), fill);
    fillRoundRect(cr, 0, h * 0.64, w, h * 0.36, std::min(radius, h * 0.18), fill);
  } else {
    fillRoundRect(cr, 0, 0, w, h, radius, fill);
  }
  // The current path is not part of the state that cairo_save stores, so it is still there for the
  // clip to use up.
  roundRectPath(cr, 0, 0, w, h, radius);
  cairo_save(cr);
  cairo_clip(cr);
  setColour(cr, ink);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (pattern == "line") {
    cairo_set_line_width(cr, h * 0.18);
    cairo_move_to(cr, h * 0.3, cy), cairo_line_to(cr, len - h * 0.3, cy);
    cairo_stroke(cr);
  } else if (pattern == "hollow") {
    fillRoundRect(cr, h * 0.26, h * 0.26, w - h * 0.52, h * 0.48, h * 0.24, ink);
  } else if (pattern == "rungs") {
    cairo_set_line_width(cr, h * 0.2);
    for (double t : {0.25, 0.5, 0.75}) cairo_move_to(cr, len * t, h * 0.2), cairo_line_to(cr, len * t, h * 0.8);
    cairo_stroke(cr);
  } else if (pattern == "dots") {
    for (double t : {0.2, 0.4, 0.6, 0.8}) cairo_new_sub_path(cr), cairo_arc(cr, len * t, cy, h * 0.17, 0, 2 * M_PI);
    cairo_fill(cr);
  } else if (pattern == "stripes") {
    cairo_set_line_width(cr, h * 0.16);
    // Starts one height before the bar and runs one past it because a stripe leans by h from
    // bottom to top; starting at 0 would leave a corner bare. The clip cuts off the excess.
    for (double x = -h; x < len + h; x += h * 0.7) cairo_move_to(cr, x, h), cairo_line_to(cr, x + h, 0);
    cairo_stroke(cr);
  } else if (pattern == "chevrons") {
    // Pointing both ways from the middle, so a road has no direction.
    cairo_set_line_width(cr, h * 0.16);
    for (double t : {0.3, 0.7}) {
      // The sign of d turns the tip outwards: at 0.3 it points left and at 0.7 right.
      const double x = len * t, d = t < 0.5 ? -h * 0.22 : h * 0.22;
      cairo_move_to(cr, x - d, h * 0.22), cairo_line_to(cr, x + d, cy), cairo_line_to(cr, x - d, h * 0.78);
    }
    cairo_stroke(cr);
  } else if (pattern != "none" && pattern != "narrow" && pattern != "double") {
    // narrow and double were drawn before the clip, so the test above has to let them through by
    // name.
    s.fail("pattern is none, line, hollow, rungs, dots, stripes, chevrons, narrow or double");
  }
  cairo_restore(cr);
  const Rgba edge = s.colour("edge", "none");
  if (edge.a > 0) {
    const double ew = s.num("edge-width", std::max(2.0, h * 0.12));
    strokeRoundRect(cr, 0, 0, w, h, radius, edge, ew);
  }
  cairo_destroy(cr);
  return surf;
}

Surface paintDot(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a dot needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double r = std::min(w, h) / 2.0;
  Rgba ring = s.colour("ring", "none");
  double rw = s.num("ring-width", ring.a > 0 ? 2 : 0);
  // The ring is a full disc with the smaller fill disc laid over it, so a translucent fill lets
  // the ring's colour show through.
  circle(cr, w / 2.0, h / 2.0, r, ring.a > 0 ? ring : s.colour("fill", "ink"));
  if (ring.a > 0) circle(cr, w / 2.0, h / 2.0, r - rw, s.colour("fill", "ink"));
  cairo_destroy(cr);
  return surf;
}

Surface paintSwitch(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a switch needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  bool on = s.flag("on");
  double lip = s.num("lip", 4), th = h - lip;
  Face f;
  // The two states read different keys, so one recipe can hold both colours and differ only in the
  // on flag. The lower fill, the lip and the symbol on the knob are all derived from this colour.
  f.fill = s.colour(on ? "on-colour" : "off-colour", on ? "mint" : "grey");
  f.fillBottom = f.fill.shade(-0.06);
  f.lip = f.fill.shade(-0.25);
  drawKey(cr, 0, 0, w, h, th / 2, lip, f);
  // Leaves 5 px of track around the knob. With h = 60 and a lip of 4 the track is 56 high and the
  // knob's radius 23; in a width of 100 its centre is at 72 when on and 28 when off.
  double kr = th / 2 - 5;
  double kx = on ? w - th / 2 : th / 2;
  circle(cr, kx, th / 2 + 1.5, kr, Rgba{0, 0, 0, 0.15});
  circle(cr, kx, th / 2, kr, s.colour("knob", "white"));
  // The knob carries a tick or a cross, so the state does not rest on colour alone.
  double isz = kr * 1.2;
  drawIconSafe(s, cr, on ? "tick" : "close", kx - isz / 2, th / 2 - isz / 2, isz, f.fill.shade(-0.1),
               Rgba{0, 0, 0, 0});
  cairo_destroy(cr);
  return surf;
}

Surface paintCheckbox(const Spec& s) {
  int w, h;
  s.size(w, h);
  std::string text = s.str("text");
  TextStyle st = textStyle(s, "text", 26, "ink-soft", false);
  double box = s.num("box-size", 40), gap = 14;
  // Adds 8 px of spare width, split evenly when the content is centred below. A box of 40 with a
  // label 120 wide gives 40 + 14 + 120 + 8 = 182 and starts at x0 = 4.
  if (w < 0) w = static_cast<int>(std::ceil(box + (text.empty() ? 0 : gap + measureSafe(s, text, st).width) + 8));
  if (h < 0) s.fail("a checkbox needs a fixed height");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  double tw = text.empty() ? 0 : measureSafe(s, text, st).width;
  double x0 = (w - (box + (text.empty() ? 0 : gap + tw))) / 2;
  double by = (h - box) / 2;
  bool checked = s.flag("checked");
  if (checked) {
    fillRoundRect(cr, x0, by, box, box, box * 0.22, s.colour("on-colour", "mint"));
    drawIconSafe(s, cr, "tick", x0 + box * 0.1, by + box * 0.1, box * 0.8, Rgba{1, 1, 1, 1}, Rgba{0, 0, 0, 0});
  } else {
    fillRoundRect(cr, x0, by, box, box, box * 0.22, s.colour("box-fill", "white"));
    strokeRoundRect(cr, x0, by, box, box, box * 0.22, s.colour("box-ring", "line-strong"), 3);
  }
  if (!text.empty()) drawTextSafe(s, cr, text, st, x0 + box + gap + tw / 2, h / 2.0);
  cairo_destroy(cr);
  return surf;
}

Surface paintRibbon(const Spec& s) {
  int w, h;
  s.size(w, h);
  if (w < 0 || h < 0) s.fail("a ribbon needs a fixed size");
  Surface surf = newSurface(w, h);
  cairo_t* cr = cairo_create(surf.get());
  Rgba fill = s.colour("fill", "coral"), fold = s.colour("fold", "coral-dark");
  // For h = 100 the tail unit is 32 and the band runs from 9 to 79. The tails hang 18 lower, from
  // 27 to 97, so they show below the band.
  double tail = h * 0.32, bandH = h * 0.7, top = (h - bandH) / 2 - h * 0.06;
  // the folded tails behind the band
  for (int side = 0; side < 2; ++side) {
    double x = side == 0 ? 0 : w;
    double d = side == 0 ? 1 : -1;
    cairo_move_to(cr, x, top + h * 0.18);
    cairo_line_to(cr, x + d * tail * 1.9, top + h * 0.18);
    cairo_line_to(cr, x + d * tail * 1.9, top + bandH + h * 0.18);
    cairo_line_to(cr, x, top + bandH + h * 0.18);
    // This point lies inwards from the outer edge and cuts the notch into the tail. The inner
    // edge, at 1.9 tail units, reaches past the band's start at 1.2, so the band drawn next covers
    // the join.
    cairo_line_to(cr, x + d * tail * 0.7, top + bandH / 2 + h * 0.18);
    cairo_close_path(cr);
    setColour(cr, fold);
    cairo_fill(cr);
  }
  roundRectPath(cr, tail * 1.2, top, w - tail * 2.4, bandH, 10);
  fillVertical(cr, fill.shade(0.08), fill, top, top + bandH);
  // A fixed seed gives ribbons of the same size the same stars, whatever the recipe is called.
  if (s.flag("sparkles", true)) sparkleStars(cr, w, h, s.colour("sparkle-colour", "accent"), 77);
  if (s.has("text")) {
    TextStyle st = textStyle(s, "text", bandH * 0.5, "white", true);
    // The text gets 3 tail units less than the width while the band gives up 2.4, which leaves 0.3
    // of a unit free at each end.
    st.px = fitSafe(s, s.need("text"), st, w - tail * 3, bandH * 0.9, 12);
    drawTextSafe(s, cr, s.need("text"), st, w / 2.0, top + bandH / 2);
  }
  cairo_destroy(cr);
  return surf;
}

}  // namespace assetgen
