/*
 * Lays out, measures and paints text with pango on cairo. Measuring and drawing both go through
 * makeLayout, so size, wrapping and line balancing follow the same rules in each, and a character
 * without a glyph throws before anything is painted. The draw functions differ only in how they
 * turn the layout's extents into an origin for paintLayout, which adds shadow, outline and fill.
 * fitText measures again and again at falling sizes. Pango's extents are in units of 1 /
 * PANGO_SCALE pixel and are divided back to pixels here.
 */
#include "tools/assetgen/text.h"

#include <pango/pangocairo.h>

#include <stdexcept>

namespace assetgen {
namespace {

// Built on the first call and shared by later layouts, so callers must not destroy it. Hinting is
// off for both shapes and metrics, so glyphs and advances are not snapped to whole pixels.
cairo_font_options_t* fixedOptions() {
  static cairo_font_options_t* fo = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    return o;
  }();
  return fo;
}

// The caller owns the returned layout and must release it with g_object_unref. A language other
// than "ja" or "en" is treated as simplified Chinese.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& st,
                        const std::string& lang) {
  PangoContext* ctx = pango_cairo_create_context(cr);
  pango_cairo_context_set_font_options(ctx, fixedOptions());
  pango_cairo_context_set_resolution(ctx, 72);
  pango_context_set_language(ctx, pango_language_from_string(lang == "ja" ? "ja" : lang == "en" ? "en" : "zh-cn"));
  PangoLayout* layout = pango_layout_new(ctx);
  // The layout holds its own reference to the context, so this one can go at once.
  g_object_unref(ctx);
  PangoFontDescription* fd = pango_font_description_new();
  pango_font_description_set_family(fd, familyFor(lang));
  pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in device units, so st.px means pixels whatever the resolution.
  pango_font_description_set_absolute_size(fd, st.px * PANGO_SCALE);
  pango_layout_set_font_description(layout, fd);
  pango_font_description_free(fd);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_alignment(layout, st.align == Align::Left    ? PANGO_ALIGN_LEFT
                                     : st.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_CENTER);
  if (st.wrap > 0) {
    pango_layout_set_width(layout, st.wrap * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Balance the lines: the narrowest width that needs no more lines than the full width,
    // so a paragraph never ends on a lone word or a lone "す。".
    int lines = pango_layout_get_line_count(layout);
    if (lines > 1) {
      // hi is always a width known to give no more than the wanted lines, and lo moves up to each
      // width that gives too many. With wrap 300 the first try is 225: if the line count holds, hi
      // becomes 225, otherwise lo does. The search ends within 2 pixels, and the result is never
      // below half the wrap width.
      int lo = st.wrap / 2, hi = st.wrap;
      while (hi - lo > 2) {
        int mid = (lo + hi) / 2;
        pango_layout_set_width(layout, mid * PANGO_SCALE);
        if (pango_layout_get_line_count(layout) > lines)
          lo = mid;
        else
          hi = mid;
      }
      pango_layout_set_width(layout, hi * PANGO_SCALE);
    }
  }
  if (st.spacing != 0) pango_layout_set_spacing(layout, static_cast<int>(st.spacing * PANGO_SCALE));
  // The layout is released before the throw, because no caller has received it yet and it would
  // leak.
  if (pango_layout_get_unknown_glyphs_count(layout) > 0) {
    g_object_unref(layout);
    throw std::runtime_error("the font has no glyph for a character of \"" + text + "\"");
  }
  return layout;
}

// inkLeft and inkTop count from the logical box's corner, inkX and inkY from the layout's origin.
// They differ when alignment shifts the lines: a 120 pixel line centred in a width of 200 has
// logical.x 40, so an inkLeft of 2 goes with an inkX of 42.
TextBox boxOf(PangoLayout* layout) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  TextBox b;
  b.width = logical.width / double(PANGO_SCALE);
  b.height = logical.height / double(PANGO_SCALE);
  b.inkLeft = (ink.x - logical.x) / double(PANGO_SCALE);
  b.inkTop = (ink.y - logical.y) / double(PANGO_SCALE);
  b.inkWidth = ink.width / double(PANGO_SCALE);
  b.inkHeight = ink.height / double(PANGO_SCALE);
  b.inkX = ink.x / double(PANGO_SCALE);
  b.inkY = ink.y / double(PANGO_SCALE);
  b.lines = pango_layout_get_line_count(layout);
  return b;
}

// Measuring needs a cairo context; a tiny scratch surface serves every measurement.
cairo_t* scratch() {
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  static cairo_t* cr = cairo_create(s);
  return cr;
}

// (lx, ly) is the layout's own origin.
void paintLayout(cairo_t* cr, PangoLayout* layout, const TextStyle& st, double lx, double ly) {
  if (st.shadow.a > 0) {
    cairo_save(cr);
    cairo_move_to(cr, lx, ly + st.shadowDy);
    cairo_set_source_rgba(cr, st.shadow.r, st.shadow.g, st.shadow.b, st.shadow.a);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
  }
  if (st.outline.a > 0 && st.outlineWidth > 0) {
    cairo_save(cr);
    cairo_move_to(cr, lx, ly);
    pango_cairo_layout_path(cr, layout);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A stroke lies half inside the letter edge, and the fill then covers that half. Doubling the
    // width leaves the full outlineWidth visible: 3 strokes 6 and shows 3 outside.
    cairo_set_line_width(cr, st.outlineWidth * 2);
    cairo_set_source_rgba(cr, st.outline.r, st.outline.g, st.outline.b, st.outline.a);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_move_to(cr, lx, ly);
  cairo_set_source_rgba(cr, st.colour.r, st.colour.g, st.colour.b, st.colour.a);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace

const char* familyFor(const std::string& lang) {
  return lang == "ja" ? "Noto Sans CJK JP" : "Noto Sans CJK SC";
}

TextBox measureText(const std::string& text, const TextStyle& st, const std::string& lang) {
  PangoLayout* layout = makeLayout(scratch(), text, st, lang);
  TextBox b = boxOf(layout);
  g_object_unref(layout);
  return b;
}

TextBox drawText(cairo_t* cr, const std::string& text, const TextStyle& st,
                 const std::string& lang, double cx, double cy) {
  PangoLayout* layout = makeLayout(cr, text, st, lang);
  TextBox b = boxOf(layout);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // The origin is found by working back from the centre. For wrapped text the width is read from
  // the layout, not from st.wrap, because balancing may have narrowed it: at 240 wide and cx 400
  // the origin is 280. Unwrapped text subtracts lx, the offset of its logical box.
  double lx = logical.x / double(PANGO_SCALE), ly = logical.y / double(PANGO_SCALE);
  // A wrapped layout aligns its lines inside the wrap width itself.
  double ox = st.wrap > 0 ? cx - pango_layout_get_width(layout) / double(PANGO_SCALE) / 2.0
                          : cx - b.width / 2 - lx;
  paintLayout(cr, layout, st, ox, cy - b.height / 2 - ly);
  g_object_unref(layout);
  return b;
}

void drawTextInkCentred(cairo_t* cr, const std::string& text, const TextStyle& st,
                        const std::string& lang, double cx, double cy) {
  PangoLayout* layout = makeLayout(cr, text, st, lang);
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  double ix = ink.x / double(PANGO_SCALE), iy = ink.y / double(PANGO_SCALE);
  double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
  // Subtracting the ink's own offset centres the visible shape, so the blank space around a glyph
  // does not push it off the middle.
  paintLayout(cr, layout, st, cx - ix - iw / 2, cy - iy - ih / 2);
  g_object_unref(layout);
}

void drawTextAt(cairo_t* cr, const std::string& text, const TextStyle& st,
                const std::string& lang, double x, double y) {
  PangoLayout* layout = makeLayout(cr, text, st, lang);
  paintLayout(cr, layout, st, x, y);
  g_object_unref(layout);
}

// st is a copy, so the caller's style keeps its size and must be given the returned one.
double fitText(const std::string& text, TextStyle st, const std::string& lang, double maxW,
               double maxH, double minPx) {
  for (;;) {
    TextBox b = measureText(text, st, lang);
    // One line is judged by its ink: the CJK fonts' line height is far taller than the letters.
    double h = b.lines > 1 ? b.height : b.inkHeight + 2;
    bool fits = (st.wrap > 0 ? true : b.width <= maxW) && h <= maxH;
    // Wrapped text can still be too wide when st.wrap is larger than maxW.
    if (st.wrap > 0 && b.width > maxW) fits = false;
    // The size at minPx is returned even if the text does not fit, which also ends the loop. From
    // 22.5 with a minimum of 20 the sizes tried are 22.5, 21.5, 20.5 and 20.
    if (fits || st.px <= minPx) return st.px;
    st.px = std::max(minPx, st.px - 1);
  }
}

}  // namespace assetgen
