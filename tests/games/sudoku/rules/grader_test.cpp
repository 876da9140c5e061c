/*
 * Checks the grader from single technique steps up to whole puzzles. The step tests draw one
 * pattern on an otherwise open 9x9 board, run one step and compare the exact (cell, digit) pairs
 * it removed, so a step that takes too much fails just like one that takes too little. The puzzle
 * tests grade fixed 81-character puzzles and use the solver as an independent source of the right
 * solution. The last test replays the techniques one at a time on fixed and generated puzzles and
 * compares the grid with that solution after each successful step.
 */
#include "games/sudoku/rules/grader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "games/sudoku/rules/solver.h"
#include "games/sudoku/rules/technique_steps.h"

namespace {

using shudu::CellSet;
using shudu::CSudokuGrader;
using shudu::CSudokuSolver;
using shudu::GradingShape;
using shudu::PuzzleShape;
using shudu::Technique;
using shudu::TechniqueGrid;
using Grid = std::vector<uint8_t>;

// Digits in cell order (cell y * 9 + x, bottom row first); '.' is an empty cell.
Grid FromText(const std::string& text) {
  // The text must hold 81 characters, because the resulting vector is later passed on as a bare
  // pointer without its length. Characters are not checked: anything but a dot is taken as a
  // digit, so '7' becomes 7.
  Grid g;
  for (char ch : text) g.push_back(ch == '.' ? 0 : static_cast<uint8_t>(ch - '0'));
  return g;
}

// Cell(2, 4) is 4 * 9 + 2 = 38.
int Cell(int x, int y) { return y * 9 + x; }
// Digit 1 is bit 0 and digit 9 is bit 8, so digit 3 gives the mask 4. The digit must be at least
// 1: an empty cell's 0 would shift by a negative count.
uint16_t Bit(int digit) { return static_cast<uint16_t>(1u << (digit - 1)); }

using Removal = std::pair<int, int>;  // cell, digit

// Compares the snapshot with the grid's present candidates, so the snapshot must be taken before
// the step runs and hold one mask per cell. Only losses are collected, and the set makes the
// result independent of the order in which a step works.
std::set<Removal> Removed(const uint16_t* before, const TechniqueGrid& g) {
  std::set<Removal> out;
  for (int c = 0; c < g.shape().cells; ++c)
    for (int d = 1; d <= g.shape().n; ++d)
      if ((before[c] & Bit(d)) && !(g.Candidates(c) & Bit(d))) out.insert({c, d});
  return out;
}

// An empty board on which a test draws a pattern by taking candidates away by hand, then runs one
// technique step and compares what it took away with what the pattern allows.
struct Board {
  explicit Board(const PuzzleShape& s) : shape(s), grid(shape, Grid(81, 0).data()) {}

  // Digit d stays only in the given cells of the listed cells' unit (all other cells of cells lose it).
  void KeepOnly(int digit, const std::vector<int>& unit, const std::vector<int>& keep) {
    // Cells of keep that lie outside the unit have no effect. KeepOnly(1, Row(0), {Cell(2, 0),
    // Cell(6, 0)}) takes the 1 from the seven other cells of the bottom row and leaves all other
    // digits alone.
    for (int c : unit) {
      bool kept = false;
      for (int k : keep) kept |= k == c;
      if (!kept) grid.Eliminate(c, Bit(digit));
    }
  }
  // Takes away everything that is not listed. For {1, 2} keep is 3 and its complement is 0xFFFC,
  // so the bits above digit 9 are set in the mask as well. The cast is needed because ~ works on
  // the promoted int.
  void Restrict(int cell, std::initializer_list<int> digits) {
    uint16_t keep = 0;
    for (int d : digits) keep |= Bit(d);
    grid.Eliminate(cell, static_cast<uint16_t>(~keep));
  }
  // Runs the step; returns what it took away (empty when it found nothing).
  template <class Step>
  std::set<Removal> Run(Step&& step) {
    // The step changes the grid in place, so the candidates have to be copied first. A second Run
    // on the same board starts from whatever the first one left.
    uint16_t before[81];
    for (int c = 0; c < 81; ++c) before[c] = grid.Candidates(c);
    const bool progressed = step(grid);
    std::set<Removal> removed = Removed(before, grid);
    // The returned flag must match the real effect. The solving loop at the end of these tests
    // repeats while a step reports progress, so a step that claimed progress without removing
    // anything could keep it running forever.
    EXPECT_EQ(progressed, !removed.empty());
    return removed;
  }

  // shape has to stay declared before grid: members are initialised in declaration order, and grid
  // is built from shape.
  GradingShape shape;
  TechniqueGrid grid;
};

std::vector<int> Row(int y) {
  std::vector<int> r;
  for (int x = 0; x < 9; ++x) r.push_back(Cell(x, y));
  return r;
}
std::vector<int> Column(int x) {
  std::vector<int> c;
  for (int y = 0; y < 9; ++y) c.push_back(Cell(x, y));
  return c;
}
// bx and by count boxes from 0 to 2, starting at the bottom left. Box(1, 0) covers x 3 to 5 and y
// 0 to 2, so its first cell is 3.
std::vector<int> Box(int bx, int by) {
  std::vector<int> b;
  for (int y = by * 3; y < by * 3 + 3; ++y)
    for (int x = bx * 3; x < bx * 3 + 3; ++x) b.push_back(Cell(x, y));
  return b;
}

// Rows 0 and 4 can hold the 1 only in columns 2 and 6. Whichever way round they take them, both
// columns are used up, so the seven other rows lose the 1 there: 14 removals.
TEST(SudokuGraderSteps, XWingClearsTheRestOfItsColumns) {
  Board b(PuzzleShape::Boxes(9));
  for (int y : {0, 4}) b.KeepOnly(1, Row(y), {Cell(2, y), Cell(6, y)});
  // The pattern must not fall to an easier step first. Boxes 0 and 2 still have the 1 open in rows
  // 1 and 2, so no box confines it to one line.
  EXPECT_TRUE(b.Run([](TechniqueGrid& g) { return shudu::StepLockedCandidates(g, true); }).empty());
  std::set<Removal> expected;
  for (int y = 0; y < 9; ++y)
    if (y != 0 && y != 4) expected.insert({Cell(2, y), 1}), expected.insert({Cell(6, y), 1});
  EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepFish(g, 2); }), expected);
}

// Each of the three rows uses only two of the columns 1, 4 and 7, which is enough for the pattern.
// Together the rows fill all three columns, so the six other rows lose the 2 there: 18 removals.
TEST(SudokuGraderSteps, SwordfishNeedsThreeLines) {
  Board b(PuzzleShape::Boxes(9));
  b.KeepOnly(2, Row(0), {Cell(1, 0), Cell(4, 0)});
  b.KeepOnly(2, Row(3), {Cell(4, 3), Cell(7, 3)});
  b.KeepOnly(2, Row(6), {Cell(1, 6), Cell(7, 6)});
  // The column pairs are {1, 4}, {4, 7} and {1, 7}. No two rows share a pair, so the size 2 search
  // must come back empty and leave the board untouched for the size 3 search.
  EXPECT_TRUE(b.Run([](TechniqueGrid& g) { return shudu::StepFish(g, 2); }).empty());
  std::set<Removal> expected;
  for (int y = 0; y < 9; ++y)
    if (y != 0 && y != 3 && y != 6)
      for (int x : {1, 4, 7}) expected.insert({Cell(x, y), 2});
  EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepFish(g, 3); }), expected);
}

TEST(SudokuGraderSteps, PointingAndClaiming) {
  {
    Board b(PuzzleShape::Boxes(9));
    // The 5 of the bottom-left box must be in row 1, so the six cells of that row outside the box
    // lose it. The flag true selects this direction, from box to line; false selects line to box
    // and must find nothing here.
    b.KeepOnly(5, Box(0, 0), {Cell(0, 1), Cell(1, 1), Cell(2, 1)});
    EXPECT_TRUE(b.Run([](TechniqueGrid& g) { return shudu::StepLockedCandidates(g, false); }).empty());
    std::set<Removal> expected;
    for (int x = 3; x < 9; ++x) expected.insert({Cell(x, 1), 5});
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepLockedCandidates(g, true); }), expected);
  }
  {
    Board b(PuzzleShape::Boxes(9));
    // The reverse case: the 6 of row 4 must be in the middle box, so rows 3 and 5 of that box lose
    // it. That box still has the 6 in three rows, which is why the box-to-line direction finds
    // nothing.
    b.KeepOnly(6, Row(4), {Cell(3, 4), Cell(4, 4)});
    EXPECT_TRUE(b.Run([](TechniqueGrid& g) { return shudu::StepLockedCandidates(g, true); }).empty());
    std::set<Removal> expected;
    for (int x = 3; x < 6; ++x) expected.insert({Cell(x, 3), 6}), expected.insert({Cell(x, 5), 6});
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepLockedCandidates(g, false); }), expected);
  }
}

TEST(SudokuGraderSteps, DiagonalsTakePartInLockedCandidates) {
  // Box 0 keeps its 3 on the main diagonal: on the X board the rest of that diagonal loses the 3,
  // on the plain board nothing follows.
  for (bool x : {true, false}) {
    Board b(x ? PuzzleShape::ForMode(3) : PuzzleShape::Boxes(9));
    b.KeepOnly(3, Box(0, 0), {Cell(0, 0), Cell(1, 1), Cell(2, 2)});
    std::set<Removal> expected;
    if (x)
      for (int i = 3; i < 9; ++i) expected.insert({Cell(i, i), 3});
    // On the plain board expected stays empty, so Run also checks that the step reports no
    // progress there.
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepLockedCandidates(g, true); }), expected);
  }
}

TEST(SudokuGraderSteps, NakedSubsets) {
  {
    Board b(PuzzleShape::Boxes(9));
    // The two cells share a row but not a box, so only the row is cleared: seven other cells lose
    // 1 and 2. Were both in one box, the box would lose them too and the expected set would be
    // larger.
    b.Restrict(Cell(0, 0), {1, 2});
    b.Restrict(Cell(4, 0), {1, 2});
    std::set<Removal> expected;
    for (int x : {1, 2, 3, 5, 6, 7, 8}) expected.insert({Cell(x, 0), 1}), expected.insert({Cell(x, 0), 2});
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepNakedSubset(g, 2); }), expected);
  }
  {
    Board b(PuzzleShape::Boxes(9));
    // No cell holds all three digits and no two hold the same pair, so the pair search finds
    // nothing. Three cells still share just the digits 1, 2 and 3, and the six other cells of the
    // row lose them.
    b.Restrict(Cell(0, 0), {1, 2});
    b.Restrict(Cell(4, 0), {2, 3});
    b.Restrict(Cell(8, 0), {1, 3});
    EXPECT_TRUE(b.Run([](TechniqueGrid& g) { return shudu::StepNakedSubset(g, 2); }).empty());
    std::set<Removal> expected;
    for (int x : {1, 2, 3, 5, 6, 7})
      for (int d : {1, 2, 3}) expected.insert({Cell(x, 0), d});
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepNakedSubset(g, 3); }), expected);
  }
}

TEST(SudokuGraderSteps, HiddenSubsets) {
  {
    Board b(PuzzleShape::Boxes(9));
    // Here the digits are restricted instead of the cells: 1 and 2 fit only at x 0 and 5 of the
    // row, so those two cells lose 3 to 9, which makes 14 removals.
    for (int d : {1, 2}) b.KeepOnly(d, Row(0), {Cell(0, 0), Cell(5, 0)});
    std::set<Removal> expected;
    for (int d = 3; d <= 9; ++d) expected.insert({Cell(0, 0), d}), expected.insert({Cell(5, 0), d});
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepHiddenSubset(g, 2); }), expected);
  }
  {
    Board b(PuzzleShape::Boxes(9));
    // Each digit has two places, but no two digits have the same two, so the pair search fails.
    // The digits 1, 2 and 3 together occupy just the cells at x 0, 4 and 8, which lose 4 to 9.
    b.KeepOnly(1, Row(0), {Cell(0, 0), Cell(8, 0)});
    b.KeepOnly(2, Row(0), {Cell(0, 0), Cell(4, 0)});
    b.KeepOnly(3, Row(0), {Cell(4, 0), Cell(8, 0)});
    EXPECT_TRUE(b.Run([](TechniqueGrid& g) { return shudu::StepHiddenSubset(g, 2); }).empty());
    std::set<Removal> expected;
    for (int x : {0, 4, 8})
      for (int d = 4; d <= 9; ++d) expected.insert({Cell(x, 0), d});
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepHiddenSubset(g, 3); }), expected);
  }
}

TEST(SudokuGraderSteps, Wings) {
  {
    // Pivot {1,2} with pincers {1,3} in its row and {2,3} in its box: whatever the pivot holds,
    // one pincer is 3.
    Board b(PuzzleShape::Boxes(9));
    b.Restrict(Cell(0, 0), {1, 2});
    b.Restrict(Cell(4, 0), {1, 3});
    b.Restrict(Cell(1, 1), {2, 3});
    // These are the cells that see both pincers, (4,0) and (1,1): the rest of row 0 in the first
    // box and the part of row 1 in the second box. The pivot sees both too but has no 3 to lose.
    const std::set<Removal> expected = {{Cell(1, 0), 3}, {Cell(2, 0), 3}, {Cell(3, 1), 3},
                                        {Cell(4, 1), 3}, {Cell(5, 1), 3}};
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepXYWing(g); }), expected);
  }
  {
    Board b(PuzzleShape::Boxes(9));
    // The pivot may itself be 3 here, so a cell must see the pivot as well as both pincers to lose
    // its 3. Row 1 of the second box does not see (0,0), which leaves only (1,0) and (2,0).
    b.Restrict(Cell(0, 0), {1, 2, 3});
    b.Restrict(Cell(1, 1), {1, 3});
    b.Restrict(Cell(5, 0), {2, 3});
    // The plain wing needs a pivot with two candidates, and this one has three.
    EXPECT_TRUE(b.Run([](TechniqueGrid& g) { return shudu::StepXYWing(g); }).empty());
    const std::set<Removal> expected = {{Cell(1, 0), 3}, {Cell(2, 0), 3}};
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepXYZWing(g); }), expected);
  }
}

TEST(SudokuGraderSteps, SimpleColouring) {
  {
    // A chain box 0 - row 2 - column 6 for the 7: its ends (0,0) and (6,6) have opposite colours,
    // so (0,6), which sees both, cannot be 7.
    Board b(PuzzleShape::Boxes(9));
    // Each KeepOnly leaves the digit two places in a unit, so exactly one of them is true. These
    // pairs are the links along which the colours alternate.
    b.KeepOnly(7, Box(0, 0), {Cell(0, 0), Cell(2, 2)});
    b.KeepOnly(7, Row(2), {Cell(2, 2), Cell(6, 2)});
    b.KeepOnly(7, Column(6), {Cell(6, 2), Cell(6, 6)});
    // The corner (6,0) also sees both ends, but column 6 has already lost its 7 there, so it must
    // not be reported again.
    const std::set<Removal> expected = {{Cell(0, 6), 7}};
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepSimpleColouring(g); }), expected);
  }
  {
    // A chain box 0 - column 2 - row 6 - column 7 puts (0,0) and (7,0) in one colour; they share
    // the bottom row, so that colour is false everywhere.
    Board b(PuzzleShape::Boxes(9));
    b.KeepOnly(8, Box(0, 0), {Cell(0, 0), Cell(2, 2)});
    b.KeepOnly(8, Column(2), {Cell(2, 2), Cell(2, 6)});
    b.KeepOnly(8, Row(6), {Cell(2, 6), Cell(7, 6)});
    b.KeepOnly(8, Column(7), {Cell(7, 6), Cell(7, 0)});
    // The colours alternate along (0,0), (2,2), (2,6), (7,6), (7,0), so the first, third and fifth
    // cells share the false colour. (2,2) and (7,6) keep their 8.
    const std::set<Removal> expected = {{Cell(0, 0), 8}, {Cell(2, 6), 8}, {Cell(7, 0), 8}};
    EXPECT_EQ(b.Run([](TechniqueGrid& g) { return shudu::StepSimpleColouring(g); }), expected);
  }
}

// Puzzles made by the level tool's method (a random grid, givens taken away while one solution
// remains), each needing the named technique as its hardest step.
struct Fixture {
  // Passed to PuzzleShape::ForMode. The modes used in these tests all have 81 cells.
  int mode;
  Technique hardest;
  const char* puzzle;
};
// An entry must have one solution on its own board, must use the named technique, and must be
// solvable without any technique that comes later in the enum. EachFixtureNeedsItsTechnique checks
// all of this, so a change in the order of the techniques can invalidate entries.
const Fixture kFixtures[] = {
    {2, Technique::HiddenSingle, "3....7.....59...4.....4..614...2..58.6..81.9..2...9......8..62.6.........9.1.4..."},
    {2, Technique::NakedSingle, ".8.59..2.4..72..3..9.1.......2.........8....431.9.....1....6..8......2.564......."},
    {2, Technique::LockedPointing, "...7..1..2.5....6...8.153....7...69....89.....4.52..8.....8...5..34......9......."},
    {2, Technique::LockedClaiming, ".15.3.7.9..36..5.......7............3..4..9.8.21......8..3.2....5.9...4...9...81."},
    {2, Technique::NakedPair, "..1...2..379...6.........8........6.13....7..542.8......4..5.2..9..2...3...9.1..."},
    {2, Technique::HiddenPair, "5....2.1....749.2.7....8....3.2...74.......9...2......19..5.7....63....1..4......"},
    {2, Technique::NakedTriple, ".13.....6....768....7....4..7..9...82..6.......5.12...9....5.63.....9.72..2..1..."},
    {2, Technique::HiddenTriple, "..8..4.2..9......76...385...2.4...8..3.........6..1...8..59..1..69.1......27....."},
    {2, Technique::XWing, "..6..7.....9.3.1.85..1.6...9..2.54...1.......3.2.............7...3.8..9.4....95.."},
    {2, Technique::XYWing, ".1.........42...6...5.7..92.9.6.....583.9...7....1..2...9..4.7.........58.6.2..4."},
    {2, Technique::SimpleColouring, "...28..7...3.6.4..1...9.6..9.....283.....29...1.9...5..45.........37....2.7....1."},
    {2, Technique::XYZWing, "5...319..81.........24.......1.6....6.5....4...7..519......651.......2..9..7...38"},
    {2, Technique::Swordfish, "...8..9...59....7...7..943...1.4...2..5..8.6..2....5.4.6.........8..7.9.....3...1"},
    {3, Technique::HiddenTriple, ".2..8...5....648.39......................3.1.......6..........6....5....8573...2."},
    {3, Technique::Swordfish, ".1....7....8..71...3.....528.2......4.................9.....2..56...4..........7."},
    {3, Technique::XYZWing, "94.....2..5.9.2....7..3......8..5....6.8..9............2..5.1......4......5.....7"},
    {4, Technique::LockedClaiming, "...3..71...........6..8......4..........62.......91.8.4...2...3..........9......8"},
    {4, Technique::XWing, "45..2....3........7....9..1......2..8......1...3...6.............5.36......4....."},
    {4, Technique::XYWing, "...8..........623...9.7..1..2.3......7..........6.....3.7.6.........4.2.........."},
};

TEST(SudokuGrader, EachFixtureNeedsItsTechnique) {
  for (const Fixture& f : kFixtures) {
    const PuzzleShape shape = PuzzleShape::ForMode(f.mode);
    const CSudokuGrader grader(shape);
    const Grid puzzle = FromText(f.puzzle);
    Grid solution(81);
    // The solver proves that there is one solution and supplies it without using the grader, so
    // the grader's final grid is compared with an independent result.
    ASSERT_TRUE(CSudokuSolver(shape).SolveUnique(puzzle.data(), solution.data())) << f.puzzle;
    const shudu::GradeReport report = grader.Grade(puzzle.data());
    // Names the technique and the puzzle in each failure below, since the expectations alone do
    // not tell which fixture was running.
    SCOPED_TRACE(std::string(shudu::NameOf(f.hardest)) + " " + f.puzzle);
    EXPECT_TRUE(report.solved);
    EXPECT_EQ(report.hardest, f.hardest);
    EXPECT_GT(report.uses[static_cast<int>(f.hardest)], 0);
    EXPECT_EQ(Grid(report.grid, report.grid + 81), solution);
    // Techniques are ranked by their enum value, so nothing above the hardest one may have been
    // counted.
    for (int t = static_cast<int>(f.hardest) + 1; t < shudu::kTechniqueCount; ++t) EXPECT_EQ(report.uses[t], 0);
    // Without the technique the grader gets stuck and says so.
    const Technique below = static_cast<Technique>(static_cast<int>(f.hardest) - 1);
    // For the first technique there is nothing easier left to allow, so the second run is skipped.
    if (below != Technique::None) {
      // The second argument is the hardest technique the grader may use. One rank lower, it must
      // stop part way, with fewer steps than the full run.
      const shudu::GradeReport stuck = grader.Grade(puzzle.data(), below);
      EXPECT_FALSE(stuck.solved);
      EXPECT_EQ(stuck.Band(), shudu::DifficultyBand::Unsolved);
      EXPECT_LT(stuck.steps, report.steps);
    }
  }
}

TEST(SudokuGrader, BandsFollowTheHardestTechnique) {
  struct Case {
    Technique t;
    shudu::DifficultyBand band;
  };
  using B = shudu::DifficultyBand;
  for (const Case& c : {Case{Technique::HiddenSingle, B::Beginner}, Case{Technique::NakedSingle, B::Beginner},
                        Case{Technique::LockedPointing, B::Intermediate}, Case{Technique::HiddenTriple, B::Intermediate},
                        Case{Technique::XWing, B::Master}, Case{Technique::SimpleColouring, B::Master},
                        Case{Technique::Swordfish, B::Master}})
    EXPECT_EQ(shudu::BandOf(c.t), c.band) << shudu::NameOf(c.t);
  // The band limits must agree with BandOf: HiddenTriple closes the intermediate band and XWing,
  // which opens the master band, is the next one up.
  EXPECT_EQ(shudu::HardestOfBand(B::Beginner), Technique::NakedSingle);
  EXPECT_EQ(shudu::HardestOfBand(B::Intermediate), Technique::HiddenTriple);
  EXPECT_EQ(shudu::EasiestOfBand(B::Master), Technique::XWing);
}

TEST(SudokuGrader, ExtraGroupsTakePartInSingles) {
  // Singles finish these on their own board; on the plain board the puzzle has several answers.
  const Fixture boards[] = {
      {3, Technique::NakedSingle, "..1.....5.....2.4.8..6....1..7..1...1..2...5...5...4..7.8.93.2.9.......7....7...."},
      {4, Technique::NakedSingle, ".....15.9...2.8.1.....5.3....8.....1........6.3..6....1.......2....4....895...7.."},
  };
  for (const Fixture& f : boards) {
    const Grid puzzle = FromText(f.puzzle);
    const shudu::GradeReport report = CSudokuGrader(PuzzleShape::ForMode(f.mode)).Grade(puzzle.data());
    EXPECT_TRUE(report.solved) << f.puzzle;
    EXPECT_EQ(report.Band(), shudu::DifficultyBand::Beginner);
    // On the plain board the extra groups no longer exclude anything. Two solutions already prove
    // the puzzle ambiguous there, and the grader must then end unsolved on the same givens.
    EXPECT_GE(CSudokuSolver(PuzzleShape::Boxes(9)).CountSolutions(puzzle.data()), 2);
    EXPECT_FALSE(CSudokuGrader(PuzzleShape::Boxes(9)).Grade(puzzle.data()).solved);
  }
}

TEST(SudokuGrader, FullAndBrokenBoards) {
  const CSudokuGrader grader(PuzzleShape::Boxes(9));
  Grid full(81);
  // Builds a valid full board by shifting each row. The shifts for y 0 to 8 are 0, 3, 6, 1, 4, 7,
  // 2, 5, 8, all different, so no column repeats a digit, and the steps of 3 keep the boxes valid.
  // At (2, 4) the sum is 3 + 1 + 2 = 6, which gives digit 7.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) full[y * 9 + x] = static_cast<uint8_t>((3 * (y % 3) + y / 3 + x) % 9 + 1);
  const shudu::GradeReport done = grader.Grade(full.data());
  EXPECT_TRUE(done.solved);
  // With no cell to fill, no technique is applied, so the hardest one stays None and the score
  // stays 0.
  EXPECT_EQ(done.hardest, Technique::None);
  EXPECT_EQ(done.score, 0);

  Grid clash(81, 0);
  clash[0] = 3;
  // Cell 40 is (4, 4), in the same column as cell 4. Cells 0 and 40 share no unit on the plain
  // board, so the clash comes from cell 4.
  clash[40] = 3;
  clash[4] = 3;  // same bottom row as cell 0
  const shudu::GradeReport broken = grader.Grade(clash.data());
  EXPECT_FALSE(broken.solved);
  // The contradiction is in the givens, so the report must not count a single step.
  EXPECT_EQ(broken.steps, 0);

  // Too few givens for one answer: the grader stops instead of guessing.
  Grid sparse(81, 0);
  sparse[0] = 1;
  EXPECT_FALSE(grader.Grade(sparse.data()).solved);
}

// Every step of every technique, on many puzzles, keeps the one solution: no placed digit differs
// from it and no empty cell loses its digit. The fixtures make sure every technique is exercised.
struct Draws {
  // The seed fixes the whole sequence, so a failing puzzle comes up again on the next run. Each
  // draw advances the state, which is why the generator is passed by reference.
  uint64_t state;
  int operator()(int bound) {
    // The unsigned product wraps at 64 bits, which is well defined and part of the method. The
    // result is taken from the upper 31 bits because the low bits of such a generator repeat after
    // short periods. bound must be positive, and results run from 0 to bound - 1.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) % static_cast<uint64_t>(bound));
  }
};

// Starts from a random full board and tries to empty each cell once, in shuffled order. The result
// depends on the state of draws on entry, so successive calls give different puzzles.
Grid MinimalPuzzle(const CSudokuSolver& solver, Draws& draws) {
  Grid puzzle(81);
  solver.RandomSolution(draws, puzzle.data());
  std::vector<int> order(81);
  for (int i = 0; i < 81; ++i) order[i] = i;
  // Fisher-Yates shuffle: draws(i + 1) can return i itself, so a cell may also stay where it is.
  for (int i = 80; i > 0; --i) std::swap(order[i], order[draws(i + 1)]);
  for (int c : order) {
    const uint8_t keep = puzzle[c];
    puzzle[c] = 0;
    // A given goes back when its removal allows a second solution. One pass is enough: taking away
    // further givens can only add solutions, so a given that was needed once stays needed, and no
    // given of the finished puzzle can be spared.
    if (!solver.SolveUnique(puzzle.data())) puzzle[c] = keep;
  }
  return puzzle;
}

TEST(SudokuGrader, EveryStepKeepsTheSolution) {
  std::set<Technique> exercised;
  for (int mode : {2, 3, 4}) {
    const PuzzleShape shape = PuzzleShape::ForMode(mode);
    const CSudokuSolver solver(shape);
    const GradingShape grading(shape);
    std::vector<Grid> puzzles;
    for (const Fixture& f : kFixtures)
      if (f.mode == mode) puzzles.push_back(FromText(f.puzzle));
    Draws draws{static_cast<uint64_t>(mode) * 31 + 7};
    // The generated puzzles come after the fixtures and vary the positions. The seed depends on
    // the mode, so each board kind draws its own sequence.
    for (int i = 0; i < (mode == 2 ? 150 : 60); ++i) puzzles.push_back(MinimalPuzzle(solver, draws));

    for (const Grid& puzzle : puzzles) {
      Grid solution(81);
      ASSERT_TRUE(solver.SolveUnique(puzzle.data(), solution.data()));
      TechniqueGrid g(grading, puzzle.data());
      bool progressed = true;
      // Ends when the board is solved or when no technique finds anything. Getting stuck is no
      // failure here, since a generated puzzle may need more than these techniques; only a wrong
      // step is.
      while (!g.Solved() && progressed) {
        progressed = false;
        // After a success the search starts again from the first technique, so a harder one is
        // tried only when all the easier ones have found nothing.
        for (int t = 1; t < shudu::kTechniqueCount && !progressed; ++t) {
          if (!shudu::ApplyStep(static_cast<Technique>(t), g)) continue;
          progressed = true;
          exercised.insert(static_cast<Technique>(t));
          // The whole board is checked after each step, so the message names the technique that
          // went wrong and not a later one that built on its mistake.
          for (int c = 0; c < 81; ++c) {
            if (g.Value(c)) {
              ASSERT_EQ(g.Value(c), solution[c]) << shudu::NameOf(static_cast<Technique>(t));
            } else {
              ASSERT_TRUE(g.Candidates(c) & Bit(solution[c])) << shudu::NameOf(static_cast<Technique>(t));
            }
          }
        }
      }
    }
  }
  // A technique that never fired would pass the checks above without being tested. The set is
  // collected over all three modes, so firing on one board kind is enough.
  for (int t = 1; t < shudu::kTechniqueCount; ++t)
    EXPECT_TRUE(exercised.count(static_cast<Technique>(t))) << shudu::NameOf(static_cast<Technique>(t));
}

}  // namespace
