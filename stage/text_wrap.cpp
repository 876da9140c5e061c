#include "stage/text_wrap.h"

namespace stage {

FitCount fontFitCount(TTF_Font* font, const std::string& text, int width) {
  return [font, &text, width](size_t offset) {
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(font, text.c_str() + offset, width, &extent, &count) != 0) return 0;
    return count;
  };
}

WrappedText wrapForDrawing(TTF_Font* font, const std::string& text, int width) {
  if (width <= 0 || !font) return {text, width};
  const FitCount fits = fontFitCount(font, text, width);
  const std::vector<size_t> kept = wrapLineStarts(text, fits);
  // Where the library's own breaks keep the rules, the library draws the text as it always has.
  if (kept == wrapLineStarts(text, fits, /*keepLineRules=*/false)) return {text, width};
  return {joinLines(text, kept), 0};
}

}  // namespace stage
