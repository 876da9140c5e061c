/*
 * Finds connected blocks of equal number by a flood fill, and scans a board for the first group
 * big enough to merge. FindMergingCell runs FindGroup afresh from each filled cell it passes;
 * neither changes the board.
 */
#include "games/plusone/rules/group.h"

#include <algorithm>

namespace plusone {

Group FindGroup(const Board& board, Cell start) {
  Group group;
  if (!IsOnBoard(start.column, start.row) || board.isEmpty(start.column, start.row)) return group;
  const int number = board.at(start);
  bool seen[kColumns][kRows] = {};
  group.entries.push_back({start, 0});
  seen[start.column][start.row] = true;
  static constexpr Cell kSteps[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // up, down, left, right
  // The entries double as the search queue. Each is copied before its neighbours are added, since
  // push_back may move the vector's storage and leave a reference dangling.
  for (size_t i = 0; i < group.entries.size(); ++i) {
    const GroupEntry here = group.entries[i];
    for (const Cell& step : kSteps) {
      const Cell next{here.cell.column + step.column, here.cell.row + step.row};
      if (!IsOnBoard(next.column, next.row) || seen[next.column][next.row]) continue;
      if (board.at(next) != number) continue;
      // Marked when queued, so a cell reached from two sides enters once.
      seen[next.column][next.row] = true;
      group.entries.push_back({next, here.distance + 1});
      group.largestDistance = std::max(group.largestDistance, here.distance + 1);
    }
  }
  return group;
}

std::optional<Cell> FindMergingCell(const Board& board) {
  for (int row = kRows - 1; row >= 0; --row)
    for (int column = 0; column < kColumns; ++column)
      if (!board.isEmpty(column, row) && FindGroup(board, {column, row}).merges())
        return Cell{column, row};
  return std::nullopt;
}

}  // namespace plusone
