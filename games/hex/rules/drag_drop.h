#pragma once
// Dragging a part over the board: where its images are while held, which board cells they cover,
// whether it fits, and writing it into or taking it off the board. Parts never turn; the held
// part keeps its tray shape at full size.
#include <optional>
#include <vector>

#include "games/hex/rules/geometry.h"

namespace pjlbx {

// Full-size image positions of a part lifted from the tray: the anchor keeps its tray x and
// sits 100 px above the touch. One position per cell, in the order of cells.
std::vector<Point> liftFromTray(const std::vector<Cell>& cells, Point trayOrigin, Cell trayAnchor,
                                float touchY);

// Where a drag of part id that starts at from must end to lay the part on its solution cells;
// nothing when the tray and the solution do not hold the part alike.
std::optional<Point> dragEndOnSolution(const TrayGrid& tray, const BoardGrid& solution, int id,
                                       Point trayOrigin, Point boardOrigin, Point from);

// How far a part taken off the board moves up so that its board anchor is 100 px above the
// touch.
float liftFromBoard(float touchY, Point boardOrigin, int boardAnchorRow);

struct Drop {
  bool fits = false;
  // The last cell's tray position (reference) and the board cell under it (target).
  float refC = 0, refR = 0, targetC = 0, targetR = 0;
  Point snap;  // (0, 0): nothing under the part
  // The board cell that tray cell (c, r) lands on: (c - ref + target).
  Cell landing(Cell trayCell) const;
};

// Hit-tests the board under every image centre. The part fits when every cell lands on an empty
// board cell, all at the same offset, and, when guidePart is a part id, only on that part's
// solution cells.
Drop evaluateDrop(const std::vector<Cell>& cells, const std::vector<Point>& centres,
                  Point boardOrigin, const BoardGrid& board, const BoardGrid& solution,
                  int guidePart = -1);

// Image positions of the part as the drop would place it (also the preview).
std::vector<Point> placedPositions(const std::vector<Cell>& cells, const Drop& drop);

// Writes the part into the board; the drop must fit.
void placePart(BoardGrid& board, const std::vector<Cell>& cells, const Drop& drop, int id);
// Every board cell holding the part becomes empty again.
void takeOffBoard(BoardGrid& board, int id);

}  // namespace pjlbx
