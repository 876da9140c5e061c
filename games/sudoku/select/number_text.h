#pragma once
// Texts of the resource files that carry a number ("Level %d", "You got %d hints!"). The text
// comes from a file that a level pack may replace, so it is never used as a printf format: only
// its first "%d" takes the number and "%%" becomes "%"; anything else stays as written.
#include <string>

namespace shudu {

std::string FillNumber(const std::string& text, int number);
// At most maxBytes bytes, cut before a character rather than inside one (UTF-8).
std::string CutUtf8(const std::string& text, size_t maxBytes);

}  // namespace shudu
