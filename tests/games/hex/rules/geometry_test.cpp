// The two hit tests and the layout origins.
#include <gtest/gtest.h>

#include "games/hex/rules/geometry.h"

namespace pjlbx {
namespace {

BoardGrid fullBoard() {
  BoardGrid g;
  for (int c = 0; c < kBoardCols; ++c)
    for (int r = 0; r < kBoardRows; ++r)
      if (BoardGrid::hasHex(c, r)) g.v[c][r] = kEmptyCell;
  return g;
}

TEST(HexBoardHit, EveryCellCentreAndPointsInsideItFindThatCell) {
  const BoardGrid board = fullBoard();
  const Point o{50, 468.5f};
  for (int c = 0; c < kBoardCols; ++c)
    for (int r = 0; r < kBoardRows; ++r) {
      if (!BoardGrid::hasHex(c, r)) continue;
      const Point centre = boardCellPosition(o, c, r);
      // The centre and points well inside the hexagon (flat top, 82 x 74).
      for (const Point d : {Point{0, 0}, Point{-25, 0}, Point{25, 0}, Point{0, 30}, Point{0, -30},
                            Point{15, 20}, Point{-15, -20}}) {
        // Row 0 too: the lower half of its hexagons lies below the origin line.
        const Point p{centre.x + d.x, centre.y + d.y};
        const BoardHit hit = hitBoard(p, o, board);
        EXPECT_EQ(hit.cell, (Cell{c, r})) << c << "," << r << " +" << d.x << "," << d.y;
        EXPECT_EQ(hit.value, kEmptyCell);
      }
    }
}

TEST(HexBoardHit, RejectsBelowRowZeroAndOutsideTheGrid) {
  const BoardGrid board = fullBoard();
  const Point o{50, 468.5f};
  // On and just below the origin line: row 0's hexagon of column 1 (centre (112, 468.5)).
  EXPECT_EQ(hitBoard({112, 468.5f}, o, board).cell, (Cell{1, 0}));
  EXPECT_EQ(hitBoard({112, 468.5f - 35}, o, board).cell, (Cell{1, 0}));
  EXPECT_EQ(hitBoard({112, 468.5f - 37}, o, board).value, -1);  // below the hexagon
  EXPECT_EQ(hitBoard({50, 468.5f - 10}, o, board).value, -1);   // column 0 has no row 0
  EXPECT_EQ(hitBoard({100, 400}, o, board).value, -1);
  EXPECT_EQ(hitBoard({50 + 62 * 11 + 10, 700}, o, board).value, -1);  // right of column 10
  EXPECT_EQ(hitBoard({60, 468.5f + 37 * 17 + 30}, o, board).value, -1);  // above row 16
}

TEST(HexBoardHit, NegativeRemaindersFarLeftOfTheBoardFindNothing) {
  // Far left of the origin v.x is negative, d truncates toward zero and (d + f) % 2 can be -1:
  // that matches neither parity, keeps (d, f) and is rejected as outside the grid.
  const BoardGrid board = fullBoard();
  const Point o{300, 468.5f};
  for (const float dx : {-120.f, -200.f, -260.f})
    for (int f = 1; f < 12; ++f) {
      const Point p{o.x - 41 + dx, o.y - 37 + 37 * f + 5};
      EXPECT_EQ(hitBoard(p, o, board).value, -1) << dx << " " << f;
    }
  // Just left of column 0, v.x in (-62, 0) truncates to d = 0: the left half-hexagons of
  // column 0 still answer.
  EXPECT_EQ(hitBoard({o.x - 38, o.y + 37 * 3}, o, board).cell, (Cell{0, 3}));
}

TEST(HexTrayHit, DirectCellsNeighbourProbesAndPlacedParts) {
  TrayGrid tray;
  tray.v[4][2] = 3, tray.v[5][3] = 3;  // part 3
  tray.v[8][2] = 5;                    // part 5
  const Point o{100, 180};
  std::array<bool, kIdCount> placed{};
  const float boardY = 470;
  EXPECT_EQ(hitTray(trayCellPosition(o, 4, 2), o, boardY, tray, placed), 3);
  EXPECT_EQ(hitTray(trayCellPosition(o, 8, 2), o, boardY, tray, placed), 5);
  // The left half of the empty hexagon below-right of (5, 3) picks part 3 by the probes.
  const Point nextTo{trayCellPosition(o, 6, 2).x - 5, trayCellPosition(o, 6, 2).y + 3};
  EXPECT_EQ(hitTray(nextTo, o, boardY, tray, placed), 3);
  // Far from every part: nothing.
  EXPECT_EQ(hitTray(trayCellPosition(o, 14, 10), o, boardY, tray, placed), 0);
  // Outside the tray band: ask the board.
  EXPECT_EQ(hitTray({300, 175}, o, boardY, tray, placed), -1);
  EXPECT_EQ(hitTray({300, 480}, o, boardY, tray, placed), -1);
  placed[3] = true;
  EXPECT_EQ(hitTray(trayCellPosition(o, 4, 2), o, boardY, tray, placed), -1);
  EXPECT_EQ(hitTray(nextTo, o, boardY, tray, placed), -1);
}

TEST(HexTrayHit, ProbesPastTheTrayEdgeFindNothing) {
  // Touches on the empty corner hexagons, on the side facing the edge, probe outside the grid.
  TrayGrid tray;
  tray.v[2][0] = 4;
  tray.v[16][18] = 6;
  const Point o{60, 180};
  const std::array<bool, kIdCount> placed{};
  const auto near = [&](int c, int r, float dx) {
    const Point p = trayCellPosition(o, c, r);
    return Point{p.x + dx, p.y + 3};
  };
  EXPECT_EQ(hitTray(near(0, 0, -5), o, 600, tray, placed), 0);
  EXPECT_EQ(hitTray(near(18, 18, 5), o, 600, tray, placed), 0);
  EXPECT_EQ(hitTray(near(18, 0, 5), o, 600, tray, placed), 0);
  EXPECT_EQ(hitTray(near(0, 18, -5), o, 600, tray, placed), 0);
  // The bottom half of the lowest row lies below the tray origin: not the tray.
  EXPECT_EQ(hitTray({o.x + 62, o.y - 3}, o, 600, tray, placed), -1);
}

TEST(HexTrayHit, TheTrayReachesUpToTheBottomOfTheBoardsLowestHexagon) {
  BoardGrid board;
  board.v[5][6] = kEmptyCell, board.v[5][14] = kEmptyCell;  // lowest row 6
  const Point o{50, 300};
  EXPECT_FLOAT_EQ(trayCeiling(o, board), 300 + 37 * 5);
  board.v[3][0] = kFixedCell;  // a barrier in row 0: its hexagon reaches below the origin
  EXPECT_FLOAT_EQ(trayCeiling(o, board), 300 - 37);
  EXPECT_FLOAT_EQ(trayCeiling(o, BoardGrid{}), 300 - 37);

  // A part whose top hexagon lies above the board origin's line but below the board still
  // answers there.
  TrayGrid tray;
  tray.v[6][12] = 9, tray.v[6][14] = 9;
  const Point t{60, 140};
  const std::array<bool, kIdCount> placed{};
  board.v[3][0] = kNoCell;
  const Point top = trayCellPosition(t, 6, 14);
  ASSERT_GT(top.y, o.y);
  EXPECT_EQ(hitTray(top, t, trayCeiling(o, board), tray, placed), 9);
  EXPECT_EQ(hitTray(top, t, o.y, tray, placed), -1);  // the old line
}

TEST(HexLayout, OriginsCentreOnTheCells) {
  BoardGrid board;
  board.v[5][8] = kEmptyCell;  // the middle column, row 8
  const Point b = boardOrigin(720, 1280, board);
  EXPECT_FLOAT_EQ(b.x, 50);
  EXPECT_FLOAT_EQ(b.y, 487 - 0.5f * 37);
  EXPECT_FLOAT_EQ(boardOrigin(720, 1280, BoardGrid{}).y, 487);  // nothing to centre on
  TrayGrid tray;
  tray.v[9][1] = 2, tray.v[10][2] = 2;
  const Point t = trayOrigin(720, 50, tray);
  EXPECT_FLOAT_EQ(t.x, 55.25f);
  EXPECT_FLOAT_EQ(t.y, 190 + 18.5f);
}

}  // namespace
}  // namespace pjlbx
