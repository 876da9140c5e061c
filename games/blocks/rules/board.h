#pragma once
// The 10 x 10 board: one colour per cell (0 empty, 1..5 filled), row 0 at the bottom, column 0 at
// the left, cell (row, column) at index row * 10 + column. The fit tests, placing a piece and
// clearing full rows and columns.
#include <array>
#include <cstdint>
#include <vector>

#include "games/blocks/rules/shape_catalogue.h"

namespace freeblock {

struct Position {
  int row = -1;
  int column = -1;
  bool valid() const { return row >= 0 && column >= 0; }
  friend bool operator==(const Position&, const Position&) = default;
};

class Board {
 public:
  static bool Inside(int row, int column) {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
  }
  int colour(int row, int column) const { return colours_[size_t(row * kColumns + column)]; }
  void setColour(int row, int column, int c) { colours_[size_t(row * kColumns + column)] = int8_t(c); }
  int at(int index) const { return colours_[size_t(index)]; }
  void setAt(int index, int c) { colours_[size_t(index)] = int8_t(c); }
  int filledCount() const;
  bool empty() const { return filledCount() == 0; }
  const std::array<int8_t, kCellCount>& colours() const { return colours_; }
  friend bool operator==(const Board&, const Board&) = default;

 private:
  std::array<int8_t, kCellCount> colours_{};
};

// Whether the piece fits with its origin at pos: inside the board and on empty cells only.
bool MoveIsSuccess(const Board& board, Position pos, const ShapeDef& piece);
// Whether the piece fits somewhere, trying for every empty cell in index order the origin that
// puts the anchor cell on it (clamped at 0).
bool CheckShapsIntoGame(const Board& board, const ShapeDef& piece);
// Writes the piece's colour into its cells (the caller has checked the fit).
void PlaceShape(Board& board, Position pos, const ShapeDef& piece);

struct ClearedLines {
  std::vector<int> rows;     // ascending
  std::vector<int> columns;  // ascending
  int count() const { return int(rows.size() + columns.size()); }
};
// Finds every full row and every full column on the board as it is, then empties them all: a
// cell where a full row crosses a full column is emptied once but both lines count.
ClearedLines CleanRanks(Board& board);

// A stored colour folded into the five colours: 0 stays empty, 1..5 stay, 6 and above become
// value mod 5 + 1 (the guide board uses 6 and 7).
int FoldColour(int stored);

}  // namespace freeblock
