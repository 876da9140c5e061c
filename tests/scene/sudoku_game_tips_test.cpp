// The first-use explanations of the tools through the driver: shown before the tool acts until
// the player ticks "do not show again"; the tool still acts on confirm; the back key closes the
// explanation without acting and without leaving the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sudoku_game_session.h"

namespace {

using sudokutest::SudokuSession;

std::pair<int, int> FirstEmpty(SudokuSession& s) {
  for (int x = 0; x < s.n(); ++x)
    for (int y = 0; y < s.n(); ++y)
      if (s.Cell(x, y).kind == "player" && s.Cell(x, y).digits.empty()) return {x, y};
  ADD_FAILURE() << "no empty cell";
  return {0, 0};
}

TEST(SudokuTips, ShownUntilTickedAndTheToolStillActs) {
  sudokutest::SessionSetup setup;
  setup.tipsSeen = false;
  SudokuSession s(setup);
  s.OpenLevel(2, 0, 1);
  const auto [x, y] = FirstEmpty(s);
  s.TapCell(x, y);
  s.TapButton(5);
  ASSERT_EQ(s.Cell(x, y).digits, std::vector<int>{5});

  // Undo: the explanation first; confirming unticked undoes and keeps the explanation due.
  s.TapButton(10);
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("TipLayer"));
  EXPECT_FALSE(s.WithPicture("Tip/Title_LastStep.png").empty());
  EXPECT_EQ(s.Cell(x, y).digits, std::vector<int>{5}) << "nothing happens before the confirm";
  ASSERT_TRUE(s.TapPicture("Tip/Confirm.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("TipLayer"));
  EXPECT_TRUE(s.Cell(x, y).digits.empty());
  EXPECT_NE(s.KvInt("Shudu_Tip_0", 0), 1);

  // Redo: the back key closes the explanation only.
  s.TapButton(11);
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("TipLayer"));
  EXPECT_FALSE(s.WithPicture("Tip/Title_NextStep.png").empty());
  s.Ok("back");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("TipLayer"));
  EXPECT_TRUE(s.Exists("Normal9LayerName")) << "the game stays";
  EXPECT_TRUE(s.Cell(x, y).digits.empty()) << "redo did not run";

  // Undo once more, ticked this time: never shown again.
  s.TapCell(x, y);
  s.TapButton(6);
  s.TapButton(10);
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("TipLayer"));
  ASSERT_TRUE(s.TapNodeCentre("Check"));
  ASSERT_TRUE(s.TapPicture("Tip/Confirm.png"));
  s.Ok("wait 0.5");
  EXPECT_EQ(s.KvInt("Shudu_Tip_0", 0), 1);
  EXPECT_TRUE(s.Cell(x, y).digits.empty());
  s.TapButton(11);  // redo: its explanation is still due
  s.Ok("wait 0.5");
  EXPECT_TRUE(s.Exists("TipLayer"));
  s.Ok("back");
  s.Ok("wait 0.5");
  s.TapButton(10);
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("TipLayer"));

  // Every tool has its own explanation.
  struct Tool {
    int tag;
    const char* title;
  };
  s.TapCell(x, y);
  for (const Tool& t : {Tool{12, "Tip/Title_Tag.png"}, Tool{13, "Tip/Title_Del.png"},
                        Tool{29, "Tip/Title_Write.png"}}) {
    s.TapButton(t.tag);
    s.Ok("wait 0.5");
    EXPECT_FALSE(s.WithPicture(t.title).empty()) << t.title;
    s.Ok("back");
    s.Ok("wait 0.5");
  }
  EXPECT_EQ(s.Picture("btn_29"), "Main/Write_No.png") << "closed with back: the switch did not act";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace

namespace {

// A key does what it says: Ctrl+Z undoes at once, even the first time, with no explanation in
// the way; an explanation opened by a touch holds the clock while it is read.
TEST(SudokuTips, AKeyActsAtOnceAndTheClockWaitsUnderAnExplanation) {
  sudokutest::SessionSetup setup;
  setup.tipsSeen = false;
  SudokuSession s(setup);
  s.OpenLevel(2, 0, 1);
  const auto [x, y] = FirstEmpty(s);
  s.TapCell(x, y);
  s.Key("5");
  ASSERT_EQ(s.Cell(x, y).digits, std::vector<int>{5});
  s.Key("ctrl+z");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("TipLayer"));
  EXPECT_TRUE(s.Cell(x, y).digits.empty()) << "the first Ctrl+Z undid";
  s.Key("ctrl+y");
  EXPECT_EQ(s.Cell(x, y).digits, std::vector<int>{5});

  s.TapButton(10);
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("TipLayer"));
  const std::string before = s.Text("clock");
  s.Ok("wait 3");
  EXPECT_EQ(s.Text("clock"), before) << "the clock waits while the explanation is read";
  ASSERT_TRUE(s.TapPicture("Tip/Confirm.png"));
  s.Ok("wait 2.1");
  EXPECT_NE(s.Text("clock"), before);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
