// The five star link map files: "starLinkMap%d.json" for n = 5, 6, 8, 9, 10, each an element 0
// that the game does not read and 50 passes, easiest first by the solver's effort.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/starlink_maker.h"

namespace levelgen {

inline constexpr uint64_t kStarLinkSeed = 20261225;

// The 50 passes of the n x n file, sorted by effort; every pass from its own seed, so the result
// does not depend on how many jobs share the work. Empty (and error set) when a pass fails.
std::vector<StarPass> MakeStarLinkFile(int n, uint64_t seed, int jobs, std::string* error);

// The file's text: one element per line.
std::string StarLinkFileText(int n, const std::vector<StarPass>& passes);

// Makes and writes all five files into dir; false with a message on failure.
bool WriteStarLinkMaps(const std::string& dir, uint64_t seed, int jobs, bool quiet);

}  // namespace levelgen
