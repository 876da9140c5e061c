/*
 * Plays the turn rules on hand-made boards and compares the results with values worked out in
 * advance. Most tests start from a board at rest, plant a few blocks, then call one stage directly
 * (group search, fall, refill) or run whole turns through Tap or RunChain. New blocks come from a
 * scripted or fixed number source, so what falls in from the top is part of each test's set-up.
 * Cells are (column, row) with row 0 at the bottom.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "games/plusone/rules/group.h"
#include "games/plusone/rules/new_board.h"
#include "games/plusone/rules/turn.h"

namespace plusone {
namespace {

// A board with no two equal neighbours: columns step by 2 and rows by 1 (mod 5).
Board Quiet(int lives = kMaxLives) {
  // Values stay within 1 to 5: column 0 reads 1, 2, 3, 4, 5 upwards and row 0 reads 1, 3, 5, 2, 4.
  // A planted 7 or 9 therefore can't join a block of the pattern by accident.
  Board b;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) b.set(c, r, (2 * c + r) % 5 + 1);
  b.setLives(lives);
  return b;
}

// Hands out the queued numbers and fails the test when it runs dry.
struct Script : QueuedNumberSource {
  explicit Script(std::initializer_list<int> numbers)
      : QueuedNumberSource([](int low, int) {
          // The failure is recorded without stopping the code under test, so a number must still
          // be returned for the refill to go on.
          ADD_FAILURE() << "more new blocks than the test expected";
          return low;
        }) {
    for (int n : numbers) queue(n);
  }
};

// The score keeps its default; the tap test counts on that when it expects exactly 9 after a merge
// worth 9.
GameState StateOf(const Board& b) {
  GameState s;
  s.board = b;
  return s;
}

TEST(Group, DiscoveryOrderAndDistances) {
  Board b = Quiet();
  for (Cell c : {Cell{1, 1}, {1, 2}, {1, 0}, {0, 1}, {2, 1}, {2, 2}, {3, 1}}) b.set(c, 9);
  const Group g = FindGroup(b, {1, 1});
  // Neighbours are visited up, down, left, right, and nearer cells before farther ones. (2, 2)
  // touches both (1, 2) and (2, 1) but is listed once, found from (1, 2), which came first.
  const std::vector<GroupEntry> expected = {{{1, 1}, 0}, {{1, 2}, 1}, {{1, 0}, 1}, {{0, 1}, 1},
                                            {{2, 1}, 1}, {{2, 2}, 2}, {{3, 1}, 2}};
  EXPECT_EQ(g.entries, expected);
  EXPECT_EQ(g.largestDistance, 2);
  EXPECT_TRUE(g.merges());

  // The farthest blocks fly first into the first closer neighbour in discovery order, the
  // next ring one move later.
  const std::vector<Flight> flights = {{{3, 1}, {2, 1}, 0}, {{2, 2}, {1, 2}, 0}, {{2, 1}, {1, 1}, 1},
                                       {{0, 1}, {1, 1}, 1}, {{1, 0}, {1, 1}, 1}, {{1, 2}, {1, 1}, 1}};
  // The third number is the largest distance minus the block's own: 2 - 2 = 0 for (3, 1) and 2 - 1
  // = 1 for (2, 1). The list runs through the discovery order backwards and leaves out the target.
  EXPECT_EQ(PlanFlights(g), flights);
}

TEST(Group, PairsAndEmptyCellsDoNotMerge) {
  Board b = Quiet();
  b.set(0, 0, 7);
  b.set(1, 0, 7);
  EXPECT_EQ(FindGroup(b, {0, 0}).entries.size(), 2u);
  EXPECT_FALSE(FindGroup(b, {0, 0}).merges());
  b.set(3, 3, 0);
  EXPECT_TRUE(FindGroup(b, {3, 3}).entries.empty());
  EXPECT_FALSE(FindMergingCell(Quiet()));
}

TEST(Tap, ATwoBesideTwoThreesScoresNineAndKeepsTheLife) {
  Board b = Quiet(4);
  b.set(0, 0, 2);  // quiet has 1 here; its right neighbours become 3s
  b.set(1, 0, 3);
  b.set(2, 0, 3);
  // The pattern has 4 at (1, 1) and 1 at (2, 1). Swapping them puts a 1 above the first 3 and a 4
  // above the second, so the board is still at rest before the tap.
  b.set(1, 1, 1);
  b.set(2, 1, 4);
  ASSERT_FALSE(FindMergingCell(b));
  GameState s = StateOf(b);
  // The merge empties two cells, so exactly two numbers are drawn. The two 6s land side by side,
  // but a pair doesn't merge and the chain ends after one step.
  Script numbers{6, 6};
  const TapResult r = Tap(s, {0, 0}, numbers);
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.livesAfterTap, 3);
  ASSERT_EQ(r.merges.size(), 1u);
  const MergeStep& m = r.merges[0];
  // The tap raises 2 to 3, and three blocks of 3 give 3 * 3 = 9. The target then goes up by one
  // more, to 4.
  EXPECT_EQ(m.points, 9);
  EXPECT_EQ(m.target, (Cell{0, 0}));
  EXPECT_EQ(s.board.at(0, 0), 4);
  EXPECT_EQ(s.board.lives(), 4);  // spent and given back
  EXPECT_EQ(s.score.score, 9);
  EXPECT_EQ(s.score.best, 9);
  EXPECT_TRUE(m.bestRaised);
  // Columns 1 and 2 fell by one and took a 6 on top.
  const std::vector<Drop> drops = {{1, 1, 0}, {1, 2, 1}, {1, 3, 2}, {1, 4, 3},
                                   {2, 1, 0}, {2, 2, 1}, {2, 3, 2}, {2, 4, 3}};
  EXPECT_EQ(m.drops, drops);
  const std::vector<NewBlock> fresh = {{{1, 4}, 6}, {{2, 4}, 6}};
  EXPECT_EQ(m.newBlocks, fresh);
  EXPECT_EQ(s.board.blockCount(), kCells);
}

TEST(Score, SumsStopAtTheLargestIntAndNegativePointsCountNothing) {
  struct Case {
    int score, best, points;
    int scoreAfter, bestAfter;
    bool raised;
  };
  // The flag reports a strict rise of the best score: reaching INT_MAX from INT_MAX - 3 raises it,
  // while adding to a best already at INT_MAX doesn't. Points of INT_MIN must leave the score at 5
  // rather than lower it.
  const Case cases[] = {
      {0, 0, 9, 9, 9, true},
      {10, 50, 9, 19, 50, false},
      {INT_MAX - 3, INT_MAX - 3, 9, INT_MAX, INT_MAX, true},
      {INT_MAX, INT_MAX, 9, INT_MAX, INT_MAX, false},
      {INT_MAX, 0, INT_MAX, INT_MAX, INT_MAX, true},
      {5, 5, 0, 5, 5, false},
      {5, 5, INT_MIN, 5, 5, false},
  };
  for (const Case& c : cases) {
    Score s{c.score, c.best};
    EXPECT_EQ(s.add(c.points), c.raised) << c.score << " + " << c.points;
    EXPECT_EQ(s.score, c.scoreAfter) << c.score << " + " << c.points;
    EXPECT_EQ(s.best, c.bestAfter) << c.score << " + " << c.points;
  }
  // A merge on a score at the top keeps it there.
  Board b = Quiet(4);
  b.set(0, 0, 2);
  b.set(1, 0, 3);
  b.set(2, 0, 3);
  b.set(1, 1, 1);
  b.set(2, 1, 4);
  GameState st = StateOf(b);
  st.score = {INT_MAX - 1, INT_MAX - 1};
  Script numbers{6, 6};
  const TapResult r = Tap(st, {0, 0}, numbers);
  ASSERT_EQ(r.merges.size(), 1u);
  EXPECT_EQ(r.merges[0].scoreAfter, INT_MAX);
  EXPECT_EQ(st.score.best, INT_MAX);
}

TEST(Chain, FiveOnesScoreFiveAndTheTargetBecomesTwo) {
  // New blocks and the change item bring 1s; a tap always raises its block above 1.
  Board b = Quiet();
  for (int c = 0; c < kColumns; ++c) {
    // Rows 1 and 3 alternate 3 and 4, so no 1 touches the row of 1s from above or below and the
    // group is exactly five blocks.
    b.set(c, 1, 3 + c % 2);
    b.set(c, 2, 1);
    b.set(c, 3, 3 + c % 2);
  }
  GameState s = StateOf(b);
  // This source refills with 6s. The four that drop into columns 1 to 4 lie side by side and merge
  // in turn, so there are more steps than the one checked here; column 0 keeps its 2.
  QueuedNumberSource numbers([](int, int high) { return high; });
  const auto steps = RunChain(s, {0, 2}, false, numbers);
  ASSERT_GE(steps.size(), 1u);
  EXPECT_EQ(steps[0].number, 1);
  EXPECT_EQ(steps[0].group.entries.size(), 5u);
  EXPECT_EQ(steps[0].points, 5);
  EXPECT_EQ(steps[0].scoreAfter, 5);
  EXPECT_EQ(s.board.at(0, 2), 2);
}

// Tapping (0, 0) from 2 to 3 merges it with the 3s to its right; columns 1 and 2 fall by one,
// which brings their 5s beside the 5 at (3, 1): a second merge follows on its own.
Board ChainBoard(int lives) {
  Board b = Quiet(lives);
  b.set(0, 0, 2);
  b.set(1, 0, 3);
  b.set(2, 0, 3);
  b.set(1, 1, 1);
  b.set(2, 1, 2);
  b.set(1, 2, 5);
  b.set(2, 2, 5);
  b.set(3, 1, 5);
  b.set(3, 2, 1);
  b.set(3, 0, 4);
  b.set(4, 1, 2);
  return b;
}

TEST(Chain, AFallThatFormsAGroupMergesOnItsOwnAndLivesStayAtFive) {
  GameState s = StateOf(ChainBoard(kMaxLives));
  ASSERT_FALSE(FindMergingCell(s.board));
  QueuedNumberSource numbers([](int, int high) { return high; });
  const TapResult r = Tap(s, {0, 0}, numbers);
  ASSERT_GE(r.merges.size(), 2u);
  EXPECT_EQ(r.merges[0].points, 9);
  const MergeStep& chained = r.merges[1];
  EXPECT_EQ(chained.number, 5);
  EXPECT_EQ(chained.target, (Cell{1, 1}));  // the top row first, then from the left
  EXPECT_EQ(chained.points, 15);
  // 9 from the first merge plus 3 * 5 = 15 from the second.
  EXPECT_EQ(chained.scoreAfter, 24);
  for (const MergeStep& m : r.merges) {
    // The tap takes lives from 5 to 4 and the first merge brings back 5. Later merges still report
    // a refund although the count can't rise further, so the flag alone doesn't mean that lives
    // went up.
    EXPECT_TRUE(m.lifeRefunded);
    EXPECT_EQ(m.livesAfter, kMaxLives);
  }
  EXPECT_FALSE(FindMergingCell(s.board));  // a chain ends at rest
}

TEST(Chain, TheChangeItemsMergeGivesNoLifeBackButLaterMergesDo) {
  GameState s = StateOf(ChainBoard(2));
  s.board.set(0, 0, 3);  // what the change item does
  QueuedNumberSource numbers([](int, int high) { return high; });
  // RunChain is called without Tap, so no life is spent. With true as third argument the first
  // merge leaves lives at 2, and the second raises them to 3.
  const auto steps = RunChain(s, {0, 0}, true, numbers);
  ASSERT_GE(steps.size(), 2u);
  EXPECT_FALSE(steps[0].lifeRefunded);
  EXPECT_EQ(steps[0].livesAfter, 2);
  EXPECT_TRUE(steps[1].lifeRefunded);
  EXPECT_EQ(steps[1].livesAfter, 3);
}

TEST(Chain, ASourceThatRepeatsOneNumberCannotChainForEver) {
  Board b = Quiet();
  for (int c = 0; c < 3; ++c) b.set(c, 0, 1);
  GameState s = StateOf(b);
  QueuedNumberSource ones([](int low, int) { return low; });
  const auto steps = RunChain(s, {0, 0}, false, ones);
  // Equal new blocks can keep forming groups, so the chain can't rely on the board coming to rest;
  // kMaxChainMerges bounds it.
  EXPECT_LE(int(steps.size()), kMaxChainMerges);
  EXPECT_GE(steps.size(), 1u);
}

TEST(Tap, NoBlockOrNoLifeChangesNothing) {
  Board b = Quiet(0);
  GameState s = StateOf(b);
  // With nothing queued, a single draw fails the test, which also proves that refused taps and a
  // tap without a merge bring in no blocks.
  Script none{};
  EXPECT_FALSE(Tap(s, {2, 2}, none).accepted);
  EXPECT_EQ(s.board, b);
  s.board.setLives(3);
  s.board.set(2, 2, 0);
  EXPECT_FALSE(Tap(s, {2, 2}, none).accepted);
  EXPECT_FALSE(Tap(s, {5, 0}, none).accepted);
  EXPECT_EQ(s.board.lives(), 3);
  // The raised block does match the 2 at (0, 1), but two are too few to merge, so the life is
  // spent for good: 3 becomes 2.
  const TapResult plain = Tap(s, {0, 0}, none);  // a 1 among 2s, 3s: becomes 2, no group
  EXPECT_TRUE(plain.accepted);
  EXPECT_TRUE(plain.merges.empty());
  EXPECT_EQ(s.board.lives(), 2);
  EXPECT_EQ(s.board.at(0, 0), 2);
}

TEST(FallAndRefill, ColumnsKeepTheirOrderAndFillFromTheLeftTopFirst) {
  Board b = Quiet();
  b.set(1, 0, 0);
  b.set(1, 2, 0);
  b.set(3, 4, 0);
  // Read before ApplyFall, which moves the blocks within b itself.
  const int kept[] = {b.at(1, 1), b.at(1, 3), b.at(1, 4)};
  // Each block drops by the number of holes below it: row 1 by one, rows 3 and 4 by two. The hole
  // at (3, 4) has nothing above it, so column 3 has no drop.
  const std::vector<Drop> drops = {{1, 1, 0}, {1, 3, 1}, {1, 4, 2}};
  EXPECT_EQ(ApplyFall(b), drops);
  EXPECT_EQ(b.at(1, 0), kept[0]);
  EXPECT_EQ(b.at(1, 1), kept[1]);
  EXPECT_EQ(b.at(1, 2), kept[2]);
  Script numbers{6, 5, 4};
  const std::vector<NewBlock> fresh = {{{1, 4}, 6}, {{1, 3}, 5}, {{3, 4}, 4}};
  EXPECT_EQ(Refill(b, numbers), fresh);
  EXPECT_EQ(b.blockCount(), kCells);
}

TEST(NewBlocks, RefillsReachSixWhileFreshBoardsStopAtFive) {
  struct Range : NumberSource {
    // Both start outside the range in use, so the first draw replaces them.
    int low = 99, high = 0;
    int draw(int lo, int hi) override {
      low = std::min(low, lo);
      high = std::max(high, hi);
      return hi;
    }
  } range;
  Board b = Quiet();
  b.set(0, 4, 0);
  Refill(b, range);
  EXPECT_EQ(b.at(0, 4), 6);
  EXPECT_EQ(range.high, kNewBlockMax);
  // A second recorder is needed: the first has already seen the refill's 6, which would hide the
  // lower limit of a fresh board.
  Range fresh;
  MakeFreshBoard(fresh);
  EXPECT_EQ(fresh.low, 1);
  EXPECT_EQ(fresh.high, kFreshBlockMax);
}

TEST(FreshBoard, NeverHoldsAGroupOfThree) {
  // The fixed seed repeats the same run, and capturing by reference lets the generator advance
  // from board to board.
  std::mt19937 rng(7);
  QueuedNumberSource random([&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  });
  for (int i = 0; i < 500; ++i) {
    const Board b = MakeFreshBoard(random);
    ASSERT_FALSE(FindMergingCell(b)) << BoardToText(b);
    ASSERT_EQ(b.lives(), kMaxLives);
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) ASSERT_TRUE(b.at(c, r) >= 1 && b.at(c, r) <= kFreshBlockMax);
  }
  // A source stuck on one number still gives a sound board.
  QueuedNumberSource stuck([](int, int) { return 3; });
  EXPECT_FALSE(FindMergingCell(MakeFreshBoard(stuck)));
}

}  // namespace
}  // namespace plusone
