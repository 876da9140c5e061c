// Makes star link passes: a random cover of the grid by roads, whose end cells become the stars,
// reshaped until the stars admit exactly one road set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/starlink/rules/deduction_rater.h"

namespace levelgen {

struct StarPass {
  int n = 0;
  int colours = 0;
  std::vector<int> stars;     // n * n, 0 empty or the colour number of a star
  std::vector<int> solution;  // n * n colour numbers
  uint64_t effort = 0;        // the solver's effort on the stars
  starlink::DeductionGrade grade;  // how much a player must deduce: the order of a file
};

// Colours used on an n x n pass made from the given seed: n or n + 1, never above 10.
int StarColoursFor(int n, uint64_t seed);

// One pass with a unique solution, no road shorter than three cells, made from seed alone.
// Gives false only when no pass was found within the tool's attempt budget.
bool MakeStarPass(int n, uint64_t seed, StarPass& out);


}  // namespace levelgen
