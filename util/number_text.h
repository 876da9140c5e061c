#pragma once
// Texts of resource files that carry one number ("Level %d", "Price: %d gold", "You beat %d%% of
// players"). The text comes from a file that a level pack may replace, so it is never used as a
// printf format: only its first "%d" takes the number and "%%" becomes "%"; anything else, other
// conversions included, stays as written.
#include <cstddef>
#include <string>
#include <string_view>

std::string PUB_FillNumber(std::string_view text, int number);
// A null text is an empty one.
std::string PUB_FillNumber(const char* text, int number);

// At most maxBytes bytes of a UTF-8 text, cut before a character rather than inside one.
std::string PUB_CutUtf8(std::string_view text, size_t maxBytes);
