#pragma once
// The built-in hex tangram passes: for each difficulty, 60 boards cut into parts that tile them
// in exactly one way, ordered from the easiest, with the tutorial as the first easy pass.
#include <cstdint>
#include <string>
#include <vector>

#include "games/hex/rules/pass_data.h"

namespace hexgen {

inline constexpr uint64_t kDefaultSeed = 20261225;

struct Pass {
  pjlbx::PassData data;
  int parts = 0, cells = 0;
  int64_t effort = 0;  // search nodes of the tiling proof
};

// The 60 passes of a difficulty (0..3). Empty with error set when a pass cannot be made.
std::vector<Pass> makeDifficulty(int difficulty, uint64_t seed, std::string* error);

}  // namespace hexgen
