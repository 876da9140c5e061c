#include "games/plusone/rules/new_board.h"

namespace plusone {

bool ClosesGroup(const Board& b, int c, int r, int x) {
  // Every connected three that holds the new cell also holds its lower or its left neighbour
  // (the only placed ones), so these five shapes are all there are.
  const bool below = r >= 1 && b.at(c, r - 1) == x;
  const bool left = c >= 1 && b.at(c - 1, r) == x;
  if (below && r >= 2 && b.at(c, r - 2) == x) return true;
  if (below && (left || (c >= 1 && b.at(c - 1, r - 1) == x))) return true;
  if (left && c >= 2 && b.at(c - 2, r) == x) return true;
  if (left && r <= kRows - 2 && b.at(c - 1, r + 1) == x) return true;
  if (left && r >= 1 && b.at(c - 1, r - 1) == x) return true;
  return false;
}

Board MakeFreshBoard(NumberSource& numbers) {
  Board board;
  board.setLives(kMaxLives);
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kRows; ++row) {
      // At most two numbers are ever ruled out (the lower and the left neighbour's), but a
      // scripted source may repeat one for ever: after a few tries take the first free number.
      int number = numbers.draw(1, kFreshBlockMax);
      for (int tries = 0; ClosesGroup(board, column, row, number); ++tries) {
        number = tries < 32 ? numbers.draw(1, kFreshBlockMax) : number % kFreshBlockMax + 1;
      }
      board.set(column, row, number);
    }
  }
  return board;
}

}  // namespace plusone
