// Hints through the driver: a hint reveals the answer digit as a hint cell that cannot be
// changed, the count falls and shows on the button, no hint is spent without hints left, and a
// watched video pays three.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sudoku_game_session.h"

namespace {

using sudokutest::SudokuSession;

// The first two empty cells of a numbered level.
std::vector<std::pair<int, int>> EmptyCells(SudokuSession& s) {
  std::vector<std::pair<int, int>> out;
  for (int x = 0; x < s.n() && out.size() < 3; ++x)
    for (int y = 0; y < s.n() && out.size() < 3; ++y)
      if (s.Cell(x, y).kind == "player" && s.Cell(x, y).digits.empty()) out.emplace_back(x, y);
  return out;
}

TEST(SudokuHints, AHintRevealsTheAnswerAndCostsOne) {
  sudokutest::SessionSetup setup;
  setup.storeLines = {"tag_shudu_tishi_count int 2"};
  SudokuSession s(setup);
  s.OpenLevel(2, 0, 1);
  const auto answer = sudokutest::LevelAnswer(2, 0, 1);
  EXPECT_EQ(s.Text("txt"), "2");
  EXPECT_FALSE(s.Find("btn_21")["enabled"].GetBool()) << "no cell is selected yet";

  const auto cells = EmptyCells(s);
  ASSERT_GE(cells.size(), 3u);
  const auto [x, y] = cells[0];
  s.TapCell(x, y);
  EXPECT_TRUE(s.Find("btn_21")["enabled"].GetBool());
  s.TapButton(21);
  auto hinted = s.Cell(x, y);
  EXPECT_EQ(hinted.kind, "hint");
  EXPECT_EQ(hinted.digits, std::vector<int>{answer[x][y]});
  EXPECT_EQ(s.Text("txt"), "1");
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", -1), 1);
  EXPECT_FALSE(s.Find("btn_21")["enabled"].GetBool()) << "a hint cell takes no second hint";
  EXPECT_FALSE(s.Find("btn_13")["enabled"].GetBool()) << "nor a clear";

  // The hint cell cannot be changed: the can't-change picture shows for two seconds.
  EXPECT_FALSE(s.Visible("TipSprite"));
  const int other = answer[x][y] % 9 + 1;
  s.TapButton(other);
  EXPECT_EQ(s.Cell(x, y).digits, std::vector<int>{answer[x][y]});
  EXPECT_TRUE(s.Visible("TipSprite"));
  EXPECT_EQ(s.Picture("TipSprite"), "Tip/Tip_Bukegaixie.png");
  s.Ok("wait 1.5");
  EXPECT_TRUE(s.Visible("TipSprite"));
  s.Ok("wait 0.6");
  EXPECT_FALSE(s.Visible("TipSprite"));
  // Undo never takes a hint back.
  s.TapButton(10);
  EXPECT_EQ(s.Cell(x, y).kind, "hint");

  // The last hint, then none: nothing changes and nothing is spent.
  s.TapCell(cells[1].first, cells[1].second);
  s.TapButton(21);
  EXPECT_EQ(s.Cell(cells[1].first, cells[1].second).kind, "hint");
  EXPECT_EQ(s.Text("txt"), "0");
  s.TapCell(cells[2].first, cells[2].second);
  s.TapButton(21);
  EXPECT_EQ(s.Cell(cells[2].first, cells[2].second).kind, "player");
  EXPECT_TRUE(s.Cell(cells[2].first, cells[2].second).digits.empty());
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", -1), 0);

  // A hint cell stays one when the level is opened again.
  s.OpenLevel(2, 0, 1);
  EXPECT_EQ(s.Cell(x, y).kind, "hint");
  EXPECT_EQ(s.Cell(x, y).digits, std::vector<int>{answer[x][y]});
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuHints, AWatchedVideoPaysThreeHints) {
  sudokutest::SessionSetup setup;
  setup.storeLines = {"tag_shudu_tishi_count int 0"};
  SudokuSession s(setup);
  s.OpenLevel(1, 0, 1);
  EXPECT_EQ(s.Text("txt"), "0");
  s.Ok("host");  // forget the calls so far
  ASSERT_TRUE(s.TapNodeCentre("VideoBtn"));
  s.Ok("frames 3");
  EXPECT_EQ(s.Text("txt"), "3");
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", -1), 3);
  const std::string calls = tessera_test::DriverSession::toJson(s.Ok("host")["calls"]);
  EXPECT_NE(calls.find("showVideoStatic"), std::string::npos) << calls;

  // A video closed early pays nothing.
  s.Ok("answer video 1");
  ASSERT_TRUE(s.TapNodeCentre("VideoBtn"));
  s.Ok("frames 3");
  EXPECT_EQ(s.Text("txt"), "3");
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuHints, TheLabelShowsAtMost999) {
  sudokutest::SessionSetup setup;
  setup.storeLines = {"tag_shudu_tishi_count int 5000"};
  SudokuSession s(setup);
  s.OpenLevel(3, 0, 1);
  EXPECT_EQ(s.Text("txt"), "999");
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", -1), 5000);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
