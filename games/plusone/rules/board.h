#pragma once
// The click-plus-one board: 5 columns by 5 rows of numbered blocks, column 0 on the left and row 0
// at the bottom, and the player's lives. A cell holds a block's number (1 and up) or 0 when it is
// empty (only between a merge and the refill that follows it).
//
// The board text is how a game in progress is saved: 26 decimal fields joined with ",", fields
// 0 to 24 the cells row by row from the bottom (field i is column i mod 5, row i div 5), each the
// number or -1 for an empty cell, and field 25 the lives.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace plusone {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 5;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kMaxLives = 5;
// The highest number a saved block may carry. Numbers grow by one per merge into a block and per
// tap, so a real game stays far below it; every number up to it has a picture.
inline constexpr int kMaxNumber = 99;

struct Cell {
  int column = 0;
  int row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline bool IsOnBoard(int column, int row) {
  return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

class Board {
 public:
  int at(int column, int row) const { return cells_[column][row]; }
  int at(Cell c) const { return at(c.column, c.row); }
  void set(int column, int row, int number) { cells_[column][row] = number; }
  void set(Cell c, int number) { set(c.column, c.row, number); }
  bool isEmpty(int column, int row) const { return at(column, row) == 0; }
  int blockCount() const;

  int lives() const { return lives_; }
  void setLives(int lives) { lives_ = lives; }

  friend bool operator==(const Board&, const Board&) = default;

 private:
  std::array<std::array<int, kRows>, kColumns> cells_{};
  int lives_ = kMaxLives;
};

// The board text of a board.
std::string BoardToText(const Board& board);
// The board a text describes, or nothing when it is not a sound board text: not exactly 26
// fields, a field that is not a plain decimal number, a cell that is neither -1 nor 1 to
// kMaxNumber, or lives outside 0 to kMaxLives. A save that fails here is no saved game.
std::optional<Board> BoardFromText(std::string_view text);

}  // namespace plusone
