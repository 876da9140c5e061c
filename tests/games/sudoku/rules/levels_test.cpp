// Every built-in level as the game reads it from the resources: a whole board in the file format,
// one solution under its own board's rules equal to its answer file, graded within its
// difficulty, and no easier than the level before it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "games/sudoku/rules/grader.h"
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/solver.h"

namespace {

using Grid = std::vector<uint8_t>;
using shudu::DifficultyBand;

// One run of levels numbered from 1. The side n is also the first number in the file name, and
// band is the grade every level of the run must get.
struct LevelSet {
  int mode;
  const char* dir;
  int n;
  int difficulty;
  int count;
  DifficultyBand band;
};

// Modes 2, 3 and 4 keep their three difficulties in one directory, told apart by the middle number
// of the file name. The count is exact: the test also fails if level count + 1 exists, so adding a
// level file means raising it here.
const LevelSet kSets[] = {
    {0, "json_g4", 4, 0, 60, DifficultyBand::Beginner},
    {1, "json_g6", 6, 0, 90, DifficultyBand::Beginner},
    {2, "json_g9", 9, 0, 110, DifficultyBand::Beginner},
    {2, "json_g9", 9, 1, 110, DifficultyBand::Intermediate},
    {2, "json_g9", 9, 2, 110, DifficultyBand::Master},
    {3, "json_g9_x", 9, 0, 30, DifficultyBand::Beginner},
    {3, "json_g9_x", 9, 1, 30, DifficultyBand::Intermediate},
    {3, "json_g9_x", 9, 2, 30, DifficultyBand::Master},
    {4, "json_g9_p", 9, 0, 30, DifficultyBand::Beginner},
    {4, "json_g9_p", 9, 1, 30, DifficultyBand::Intermediate},
    {4, "json_g9_p", 9, 2, 30, DifficultyBand::Master},
};

// Both roots end in a slash because FileName starts with the directory, and the same relative name
// is used under each.
const std::string kResources = std::string(TESSERA_RESOURCE_DIR) + "/shudu_v4/pub/";
const std::string kContent = std::string(TESSERA_SOURCE_DIR) + "/content/levels/sudoku/";

// For mode 2, difficulty 1, level 7 this gives "json_g9/9_1_7.json", and "json_g9/a9_1_7.json" for
// the answer.
std::string FileName(const LevelSet& s, bool answer, int level) {
  char name[64];
  std::snprintf(name, sizeof name, "%s/%s%d_%d_%d.json", s.dir, answer ? "a" : "", s.n, s.difficulty, level);
  return name;
}

// Binary mode keeps line endings as they are, so two files can be compared byte for byte. False
// means the file could not be opened, and out is then unchanged; an empty file gives true and an
// empty string, which ParseBoard rejects.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// Boxes are 2x2, 3x2 or 3x3 cells for n = 4, 6 or 9, numbered along x first and then along y. For
// n = 6, x = 4, y = 3 the result is (3 / 2) * 2 + 4 / 3 = 3.
int BoxOf(int n, int x, int y) {
  const int bw = n == 4 ? 2 : 3, bh = n == 9 ? 3 : 2;
  return (y / bh) * (n / bw) + x / bw;
}

// Reads a level or answer file: an array of arrays of "x:y:region:value" strings covering the
// board once, regions the boxes. Returns the digits in cell order y * n + x.
::testing::AssertionResult ParseBoard(const std::string& text, int n, Grid& out) {
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError() || !doc.IsArray()) return ::testing::AssertionFailure() << "not a JSON array";
  // After a later failure out may be partly filled, so callers must check the result before using
  // it.
  out.assign(n * n, 0);
  std::vector<bool> seen(n * n, false);
  int cells = 0;
  for (const auto& row : doc.GetArray()) {
    if (!row.IsArray()) return ::testing::AssertionFailure() << "an element is not an array";
    for (const auto& item : row.GetArray()) {
      if (!item.IsString()) return ::testing::AssertionFailure() << "a cell is not a string";
      int x, y, region, value;
      char tail;
      // The extra %c catches anything after the fourth number: "1:2:0:5" converts 4 items,
      // "1:2:0:5x" converts 5 and "1:2:0" only 3.
      if (std::sscanf(item.GetString(), "%d:%d:%d:%d%c", &x, &y, &region, &value, &tail) != 4)
        return ::testing::AssertionFailure() << "bad cell " << item.GetString();
      // This has to come before the region and duplicate checks, since x and y index seen and out
      // below. Value 0 is allowed and marks an empty cell.
      if (x < 0 || x >= n || y < 0 || y >= n || value < 0 || value > n)
        return ::testing::AssertionFailure() << "cell off the board " << item.GetString();
      if (region != BoxOf(n, x, y)) return ::testing::AssertionFailure() << "wrong region " << item.GetString();
      if (seen[y * n + x]) return ::testing::AssertionFailure() << "cell twice " << item.GetString();
      seen[y * n + x] = true;
      out[y * n + x] = static_cast<uint8_t>(value);
      ++cells;
    }
  }
  // With repeats and outside cells already refused, a total of n * n proves that no cell is
  // missing. How the cells are split into inner arrays is not checked.
  if (cells != n * n) return ::testing::AssertionFailure() << cells << " cells instead of " << n * n;
  return ::testing::AssertionSuccess();
}

// Relies on ParseBoard having limited values to 0..n: n different values without a 0 can then only
// be 1..n. Without the test for 0, a 9-cell unit holding 0 and eight different digits would pass.
bool AllDigits(const Grid& g, int n, const std::vector<int>& cells) {
  std::set<int> seen;
  for (int c : cells) seen.insert(g[c]);
  return static_cast<int>(seen.size()) == n && !seen.count(0);
}

// The rules of the mode written out here, apart from the solver's own units.
bool ObeysRules(const Grid& g, int mode, int n) {
  // One index i serves as the row, the column and the box number, as a board of side n has n of
  // each.
  for (int i = 0; i < n; ++i) {
    std::vector<int> row, col, box;
    for (int j = 0; j < n; ++j) {
      row.push_back(i * n + j);
      col.push_back(j * n + i);
    }
    for (int c = 0; c < n * n; ++c)
      if (BoxOf(n, c % n, c / n) == i) box.push_back(c);
    if (!AllDigits(g, n, row) || !AllDigits(g, n, col) || !AllDigits(g, n, box)) return false;
  }
  // These lists hold indexes for a 9x9 board whatever n is. They are only looked up in g for modes
  // 3 and 4, so a smaller grid is not read past its end.
  std::vector<int> main, anti, windowA, windowB;
  for (int i = 0; i < 9; ++i) {
    main.push_back(i * 9 + i);
    anti.push_back((8 - i) * 9 + i);
  }
  // windowA covers x 1..3 and y 5..7, cells 46 to 66; windowB covers x 5..7 and y 1..3, cells 14
  // to 34.
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) {
      windowA.push_back((5 + dy) * 9 + 1 + dx);
      windowB.push_back((1 + dy) * 9 + 5 + dx);
    }
  if (mode == 3) return AllDigits(g, 9, main) && AllDigits(g, 9, anti);
  // Mode 4 adds the x == y diagonal and both windows, but not the other diagonal.
  if (mode == 4) return AllDigits(g, 9, main) && AllDigits(g, 9, windowA) && AllDigits(g, 9, windowB);
  return true;
}

class SudokuBuiltInLevels : public ::testing::TestWithParam<LevelSet> {};

// ASSERT is used where later steps would index or compare unusable data, and EXPECT where the
// remaining levels are still worth checking.
TEST_P(SudokuBuiltInLevels, AreUniqueGradedAndRising) {
  const LevelSet& s = GetParam();
  const shudu::PuzzleShape shape = shudu::PuzzleShape::ForMode(s.mode);
  const shudu::CSudokuSolver solver(shape);
  const shudu::CSudokuGrader grader(shape);
  // Repeats are looked for within one entry of kSets, not across difficulties or modes.
  std::set<Grid> puzzles;
  int lastScore = -1;
  for (int level = 1; level <= s.count; ++level) {
    SCOPED_TRACE(FileName(s, false, level));
    std::string levelText, answerText, contentText;
    ASSERT_TRUE(ReadFile(kResources + FileName(s, false, level), levelText)) << "missing in the resources";
    ASSERT_TRUE(ReadFile(kResources + FileName(s, true, level), answerText)) << "answer missing";
    ASSERT_TRUE(ReadFile(kContent + FileName(s, false, level), contentText));
    EXPECT_EQ(levelText, contentText) << "the resources hold another level than content/";

    Grid puzzle, answer;
    ASSERT_TRUE(ParseBoard(levelText, s.n, puzzle));
    ASSERT_TRUE(ParseBoard(answerText, s.n, answer));
    ASSERT_TRUE(ObeysRules(answer, s.mode, s.n)) << "the answer breaks a rule";
    // The game's own reader takes them as whole boards too.
    EXPECT_EQ(shudu::ParseLevelFile(levelText, s.n).size(), static_cast<size_t>(s.n * s.n));
    EXPECT_EQ(shudu::ParseLevelFile(answerText, s.n).size(), static_cast<size_t>(s.n * s.n));
    // Only givens are compared, because a 0 in the puzzle has nothing to match.
    for (int c = 0; c < s.n * s.n; ++c) {
      if (puzzle[c]) {
        ASSERT_EQ(puzzle[c], answer[c]) << "a given differs from the answer";
      }
    }

    Grid solution(s.n * s.n);
    // Exactly 1 is required: 0 means the puzzle cannot be solved, and a second solution is enough
    // to disprove uniqueness, so no higher count is needed.
    ASSERT_EQ(solver.CountSolutions(puzzle.data(), 2, solution.data()), 1);
    EXPECT_EQ(solution, answer);

    const shudu::GradeReport report = grader.Grade(puzzle.data());
    EXPECT_TRUE(report.solved) << "needs more than the grader's techniques";
    EXPECT_EQ(report.Band(), s.band) << "hardest step: " << shudu::NameOf(report.hardest);
    // Equal scores pass: 40, 40, 55 is fine, while 55, 54 fails. The comparison is with the level
    // just before, even if that one failed, because lastScore is always updated.
    EXPECT_GE(report.score, lastScore) << "easier than the level before";
    lastScore = report.score;
    EXPECT_TRUE(puzzles.insert(puzzle).second) << "the same puzzle twice";
  }
  std::string extra;
  EXPECT_FALSE(ReadFile(kResources + FileName(s, false, s.count + 1), extra)) << "more levels than the mode has";
}

// The name built from mode and difficulty, such as "mode2_difficulty1", must be unique in the
// suite, so two entries of kSets may not share both numbers.
INSTANTIATE_TEST_SUITE_P(EveryMode, SudokuBuiltInLevels, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<LevelSet>& info) {
                           return "mode" + std::to_string(info.param.mode) + "_difficulty" +
                                  std::to_string(info.param.difficulty);
                         });

}  // namespace
