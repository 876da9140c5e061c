#pragma once
// The preview of a random puzzle on the level list: the board's grid picture, smaller, with the
// cells drawn by the board's own cell widgets, so it shows what the game will show.
#include "games/sudoku/rules/board.h"

namespace stage {
class Node;
}

namespace shudu {

// A node named "RandomGrid" centred on its anchor, at the given scale of the game's grid; the
// cells are its children "cell_<x>_<y>" (no cell is shown selected).
stage::Node* CreateRandomPreview(const Board& board, float scale);

}  // namespace shudu
