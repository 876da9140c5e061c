/*
 * Computes the board layout for a grid size and maps touches back to cells with the same figures.
 */
#include "games/starlink/rules/star_geometry.h"

#include <algorithm>
#include <cmath>

namespace starlink {

BoardGeometry BoardGeometry::ForGrid(int n) {
  BoardGeometry g;
  g.n = n;
  g.scale = 5.0 / n;
  g.cell = 136 * g.scale;
  g.pitch = g.cell + 3;
  g.originX = (720 - n * g.pitch + 3) / 2 + g.cell / 2;
  // Keeps the bottom edge of row 0 at 182 whatever the size: 250 - 68 for n = 5, 216 - 34 for n =
  // 10.
  g.originY = 250 - (136 - g.cell) / 2;
  return g;
}

BoardGeometry BoardGeometry::ForTutorial() {
  BoardGeometry g = ForGrid(5);
  g.originX = 82;
  g.originY = 290;
  return g;
}

std::optional<StarPos> BoardGeometry::CellAt(double px, double py) const {
  const int x = std::clamp(static_cast<int>(std::trunc((px - originX + cell / 2) / pitch)), 0, n - 1);
  const double top = originY + pitch * (n - 1);
  int y;
  // For ForGrid(5), 114 up to 182 gives row 0 and above 874 up to 942 gives row 4. The later
  // negative test stops truncation from turning -0.5 into row 0.
  if (py >= originY - cell && py < originY - cell / 2)
    y = 0;
  else if (py > top + cell / 2 && py <= top + cell)
    y = n - 1;
  else if (py - originY + cell / 2 < 0)
    return std::nullopt;
  else
    y = static_cast<int>(std::trunc((py - originY + cell / 2) / pitch));
  if (y < 0 || y >= n) return std::nullopt;
  return StarPos{x, y};
}

}  // namespace starlink
