#pragma once
// The hundred cell pictures of the board, always drawn from the rules' board. An effect on a cell
// only scales it; whenever one ends, is stopped or is overtaken, the cell shows the colour the
// board holds for it at that moment. A cleared line's cell-by-cell shrink runs on its sweep, not
// on the cells, so a second line through the same cell, or a piece dropped on the line while it
// is being cleared, never cuts the line's chain short or paints over the piece.
#include <array>

#include "games/blocks/rules/board.h"

namespace stage {
class Node;
class Sprite;
}

namespace freeblock {

class BoardCells {
 public:
  explicit BoardCells(const Board& board) : board_(board) {}

  // The cell sprites inside the board node, each showing what the board holds.
  void build(stage::Node* boardNode);
  // Removes the cells and every line effect still running.
  void clear();

  // The cell shows its board colour at full size, with no effect left on it.
  void show(int index);
  // The board has just taken a piece's colour here: the cell swaps to it at 0.95 and grows back
  // to full size under ten sparkle frames.
  void place(int index);
  // The board has just emptied these lines: a sweep across each and its cells shrinking one
  // after the other.
  void clearLines(const ClearedLines& lines);

  stage::Sprite* at(int index) const { return cells_[size_t(index)]; }
  // The name of the sweeps, for tests and for clear().
  static constexpr const char* kSweepName = "LineSweep";

 private:
  void playLine(bool row, int line);
  void shrink(int index);
  void settle(int index);

  const Board& board_;
  stage::Node* boardNode_ = nullptr;
  std::array<stage::Sprite*, kCellCount> cells_{};
};

}  // namespace freeblock
