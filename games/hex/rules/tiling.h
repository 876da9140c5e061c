#pragma once
// Exact cover of a board by parts that move without turning: how many ways the parts tile the
// board's empty cells (stopping at a limit) and how much searching that took, which is how hard
// a pass is to reason out.
#include <cstdint>
#include <vector>

#include "games/hex/rules/hex_grid.h"

namespace pjlbx {

// A part's cells relative to its anchor (smallest row, then smallest column).
struct Shape {
  std::vector<Cell> cells;
  bool operator==(const Shape&) const = default;
};
Shape shapeOf(const std::vector<Cell>& cells);

struct TilingCount {
  int solutions = 0;      // up to the limit
  int64_t nodes = 0;      // placements tried
  // The first tiling found: for every part, the board cell its anchor lands on.
  std::vector<Cell> first;
};

// Every part must be used once and every empty cell (value 1) covered once.
TilingCount countTilings(const BoardGrid& board, const std::vector<Shape>& parts, int limit = 2);

}  // namespace pjlbx
