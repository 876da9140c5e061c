#pragma once
// Record n of the killed writer: "n:<n>:" and a filler that follows from n, with lengths that grow
// and shrink so that a shorter record often replaces a longer one.
#include <string>

inline std::string killWriterPayload(long n) {
  std::string p = "n:" + std::to_string(n) + ":";
  const size_t filler = static_cast<size_t>((n * 7919) % 6000 + 1);
  for (size_t i = 0; i < filler; ++i) p.push_back(static_cast<char>('A' + (n + static_cast<long>(i)) % 26));
  return p;
}
