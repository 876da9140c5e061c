// Counts the road sets that solve a star link puzzle: one road per colour joining its two stars,
// roads that never branch or cross, and together cover every cell.
//
// The count sweeps the grid cell by cell (row y = 0 upward, x fastest) and keeps, for each way of
// filling the cells behind the sweep line, only what the cells ahead can see: which edges cross
// the line and which colour (or which unfinished, still colourless piece) each belongs to. Equal
// frontiers are merged and their counts added, so the work grows with the number of distinct
// frontiers rather than with the number of partial road sets. The number of frontiers visited is
// the solver's effort, which the level tool uses to grade passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace starlink {

inline constexpr int kSolverColours = 20;

struct SolveCount {
  uint64_t solutions = 0;  // saturates at the limit asked for
  uint64_t effort = 0;     // frontiers visited, summed over all cells
  size_t widest = 0;       // the most frontiers alive at one cell
  bool gaveUp = false;     // the frontier cap was passed: solutions is then meaningless
};

// stars: n * n colour numbers (0 empty, 1..kSolverColours a star of that colour), cell (x, y) at
// y * n + x. Passes use at most 10 colours; the level tool goes through more while shaping one.
// Sizes from 2 to 15. A colour with other than two stars, or a bad size, gives no solution.
// maxFrontiers (0: no cap) stops the count early, for callers that only want cheap answers.
SolveCount CountRoadSets(int n, const std::vector<int>& stars, uint64_t limit = 2,
                         size_t maxFrontiers = 0);

}  // namespace starlink
