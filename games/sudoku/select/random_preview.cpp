/*
 * Draws a board as one grid sprite with a cell widget for each square. The cells are children of
 * the grid, so its scale applies to them too.
 */
#include "games/sudoku/select/random_preview.h"

#include "games/sudoku/board/board_geometry.h"
#include "games/sudoku/board/didit_layout.h"
#include "stage/sprite.h"

namespace shudu {

stage::Node* CreateRandomPreview(const Board& board, float scale) {
  auto* grid = stage::Sprite::create(GridPictureOf(board.mode()));
  grid->setAnchor(0.5f, 0.5f);
  grid->setScale(scale);
  grid->setName("RandomGrid");
  const int n = board.size();
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      CDiditLayout* cell = CreateCellWidget(n);
      if (!cell) continue;
      cell->SetPos(x, y);
      cell->setPosition(CellOriginOf(n, x, y));
      // A copy, so clearing the highlight for the preview leaves the board's own cell as it was.
      Cell shown = board.at(x, y);
      shown.highlight = kNoHighlight;
      cell->Show(shown);
      grid->addChild(cell);
    }
  }
  return grid;
}

}  // namespace shudu
