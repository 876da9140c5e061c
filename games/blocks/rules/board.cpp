/*
 * Tests whether pieces fit on the board, writes them into it and empties full lines. The fit tests
 * must come before PlaceShape, which overwrites whatever its cells hold; CleanRanks then works on
 * the board that results.
 */
#include "games/blocks/rules/board.h"

#include <algorithm>

namespace freeblock {

int Board::filledCount() const {
  return int(std::count_if(colours_.begin(), colours_.end(), [](int8_t c) { return c != 0; }));
}

bool MoveIsSuccess(const Board& board, Position pos, const ShapeDef& piece) {
  if (!pos.valid()) return false;
  // The colour reads below do no range check, so the extents are tested first: a piece with maxRow
  // 2 at row 8 reaches row 10 and is refused.
  if (pos.row + piece.maxRow >= kRows) return false;
  if (pos.column + piece.maxColumn >= kColumns) return false;
  for (const CellOffset& c : piece.cells)
    if (board.colour(pos.row + c.row, pos.column + c.column) >= 1) return false;
  return true;
}

bool CheckShapsIntoGame(const Board& board, const ShapeDef& piece) {
  if (piece.cells.empty()) return false;
  const CellOffset anchor = piece.cells.front();
  for (int index = 0; index < kCellCount; ++index) {
    if (board.at(index) != 0) continue;
    const int row = index / kColumns, column = index % kColumns;
    // Any origin that fits has its anchor on an empty cell, so this scan misses none. With the
    // anchor at offset (0, 1), an empty cell in column 0 would give column -1; the clamp tries
    // column 0 instead.
    const Position pos{std::max(0, row - anchor.row), std::max(0, column - anchor.column)};
    if (MoveIsSuccess(board, pos, piece)) return true;
  }
  return false;
}

void PlaceShape(Board& board, Position pos, const ShapeDef& piece) {
  for (const CellOffset& c : piece.cells) {
    const int row = pos.row + c.row, column = pos.column + c.column;
    if (Board::Inside(row, column)) board.setColour(row, column, piece.colour);
  }
}

ClearedLines CleanRanks(Board& board) {
  ClearedLines lines;
  for (int row = 0; row < kRows; ++row) {
    bool full = true;
    for (int column = 0; column < kColumns && full; ++column) full = board.colour(row, column) != 0;
    if (full) lines.rows.push_back(row);
  }
  for (int column = 0; column < kColumns; ++column) {
    bool full = true;
    for (int row = 0; row < kRows && full; ++row) full = board.colour(row, column) != 0;
    if (full) lines.columns.push_back(column);
  }
  // Emptying starts only after both searches, since clearing a row earlier would leave gaps in the
  // columns crossing it.
  for (int row : lines.rows)
    for (int column = 0; column < kColumns; ++column) board.setColour(row, column, 0);
  for (int column : lines.columns)
    for (int row = 0; row < kRows; ++row) board.setColour(row, column, 0);
  return lines;
}

int FoldColour(int stored) {
  if (stored <= 0) return 0;
  if (stored <= kColourCount) return stored;
  // 6 becomes 2, 7 becomes 3 and 10 becomes 1.
  return stored % kColourCount + 1;
}

}  // namespace freeblock
