// The five star link map files: "starLinkMap%d.json" for n = 5, 6, 8, 9, 10, each an element 0
// that the game does not read and 50 passes, easiest first by how much a player must deduce
// (games/starlink/rules/deduction_rater.h). The passes of a size come from one pool of 100 in that
// order: the built-in file holds the first 50 and a pack's "starLinkMap%d_0.json" the next 50, so
// a pack goes on rising where the built-in file ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/starlink_maker.h"

namespace levelgen {

inline constexpr uint64_t kStarLinkSeed = 20261225;

inline constexpr int kStarLinkPoolSize = 100;

// `count` distinct passes of the n x n grid, easiest first by their deduction grade (ties keep
// the order they were made in); every pass from its own seed, so the result does not depend on
// how many jobs share the work. Empty (and error set) when too few passes were made.
std::vector<StarPass> MakeStarLinkPool(int n, uint64_t seed, int count, int jobs, std::string* error);

// The 50 passes of the built-in n x n file: the first half of the pool.
std::vector<StarPass> MakeStarLinkFile(int n, uint64_t seed, int jobs, std::string* error);

// The file's text: one element per line.
std::string StarLinkFileText(int n, const std::vector<StarPass>& passes);

// Makes and writes all five files into dir; false with a message on failure.
bool WriteStarLinkMaps(const std::string& dir, uint64_t seed, int jobs, bool quiet);

}  // namespace levelgen
