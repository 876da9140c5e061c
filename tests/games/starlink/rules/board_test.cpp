// Touch rules of the star link board on small hand-made passes.
#include <gtest/gtest.h>

#include <string>

#include "games/starlink/rules/star_board.h"
#include "games/starlink/rules/star_tutorial.h"

namespace starlink {
namespace {

// A 5 x 5 pass from rows written top row first (as one reads them), stars as upper-case
// letters A.. (colour number 1..), roads as the lower-case letter of their colour.
StarMap MapFromRows(const std::vector<std::string>& rowsTopFirst) {
  StarMap m;
  m.n = static_cast<int>(rowsTopFirst.size());
  m.stars.assign(m.n * m.n, 0);
  m.solution.assign(m.n * m.n, 0);
  for (int r = 0; r < m.n; ++r)
    for (int x = 0; x < m.n; ++x) {
      const char ch = rowsTopFirst[r][x];
      const int y = m.n - 1 - r;
      const bool star = ch >= 'A' && ch <= 'J';
      const int k = (star ? ch - 'A' : ch - 'a') + 1;
      m.solution[y * m.n + x] = k;
      if (star) m.stars[y * m.n + x] = k;
    }
  std::string error;
  EXPECT_TRUE(CheckMap(m, error)) << error;
  return m;
}

// Colour 0 (A) along the bottom row, colour 1 (B) in the row above, the rest boxes them in.
const std::vector<std::string> kRows = {
    "CcccC",  //
    "DdddD",  //
    "EeeeE",  //
    "BbbbB",  //
    "AaaaA",  //
};

struct Fixture : ::testing::Test {
  StarBoard board;
  void SetUp() override { board.Load(MapFromRows(kRows)); }
  void Drag(std::vector<StarPos> cells, bool lift = true) {
    ASSERT_TRUE(board.TouchBegin(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i) board.TouchMove(cells[i]);
    if (lift) board.TouchEnd();
  }
  int RoadLength(int c) const { return static_cast<int>(board.Colour(c).road.size()); }
};

TEST_F(Fixture, DiagonalStepDoesNothingAndStraightDragFillsToABlockingCell) {
  Drag({{0, 0}, {1, 1}}, false);
  EXPECT_EQ(RoadLength(0), 1);  // only the star
  board.TouchMove({4, 0});       // one long straight move: every cell up to the other star
  EXPECT_EQ(RoadLength(0), 5);
  EXPECT_TRUE(board.Colour(0).finished);
  board.TouchEnd();
  for (int x = 1; x < 4; ++x) EXPECT_EQ(board.Value(x, 0), CommittedValue(0));

  // B's star at (0, 1) dragged right past its own other star stops at that star.
  Drag({{0, 1}, {4, 1}});
  EXPECT_EQ(RoadLength(1), 5);
  // A walk stops before another colour's star: from E's star downwards meets B's star.
  Drag({{0, 2}, {0, 0}});
  EXPECT_EQ(RoadLength(4), 1);
}

TEST_F(Fixture, CuttingAndRestoringWithinOneDragAndLiftingMakesItPermanent) {
  Drag({{0, 1}, {4, 1}});  // B finished
  ASSERT_TRUE(board.Colour(1).finished);
  // E's star at (0, 2): right to (2, 2), down across B's road at (2, 1).
  Drag({{0, 2}, {2, 2}, {2, 1}}, false);
  EXPECT_EQ(board.Value(2, 1), DrawnValue(4));
  EXPECT_EQ(board.Value(3, 1), kEmpty);  // B's road beyond the cut is gone from the grid...
  EXPECT_EQ(RoadLength(1), 5);           // ...but its steps are kept during the drag
  EXPECT_FALSE(board.Colour(1).finished && board.Value(3, 1) != kEmpty);
  // Retracting over the cut gives B's road back.
  board.TouchMove({2, 2});
  EXPECT_EQ(board.Value(2, 1), CommittedValue(1));
  EXPECT_EQ(board.Value(3, 1), CommittedValue(1));
  EXPECT_TRUE(board.Colour(1).finished);
  // Cut again and lift: B keeps only the part before the cut.
  board.TouchMove({2, 1});
  board.TouchEnd();
  EXPECT_EQ(RoadLength(1), 2);  // the star (0, 1) and (1, 1)
  EXPECT_FALSE(board.Colour(1).finished);
  EXPECT_EQ(board.Value(2, 1), CommittedValue(4));
  EXPECT_EQ(board.Value(3, 1), kEmpty);
  EXPECT_EQ(board.Value(4, 1), StarValue(1));
}

TEST_F(Fixture, BacktrackingTruncatesAndTouchingAStarWipesTheRoad) {
  Drag({{0, 0}, {3, 0}}, false);
  EXPECT_EQ(RoadLength(0), 4);
  board.TouchMove({1, 0});  // back over the own road
  EXPECT_EQ(RoadLength(0), 2);
  EXPECT_EQ(board.Value(2, 0), kEmpty);
  board.TouchMove({0, 0});  // onto the start star
  EXPECT_EQ(RoadLength(0), 1);
  board.TouchMove({4, 0});
  board.TouchEnd();
  ASSERT_TRUE(board.Colour(0).finished);
  // A finished road is not extended, but can be shortened from one of its road cells.
  Drag({{2, 0}}, false);
  EXPECT_EQ(RoadLength(0), 3);
  board.TouchEnd();
  // Touching a star wipes the whole road of its colour.
  Drag({{4, 0}});
  EXPECT_EQ(RoadLength(0), 1);
  EXPECT_EQ(board.Value(1, 0), kEmpty);
}

TEST_F(Fixture, WonOnlyWhenEveryCellIsCovered) {
  for (int y = 0; y < 5; ++y) {
    const int c = MapFromRows(kRows).stars[y * 5] - 1;
    EXPECT_FALSE(board.Won());
    Drag({{0, y}, {4, y}});
    EXPECT_TRUE(board.Colour(c).finished);
  }
  EXPECT_EQ(board.LinkedCount(), 5);
  EXPECT_TRUE(board.Won());
  EXPECT_DOUBLE_EQ(board.Coverage(), 100.0);
}

TEST(StarBoardCoverage, LinkedPairsAloneDoNotWin) {
  // A's stars are neighbours; its solution goes all the way round.
  StarBoard board;
  board.Load(MapFromRows({"aaaaa",  //
                          "aCcCa",  //
                          "aDdDa",  //
                          "aEeEa",  //
                          "aAAaa"}));
  auto drag = [&](StarPos from, StarPos to) {
    ASSERT_TRUE(board.TouchBegin(from));
    board.TouchMove(to);
    board.TouchEnd();
  };
  drag({1, 0}, {2, 0});
  for (int y = 1; y <= 3; ++y) drag({1, y}, {3, y});
  EXPECT_EQ(board.LinkedCount(), board.ColourCount());
  EXPECT_EQ(board.ColourCount(), 4);
  EXPECT_DOUBLE_EQ(board.Coverage(), 11 * 100.0 / 25);
  EXPECT_FALSE(board.Won());
}

TEST_F(Fixture, RefusedTouchesAndGuidedColour) {
  ASSERT_TRUE(board.TouchBegin(StarPos{0, 0}));
  EXPECT_FALSE(board.TouchBegin(StarPos{0, 1}));  // one touch at a time
  board.TouchMove({2, 0});
  board.TouchCancel();  // a cancelled drag keeps what it drew, committed
  EXPECT_FALSE(board.Dragging());
  EXPECT_EQ(board.Value(1, 0), CommittedValue(0));
  ASSERT_TRUE(board.TouchBegin(StarPos{2, 0}));  // and its cells can be touched again
  EXPECT_EQ(board.DragColour(), 0);
  board.TouchEnd();
  board.SetGuidedColour(2);  // only B's cells
  EXPECT_FALSE(board.TouchBegin(StarPos{0, 0}));
  ASSERT_TRUE(board.TouchBegin(StarPos{0, 1}));
  board.TouchEnd();
  board.SetGuidedColour(std::nullopt);
  board.SetOver(true);
  EXPECT_FALSE(board.TouchBegin(StarPos{0, 0}));
}

TEST_F(Fixture, HintDrawsTheSolutionRoadAndCutsBackWhatLiesThere) {
  Drag({{0, 0}, {4, 0}});  // A: already its solution
  // E's road strays up through D's row into C's row.
  Drag({{0, 2}, {1, 2}, {1, 3}, {1, 4}});
  EXPECT_EQ(RoadLength(4), 4);
  EXPECT_EQ(board.NextHintColour(), 1);  // B is the first colour not matching
  board.BeginHint(1);
  int steps = 0;
  while (board.HintStep(1)) ++steps;
  board.EndHint(1);
  EXPECT_EQ(steps, 5);
  EXPECT_TRUE(board.MatchesSolution(1));
  EXPECT_TRUE(board.Colour(1).rightMarked);
  EXPECT_TRUE(board.Colour(1).finished);
  EXPECT_EQ(board.NextHintColour(), 2);  // hinted colours are skipped
  // D's solution runs through (1, 3): E is cut back from there.
  board.BeginHint(3);
  while (board.HintStep(3)) {
  }
  board.EndHint(3);
  EXPECT_EQ(RoadLength(4), 2);
  EXPECT_EQ(board.Value(1, 3), CommittedValue(3));
  EXPECT_EQ(board.Value(1, 4), kEmpty);
  EXPECT_TRUE(board.Colour(3).finished);
}

TEST(StarBoardHints, NoHintWhenEveryRoadMatches) {
  StarBoard board;
  const StarMap map = TutorialMap();
  board.Load(map);
  for (int c = 0; c < 4; ++c) {
    board.BeginHint(c);
    while (board.HintStep(c)) {
    }
    board.EndHint(c);
  }
  EXPECT_TRUE(board.Won());
  EXPECT_EQ(board.NextHintColour(), -1);
}

TEST(StarTutorial, FingerPathsFollowTheGuidedSolutionRoads) {
  const StarMap map = TutorialMap();
  ASSERT_EQ(map.colours, 4);
  for (int step = 0; step < 3; ++step) {
    const auto& road = map.roads[step];
    const auto path = TutorialFingerPath(step);
    // Every corner of the finger path lies on the road, in road order, from one end to the other.
    size_t at = 0;
    for (const auto& p : path) {
      while (at < road.size() && !(road[at] == p)) ++at;
      EXPECT_LT(at, road.size()) << "step " << step;
    }
    EXPECT_TRUE(path.front() == road.front() || path.front() == road.back());
    EXPECT_TRUE(path.back() == road.front() || path.back() == road.back());
    // Straight legs only, so the finger drags the way the rules fill.
    for (size_t i = 1; i < path.size(); ++i)
      EXPECT_TRUE(path[i].x == path[i - 1].x || path[i].y == path[i - 1].y);
  }
}

}  // namespace
}  // namespace starlink
