/*
 * Fills in and cuts resource texts by handling their bytes directly, with no printf formatting
 * involved.
 */
#include "util/number_text.h"

std::string PUB_FillNumber(std::string_view text, int number) {
  std::string out;
  // Eleven characters hold the longest int, "-2147483648".
  out.reserve(text.size() + 11);
  bool filled = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char next = text[i + 1];
      // Taking "%%" as a pair first makes "%%d" come out as "%d", with no number used.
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

std::string PUB_FillNumber(const char* text, int number) {
  return PUB_FillNumber(std::string_view(text ? text : ""), number);
}

std::string PUB_CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The text is longer than maxBytes here, so text[end] exists.
  size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the character that is cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}
