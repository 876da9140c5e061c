#pragma once
// Where wrapped text breaks into lines. The font library breaks at the last blank that fits, and
// inside a run without blanks (Chinese and Japanese text) after the last character that fits,
// whatever that character is. The usual rule of both scripts is kept on top of that: closing
// punctuation, small kana and the prolonged sound mark never begin a line, opening brackets and
// quotes never end one. A break that would do so moves back (the characters before it go down to
// the next line with them), so no line grows past the width. Text without such a break breaks
// exactly where the library breaks it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

bool mayNotStartLine(char32_t c);
bool mayNotEndLine(char32_t c);

// How many code points of the text from this byte offset fit in the width (the font's measure).
using FitCount = std::function<int(size_t byteOffset)>;

// The byte offsets where the lines start, the first one 0 (none for empty text).
std::vector<size_t> wrapLineStarts(std::string_view text, const FitCount& fits, bool keepLineRules = true);

// The lines joined with '\n', the blanks at the end of each line dropped: text that breaks only
// at its newlines and shows the same lines.
std::string joinLines(std::string_view text, const std::vector<size_t>& starts);

}  // namespace stage
