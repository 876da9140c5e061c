/*
 * Counts tilings by backtracking: shapeOf makes parts position-free, and Search places them one
 * after another on a copy of the board, undoing each placement before trying the next.
 */
#include "games/hex/rules/tiling.h"

#include <algorithm>

namespace pjlbx {

Shape shapeOf(const std::vector<Cell>& cells) {
  Shape s;
  if (cells.empty()) return s;
  // front() needs a cell, hence the early return above.
  Cell anchor = cells.front();
  for (const Cell& c : cells)
    if (c.r < anchor.r || (c.r == anchor.r && c.c < anchor.c)) anchor = c;
  // Cells (3,4), (2,5), (4,5) have anchor (3,4) and become (0,0), (-1,1), (1,1).
  for (const Cell& c : cells) s.cells.push_back({c.c - anchor.c, c.r - anchor.r});
  // Sorting makes the result independent of the input order, so equal shapes compare equal.
  std::sort(s.cells.begin(), s.cells.end(),
            [](Cell a, Cell b) { return a.r != b.r ? a.r < b.r : a.c < b.c; });
  return s;
}

namespace {

// The cell the search fills next is always the lowest uncovered one (row, then column): the part
// covering it must have its anchor there, so each part is tried at one place only.
struct Search {
  BoardGrid grid;
  // Held by reference, so the list must outlive the search.
  const std::vector<Shape>& parts;
  std::vector<bool> used;
  std::vector<Cell> at;
  TilingCount result;
  int limit;

  Search(const BoardGrid& board, const std::vector<Shape>& p, int lim)
      : grid(board), parts(p), used(p.size()), at(p.size()), limit(lim) {}

  bool nextEmpty(Cell& out) const {
    for (int r = 0; r < kBoardRows; ++r)
      for (int c = 0; c < kBoardCols; ++c)
        if (grid.v[c][r] == kEmptyCell) {
          out = {c, r};
          return true;
        }
    return false;
  }

  bool fits(const Shape& s, Cell anchor) const {
    for (const Cell& d : s.cells)
      if (grid.at(anchor.c + d.c, anchor.r + d.r) != kEmptyCell) return false;
    return true;
  }

  void mark(const Shape& s, Cell anchor, int8_t value) {
    for (const Cell& d : s.cells) grid.set(anchor.c + d.c, anchor.r + d.r, value);
  }

  void run() {
    if (result.solutions >= limit) return;
    Cell cell;
    if (!nextEmpty(cell)) {
      // A full board counts only if no part is left over.
      if (std::find(used.begin(), used.end(), false) == used.end()) {
        if (result.solutions == 0) result.first = at;
        ++result.solutions;
      }
      return;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      if (used[i] || !fits(parts[i], cell)) continue;
      ++result.nodes;
      used[i] = true, at[i] = cell;
      // 30 only has to differ from kEmptyCell; it hides the cells from nextEmpty and fits.
      mark(parts[i], cell, 30);
      run();
      // Undone before the limit check, so grid and used are restored on every way out.
      mark(parts[i], cell, kEmptyCell);
      used[i] = false;
      if (result.solutions >= limit) return;
    }
  }
};

}  // namespace

TilingCount countTilings(const BoardGrid& board, const std::vector<Shape>& parts, int limit) {
  Search search(board, parts, limit);
  search.run();
  return search.result;
}

}  // namespace pjlbx
