// Win, hints, unlocking, records, boxes, the pass list and the clock.
#include <gtest/gtest.h>

#include "games/hex/rules/guide.h"
#include "games/hex/rules/pass_timer.h"
#include "games/hex/rules/progress.h"

namespace pjlbx {
namespace {

// Parts 2, 3 and 4 of two cells each, plus a barrier.
struct Pass {
  BoardGrid board, solution;
  Pass() {
    // Each row is column, row and part id. The board starts with these cells empty, while the
    // solution holds the id that belongs there.
    const int cells[][3] = {{1, 2, 2}, {1, 4, 2}, {2, 3, 3}, {2, 5, 3}, {3, 2, 4}, {3, 4, 4}};
    for (const auto& c : cells) board.v[c[0]][c[1]] = kEmptyCell, solution.v[c[0]][c[1]] = c[2];
    board.v[4][3] = kFixedCell, solution.v[4][3] = kTypeBarrier;
  }
  // Writes one cell without any check, so a part is fully placed only after a call for both of its
  // cells.
  void put(int c, int r, int id) { board.v[c][r] = static_cast<int8_t>(id); }
};

// The win test gets only the board, so it cannot compare with the solution. Five of the six cells
// filled is still no win; the sixth decides it, whichever ids they hold.
TEST(HexWin, WonWhenNoEmptyCellIsLeftWhereverThePartsLie) {
  Pass p;
  EXPECT_FALSE(isWon(p.board));
  // Parts 2 and 3 swapped against the solution still fill the board.
  p.put(1, 2, 3), p.put(1, 4, 3), p.put(2, 3, 2), p.put(2, 5, 2), p.put(3, 2, 4);
  EXPECT_FALSE(isWon(p.board));
  p.put(3, 4, 4);
  EXPECT_TRUE(isWon(p.board));
}

TEST(HexHint, FirstPartNeitherHintedNorCorrectlyPlaced) {
  Pass p;
  std::array<bool, kIdCount> hinted{};
  // Parts 2, 3 and 4 are all missing here, and the lowest id is chosen.
  EXPECT_EQ(chooseHint(p.board, p.solution, hinted), 2);
  hinted[2] = true;
  EXPECT_EQ(chooseHint(p.board, p.solution, hinted), 3);
  p.put(2, 3, 3), p.put(2, 5, 3);  // part 3 in its place
  EXPECT_EQ(chooseHint(p.board, p.solution, hinted), 4);
  p.put(3, 2, 4);  // half of part 4 is not enough
  EXPECT_EQ(chooseHint(p.board, p.solution, hinted), 4);
  hinted[4] = true;
  // Parts 5..11 have no solution cells: correctly placed. Nothing is left to hint.
  EXPECT_EQ(chooseHint(p.board, p.solution, hinted), kNothingToHint);
  // Part 12 is never hinted, even when it is missing.
  p.solution.v[5][2] = 12, p.board.v[5][2] = kEmptyCell;
  EXPECT_EQ(chooseHint(p.board, p.solution, hinted), kNothingToHint);
  // Part 12 really is misplaced here, so the empty hint above comes from its exclusion and not
  // from a correct placement.
  EXPECT_FALSE(correctlyPlaced(p.board, p.solution, 12));
  EXPECT_TRUE(correctlyPlaced(p.board, p.solution, 7));
}

TEST(HexProgress, UnlockingRecordsBoxesAndInterstitials) {
  EXPECT_EQ(unlockedAfterWin(3, 3), 4);
  EXPECT_EQ(unlockedAfterWin(3, 1), 3);  // an old pass won again opens nothing
  EXPECT_EQ(unlockedAfterWin(0, 0), 1);

  // A stored best of 0 means no record yet; taken as a real time it would beat every later win.
  EXPECT_EQ(bestTimeAfterWin(0, 95), 95);  // first win
  EXPECT_EQ(bestTimeAfterWin(90, 95), 90);
  EXPECT_EQ(bestTimeAfterWin(90, 90), 90);  // only strictly smaller
  EXPECT_EQ(bestTimeAfterWin(90, 89), 89);

  // Box numbers count from 1 but hasBox takes an index from 0, hence the number - 1 below. The
  // rewards repeat after 20: 24 pays like 4, 32 like 12, and 40 and 60 like 20.
  const int rewards[][2] = {{4, 1}, {8, 1}, {12, 2}, {16, 2}, {20, 5}, {24, 1}, {32, 2}, {40, 5}, {60, 5}};
  for (const auto& [number, reward] : rewards) {
    EXPECT_TRUE(hasBox(number - 1)) << number;
    EXPECT_EQ(boxReward(number), reward) << number;
  }
  EXPECT_FALSE(hasBox(0));
  EXPECT_FALSE(hasBox(4));

  int count = 0, ads = 0;
  for (int press = 1; press <= 9; ++press) {
    // The step returns the new count and keeps none itself, so the caller must carry it to the
    // next press. Over nine presses the ad falls on 3, 6 and 9.
    const StitialStep s = countStitial(count);
    count = s.count;
    ads += s.showAd;
    EXPECT_EQ(s.showAd, press % 3 == 0) << press;
  }
  EXPECT_EQ(ads, 3);
}

// The second argument is the pass count of the current difficulty, which decides where its last
// index lies: 59 of 60 moves on to (1, 0). Only difficulty 3 has nothing after its last pass, so
// nextPass gives an empty result there.
TEST(HexProgress, NextPassCrossesDifficultiesAndEndsAfterTheLastChallenge) {
  EXPECT_EQ(nextPass({0, 5}, 60), (PassRef{0, 6}));
  EXPECT_EQ(nextPass({0, 59}, 60), (PassRef{1, 0}));
  EXPECT_EQ(nextPass({2, 79}, 80), (PassRef{3, 0}));
  EXPECT_FALSE(nextPass({3, 59}, 60));
  EXPECT_TRUE(isLastPass({3, 59}, 60));
  EXPECT_FALSE(isLastPass({2, 59}, 60));
}

TEST(HexProgress, DownloadedPassCountIsWhatTheFolderHolds) {
  // Stands in for the folder: pass numbers from 1 up to n exist. With 85 of them, four pages of 20
  // are complete and the last five passes are dropped.
  auto holding = [](int n) { return [n](int number) { return number <= n; }; };
  EXPECT_EQ(downloadedPassCount(2, holding(100)), 100);
  EXPECT_EQ(downloadedPassCount(2, holding(500)), 100);  // no more than announced
  EXPECT_EQ(downloadedPassCount(2, holding(85)), 80);    // whole pages only
  EXPECT_EQ(downloadedPassCount(3, holding(0)), 0);
  EXPECT_EQ(downloadedPassCount(1, nullptr), 0);
}

// Slots fill four columns by five rows: index 45 is 2 * 20 + 5, so page 2, and 5 is 1 * 4 + 1, so
// row 1 and column 1. A swipe turns the page from a distance of 50 on, to the right for the
// previous page, and stops at the first and last page.
TEST(HexPassList, PagesTapsAndSwipes) {
  EXPECT_EQ(pageSlot(0).page, 0);
  EXPECT_EQ(pageSlot(7).column, 3);
  EXPECT_EQ(pageSlot(7).row, 1);
  EXPECT_EQ(pageSlot(45).page, 2);
  EXPECT_EQ(pageSlot(45).column, 1);
  EXPECT_EQ(pageSlot(45).row, 1);
  EXPECT_TRUE(isTap(0, false));
  EXPECT_TRUE(isTap(2.9f, true));
  EXPECT_FALSE(isTap(3, true));
  EXPECT_EQ(pageAfterSwipe(1, 3, 49), 1);
  EXPECT_EQ(pageAfterSwipe(1, 3, 50), 0);
  EXPECT_EQ(pageAfterSwipe(1, 3, -50), 2);
  EXPECT_EQ(pageAfterSwipe(0, 3, 80), 0);
  EXPECT_EQ(pageAfterSwipe(2, 3, -80), 2);
}

TEST(HexTimer, APauseCostsNoTime) {
  PassTimer t;
  t.start(1000);
  EXPECT_EQ(t.tick(1010), 10);
  t.pause(1010);
  EXPECT_EQ(t.tick(1500), 10);  // stopped
  t.resume(1500);
  EXPECT_EQ(t.tick(1500), 10);
  EXPECT_EQ(t.tick(1505), 15);
  // Pausing and resuming at the same second must neither lose nor add time. From 1505 to 2010 the
  // clock runs 505 on top of 15; only the 490 of the long pause stay out.
  for (int i = 0; i < 5; ++i) t.pause(2000 + i), t.resume(2000 + i);
  EXPECT_EQ(t.tick(2010), 15 + 505);
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(42), "42");
}

// The two lookups end differently: past the last step guidePart gives -1, while fingerPath gives
// an empty optional that must be tested before it is read.
TEST(HexGuide, ThreeStepsThenTheFingerStops) {
  EXPECT_TRUE(isGuidePass(0, 0, true));
  EXPECT_FALSE(isGuidePass(0, 0, false));
  EXPECT_FALSE(isGuidePass(1, 0, true));
  EXPECT_FALSE(isGuidePass(0, 1, true));
  EXPECT_EQ(guidePart(0), 4);
  EXPECT_EQ(guidePart(1), 7);
  EXPECT_EQ(guidePart(2), 8);
  EXPECT_EQ(guidePart(3), -1);
  ASSERT_TRUE(fingerPath(2));
  EXPECT_EQ(fingerPath(2)->to, (Point{398, 610}));
  EXPECT_FALSE(fingerPath(3));
  EXPECT_FALSE(fingerPath(-1));
}

}  // namespace
}  // namespace pjlbx
