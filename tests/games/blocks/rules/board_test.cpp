// The board rules: fitting, landing, clearing lines, scoring, game over, and the touch geometry.
#include <gtest/gtest.h>

#include <limits>

#include <string>

#include "games/blocks/rules/board.h"
#include "games/blocks/rules/game_rules.h"
#include "games/blocks/rules/play_geometry.h"
#include "games/blocks/rules/scoring.h"

namespace freeblock {
namespace {

ShapeDef Shape(int id) { return *ShapeById(id); }

// Rows written top (row 9) to bottom (row 0); '#' filled, '.' empty.
Board Drawn(const std::vector<std::string>& topToBottom) {
  Board b;
  for (size_t k = 0; k < topToBottom.size(); ++k) {
    const int row = kRows - 1 - int(k);
    for (int c = 0; c < kColumns; ++c)
      if (topToBottom[k][size_t(c)] == '#') b.setColour(row, c, 3);
  }
  return b;
}

Board FullExcept(std::initializer_list<Position> holes) {
  Board b;
  for (int i = 0; i < kCellCount; ++i) b.setAt(i, 2);
  for (Position p : holes) b.setColour(p.row, p.column, 0);
  return b;
}

TEST(BlocksBoard, FitTestNeedsTheBoardAndEmptyCells) {
  Board b;
  b.setColour(4, 4, 1);
  struct Case { int id; Position pos; bool fits; };
  const Case cases[] = {
      {29, {0, 5}, true},   {29, {0, 6}, false},  // five across: column 6 + 4 leaves the board
      {30, {5, 0}, true},   {30, {6, 0}, false},  // five up
      {35, {2, 2}, false},  // the square covers (4, 4)
      {35, {5, 5}, true},   {8, {4, 4}, true},  // "0_1,1_0,1_1" leaves its own origin (4, 4) free
      {10, {3, 3}, false},  {1, {-1, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveIsSuccess(b, c.pos, Shape(c.id)), c.fits) << c.id;
}

TEST(BlocksBoard, FitAnywhereTriesTheAnchorOnEveryEmptyCell) {
  // Checkered empties: no 3 x 3 hole anywhere, so the square never fits but a single cell does.
  Board checkered;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if ((r + c) % 2 == 0) checkered.setColour(r, c, 1);
  EXPECT_FALSE(CheckShapsIntoGame(checkered, Shape(35)));
  EXPECT_TRUE(CheckShapsIntoGame(checkered, Shape(1)));
  EXPECT_FALSE(CheckShapsIntoGame(checkered, Shape(2)));
  // One 3 x 3 hole in the top right corner.
  Board hole = FullExcept({{7, 7}, {7, 8}, {7, 9}, {8, 7}, {8, 8}, {8, 9}, {9, 7}, {9, 8}, {9, 9}});
  EXPECT_TRUE(CheckShapsIntoGame(hole, Shape(35)));
  EXPECT_FALSE(CheckShapsIntoGame(hole, Shape(29)));
  // Piece 8's anchor is (0, 1): it only fits where its anchor lands on the lone empty corner.
  EXPECT_TRUE(CheckShapsIntoGame(FullExcept({{0, 1}, {1, 0}, {1, 1}}), Shape(8)));
}

TEST(BlocksBoard, GameIsOverOnlyWhenNoTrayPieceFits) {
  const Board b = FullExcept({{0, 0}});
  EXPECT_FALSE(NoTrayPieceFits(b, {35, 1, 29}));
  EXPECT_TRUE(NoTrayPieceFits(b, {35, 0, 29}));
  EXPECT_TRUE(NoTrayPieceFits(b, {0, 0, 0}));
  EXPECT_FALSE(NoTrayPieceFits(Board{}, {35, 35, 35}));
}

TEST(BlocksBoard, ARowAndAColumnClearTogetherAndTheCrossingCountsForBoth) {
  // Row 5 and column 4 full but for their crossing, and one more cell in the corner.
  Board b = Drawn({
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
      "####.#####",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
      "#...#.....",
  });
  ASSERT_TRUE(MoveIsSuccess(b, {5, 4}, Shape(1)));
  PlaceShape(b, {5, 4}, Shape(1));
  const ClearedLines lines = CleanRanks(b);
  EXPECT_EQ(lines.rows, std::vector<int>{5});
  EXPECT_EQ(lines.columns, std::vector<int>{4});
  EXPECT_EQ(lines.count(), 2);
  EXPECT_EQ(b.filledCount(), 1) << "only the corner cell (0, 0) stays";
  EXPECT_EQ(b.colour(0, 0), 3);
  EXPECT_EQ(PlacementGain(1, lines.count()), 31);
}

TEST(BlocksBoard, FullLinesAreFoundBeforeAnyIsCleared) {
  Board b = FullExcept({});
  const ClearedLines lines = CleanRanks(b);
  EXPECT_EQ(lines.count(), 20);
  EXPECT_TRUE(b.empty());
  Board none = FullExcept({{3, 3}});
  EXPECT_EQ(CleanRanks(none).count(), 18);
}

TEST(BlocksScoring, GainsAndTheRecord) {
  const int bonus[] = {0, 10, 30, 60, 100, 150};
  for (int l = 0; l <= 5; ++l) {
    EXPECT_EQ(PlacementGain(4, l), 4 + bonus[l]);
    EXPECT_EQ(PropGain(l), bonus[l]);
  }
  EXPECT_EQ(PropGain(-1), 0);
  EXPECT_EQ(GoldForScore(99), 0);
  EXPECT_EQ(GoldForScore(250), 2);
  ScoreState s{0, 15, false};
  s.add(10);
  EXPECT_EQ(s.best, 15);
  EXPECT_FALSE(s.newRecord);
  s.add(6);
  EXPECT_EQ(s.best, 16);
  EXPECT_TRUE(s.newRecord);
}

// A score read back from a save may be as large as an int goes; adding to it stops there.
TEST(BlocksScoring, ScoresSaturateAtTheLargestInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case { int score, best, gain, wantScore, wantBest; };
  const Case cases[] = {
      {kMax, kMax, 150 + 9, kMax, kMax},
      {kMax - 10, 0, PlacementGain(9, 5), kMax, kMax},
      {kMax - 200, kMax, 30, kMax - 170, kMax},
      {100, 100, -40, 100, 100},
  };
  for (const Case& c : cases) {
    ScoreState s{c.score, c.best, false};
    s.add(c.gain);
    EXPECT_EQ(s.score, c.wantScore) << c.score << " + " << c.gain;
    EXPECT_EQ(s.best, c.wantBest) << c.score << " + " << c.gain;
  }
  EXPECT_EQ(GoldForScore(kMax), kMax / 100);
}

TEST(BlocksBoard, ColoursFoldIntoTheFive) {
  const int expected[] = {0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 1};
  for (int v = 0; v <= 10; ++v) EXPECT_EQ(FoldColour(v), expected[v]) << v;
}

// The anchor cell's centre within 31 units of a cell centre lands there, unless the piece would
// then stick out of the board: that drop lands nowhere.
TEST(BlocksGeometry, LandingFollowsTheAnchorAndRefusesPiecesThatStickOut) {
  const Point board{43, 350};
  auto nodeFor = [&](int row, int column, float dx, float dy) {
    const Point cell = CellPosition(row, column, board.x + kBoardInset, board.y + kBoardInset);
    return Point{cell.x + dx, cell.y + dy};
  };
  EXPECT_EQ(LandingPosition(nodeFor(0, 0, 0, 0), board, Shape(1)), (Position{0, 0}));
  EXPECT_EQ(LandingPosition(nodeFor(3, 4, 31, -31), board, Shape(10)), (Position{3, 4}));
  EXPECT_EQ(LandingPosition(nodeFor(3, 4, 32, 0), board, Shape(10)), (Position{3, 5}));
  EXPECT_EQ(LandingPosition(nodeFor(9, 9, 0, 0), board, Shape(1)), (Position{9, 9}));
  EXPECT_EQ(LandingPosition(nodeFor(0, 6, 0, 0), board, Shape(29)), (Position{}));  // five across at 6
  EXPECT_EQ(LandingPosition(nodeFor(0, 5, 0, 0), board, Shape(29)), (Position{0, 5}));
  EXPECT_EQ(LandingPosition(nodeFor(8, 0, 0, 0), board, Shape(35)), (Position{}));
  EXPECT_EQ(LandingPosition(nodeFor(0, 0, -40, 0), board, Shape(1)), (Position{}));
  // Piece 8's anchor is its second column: the node sits one column left of the landing cell.
  EXPECT_EQ(LandingPosition(nodeFor(2, 2, 0, 0), board, Shape(8)), (Position{2, 2}));
}

TEST(BlocksGeometry, TrayHomesStayOnScreenAndTheLiftFollowsTheHeight) {
  for (int slot = 1; slot <= 3; ++slot)
    for (int id = 1; id <= kShapeCount; ++id) {
      const ShapeDef p = Shape(id);
      const Point home = SlotHome(slot, p, 360, 720, 0);
      EXPECT_GE(home.x, 0) << slot << " " << id;
      EXPECT_LE(home.x + PieceWidth(p) * kTrayScale, 720) << slot << " " << id;
      EXPECT_GT(home.y, 0);
    }
  EXPECT_NEAR(SlotHome(2, Shape(29), 360, 720, 0).x, 360 - 157.5f, 0.01f);
  EXPECT_NEAR(SlotHome(1, Shape(1), 360, 720, 0).y, 170 + 35.28f - 17.64f, 0.01f);
  EXPECT_NEAR(SlotHome(1, Shape(30), 360, 720, 20).y, 20 + 170 - 88.2f, 0.01f);
  EXPECT_EQ(DragLift(Shape(1)), 70);
  EXPECT_EQ(DragLift(Shape(5)), int(189 * 0.56f * 0.5f));
}

TEST(BlocksGeometry, TraySlotsAnswerNoneWhenEmpty) {
  const std::array<std::optional<float>, 3> full = {100.f, 120.f, 140.f};
  EXPECT_EQ(SlotAt({10, 110}, 360, full), 1);
  EXPECT_EQ(SlotAt({250, 130}, 360, full), 2);
  EXPECT_EQ(SlotAt({719, 140}, 360, full), 3);
  EXPECT_EQ(SlotAt({250, 119}, 360, full), 0);
  EXPECT_EQ(SlotAt({250, 120 + 315}, 360, full), 0);
  const std::array<std::optional<float>, 3> middleTaken = {100.f, std::nullopt, 140.f};
  EXPECT_EQ(SlotAt({250, 130}, 360, middleTaken), 0);
  EXPECT_EQ(SlotAt({10, 110}, 360, middleTaken), 1);
}

TEST(BlocksGeometry, PropTouchesOnTheBoardsLastUnitsChooseTheLastCell) {
  const Point board{43, 350};
  struct Case { float x, y; std::optional<Position> cell; };
  const Case cases[] = {
      {45, 352, Position{0, 0}},      {43, 350, Position{0, 0}},
      {43 + 2 + 630, 352, Position{0, 9}},  // the edge of the cells
      {43 + 633.5f, 350 + 633.5f, Position{9, 9}},
      {43 + 2 + 63 * 4 + 1, 350 + 2 + 63 * 7 + 1, Position{7, 4}},
      {42, 400, std::nullopt},        {43 + 634, 400, std::nullopt},
      {100, 349, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto cell = PropCellAt({c.x, c.y}, board);
    ASSERT_EQ(cell.has_value(), c.cell.has_value()) << c.x << "," << c.y;
    if (cell) {
      EXPECT_EQ(*cell, *c.cell) << c.x << "," << c.y;
    }
  }
}

TEST(BlocksRevive, OfferedAtNoReviveAndAfterAFreeOneOnly) {
  EXPECT_TRUE(ReviveOffered(0));
  EXPECT_FALSE(ReviveOffered(1));
  EXPECT_TRUE(ReviveOffered(2));
  EXPECT_FALSE(ReviveOffered(3));
  EXPECT_FALSE(ReviveSkipped(2));
  EXPECT_TRUE(ReviveSkipped(3));
  EXPECT_TRUE(ReviveSkipped(4));
  EXPECT_TRUE(CanAfford(100, kRevivePrice));
  EXPECT_FALSE(CanAfford(99, kRevivePrice));
}

}  // namespace
}  // namespace freeblock
