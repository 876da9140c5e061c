#pragma once
// Where the grids sit on screen, and the two hit tests that turn a touch into a cell.
// Board cell (c, r) is drawn at board origin + (62 c, 37 r); tray cell (c, r) at tray origin +
// (31 c, 18.5 r), the tray showing its parts at half size.
#include <array>

#include "games/hex/rules/hex_grid.h"

namespace pjlbx {

struct Point {
  float x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

inline constexpr float kBoardStepX = 62, kBoardStepY = 37;
inline constexpr float kTrayStepX = 31, kTrayStepY = 18.5f;

// The board origin for a visible size W x H, centred on the cells that exist (value > 0).
Point boardOrigin(float w, float h, const BoardGrid& board);
// The tray origin, centred on its parts (value > 1), above the banner.
Point trayOrigin(float w, float bannerOffset, const TrayGrid& tray);
inline Point boardCellPosition(Point origin, int c, int r) {
  return {origin.x + kBoardStepX * c, origin.y + kBoardStepY * r};
}
inline Point trayCellPosition(Point origin, int c, int r) {
  return {origin.x + kTrayStepX * c, origin.y + kTrayStepY * r};
}

struct BoardHit {
  int value = -1;  // -1: no board cell there
  Cell cell;
};
// The whole hexagon of a cell takes the touch, the lower half of row 0 too.
BoardHit hitBoard(Point p, Point boardOrigin, const BoardGrid& board);

// Where the tray stops taking touches: the bottom edge of the board's lowest hexagon, so that
// every tray part below the board can be picked up and the board's lowest row stays the board's.
float trayCeiling(Point boardOrigin, const BoardGrid& board);

// The part a touch on the tray picks: its id, 0 for an empty tray spot, -1 when the touch is not
// on the tray (between the tray origin and the ceiling) or the part found lies on the board (the
// board is asked then).
int hitTray(Point p, Point trayOrigin, float ceilingY, const TrayGrid& tray,
            const std::array<bool, kIdCount>& placed);

}  // namespace pjlbx
