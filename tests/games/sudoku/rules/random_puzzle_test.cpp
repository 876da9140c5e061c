/*
 * Checks generated 4x4 and 6x6 puzzles over many seeds, then plays one of each size to the end on
 * a real board. Each seed yields a full answer grid and a puzzle with cells emptied from it. A
 * further removal from the same answer also fills a report, which lets the test judge why removal
 * stopped. The generator draws on shared random state, so a test seeds it before asking for
 * puzzles.
 */
#include "games/sudoku/rules/random_puzzle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "games/sudoku/rules/board.h"

namespace shudu {
namespace {

// The side of the board, the fewest digits each row and column must keep, and the number of cells
// removal aims to empty: 8 of 16 or 13 of 36.
struct Limits {
  int n, keep, target;
};
const Limits kLimits[] = {{4, 1, 8}, {6, 2, 13}};

// Collects the digits of row, column and box i as bits. Boxes are two rows high at both sizes: for
// n = 6, i = 3 the box starts at row 2, column 3.
bool ValidGrid(const int* g, int n) {
  const int bw = n == 4 ? 2 : 3;
  for (int i = 0; i < n; ++i) {
    int row = 0, col = 0, box = 0;
    const int r0 = (i / (n / bw)) * 2, c0 = (i % (n / bw)) * bw;
    for (int j = 0; j < n; ++j) {
      row |= 1 << g[i * n + j];
      col |= 1 << g[j * n + i];
      box |= 1 << g[(r0 + j / bw) * n + c0 + j % bw];
    }
    // Bits 1..n set, which is 30 for n = 4. A repeated digit leaves a bit missing and a 0 sets bit
    // 0, so either one fails the comparison.
    const int all = (1 << (n + 1)) - 2;
    if (row != all || col != all || box != all) return false;
  }
  return true;
}

TEST(SudokuRandomPuzzle, RemovalLimitsOverManySeeds) {
  for (const Limits& lim : kLimits) {
    const int n = lim.n;
    std::map<int, int> emptyCounts;
    for (long seed = 1; seed <= 3000; ++seed) {
      SeedRandomPuzzles(seed);
      int answer[36] = {}, puzzle[36] = {};
      ASSERT_EQ(CreateShuduArray(answer, puzzle, n), 0);
      ASSERT_TRUE(ValidGrid(answer, n)) << "seed " << seed;

      // A second removal from the same grid, with its report, for the stop rule.
      int grid[36];
      // processArray empties cells in place, so it works on a copy and answer stays whole for the
      // comparisons below.
      std::copy(answer, answer + n * n, grid);
      RemovalReport report;
      processArray(grid, n, &report);

      // Both grids must pass the digit and row and column checks. The report belongs to grid
      // alone, so puzzle leaves the loop body before the stop rule.
      for (const int* p : {static_cast<const int*>(puzzle), static_cast<const int*>(grid)}) {
        int rowCount[6] = {}, colCount[6] = {}, digitCount[7] = {}, empty = 0;
        for (int r = 0; r < n; ++r) {
          for (int c = 0; c < n; ++c) {
            const int v = p[r * n + c];
            if (v == 0) {
              ++empty;
              continue;
            }
            ASSERT_EQ(v, answer[r * n + c]) << "a kept cell keeps its digit";
            ++rowCount[r];
            ++colCount[c];
            ++digitCount[v];
          }
        }
        for (int i = 0; i < n; ++i) {
          EXPECT_GE(rowCount[i], lim.keep) << "seed " << seed;
          EXPECT_GE(colCount[i], lim.keep) << "seed " << seed;
        }
        if (p == puzzle) emptyCounts[empty]++;
        if (p != grid) continue;
        // The stop rule: exactly the target, unless the first passes already emptied more, or
        // no further cell qualified.
        EXPECT_EQ(report.removed, empty);
        // With n = 6, 14 cells emptied before the final pass must stay 14. With 11, the final pass
        // must reach 13, or stop lower only when no cell qualifies.
        if (report.removedBeforeFinalPass >= lim.target) {
          EXPECT_EQ(empty, report.removedBeforeFinalPass);
        } else if (empty != lim.target) {
          EXPECT_LT(empty, lim.target);
          for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
              const int v = p[r * n + c];
              // The counts must be strictly above the limits because emptying the cell lowers them
              // by one: the row and column still keep enough, and one copy of the digit stays on
              // the board.
              const bool qualifies = v != 0 && rowCount[r] > lim.keep && colCount[c] > lim.keep &&
                                     v != report.protectedDigit && digitCount[v] > 1;
              EXPECT_FALSE(qualifies) << "seed " << seed << " stopped early at " << empty;
            }
          }
        }
        // A protectedDigit of 0 means there is none. Otherwise at most one copy of that digit may
        // be gone, so a 6x6 board keeps at least five.
        if (report.protectedDigit != 0) {
          EXPECT_GE(digitCount[report.protectedDigit], n - 1);
        }
      }
    }
    // Most puzzles end exactly at the target.
    int atTarget = emptyCounts[lim.target], total = 0;
    // Only puzzle is counted, once per seed, so total is 3000 and more than 1500 must hit the
    // target. Doubling atTarget avoids a rounded division.
    for (auto [count, times] : emptyCounts) total += times;
    EXPECT_GT(atTarget * 2, total) << "n " << n;
  }
}

// The seed is set again before the second call, which would otherwise carry on from where the
// first left the generator.
TEST(SudokuRandomPuzzle, SameSeedSamePuzzle) {
  int a1[36], p1[36], a2[36], p2[36];
  SeedRandomPuzzles(77);
  CreateShuduArray(a1, p1, 6);
  SeedRandomPuzzles(77);
  CreateShuduArray(a2, p2, 6);
  EXPECT_TRUE(std::equal(a1, a1 + 36, a2));
  EXPECT_TRUE(std::equal(p1, p1 + 36, p2));
  // Side 9 is refused with -1; these arrays have room for only 36 cells.
  EXPECT_EQ(CreateShuduArray(a1, p1, 9), -1);
}

TEST(SudokuRandomPuzzle, NewDataBuildsAPlayableBoard) {
  SeedRandomPuzzles(5);
  // Flag 0 stands for the 4x4 board and 1 for the 6x6 board, here and in CalcIndex.
  for (int flag : {0, 1}) {
    const int n = flag ? 6 : 4;
    const int mode = flag ? kMode6 : kMode4;
    HurdleList puzzle, answer;
    CreateNewData(flag, puzzle, answer);
    ASSERT_EQ(puzzle.size(), static_cast<size_t>(n * n));
    ASSERT_EQ(answer.size(), puzzle.size());
    for (size_t i = 0; i < puzzle.size(); ++i) {
      // Row by row from the bottom, each row from the left.
      EXPECT_EQ(puzzle[i].x, static_cast<int>(i) % n);
      EXPECT_EQ(puzzle[i].y, static_cast<int>(i) / n);
      EXPECT_EQ(puzzle[i].region, BoxRegionOf(n, puzzle[i].x, puzzle[i].y));
      EXPECT_EQ(puzzle[i].region, CalcIndex(flag, puzzle[i].x, puzzle[i].y));
      EXPECT_EQ(answer[i].region, puzzle[i].region);
      EXPECT_TRUE(puzzle[i].value == 0 || puzzle[i].value == answer[i].value);
    }
    auto board = Board::FromLevel(mode, puzzle);
    ASSERT_TRUE(board);
    board->SetAnswer(answer);
    board->PushStep();
    // Givens are skipped, and each remaining cell is selected before its digit is pressed.
    // Entering the whole answer this way must leave the board solved.
    for (const auto& a : answer) {
      if (board->at(a.x, a.y).kind != kPlayerCell) continue;
      board->Select(a.x, a.y, true);
      board->PressDigit(a.value, kWriteDigits, true);
    }
    EXPECT_TRUE(board->IsSuccess());
    FreeHurdleInfo(puzzle);
    EXPECT_TRUE(puzzle.empty());
  }
  // The top right cell of the 6x6 board lies in the last box, (5 / 2) * 2 + 5 / 3 = 5; on the 4x4
  // board (1 / 2) * 2 + 3 / 2 = 1.
  EXPECT_EQ(CalcIndex(1, 5, 5), 5);
  EXPECT_EQ(CalcIndex(0, 3, 1), 1);
}

}  // namespace
}  // namespace shudu
