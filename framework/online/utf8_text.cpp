/*
 * Decodes one sequence at a time and stops at the first malformed one; empty text passes.
 */
#include "framework/online/utf8_text.h"

#include <cstdint>

namespace ns_common {

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t c = uint8_t(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1, code = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, code = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, code = c & 0x07, least = 0x10000;
    } else {
      return false;  // a continuation byte first, or 0xF8..0xFF
    }
    // The lead byte and its followers must all remain, which keeps the loop below inside the text.
    if (text.size() - i <= size_t(more)) return false;  // cut short
    for (int k = 1; k <= more; ++k) {
      const uint8_t n = uint8_t(text[i + size_t(k)]);
      if ((n & 0xC0) != 0x80) return false;
      code = (code << 6) | (n & 0x3F);
    }
    // 0xC0 0x80 decodes to 0, below least 0x80, so it is refused as overlong.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += size_t(more) + 1;
  }
  return true;
}

}  // namespace ns_common
