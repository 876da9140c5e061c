/*
 * Converts between screen points and board cells or tray slots using plain arithmetic, with no
 * state of its own. Dragging uses DragLift and LandingPosition, the tray uses SlotHome and SlotAt,
 * and props use PropCellAt.
 */
#include "games/blocks/rules/play_geometry.h"

#include <algorithm>
#include <cmath>

namespace freeblock {

Point CellPosition(int row, int column, float dx, float dy) {
  return {dx + float(column * kCellPitch), dy + float(row * kCellPitch)};
}

Position LandingPosition(Point piecePos, Point boardPos, const ShapeDef& piece) {
  if (piece.cells.empty()) return {};
  const CellOffset anchor = piece.cells.front();
  const int half = kCellPitch / 2;
  const float ax = piecePos.x + float(anchor.column * kCellPitch + half);
  const float ay = piecePos.y + float(anchor.row * kCellPitch + half);
  // Integer division gives 31437 / 1000 = 31. Neighbouring centres are 63 apart, so two windows of
  // 31 on each side cannot overlap and at most one cell matches.
  const float tolerance = float(kCellPitch * 499 / 1000);
  for (int i = 0; i < kRows; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      const float cx = boardPos.x + float(kBoardInset + j * kCellPitch + half);
      const float cy = boardPos.y + float(kBoardInset + i * kCellPitch + half);
      if (std::fabs(ax - cx) > tolerance || std::fabs(ay - cy) > tolerance) continue;
      if ((piece.maxRow - anchor.row) + i >= kRows || (piece.maxColumn - anchor.column) + j >= kColumns)
        break;  // sticks out: try the next row
      return {std::max(0, i - anchor.row), std::max(0, j - anchor.column)};
    }
  }
  return {};
}

Point SlotHome(int slot, const ShapeDef& piece, float centreX, float screenWidth, float bannerOffset) {
  const float s = float(slot);
  const float w = PieceWidth(piece), h = PieceHeight(piece);
  float x = (centreX - kSlotSpacing) + (s - 1) * kSlotSpacing - (s - 1) * w / 2 +
            (s - 2) * w / 5 * kTrayScale + ((2 - s) * float(4 - piece.maxColumn) * kCellPitch) / 2;
  // The widest pieces would hang over the screen's edge in the outer slots.
  const float margin = 8.f;
  // std::clamp needs its upper bound not to be below the lower one, which the inner max ensures
  // when a piece is wider than the screen allows.
  x = std::clamp(x, margin, std::max(margin, screenWidth - margin - w * kTrayScale));
  // Pieces of one or two rows are centred one scaled cell (35.28) higher than taller ones. Without
  // a banner offset, two rows rest at y 170, one row at 187.64 and three rows at about 117.
  const float y = h <= 2 * kCellPitch
                      ? bannerOffset + kTrayBaseY + kCellPitch * kTrayScale - h * 0.5f * kTrayScale
                      : bannerOffset + kTrayBaseY - h * 0.5f * kTrayScale;
  return {x, y};
}

int DragLift(const ShapeDef& piece) {
  const float h = PieceHeight(piece);
  // Three rows give 189 * 0.56 / 2, cut to 52; one or two rows both give 126 * 0.56, cut to 70.
  return h > 2 * kCellPitch ? int(h * kTrayScale * 0.5f) : int(2 * kCellPitch * kTrayScale);
}

int SlotAt(Point touch, float centreX, const std::array<std::optional<float>, 3>& slotY) {
  for (int s = 1; s <= 3; ++s) {
    // Three touching bands of 240 units start 360 left of the centre; the right edge belongs to
    // the next band.
    const float left = (centreX - 360.f) + float(s - 1) * kSlotTouchWidth;
    if (touch.x < left || touch.x >= left + kSlotTouchWidth) continue;
    const auto& y = slotY[size_t(s - 1)];
    if (!y) return 0;
    if (touch.y >= *y && touch.y < *y + 5 * kCellPitch) return s;
    return 0;
  }
  return 0;
}

std::optional<Position> PropCellAt(Point touch, Point boardPos) {
  const float ox = boardPos.x + kBoardInset, oy = boardPos.y + kBoardInset;
  if (touch.x < boardPos.x || touch.y < boardPos.y || touch.x >= boardPos.x + kBoardSide ||
      touch.y >= boardPos.y + kBoardSide)
    return std::nullopt;
  // A touch 1 unit inside the left edge lies before the first cell and gives -1, clamped to 0; one
  // at 633 gives 10, clamped to 9.
  const int column = std::clamp(int(std::floor((touch.x - ox) / kCellPitch)), 0, kColumns - 1);
  const int row = std::clamp(int(std::floor((touch.y - oy) / kCellPitch)), 0, kRows - 1);
  return Position{row, column};
}

}  // namespace freeblock
