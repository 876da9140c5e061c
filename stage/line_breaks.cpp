#include "stage/line_breaks.h"

#include <algorithm>
#include <array>

namespace stage {
namespace {

// One code point from UTF-8 at *at, which moves past it; a byte that starts no valid sequence is
// a character of its own.
char32_t decode(std::string_view s, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = byte(*at);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || *at + size_t(extra) >= s.size()) {
    ++*at;
    return b;
  }
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(*at + size_t(i)) & 0xC0) != 0x80) {
      ++*at;
      return b;
    }
    c = (c << 6) | (byte(*at + size_t(i)) & 0x3F);
  }
  *at += size_t(extra) + 1;
  return c;
}

// The offset where the character that ends just before `at` begins.
size_t previous(std::string_view s, size_t at) {
  size_t p = at - 1;
  while (p > 0 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80 && at - p < 4) --p;
  return p;
}

char32_t at(std::string_view s, size_t offset) { return decode(s, &offset); }

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::u32string_view kNoStart =
    U"、。，．・：；？！‼⁇⁈⁉ー～〜…‥）〕］｝〉》」』】〙〗〟’”｠»"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ々〻ゝゞヽヾ゠"
    U"ｧｨｩｪｫｯｬｭｮｰ｡､｣"
    U")]},.!?:;";
constexpr std::u32string_view kNoEnd = U"（〔［｛〈《「『【〘〖〝‘“｟«｢([{";

}  // namespace

bool mayNotStartLine(char32_t c) { return kNoStart.find(c) != std::u32string_view::npos; }
bool mayNotEndLine(char32_t c) { return kNoEnd.find(c) != std::u32string_view::npos; }

std::vector<size_t> wrapLineStarts(std::string_view text, const FitCount& fits, bool keepLineRules) {
  std::vector<size_t> starts;
  size_t pos = 0;
  while (pos < text.size()) {
    starts.push_back(pos);
    const int most = std::max(1, fits(pos));
    size_t p = pos;
    size_t afterBlank = 0;  // 0: no blank in this line
    for (int count = 0; p < text.size();) {
      const char32_t c = decode(text, &p);
      ++count;
      if (isBlank(c)) {
        afterBlank = p;
        if (c == '\n' || (c == '\r' && (p >= text.size() || text[p] != '\n'))) break;
      }
      if (count == most) break;
    }
    if (p < text.size()) {
      if (afterBlank != 0) {
        p = afterBlank;
      } else if (keepLineRules) {
        // Back over the characters that may not stay on either side of the break, keeping at
        // least one character on the line.
        size_t q = p;
        while (q > pos && (mayNotStartLine(at(text, q)) || mayNotEndLine(at(text, previous(text, q))))) q = previous(text, q);
        if (q > pos) p = q;
      }
    }
    pos = p;
  }
  return starts;
}

std::string joinLines(std::string_view text, const std::vector<size_t>& starts) {
  std::string out;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    std::string_view line = text.substr(starts[i], end - starts[i]);
    while (!line.empty() && isBlank(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    if (i > 0) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace stage
