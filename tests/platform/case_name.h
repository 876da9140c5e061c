#pragma once
// Readable, stable names for table-driven cases: the case's number and its text with everything
// but letters and digits turned into '_'.
#include <cctype>
#include <string>

inline std::string caseName(size_t index, const std::string& text) {
  std::string out = std::to_string(index);
  if (!text.empty()) out += '_';
  for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}
