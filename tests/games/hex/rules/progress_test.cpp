// Win, hints, unlocking, records, boxes, the pass list and the clock.
#include <gtest/gtest.h>

#include <limits>

#include "games/hex/rules/drag_drop.h"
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

  EXPECT_EQ(bestTimeAfterWin(0, 95), 95);  // first win
  EXPECT_EQ(bestTimeAfterWin(90, 95), 90);
  EXPECT_EQ(bestTimeAfterWin(90, 90), 90);  // only strictly smaller
  EXPECT_EQ(bestTimeAfterWin(90, 89), 89);
  // A win inside the first second is a time, not "none"; a damaged negative time is none.
  EXPECT_EQ(bestTimeAfterWin(0, 0), 1);
  EXPECT_EQ(bestTimeAfterWin(5, 0), 1);
  EXPECT_EQ(bestTimeAfterWin(-75, 40), 40);
  EXPECT_EQ(bestTimeAfterWin(std::numeric_limits<int>::min(), 40), 40);

  const int rewards[][2] = {{4, 1}, {8, 1}, {12, 2}, {16, 2}, {20, 5}, {24, 1}, {32, 2}, {40, 5}, {60, 5}};
  for (const auto& [number, reward] : rewards) {
    EXPECT_TRUE(hasBox(number - 1)) << number;
    EXPECT_EQ(boxReward(number), reward) << number;
  }
  EXPECT_FALSE(hasBox(0));
  EXPECT_FALSE(hasBox(4));

  int count = 0, ads = 0;
  for (int press = 1; press <= 9; ++press) {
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
  auto holding = [](int n) { return [n](int number) { return number <= n; }; };
  EXPECT_EQ(downloadedPassCount(2, holding(100)), 100);
  EXPECT_EQ(downloadedPassCount(2, holding(500)), 100);  // no more than announced
  EXPECT_EQ(downloadedPassCount(2, holding(85)), 80);    // whole pages only
  EXPECT_EQ(downloadedPassCount(3, holding(0)), 0);
  EXPECT_EQ(downloadedPassCount(1, nullptr), 0);
  // Announcements too large for an int of passes, or negative, ask no more than the files hold.
  EXPECT_EQ(downloadedPassCount(std::numeric_limits<int>::max(), holding(140)), 140);
  EXPECT_EQ(downloadedPassCount(std::numeric_limits<int>::max() / 20, holding(100)), 100);
  EXPECT_EQ(downloadedPassCount(-5, holding(100)), 60);
  EXPECT_EQ(downloadedPassCount(std::numeric_limits<int>::min(), holding(100)), 60);
}

TEST(HexProgress, DamagedStoredNumbersAreClampedToTheirMeaning) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // Hints: never negative, sums saturate.
  const struct {
    int owned, added, sum;
  } hints[] = {{3, 2, 5}, {kMax, 10, kMax}, {kMax - 5, 10, kMax}, {-7, 2, 2}, {kMin, kMin, 0}, {4, -9, 4}};
  for (const auto& h : hints) EXPECT_EQ(addHints(h.owned, h.added), h.sum) << h.owned << " + " << h.added;
  EXPECT_EQ(ownedHints(-3), 0);
  EXPECT_EQ(ownedHints(kMax), kMax);

  // Best times shown: none for negative ones, at most 99:59.
  EXPECT_EQ(shownBestTime(-75), 0);
  EXPECT_EQ(shownBestTime(kMin), 0);
  EXPECT_EQ(shownBestTime(125), 125);
  EXPECT_EQ(shownBestTime(kMax), 99 * 60 + 59);

  // The unlocked pass stays within the difficulty.
  EXPECT_EQ(unlockedPass(-4, 60), 0);
  EXPECT_EQ(unlockedPass(17, 60), 17);
  EXPECT_EQ(unlockedPass(60, 60), 60);  // every pass won
  EXPECT_EQ(unlockedPass(kMax, 60), 60);

  // Pass counts: whole pages of what is stored, never more than the files held; none when the
  // files fill no page.
  const struct {
    int stored, held, offered;
  } counts[] = {{60, 60, 60},  {80, 100, 80}, {1000000, 60, 60}, {kMax, 85, 80},  {kMin, 60, 60},
                {-20, 60, 60}, {19, 60, 60},  {100, 0, 0},       {100, 45, 40},   {kMax, kMax, kMax / 20 * 20},
                {60, 19, 0},   {60, -5, 0},   {kMin, 0, 0},      {60, kMin, 0}};
  for (const auto& c : counts)
    EXPECT_EQ(offeredPassCount(c.stored, c.held), c.offered) << c.stored << " held " << c.held;

  // The page and pass read back stay within the list, and a list of none shows its first page
  // and pass 0 (the list and the game then show nothing of them).
  const struct {
    int stored, passCount, page, pass;
  } shown[] = {{0, 60, 0, 0},    {2, 60, 2, 2},       {3, 60, 2, 3},       {kMax, 60, 2, 59}, {-1, 60, 0, 0},
               {kMin, 60, 0, 0}, {5, 0, 0, 0},        {kMax, 0, 0, 0},     {-3, 0, 0, 0},     {1, 30, 1, 1},
               {4, kMin, 0, 0},  {kMax, kMax, kMax / 20, kMax - 1}};
  for (const auto& c : shown) {
    EXPECT_EQ(shownPage(c.stored, c.passCount), c.page) << c.stored << " of " << c.passCount;
    EXPECT_EQ(shownPass(c.stored, c.passCount), c.pass) << c.stored << " of " << c.passCount;
  }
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

TEST(HexGuide, ThreeStepsThenTheFingerStops) {
  EXPECT_TRUE(isGuidePass(0, 0, true));
  EXPECT_FALSE(isGuidePass(0, 0, false));
  EXPECT_FALSE(isGuidePass(1, 0, true));
  EXPECT_FALSE(isGuidePass(0, 1, true));
  EXPECT_EQ(guidePart(0), 4);
  EXPECT_EQ(guidePart(1), 7);
  EXPECT_EQ(guidePart(2), 8);
  EXPECT_EQ(guidePart(3), -1);
  // A pass with the three parts: a drag along each finger path lays its part on its own cells,
  // though the part rides 100 px above the finger.
  PassData pass;
  const int board[][3] = {{3, 6, 4}, {3, 8, 4}, {4, 7, 7}, {5, 8, 7}, {6, 7, 8}, {6, 9, 8}, {7, 8, 8}};
  for (const auto& [c, r, id] : board) pass.board.v[c][r] = kEmptyCell, pass.solution.v[c][r] = id;
  const int tray[][3] = {{8, 2, 4}, {8, 4, 4}, {11, 1, 7}, {12, 2, 7}, {14, 2, 8}, {14, 4, 8}, {15, 3, 8}};
  for (const auto& [c, r, id] : tray) pass.tray.v[c][r] = id;
  const Point trayAt = trayOrigin(720, 0, pass.tray), boardAt = boardOrigin(720, 1280, pass.board);
  for (int step = 0; step < kGuideSteps; ++step) {
    const int id = guidePart(step);
    const std::optional<FingerPath> path = fingerPath(step, pass, trayAt, boardAt);
    ASSERT_TRUE(path) << step;
    EXPECT_EQ(path->from, kFingerStarts[step]);
    const std::vector<Cell> cells = cellsOf(pass.tray, id);
    std::vector<Point> centres = liftFromTray(cells, trayAt, anchorOf(pass.tray, id), path->from.y);
    for (Point& p : centres) p = {p.x + path->to.x - path->from.x, p.y + path->to.y - path->from.y};
    const Drop drop = evaluateDrop(cells, centres, boardAt, pass.board, pass.solution, id);
    ASSERT_TRUE(drop.fits) << step;
    BoardGrid placed = pass.board;
    placePart(placed, cells, drop, id);
    EXPECT_TRUE(correctlyPlaced(placed, pass.solution, id)) << step;
    EXPECT_LT(path->to.y, centres[0].y - 90) << "the finger ends below the part it carries";
  }
  EXPECT_FALSE(fingerPath(3, pass, trayAt, boardAt));
  EXPECT_FALSE(fingerPath(-1, pass, trayAt, boardAt));
  pass.tray.v[15][3] = 0;  // part 8 no longer matches its place
  EXPECT_FALSE(fingerPath(2, pass, trayAt, boardAt));
}

}  // namespace
}  // namespace pjlbx
