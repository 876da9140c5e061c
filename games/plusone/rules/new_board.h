#pragma once
// A fresh board: every cell 1 to 5, drawn column by column from the left and each column from the
// bottom, a number drawn again while it would join the blocks already placed into a group of
// three. A fresh board therefore never merges on its own.
#include "games/plusone/rules/board.h"
#include "games/plusone/rules/number_source.h"

namespace plusone {

inline constexpr int kFreshBlockMax = 5;

// Lives are kMaxLives.
Board MakeFreshBoard(NumberSource& numbers);

// Whether number at (column, row) would close a group of three with the blocks placed before it
// (those to its left and those below it).
bool ClosesGroup(const Board& board, int column, int row, int number);

}  // namespace plusone
