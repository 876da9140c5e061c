#pragma once
// Where things are on screen, as numbers: the board's cell pitch, where a dragged piece lands,
// where the tray pieces rest, which tray slot a touch picks, and which cell a prop touch chooses.
// Screen units are design units with y upward; a piece node's position is its lower-left corner.
#include <array>
#include <optional>

#include "games/blocks/rules/board.h"

namespace freeblock {

constexpr int kCellPitch = 63;     // cell size 63, gap 0
constexpr int kBoardInset = 2;     // cells start 2 units inside the board picture
constexpr int kBoardSide = 2 * kBoardInset + kColumns * kCellPitch;  // 634
constexpr float kTrayScale = 0.56f;
constexpr float kDragScale = 0.95f;
constexpr float kSlotSpacing = 340.f;
constexpr float kSlotTouchWidth = 240.f;
constexpr float kTrayBaseY = 170.f;

struct Point {
  float x = 0;
  float y = 0;
};

// Lower-left corner of board cell (row, column) inside the board node: (dx + column * 63, dy + row * 63).
Point CellPosition(int row, int column, float dx, float dy);

// Where the dragged piece would land with its node at piecePos over a board whose node is at
// boardPos: the board cell whose centre lies within 31 units of the anchor cell's centre in both
// directions, shifted back by the anchor's offset; a match whose far edge would stick out of the
// board is skipped. (-1, -1) when nothing matches.
Position LandingPosition(Point piecePos, Point boardPos, const ShapeDef& piece);

// The unscaled size of a piece node.
inline float PieceWidth(const ShapeDef& p) { return float(kCellPitch * (p.maxColumn + 1)); }
inline float PieceHeight(const ShapeDef& p) { return float(kCellPitch * (p.maxRow + 1)); }

// The resting place of a piece in tray slot 1..3 (at tray scale), for the screen's centre x and
// the banner offset, kept on screen for the widest pieces.
Point SlotHome(int slot, const ShapeDef& piece, float centreX, float screenWidth, float bannerOffset);
// How far above the finger a piece rides while dragged.
int DragLift(const ShapeDef& piece);

// The tray slot (1..3) under a touch, or 0 for none. slotY holds the resting y of each slot's
// piece, nothing for an empty slot: a touch over an empty slot picks nothing.
int SlotAt(Point touch, float centreX, const std::array<std::optional<float>, 3>& slotY);

// The board cell a prop touch chooses, with the board node at boardPos; nothing outside the
// board. The board picture is 4 units wider than its cells, so touches on its last units belong
// to the last row or column.
std::optional<Position> PropCellAt(Point touch, Point boardPos);

}  // namespace freeblock
