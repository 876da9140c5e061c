/*
 * Geometry and grid rules for dragging a part, free of any drawing. Lifting turns cells into
 * board-sized picture centres; evaluateDrop tests these centres against the board and records one
 * matched pair, a part cell and its board cell. That pair fixes the offset for the whole part,
 * which landing, placedPositions and placePart all use, so the pictures and the grid agree.
 */
#include "games/hex/rules/drag_drop.h"

#include <cmath>

namespace pjlbx {

std::vector<Point> liftFromTray(const std::vector<Cell>& cells, Point trayOrigin, Cell anchor,
                                float touchY) {
  std::vector<Point> out;
  out.reserve(cells.size());
  // Cells spread from tray steps to board steps. The anchor's row comes out at touchY + 100 and
  // the other rows lie whole board steps from it; x does not depend on the touch.
  for (const Cell& cell : cells)
    out.push_back({trayOrigin.x - kTrayStepX * anchor.c + kBoardStepX * cell.c,
                   touchY + 100 - kBoardStepY * anchor.r + kBoardStepY * cell.r});
  return out;
}

std::optional<Point> dragEndOnSolution(const TrayGrid& tray, const BoardGrid& solution, int id,
                                       Point trayOrigin, Point boardOrigin, Point from) {
  const std::vector<Cell> cells = cellsOf(tray, id), target = cellsOf(solution, id);
  if (cells.empty() || cells.size() != target.size()) return std::nullopt;
  // Both lists run columns then rows ascending, so the same shape pairs its cells in order.
  const Point lifted = liftFromTray(cells, trayOrigin, anchorOf(tray, id), from.y)[0];
  // The picture follows the finger one to one, so the finger must travel as far as the cell. From
  // (100, 50), with the cell lifted to (120, 150) and wanted at (300, 450), the drag ends at (280,
  // 350).
  const Point want = boardCellPosition(boardOrigin, target[0].c, target[0].r);
  return Point{from.x + want.x - lifted.x, from.y + want.y - lifted.y};
}

// The shift that brings the anchor's row to 100 above the touch: a row at y 300 and a touch at 250
// give 50, and 300 + 50 = 350.
float liftFromBoard(float touchY, Point boardOrigin, int anchorRow) {
  return touchY - (boardOrigin.y + kBoardStepY * anchorRow) + 100;
}

// With reference cell (2, 3) matched to board cell (5, 4), part cell (1, 2) lands on (4, 3).
Cell Drop::landing(Cell cell) const {
  return {static_cast<int>(std::lround(cell.c - refC + targetC)),
          static_cast<int>(std::lround(cell.r - refR + targetR))};
}

Drop evaluateDrop(const std::vector<Cell>& cells, const std::vector<Point>& centres,
                  Point boardOrigin, const BoardGrid& board, const BoardGrid& solution,
                  int guidePart) {
  Drop drop;
  bool all = !cells.empty() && cells.size() == centres.size();
  for (size_t i = 0; i < cells.size() && i < centres.size(); ++i) {
    const BoardHit hit = hitBoard(centres[i], boardOrigin, board);
    // A negative value means no board cell was hit; the drop cannot fit, but the loop goes on. The
    // last cell with a hit supplies the reference pair and the snap point.
    if (hit.value < 0) {
      all = false;
      continue;
    }
    drop.refC = static_cast<float>(cells[i].c), drop.refR = static_cast<float>(cells[i].r);
    drop.targetC = static_cast<float>(hit.cell.c), drop.targetR = static_cast<float>(hit.cell.r);
    drop.snap = boardCellPosition(boardOrigin, hit.cell.c, hit.cell.r);
    if (hit.value != kEmptyCell) all = false;
    // A negative guidePart turns this test off; otherwise each cell must lie on that part's own
    // solution cells.
    if (guidePart >= 0 && solution.at(hit.cell.c, hit.cell.r) != guidePart) all = false;
  }
  // Each cell was tested on its own; the part is written at one offset, so every cell must have
  // found the board cell that offset gives it.
  if (all) {
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell want = drop.landing(cells[i]);
      const BoardHit hit = hitBoard(centres[i], boardOrigin, board);
      if (!(hit.cell == want)) all = false;
    }
  }
  drop.fits = all;
  return drop;
}

std::vector<Point> placedPositions(const std::vector<Cell>& cells, const Drop& drop) {
  std::vector<Point> out;
  out.reserve(cells.size());
  for (const Cell& cell : cells)
    out.push_back({drop.snap.x + kBoardStepX * (cell.c - drop.refC),
                   drop.snap.y + kBoardStepY * (cell.r - drop.refR)});
  return out;
}

// Overwrites whatever is there without testing, so call it only with a drop whose fits is true.
void placePart(BoardGrid& board, const std::vector<Cell>& cells, const Drop& drop, int id) {
  for (const Cell& cell : cells) {
    const Cell at = drop.landing(cell);
    board.set(at.c, at.r, static_cast<int8_t>(id));
  }
}

// Clears by id and not by position, so no drop is needed, and an id that is not on the board
// changes nothing.
void takeOffBoard(BoardGrid& board, int id) {
  for (auto& column : board.v)
    for (auto& value : column)
      if (value == id) value = kEmptyCell;
}

}  // namespace pjlbx
