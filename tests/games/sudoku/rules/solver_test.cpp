#include "games/sudoku/rules/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using shudu::CSudokuSolver;
using shudu::PuzzleShape;
using Grid = std::vector<uint8_t>;

// A valid 9x9 grid by the shifted-rows pattern.
Grid PatternGrid9() {
  Grid g(81);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) g[y * 9 + x] = static_cast<uint8_t>((3 * (y % 3) + y / 3 + x) % 9 + 1);
  return g;
}

bool AllDifferent(const Grid& g, const std::vector<int>& cells) {
  std::set<int> seen;
  for (int c : cells) {
    if (g[c] == 0 || !seen.insert(g[c]).second) return false;
  }
  return true;
}

// The rules written out here, independent of the shape's own unit lists.
bool ObeysBoxRules(const Grid& g, int n) {
  const int bw = n == 4 ? 2 : 3, bh = n == 9 ? 3 : 2;
  for (int i = 0; i < n; ++i) {
    std::vector<int> row, col, box;
    for (int j = 0; j < n; ++j) {
      row.push_back(i * n + j);
      col.push_back(j * n + i);
    }
    const int bx = (i % (n / bw)) * bw, by = (i / (n / bw)) * bh;
    for (int y = by; y < by + bh; ++y)
      for (int x = bx; x < bx + bw; ++x) box.push_back(y * n + x);
    if (!AllDifferent(g, row) || !AllDifferent(g, col) || !AllDifferent(g, box)) return false;
  }
  return true;
}

std::vector<int> MainDiagonal() {
  std::vector<int> d;
  for (int i = 0; i < 9; ++i) d.push_back(i * 9 + i);
  return d;
}
std::vector<int> AntiDiagonal() {
  std::vector<int> d;
  for (int i = 0; i < 9; ++i) d.push_back((8 - i) * 9 + i);  // [i][8 - i]
  return d;
}
std::vector<int> Window(int x0, int y0) {
  std::vector<int> w;
  for (int y = y0; y < y0 + 3; ++y)
    for (int x = x0; x < x0 + 3; ++x) w.push_back(y * 9 + x);
  return w;
}

bool ObeysX(const Grid& g) {
  return ObeysBoxRules(g, 9) && AllDifferent(g, MainDiagonal()) && AllDifferent(g, AntiDiagonal());
}
bool ObeysP(const Grid& g) {
  return ObeysBoxRules(g, 9) && AllDifferent(g, MainDiagonal()) && AllDifferent(g, Window(1, 5)) &&
         AllDifferent(g, Window(5, 1));
}

struct Draws {
  uint64_t state;
  int operator()(int bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) % static_cast<uint64_t>(bound));
  }
};

TEST(SudokuShape, BoardsHaveTheirUnits) {
  // 6x6 boxes are three cells wide and two high, numbered left to right from the bottom band.
  const PuzzleShape six = PuzzleShape::Boxes(6);
  EXPECT_TRUE(six.Validate().empty());
  EXPECT_EQ(six.units.size(), 18u);
  auto regionOf = [&](int x, int y) {
    for (size_t u = 0; u < six.units.size(); ++u)
      if (six.kinds[u] == PuzzleShape::UnitKind::Region &&
          std::count(six.units[u].begin(), six.units[u].end(), y * 6 + x))
        return static_cast<int>(u) - 12;
    return -1;
  };
  EXPECT_EQ(regionOf(0, 0), 0);
  EXPECT_EQ(regionOf(2, 1), 0);
  EXPECT_EQ(regionOf(3, 0), 1);
  EXPECT_EQ(regionOf(0, 2), 2);
  EXPECT_EQ(regionOf(5, 5), 5);

  auto extras = [](const PuzzleShape& s) {
    std::vector<std::set<int>> out;
    for (size_t u = 0; u < s.units.size(); ++u)
      if (s.kinds[u] == PuzzleShape::UnitKind::Extra) out.emplace_back(s.units[u].begin(), s.units[u].end());
    return out;
  };
  auto asSet = [](const std::vector<int>& v) { return std::set<int>(v.begin(), v.end()); };
  const auto x = extras(PuzzleShape::ForMode(3));
  ASSERT_EQ(x.size(), 2u);
  EXPECT_EQ(x[0], asSet(MainDiagonal()));
  EXPECT_EQ(x[1], asSet(AntiDiagonal()));
  const auto p = extras(PuzzleShape::ForMode(4));
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0], asSet(MainDiagonal()));
  EXPECT_EQ(p[1], asSet(Window(1, 5)));
  EXPECT_EQ(p[2], asSet(Window(5, 1)));
  EXPECT_TRUE(extras(PuzzleShape::ForMode(2)).empty());
}

TEST(SudokuShape, RejectsBrokenShapes) {
  PuzzleShape s = PuzzleShape::Boxes(9);
  s.AddExtra({0, 1, 2});
  EXPECT_FALSE(s.Validate().empty());
  // A solver over a broken shape solves nothing instead of reading past its tables.
  const CSudokuSolver solver(s);
  const Grid empty(81, 0);
  EXPECT_EQ(solver.CountSolutions(empty.data()), 0);
  EXPECT_FALSE(PuzzleShape::Boxes(5).Validate().empty());
}

TEST(SudokuSolver, CountsEveryFourByFourGrid) {
  const CSudokuSolver solver(PuzzleShape::Boxes(4));
  const Grid empty(16, 0);
  EXPECT_EQ(solver.CountSolutions(empty.data(), 1000), 288);
  EXPECT_EQ(solver.CountSolutions(empty.data(), 5), 5);  // the limit stops the count
}

TEST(SudokuSolver, FindsTheOneSolution) {
  const CSudokuSolver solver(PuzzleShape::Boxes(9));
  const Grid full = PatternGrid9();
  ASSERT_TRUE(ObeysBoxRules(full, 9));
  Grid puzzle = full;
  // Emptying every cell of one digit and one cell of every other digit leaves one solution.
  for (int c = 0; c < 81; ++c)
    if (puzzle[c] == 5 || c % 10 == 0) puzzle[c] = 0;
  Grid solution(81, 0);
  EXPECT_EQ(solver.CountSolutions(puzzle.data(), 2, solution.data()), 1);
  EXPECT_EQ(solution, full);
  EXPECT_TRUE(solver.SolveUnique(full.data()));
}

TEST(SudokuSolver, ReportsNoSolution) {
  const CSudokuSolver solver(PuzzleShape::Boxes(9));
  struct Case {
    const char* why;
    Grid grid;
  };
  Grid repeated(81, 0);
  repeated[0] = 4;
  repeated[8] = 4;  // same bottom row
  Grid noDigitLeft(81, 0);
  for (int x = 0; x < 8; ++x) noDigitLeft[x] = static_cast<uint8_t>(x + 1);  // bottom row 1..8
  noDigitLeft[5 * 9 + 8] = 9;  // a 9 above the last cell of that row: it can hold nothing
  Grid outOfRange(81, 0);
  outOfRange[40] = 10;
  Grid boxClash(81, 0);
  boxClash[0] = 7;
  boxClash[1 * 9 + 1] = 7;  // same box, different row and column
  for (const Case& c : {Case{"repeated digit in a row", repeated}, Case{"cell without a digit", noDigitLeft},
                        Case{"digit above n", outOfRange}, Case{"repeated digit in a box", boxClash}}) {
    EXPECT_EQ(solver.CountSolutions(c.grid.data()), 0) << c.why;
  }
}

// Calls f with the four cells (x1,y1), (x2,y1), (x1,y2), (x2,y2) of every rectangle whose
// corners hold a, b / b, a and that spans two boxes of one band; stops when f returns true.
template <class F>
bool ForEachSwappableRectangle(const Grid& full, F&& f) {
  for (int y1 = 0; y1 < 9; ++y1)
    for (int y2 = y1 + 1; y2 < 9 && y2 / 3 == y1 / 3; ++y2)
      for (int x1 = 0; x1 < 9; ++x1)
        for (int x2 = x1 + 1; x2 < 9; ++x2) {
          if (x1 / 3 == x2 / 3) continue;
          const int c[4] = {y1 * 9 + x1, y1 * 9 + x2, y2 * 9 + x1, y2 * 9 + x2};
          if (full[c[0]] == full[c[3]] && full[c[1]] == full[c[2]] && f(c)) return true;
        }
  return false;
}

TEST(SudokuSolver, SeesMoreThanOneSolution) {
  // Swapping the digits of such a rectangle gives a second grid, so emptying its four cells
  // leaves exactly two solutions.
  const CSudokuSolver solver(PuzzleShape::Boxes(9));
  Draws draws{5};
  bool tested = false;
  for (int attempt = 0; attempt < 50 && !tested; ++attempt) {
    Grid full(81);
    ASSERT_TRUE(solver.RandomSolution(draws, full.data()));
    tested = ForEachSwappableRectangle(full, [&](const int* c) {
      Grid puzzle = full;
      for (int k = 0; k < 4; ++k) puzzle[c[k]] = 0;
      EXPECT_EQ(solver.CountSolutions(puzzle.data(), 10), 2);
      EXPECT_FALSE(solver.SolveUnique(puzzle.data()));
      return true;
    });
  }
  EXPECT_TRUE(tested) << "no drawn grid had a swappable rectangle";
  const Grid empty(81, 0);
  EXPECT_EQ(solver.CountSolutions(empty.data()), 2);
}

// A full grid obeying the extra groups, with the four cells of a swappable rectangle emptied:
// without the extra groups there are two answers, with them only the original.
void ExpectExtrasDecide(int mode, bool (*obeys)(const Grid&)) {
  const CSudokuSolver plain(PuzzleShape::Boxes(9));
  const CSudokuSolver variant(PuzzleShape::ForMode(mode));
  Draws draws{static_cast<uint64_t>(mode) * 977};
  for (int attempt = 0; attempt < 200; ++attempt) {
    Grid full(81);
    ASSERT_TRUE(variant.RandomSolution(draws, full.data()));
    ASSERT_TRUE(obeys(full));
    const bool tested = ForEachSwappableRectangle(full, [&](const int* c) {
      Grid swapped = full;
      std::swap(swapped[c[0]], swapped[c[1]]);
      std::swap(swapped[c[2]], swapped[c[3]]);
      if (obeys(swapped)) return false;  // the variant allows the swap too
      Grid puzzle = full;
      for (int k = 0; k < 4; ++k) puzzle[c[k]] = 0;
      EXPECT_EQ(plain.CountSolutions(puzzle.data()), 2);
      Grid solution(81, 0);
      EXPECT_EQ(variant.CountSolutions(puzzle.data(), 2, solution.data()), 1);
      EXPECT_EQ(solution, full);
      return true;
    });
    if (tested) return;
  }
  FAIL() << "no rectangle found for mode " << mode;
}

TEST(SudokuSolver, DiagonalsDecideTheXBoard) { ExpectExtrasDecide(3, ObeysX); }
TEST(SudokuSolver, DiagonalAndWindowsDecideThePBoard) { ExpectExtrasDecide(4, ObeysP); }

TEST(SudokuSolver, PBoardIgnoresTheAntiDiagonal) {
  const CSudokuSolver p(PuzzleShape::ForMode(4));
  const CSudokuSolver x(PuzzleShape::ForMode(3));
  Draws draws{41};
  for (int attempt = 0; attempt < 100; ++attempt) {
    Grid full(81);
    ASSERT_TRUE(p.RandomSolution(draws, full.data()));
    if (AllDifferent(full, AntiDiagonal())) continue;
    EXPECT_TRUE(p.SolveUnique(full.data()));
    EXPECT_EQ(x.CountSolutions(full.data()), 0);
    return;
  }
  FAIL() << "every drawn P grid had a clean anti-diagonal";
}

TEST(SudokuSolver, RandomSolutionsObeyTheirBoardAndRepeat) {
  struct Case {
    int mode;
    int n;
  };
  for (const Case& c : {Case{0, 4}, Case{1, 6}, Case{2, 9}, Case{3, 9}, Case{4, 9}}) {
    const CSudokuSolver solver(PuzzleShape::ForMode(c.mode));
    std::set<Grid> distinct;
    for (int i = 0; i < 20; ++i) {
      Draws a{static_cast<uint64_t>(i)}, b{static_cast<uint64_t>(i)};
      Grid g1(c.n * c.n), g2(c.n * c.n);
      ASSERT_TRUE(solver.RandomSolution(a, g1.data()));
      ASSERT_TRUE(solver.RandomSolution(b, g2.data()));
      EXPECT_EQ(g1, g2) << "same draws, same grid";
      EXPECT_TRUE(ObeysBoxRules(g1, c.n)) << "mode " << c.mode;
      if (c.mode == 3) {
        EXPECT_TRUE(ObeysX(g1));
      }
      if (c.mode == 4) {
        EXPECT_TRUE(ObeysP(g1));
      }
      distinct.insert(g1);
    }
    EXPECT_GT(distinct.size(), 10u) << "mode " << c.mode;
  }
}

TEST(SudokuSolver, SolvesSixBySixWithItsBoxes) {
  const CSudokuSolver solver(PuzzleShape::Boxes(6));
  // Rows of 6x6 boxes 3 wide and 2 high: a valid grid by shifting.
  Grid full(36);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) full[y * 6 + x] = static_cast<uint8_t>((x + 3 * (y % 2) + y / 2) % 6 + 1);
  ASSERT_TRUE(ObeysBoxRules(full, 6));
  Grid puzzle = full;
  for (int c = 0; c < 36; c += 7) puzzle[c] = 0;  // one cell of every row, column and box
  Grid solution(36, 0);
  EXPECT_EQ(solver.CountSolutions(puzzle.data(), 2, solution.data()), 1);
  EXPECT_EQ(solution, full);
  // Emptying the two rows of a band lets every column place its two digits either way round.
  for (int c = 0; c < 12; ++c) puzzle[c] = 0;
  EXPECT_GT(solver.CountSolutions(puzzle.data(), 10), 1);
  EXPECT_FALSE(solver.SolveUnique(puzzle.data()));
  // Under 3-high boxes the same grid breaks a box.
  Grid transposed(36);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) transposed[x * 6 + y] = full[y * 6 + x];
  EXPECT_EQ(solver.CountSolutions(transposed.data()), 0);
}

}  // namespace
