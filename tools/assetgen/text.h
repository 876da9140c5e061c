#pragma once
// Text through pango with one font family per language and fixed rendering options, so the same
// recipe gives the same pixels on every run. A text that the font cannot show (a tofu box) is an
// error, never a silent box.
#include <cairo.h>

#include <string>

#include "tools/assetgen/colour.h"

namespace assetgen {

enum class Align { Left, Centre, Right };

struct TextStyle {
  double px = 24;        // font size in pixels
  bool bold = false;
  Rgba colour{0, 0, 0, 1};
  Align align = Align::Centre;
  int wrap = -1;         // width in pixels at which lines break, -1 for one line
  double spacing = 0;    // extra pixels between lines
  Rgba outline{0, 0, 0, 0};
  double outlineWidth = 0;
  Rgba shadow{0, 0, 0, 0};
  double shadowDy = 0;
};

struct TextBox {
  double width = 0, height = 0;  // logical size
  double inkTop = 0, inkHeight = 0, inkLeft = 0, inkWidth = 0;  // ink, relative to the layout
  double inkX = 0, inkY = 0;  // ink corner relative to the layout's origin
  int lines = 0;
};

// The font family for a language: "ja" draws Japanese forms, everything else the simplified
// Chinese forms (Latin letters and digits are the same in both).
const char* familyFor(const std::string& lang);

TextBox measureText(const std::string& text, const TextStyle& st, const std::string& lang);
// Draws the text with its logical box centred on (cx, cy). Throws std::runtime_error when a
// character has no glyph.
TextBox drawText(cairo_t* cr, const std::string& text, const TextStyle& st,
                 const std::string& lang, double cx, double cy);
// Draws with the ink box centred on (cx, cy): for single glyphs and short labels.
void drawTextInkCentred(cairo_t* cr, const std::string& text, const TextStyle& st,
                        const std::string& lang, double cx, double cy);
// Draws with the layout's origin (its top left) at (x, y).
void drawTextAt(cairo_t* cr, const std::string& text, const TextStyle& st,
                const std::string& lang, double x, double y);
// Lowers the size (down to min) until the text fits maxW by maxH; returns the size used.
double fitText(const std::string& text, TextStyle st, const std::string& lang, double maxW,
               double maxH, double minPx);

}  // namespace assetgen
