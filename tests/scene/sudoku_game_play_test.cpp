// Playing a numbered level of every board through the driver: conflict marks, notes, flags, undo
// and redo, the digit buttons, keyboard play, and a board that is as it was after leaving it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sudoku_game_session.h"

namespace {

using sudokutest::CellView;
using sudokutest::SudokuSession;

std::vector<std::vector<int>> Givens(int mode, int difficulty, int level) {
  const int n = sudokutest::SizeOf(mode);
  std::vector<std::vector<int>> grid(n, std::vector<int>(n, 0));
  const std::string path = sudokutest::LevelDir(mode) + "/" + std::to_string(n) + "_" +
                           std::to_string(difficulty) + "_" + std::to_string(level) + ".json";
  for (const auto& c : sudokutest::ReadLevelFile(path)) grid[c.x][c.y] = c.value;
  return grid;
}

struct Conflict {
  int px, py;  // an empty cell
  int gx;      // a given in the same row
  int digit;   // the given's digit, wrong for the empty cell
};

Conflict FindRowConflict(const std::vector<std::vector<int>>& givens,
                         const std::vector<std::vector<int>>& answer) {
  const int n = int(givens.size());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (givens[x][y] != 0) continue;
      for (int gx = 0; gx < n; ++gx)
        if (givens[gx][y] != 0 && givens[gx][y] != answer[x][y]) return {x, y, gx, givens[gx][y]};
    }
  ADD_FAILURE() << "no row with an empty cell and a given";
  return {0, 0, 0, 1};
}

// The first empty cell other than the one given.
std::pair<int, int> OtherEmpty(const std::vector<std::vector<int>>& givens, int notX, int notY) {
  const int n = int(givens.size());
  for (int x = n - 1; x >= 0; --x)
    for (int y = 0; y < n; ++y)
      if (givens[x][y] == 0 && (x != notX || y != notY)) return {x, y};
  return {0, 0};
}

class SudokuPlay : public ::testing::TestWithParam<int> {};

TEST_P(SudokuPlay, MarksNotesFlagsUndoAndABoardKeptAcrossVisits) {
  const int mode = GetParam();
  const auto givens = Givens(mode, 0, 1);
  const auto answer = sudokutest::LevelAnswer(mode, 0, 1);
  const Conflict c = FindRowConflict(givens, answer);
  const auto [qx, qy] = OtherEmpty(givens, c.px, c.py);

  SudokuSession s;
  s.OpenLevel(mode, 0, 1);
  ASSERT_EQ(s.Cell(c.gx, c.py).kind, "given");
  ASSERT_EQ(s.Cell(c.px, c.py).kind, "player");
  EXPECT_TRUE(s.Cell(c.px, c.py).digits.empty());

  // A digit that repeats a given of the row marks both cells.
  s.TapCell(c.px, c.py);
  EXPECT_EQ(s.Cell(c.px, c.py).highlight, 0) << "an empty cell has no highlight of its own";
  EXPECT_TRUE(s.Visible("row_bar"));
  EXPECT_TRUE(s.Visible("col_bar"));
  EXPECT_EQ(s.Picture("btn_21"), "Main/Tishi_Light.png");
  s.TapButton(c.digit);
  CellView entered = s.Cell(c.px, c.py);
  EXPECT_EQ(entered.digits, std::vector<int>{c.digit});
  EXPECT_FALSE(entered.notes);
  EXPECT_TRUE(entered.error);
  EXPECT_TRUE(s.Cell(c.gx, c.py).error);
  EXPECT_EQ(entered.highlight, 1);
  EXPECT_EQ(s.Cell(c.gx, c.py).highlight, 2) << "the given shows the same digit";
  EXPECT_EQ(s.Picture("btn_" + std::to_string(c.digit)),
            "Main/Btn_Selected" + std::to_string(c.digit) + ".png");

  // The right digit takes both marks away.
  const int right = answer[c.px][c.py];
  s.TapButton(right);
  EXPECT_EQ(s.Cell(c.px, c.py).digits, std::vector<int>{right});
  EXPECT_FALSE(s.Cell(c.px, c.py).error);
  EXPECT_FALSE(s.Cell(c.gx, c.py).error);

  // Notes: two digits, then the first once more takes it away.
  s.TapCell(qx, qy);
  s.TapButton(29);
  EXPECT_EQ(s.Picture("btn_29"), "Main/Write_Yes.png");
  s.TapButton(1);
  s.TapButton(2);
  EXPECT_EQ(s.Cell(qx, qy).digits, (std::vector<int>{1, 2}));
  EXPECT_TRUE(s.Cell(qx, qy).notes);
  s.TapButton(1);
  EXPECT_EQ(s.Cell(qx, qy).digits, std::vector<int>{2});

  // A flag, which undo leaves alone; undo and redo step through the notes.
  s.TapButton(12);
  EXPECT_TRUE(s.Cell(qx, qy).flag);
  s.TapButton(10);
  EXPECT_EQ(s.Cell(qx, qy).digits, (std::vector<int>{1, 2}));
  EXPECT_TRUE(s.Cell(qx, qy).notes);
  EXPECT_TRUE(s.Cell(qx, qy).flag);
  s.TapButton(11);
  EXPECT_EQ(s.Cell(qx, qy).digits, std::vector<int>{2});

  // Leaving and opening the level again shows the board as it was.
  s.LeaveForList();
  EXPECT_FALSE(s.Exists("Normal9LayerName"));
  s.OpenLevel(mode, 0, 1);
  EXPECT_EQ(s.Cell(c.px, c.py).digits, std::vector<int>{right});
  EXPECT_FALSE(s.Cell(c.px, c.py).notes);
  const CellView q = s.Cell(qx, qy);
  EXPECT_EQ(q.digits, std::vector<int>{2});
  EXPECT_TRUE(q.notes);
  EXPECT_TRUE(q.flag);
  EXPECT_TRUE(s.File(std::string(mode == 3 ? "x_" : mode == 4 ? "p_" : "") +
                     std::to_string(sudokutest::SizeOf(mode)) + "_0_1.sodu")
                  .has_value());
  EXPECT_EQ(s.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, SudokuPlay, ::testing::Values(0, 1, 2, 3, 4),
                         sudokutest::BoardName);

TEST(SudokuPlayModes, SmallBoardsKeepNotesModeAndNineByNineBoardsStartWithDigits) {
  SudokuSession s;
  s.OpenLevel(0, 0, 1);
  EXPECT_EQ(s.Picture("btn_29"), "Main/Write_No.png");
  s.TapButton(29);
  EXPECT_EQ(s.Picture("btn_29"), "Main/Write_Yes.png");
  s.OpenLevel(1, 0, 4);
  EXPECT_EQ(s.Picture("btn_29"), "Main/Write_Yes.png") << "the 6x6 board takes the stored status";
  s.OpenLevel(3, 0, 1);
  EXPECT_EQ(s.Picture("btn_29"), "Main/Write_No.png") << "9x9 boards always start with digits";
  s.OpenLevel(0, 0, 1);
  EXPECT_EQ(s.Picture("btn_29"), "Main/Write_No.png") << "and store that";
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPlayKeys, KeyboardMovesEntersAndClears) {
  SudokuSession s;
  s.OpenLevel(2, 0, 1);
  const auto givens = Givens(2, 0, 1);
  // The first arrow selects the top-left cell; walk right to the first empty cell of the top row.
  s.Key("right");
  int x = 0;
  while (x < 8 && givens[x][8] != 0) {
    s.Key("right");
    ++x;
  }
  ASSERT_EQ(givens[x][8], 0) << "the top row has an empty cell";
  EXPECT_EQ(s.Cell(x, 8).kind, "player");
  s.Key("7");
  EXPECT_EQ(s.Cell(x, 8).digits, std::vector<int>{7});
  s.Key("n");  // notes
  s.Key("3");
  EXPECT_EQ(s.Cell(x, 8).digits, (std::vector<int>{3, 7}));
  EXPECT_TRUE(s.Cell(x, 8).notes);
  s.Key("z");
  EXPECT_EQ(s.Cell(x, 8).digits, (std::vector<int>{3, 7})) << "Z alone is no shortcut";
  s.Key("ctrl+z");
  EXPECT_EQ(s.Cell(x, 8).digits, std::vector<int>{7});
  s.Key("ctrl+y");
  EXPECT_EQ(s.Cell(x, 8).digits, (std::vector<int>{3, 7}));
  s.Key("f");
  EXPECT_TRUE(s.Cell(x, 8).flag);
  s.Key("delete");
  EXPECT_TRUE(s.Cell(x, 8).digits.empty());
  EXPECT_FALSE(s.Cell(x, 8).flag) << "clearing takes the flag away too";
  s.Key("n");
  s.Key("5");
  s.Key("0");
  EXPECT_TRUE(s.Cell(x, 8).digits.empty());
  // Down moves to the row below, and the bars follow for a player cell.
  s.Key("down");
  const CellView below = s.Cell(x, 7);
  if (givens[x][7] != 0) {
    EXPECT_EQ(below.highlight, 1);
    EXPECT_FALSE(s.Visible("row_bar"));
  } else {
    EXPECT_NEAR(s.Find("row_bar")["y"].GetFloat(), below.y, 0.5);
    EXPECT_NEAR(s.Find("col_bar")["x"].GetFloat(), below.x, 0.5);
  }
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPlayKeys, GivensIgnoreDigitsAndKeysBeyondTheBoardDoNothing) {
  SudokuSession s;
  s.OpenLevel(0, 0, 1);
  const auto givens = Givens(0, 0, 1);
  int gx = 0, gy = 0;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      if (givens[x][y] != 0) gx = x, gy = y;
  s.TapCell(gx, gy);
  EXPECT_FALSE(s.Visible("row_bar")) << "bars are hidden for a given";
  EXPECT_EQ(s.Picture("btn_12"), "Main/Tag_Dark.png");
  s.TapButton(givens[gx][gy] == 1 ? 2 : 1);
  EXPECT_EQ(s.Cell(gx, gy).digits, std::vector<int>{givens[gx][gy]});
  // An empty cell and the key 9 on a 4x4 board.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      if (givens[x][y] == 0) gx = x, gy = y;
  s.TapCell(gx, gy);
  s.Key("9");
  EXPECT_TRUE(s.Cell(gx, gy).digits.empty());
  s.Key("4");
  EXPECT_EQ(s.Cell(gx, gy).digits, std::vector<int>{4});
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
