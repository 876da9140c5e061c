// Holding a part over the board: where it lands, whether it fits, writing it in and out.
#include <gtest/gtest.h>

#include "games/hex/rules/drag_drop.h"

namespace pjlbx {
namespace {

// A board of four empty cells in a column (5, 2..8 step 2) with a barrier above and a blank at
// (6, 5) under an empty (6, 7); a two-cell part in the tray at (2, 0), (2, 2).
struct Fixture {
  BoardGrid board, solution;
  TrayGrid tray;
  Point origin{50, 468.5f};
  Fixture() {
    for (int r : {2, 4, 6, 8}) board.v[5][r] = kEmptyCell, solution.v[5][r] = r < 5 ? 2 : 3;
    board.v[5][10] = kFixedCell, solution.v[5][10] = kTypeBarrier;
    board.v[6][5] = kFixedCell, solution.v[6][5] = kTypeBlank;
    board.v[6][7] = kEmptyCell, solution.v[6][7] = 3;
    tray.v[2][0] = 2, tray.v[2][2] = 2;
  }
  // Image centres of the part with its lower cell over board cell (c, r), nudged a little.
  std::vector<Point> over(int c, int r) const {
    const Point p = boardCellPosition(origin, c, r);
    return {{p.x + 7, p.y - 5}, {p.x + 7, p.y - 5 + 74}};
  }
};

TEST(HexDrop, FitsOnEmptyCellsAndPlacesAtTheSnappedOffset) {
  Fixture f;
  const auto cells = cellsOf(f.tray, 2);
  ASSERT_EQ(cells.size(), 2u);
  const Drop drop = evaluateDrop(cells, f.over(5, 4), f.origin, f.board, f.solution);
  ASSERT_TRUE(drop.fits);
  // The reference is the last cell of the part, the target the cell under it.
  EXPECT_EQ(drop.refC, 2);
  EXPECT_EQ(drop.refR, 2);
  EXPECT_EQ(drop.targetC, 5);
  EXPECT_EQ(drop.targetR, 6);
  EXPECT_EQ(drop.snap, boardCellPosition(f.origin, 5, 6));
  const auto at = placedPositions(cells, drop);
  EXPECT_EQ(at[0], boardCellPosition(f.origin, 5, 4));
  placePart(f.board, cells, drop, 2);
  EXPECT_EQ(f.board.v[5][4], 2);
  EXPECT_EQ(f.board.v[5][6], 2);
  takeOffBoard(f.board, 2);
  EXPECT_EQ(f.board.v[5][4], kEmptyCell);
  EXPECT_EQ(f.board.v[5][6], kEmptyCell);
}

TEST(HexDrop, OneCellOverABarrierBlankPartOrNothingDoesNotFit) {
  Fixture f;
  const auto cells = cellsOf(f.tray, 2);
  EXPECT_FALSE(evaluateDrop(cells, f.over(5, 8), f.origin, f.board, f.solution).fits);  // barrier
  EXPECT_FALSE(evaluateDrop(cells, f.over(6, 5), f.origin, f.board, f.solution).fits);  // blank
  EXPECT_FALSE(evaluateDrop(cells, f.over(3, 4), f.origin, f.board, f.solution).fits);  // no cells
  f.board.v[5][6] = 3;
  EXPECT_FALSE(evaluateDrop(cells, f.over(5, 4), f.origin, f.board, f.solution).fits);  // a part
  // Below the board nothing is found at all: no snap position.
  const Drop away = evaluateDrop(cells, {{300, 100}, {300, 174}}, f.origin, f.board, f.solution);
  EXPECT_FALSE(away.fits);
  EXPECT_EQ(away.snap, (Point{0, 0}));
}

TEST(HexDrop, AnyFreeSpotFitsButTheGuideWantsTheSolutionCells) {
  Fixture f;
  const auto cells = cellsOf(f.tray, 2);
  // Solution cells of part 3, not 2: fine in play, refused in the tutorial.
  EXPECT_TRUE(evaluateDrop(cells, f.over(5, 6), f.origin, f.board, f.solution).fits);
  EXPECT_FALSE(evaluateDrop(cells, f.over(5, 6), f.origin, f.board, f.solution, 2).fits);
  EXPECT_TRUE(evaluateDrop(cells, f.over(5, 2), f.origin, f.board, f.solution, 2).fits);
}

TEST(HexDrop, LiftedImagesKeepTheAnchorXAndFloatAboveTheTouch) {
  Fixture f;
  const Point tray{60, 180};
  const auto cells = cellsOf(f.tray, 2);
  const auto at = liftFromTray(cells, tray, anchorOf(f.tray, 2), 300);
  EXPECT_EQ(at[0], (Point{60 + 31 * 2, 400}));
  EXPECT_EQ(at[1], (Point{60 + 31 * 2, 474}));
  EXPECT_FLOAT_EQ(liftFromBoard(700, f.origin, 5), 700 - (468.5f + 185) + 100);
  EXPECT_EQ(anchorOf(TrayGrid{}, 2), (Cell{19, 19}));
  EXPECT_EQ(anchorOf(BoardGrid{}, 2), (Cell{11, 17}));
}

}  // namespace
}  // namespace pjlbx
