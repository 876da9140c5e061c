/*
 * Fills numbers into texts in one pass without printf, and shortens texts by bytes at a character
 * boundary.
 */
#include "games/sudoku/select/number_text.h"

namespace shudu {

std::string FillNumber(const std::string& text, int number) {
  std::string out;
  // An int takes at most 11 characters, as in -2147483648.
  out.reserve(text.size() + 11);
  bool filled = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (next == 'd' && !filled) {
        out += std::to_string(number);
        filled = true;
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string CutUtf8(const std::string& text, size_t maxBytes) {
  // Past this check text[maxBytes] exists. Cutting a two-byte character to 1 byte steps back to 0
  // and gives an empty string.
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace shudu
