/*
 * Covers the names and the text format of level files: paths and level counts for each mode, the
 * numbering of boxes, single cell strings and whole boards. A cell is written as x:y:region:value
 * and a board as arrays of such strings. The board tests start from one solved 4x4 grid, write it
 * or assemble its text by hand, and read it back. A board is accepted whole or not at all: one bad
 * cell makes the reader return an empty list and the writer an empty text.
 */
#include "games/sudoku/rules/level_file.h"

#include <gtest/gtest.h>

#include <string>

#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {
namespace {

// A whole 4x4 board with a given digit pattern; value v at (x, y) from the table, row 0 first.
HurdleList Board4(const int values[4][4]) {
  HurdleList cells;
  // x runs fastest, so the cells come out row by row from y 0. The round-trip test compares lists
  // in order and relies on this being the writer's order too.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) cells.push_back({x, y, BoxRegionOf(4, x, y), values[y][x]});
  return cells;
}

// The table is indexed [y][x] and its first line is the bottom row of the board, so (2, 1) holds
// 1.
const int kSolved4[4][4] = {{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 1}};

// Modes 2, 3 and 4 all use 9 as the size in their names. Levels are told apart by folder, but save
// names have no folder, so modes 3 and 4 carry a prefix; without it their saves would share the
// name 9_0_5.sodu with mode 2.
TEST(LevelFileNames, PathsOfEveryMode) {
  struct Case {
    int mode, difficulty, level;
    const char* level_path;
    const char* answer_path;
    const char* save;
  } cases[] = {
      {0, 0, 1, "json_g4/4_0_1.json", "json_g4/a4_0_1.json", "4_0_1.sodu"},
      {1, 0, 90, "json_g6/6_0_90.json", "json_g6/a6_0_90.json", "6_0_90.sodu"},
      {2, 1, 17, "json_g9/9_1_17.json", "json_g9/a9_1_17.json", "9_1_17.sodu"},
      {2, 0, 111, "json_g9/9_0_111.json", "json_g9/a9_0_111.json", "9_0_111.sodu"},
      {3, 0, 5, "json_g9_x/9_0_5.json", "json_g9_x/a9_0_5.json", "x_9_0_5.sodu"},
      {4, 2, 30, "json_g9_p/9_2_30.json", "json_g9_p/a9_2_30.json", "p_9_2_30.sodu"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelFilePath(c.mode, c.difficulty, c.level), c.level_path);
    EXPECT_EQ(AnswerFilePath(c.mode, c.difficulty, c.level), c.answer_path);
    EXPECT_EQ(SaveFileName(c.mode, c.difficulty, c.level), c.save);
  }
  // Random puzzles are named like difficulty 1, level 0. In mode 0 this cannot meet a numbered
  // level, as that difficulty has none.
  EXPECT_EQ(RandomSaveFileName(0), "4_1_0.sodu");
  EXPECT_EQ(RandomSaveFileName(1), "6_1_0.sodu");
  EXPECT_EQ(RandomAnswerFileName(0), "rand_a4_1_0.sodu");
  EXPECT_EQ(RandomAnswerFileName(1), "rand_a6_1_0.sodu");
}

TEST(LevelFileNames, LevelCountsAndBoxes) {
  EXPECT_EQ(BuiltInLevelCount(0, 0), 60);
  EXPECT_EQ(BuiltInLevelCount(0, 1), 0);  // the random puzzle has no files
  EXPECT_EQ(BuiltInLevelCount(1, 0), 90);
  for (int d = 0; d < 3; ++d) {
    // This counts the built-in levels only and does not limit the names: the path test above also
    // asks for level 111.
    EXPECT_EQ(BuiltInLevelCount(2, d), 110);
    EXPECT_EQ(BuiltInLevelCount(3, d), 30);
    EXPECT_EQ(BuiltInLevelCount(4, d), 30);
  }
  // An unknown difficulty or mode counts as having no levels.
  EXPECT_EQ(BuiltInLevelCount(2, 3), 0);
  EXPECT_EQ(BuiltInLevelCount(5, 0), 0);
  // Boxes: 6x6 boxes are three wide and two high, numbered from the bottom left.
  EXPECT_EQ(BoxRegionOf(6, 2, 1), 0);
  EXPECT_EQ(BoxRegionOf(6, 3, 0), 1);
  // On 6x6 there are two boxes side by side, so (0, 2) gives 2 / 2 * 2 + 0 / 3 = 2.
  EXPECT_EQ(BoxRegionOf(6, 0, 2), 2);
  EXPECT_EQ(BoxRegionOf(6, 5, 5), 5);
  EXPECT_EQ(BoxRegionOf(4, 3, 3), 3);
  // On 9x9 this is 8 / 3 * 3 + 4 / 3 = 6 + 1 = 7.
  EXPECT_EQ(BoxRegionOf(9, 4, 8), 7);
}

// Parsing one cell checks form only: four integers that fit, with spaces allowed around them. A
// negative x is accepted here and refused later, when the whole board is checked.
TEST(LevelFileParse, CellStrings) {
  struct Case {
    const char* text;
    bool ok;
    HurdleInfo cell;
  } cases[] = {
      {"3:5:4:0", true, {3, 5, 4, 0}},
      {"0:0:0:9", true, {0, 0, 0, 9}},
      {" 1 : 2 :3: 4", true, {1, 2, 3, 4}},
      {"-1:0:0:0", true, {-1, 0, 0, 0}},
      {"1:2:3", false, {}},
      {"1:2:3:4:5", false, {}},
      {"1:2:x:4", false, {}},
      {"1::3:4", false, {}},
      {"99999999999:0:0:0", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    // The cell starts with values that no case expects, so a parser that reports success without
    // filling it is noticed. After a failure its content is left unchecked.
    HurdleInfo cell{7, 7, 7, 7};
    EXPECT_EQ(ParseCellString(c.text, cell), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(cell, c.cell) << c.text;
    }
  }
}

TEST(LevelFileParse, WriterOutputReadsBackInDocumentOrder) {
  const HurdleList cells = Board4(kSolved4);
  const std::string text = WriteLevelFile(cells, 4);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(ParseLevelFile(text, 4), cells);
  // Stable bytes: the first row starts with the bottom-left cell.
  EXPECT_EQ(text.substr(0, 15), "[\n  [\"0:0:0:1\",");
  // Cell order of the input does not change the bytes.
  HurdleList reversed(cells.rbegin(), cells.rend());
  EXPECT_EQ(WriteLevelFile(reversed, 4), text);
}

TEST(LevelFileParse, CellsAreReadAcrossInnerArraysInDocumentOrder) {
  // Sixteen cells are spread over arrays of 2, 0 and 14, so the inner arrays do not have to match
  // rows. Only the order of the strings and the complete board count.
  std::string text = "[[\"0:0:0:1\",\"1:0:0:2\"],[],[\"2:0:1:3\"";
  HurdleList expected = {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 1, 3}};
  const HurdleList all = Board4(kSolved4);
  for (size_t i = 3; i < all.size(); ++i) text += ",\"" + FormatCellString(all[i]) + "\"";
  text += "]]";
  for (size_t i = 3; i < all.size(); ++i) expected.push_back(all[i]);
  EXPECT_EQ(ParseLevelFile(text, 4), expected);
}

TEST(LevelFileParse, UnusableFilesReadAsEmptyLevel) {
  const HurdleList good = Board4(kSolved4);
  // Works on a copy, so each case differs from the good board in a single cell.
  auto withCell = [&](size_t i, HurdleInfo c) {
    HurdleList l = good;
    l[i] = c;
    return l;
  };
  // The first two cases have 15 and 17 cells. The last case in the table keeps the count at 16 but
  // puts two cells at (0, 0), so counting alone would not catch it.
  HurdleList missing = good;
  missing.pop_back();
  HurdleList extra = good;
  extra.push_back(good[0]);
  struct Case {
    const char* what;
    HurdleList cells;
  } cases[] = {
      {"a cell missing", missing},
      {"a cell doubled", extra},
      {"x outside", withCell(0, {4, 0, 0, 1})},
      {"y negative", withCell(0, {0, -1, 0, 1})},
      {"region outside", withCell(0, {0, 0, 4, 1})},
      {"value above N", withCell(0, {0, 0, 0, 5})},
      {"value negative", withCell(0, {0, 0, 0, -1})},
      {"two cells at one place", withCell(1, good[0])},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsUsableLevel(c.cells, 4)) << c.what;
    // The text is put together by hand because WriteLevelFile refuses these boards, so the reader
    // would otherwise never meet them.
    std::string text = "[[";
    for (size_t i = 0; i < c.cells.size(); ++i)
      text += (i ? ",\"" : "\"") + FormatCellString(c.cells[i]) + "\"";
    text += "]]";
    EXPECT_TRUE(ParseLevelFile(text, 4).empty()) << c.what;
    EXPECT_EQ(WriteLevelFile(c.cells, 4), "") << c.what;
  }
  // Not the expected JSON at all.
  for (const char* text : {"", "not json", "{\"a\":1}", "[[\"0:0:0:1\"", "\"0:0:0:1\"", "[1,2,3]"})
    EXPECT_TRUE(ParseLevelFile(text, 4).empty()) << text;
  // A board read with the wrong size is not used either.
  EXPECT_TRUE(ParseLevelFile(WriteLevelFile(good, 4), 6).empty());
}

TEST(LevelFileParse, MalformedStringMakesTheLevelEmpty) {
  std::string text = WriteLevelFile(Board4(kSolved4), 4);
  // The 9 is the length of the quoted string. With its value gone the cell no longer parses, and
  // the fifteen good cells are dropped along with it.
  text.replace(text.find("\"0:0:0:1\""), 9, "\"0:0:0\"");
  EXPECT_TRUE(ParseLevelFile(text, 4).empty());
  // Non-string elements are passed over, so the board is then short of a cell.
  std::vector<std::string> strings;
  // This stage only collects strings and knows nothing of board size, so two cells are enough for
  // success. The object is skipped together with its content.
  EXPECT_TRUE(ParseLevelStrings("[[1,\"0:0:0:1\",null],{\"x\":1},[\"1:0:0:2\"]]", strings));
  EXPECT_EQ(strings, (std::vector<std::string>{"0:0:0:1", "1:0:0:2"}));
}

}  // namespace
}  // namespace shudu
