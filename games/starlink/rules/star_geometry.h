// Where the cells of an n x n pass sit on the 720 x 1280 screen, and which cell a touch hits.
#pragma once

#include <optional>

#include "games/starlink/rules/star_types.h"

namespace starlink {

struct BoardGeometry {
  int n = 5;
  double scale = 1;   // 5 / n: a 5 x 5 grid has full-size 136-unit cells
  double cell = 136;  // cell size
  double pitch = 139;
  double originX = 0, originY = 0;  // centre of cell (0, 0)

  static BoardGeometry ForGrid(int n);
  // The tutorial's grid: 5 x 5, full size, its origin fixed.
  static BoardGeometry ForTutorial();

  double CentreX(int x) const { return originX + x * pitch; }
  double CentreY(int y) const { return originY + y * pitch; }
  // The cell under a touch: columns are clamped to the grid, rows outside it give none (with a
  // little slack below the first and above the last row).
  std::optional<StarPos> CellAt(double px, double py) const;
};

}  // namespace starlink
