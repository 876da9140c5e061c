#pragma once
// Wrapped text as a label draws it: the font library wraps it, unless one of its breaks would
// break the line rules of stage/line_breaks.h; then the label draws the text with its own breaks.
#include <SDL_ttf.h>

#include <string>

#include "stage/line_breaks.h"

namespace stage {

struct WrappedText {
  std::string text;
  int wrapWidth = 0;  // what to draw the text with: the width, or 0 when text holds its own breaks
};

// The font's measure of how many code points of text from a byte offset fit in width pixels.
FitCount fontFitCount(TTF_Font* font, const std::string& text, int width);

// For a width of 0 (no wrapping) the text as it is.
WrappedText wrapForDrawing(TTF_Font* font, const std::string& text, int width);

}  // namespace stage
