// Solving boards through the driver: the success sequence and its dialogs with the used and best
// times, progress, the last level of a difficulty, random puzzles (the save emptied, "next" a new
// puzzle), boards that were already solved, restarts, and the check animation of a right line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sudoku_game_session.h"

namespace {

using sudokutest::CellView;
using sudokutest::SudokuSession;

// answer[x][y] of the random puzzle being played, from its stored answer file.
std::vector<std::vector<int>> RandomAnswer(SudokuSession& s, int mode) {
  const int n = sudokutest::SizeOf(mode);
  std::vector<std::vector<int>> grid(n, std::vector<int>(n, 0));
  auto bytes = s.File("rand_a" + std::to_string(n) + "_1_0.sodu");
  EXPECT_TRUE(bytes.has_value());
  if (!bytes) return grid;
  auto payload = sudokutest::RecordPayload(*bytes);
  EXPECT_TRUE(payload.has_value());
  if (!payload || payload->size() != 1296) return grid;
  for (int k = 0; k < 81; ++k) {
    int32_t rec[4];
    memcpy(rec, payload->data() + 16 * k, 16);
    if (rec[3] != 0 && rec[0] >= 0 && rec[0] < n && rec[1] >= 0 && rec[1] < n) grid[rec[0]][rec[1]] = rec[3];
  }
  return grid;
}

// The clock widgets of the level-solved dialog, in tree order (used time first).
std::vector<std::string> DialogClocks(SudokuSession& s) {
  rapidjson::Document tree = s.Ok("tree");
  std::vector<std::string> out;
  std::function<void(const rapidjson::Value&, bool)> walk = [&](const rapidjson::Value& n, bool in) {
    const bool inside = in || std::string(n["name"].GetString()) == "SuccessLayerName";
    if (inside && std::string(n["kind"].GetString()) == "Clock") out.push_back(n["text"].GetString());
    for (const auto& c : n["children"].GetArray()) walk(c, inside);
  };
  walk(tree["tree"], false);
  return out;
}

class SudokuSolve : public ::testing::TestWithParam<int> {};

TEST_P(SudokuSolve, ASolvedLevelShowsItsTimesAndNextOpensTheFollowingLevel) {
  const int mode = GetParam();
  SudokuSession s;
  s.OpenLevel(mode, 0, 1);
  s.Ok("wait 3");  // three seconds of play before the first entry
  s.SolveWith(sudokutest::LevelAnswer(mode, 0, 1));
  s.Ok("frames 1");  // the clock's next tick finds the board solved
  const std::string used = s.Text("clock");
  EXPECT_TRUE(s.Exists("Shudu_Ani_Over")) << "every cell plays the end animation";
  s.Ok("wait 0.7");
  EXPECT_TRUE(s.Exists("Shudu_Ani_Blind")) << "then one over the whole grid";
  EXPECT_EQ(s.Text("clock"), used) << "the clock stops";
  EXPECT_FALSE(s.Exists("SuccessLayerName")) << "the dialog follows the animation";
  s.Ok("wait 0.9");
  ASSERT_TRUE(s.Exists("SuccessLayerName"));
  const auto clocks = DialogClocks(s);
  ASSERT_EQ(clocks.size(), 2u);
  EXPECT_EQ(clocks[0], used);
  EXPECT_EQ(clocks[1], used) << "the first solve is the best time";
  const std::string best = "HisTm_" + std::to_string(mode) + "_0_1";
  auto times = s.File("ShuduHisTm.dat");
  ASSERT_TRUE(times.has_value());
  EXPECT_NE(times->find(best), std::string::npos);
  EXPECT_EQ(s.KvInt("SudoCur_" + std::to_string(mode) + "_0", 0), 2);
  EXPECT_EQ(s.KvInt("SudoTag_" + std::to_string(mode) + "_0", 0), 2);
  EXPECT_FALSE(s.Exists("PauseLayer"));
  const std::string calls = tessera_test::DriverSession::toJson(s.Ok("host")["calls"]);
  EXPECT_NE(calls.find("showInterstitialStatic"), std::string::npos) << "no rating prompt yet";
  EXPECT_NE(calls.find("overtimes"), std::string::npos);

  // The solved game does not come back paused, and keeps no background tick.
  const std::string tick = s.Kv("EnterBackTickTag");
  s.Ok("background");
  s.Ok("wait 2");
  s.Ok("foreground");
  s.Ok("wait 0.5");
  EXPECT_EQ(s.Kv("EnterBackTickTag"), tick);
  EXPECT_FALSE(s.Exists("PauseLayer"));

  // Touches and keys do nothing on the solved board under the dialog.
  s.Key("p");
  EXPECT_FALSE(s.Exists("PauseLayer"));

  ASSERT_TRUE(s.TapPicture("OverLayer/Next.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("SuccessLayerName"));
  EXPECT_EQ(s.Text("level_number"), "2");
  EXPECT_EQ(s.Text("clock"), "00:00");
  EXPECT_EQ(s.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, SudokuSolve, ::testing::Values(0, 1, 2, 3, 4), sudokutest::BoardName);

TEST(SudokuSolveSpecial, TheLastMasterLevelShowsTheAllDoneDialog) {
  SudokuSession s;
  s.OpenLevel(2, 2, 110);
  EXPECT_EQ(s.Picture("title"), "Main/TitleDashi.png");
  EXPECT_EQ(s.Text("level_number"), "110");
  s.SolveWith(sudokutest::LevelAnswer(2, 2, 110));
  s.Ok("wait 1.6");
  EXPECT_TRUE(s.Exists("CleanLayer"));
  EXPECT_FALSE(s.Exists("SuccessLayerName"));
  EXPECT_EQ(s.KvInt("SudoCur_2_2", 0), 1) << "the numbering starts again at level 1";
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuSolveSpecial, ASolvedRandomPuzzleEmptiesItsSaveAndNextGivesANewOne) {
  SudokuSession s;
  s.OpenRandom(1);
  EXPECT_EQ(s.Picture("title"), "Main/LiuGongRand.png");
  EXPECT_FALSE(s.Exists("level_number"));
  const auto answer = RandomAnswer(s, 1);
  ASSERT_NE(answer[0][0], 0);
  s.SolveWith(answer);
  s.Ok("wait 1.6");
  ASSERT_TRUE(s.Exists("SuccessLayerName"));
  auto save = s.File("6_1_0.sodu");
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->size(), 0u) << "the level list then offers a new puzzle";
  EXPECT_NE(s.Kv("SudoCur_1_1"), "null");

  ASSERT_TRUE(s.TapPicture("OverLayer/Next.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("SuccessLayerName"));
  EXPECT_EQ(s.Picture("title"), "Main/LiuGongRand.png");
  const auto next = RandomAnswer(s, 1);
  int empty = 0;
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) empty += s.Cell(x, y).digits.empty() ? 1 : 0;
  EXPECT_GE(empty, 13) << "a fresh puzzle";
  EXPECT_EQ(s.Text("clock"), "00:00");
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuSolveSpecial, ReplayFromTheSuccessDialogStartsTheBoardAgain) {
  sudokutest::SessionSetup setup;
  setup.storeLines = {"tag_shudu_tishi_count int 3"};
  SudokuSession s(setup);
  s.OpenLevel(0, 0, 2);
  const auto answer = sudokutest::LevelAnswer(0, 0, 2);
  // One hint, then the rest by hand.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      if (s.Cell(x, y).kind == "player") {
        s.TapCell(x, y);
        s.TapButton(21);
        x = y = 4;
      }
  s.SolveWith(answer);
  s.Ok("wait 1.6");
  ASSERT_TRUE(s.TapPicture("OverLayer/Replay.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("SuccessLayerName"));
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      const CellView c = s.Cell(x, y);
      if (c.kind != "given") {
        EXPECT_EQ(c.kind, "player") << "hint cells become player cells again";
        EXPECT_TRUE(c.digits.empty());
      }
    }
  EXPECT_EQ(s.Text("txt"), "2") << "hints spent are not returned";
  EXPECT_EQ(s.Text("clock"), "00:00");
  s.Ok("wait 1.1");
  EXPECT_EQ(s.Text("clock"), "00:01");
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuSolveSpecial, ACompletedRightRowPlaysTheCheckAnimation) {
  SudokuSession s;
  s.OpenLevel(0, 0, 1);
  const auto answer = sudokutest::LevelAnswer(0, 0, 1);
  // Fill row 0 but for its last empty cell, then that cell.
  std::vector<int> empties;
  for (int x = 0; x < 4; ++x)
    if (s.Cell(x, 0).kind == "player") empties.push_back(x);
  ASSERT_FALSE(empties.empty());
  for (size_t i = 0; i + 1 < empties.size(); ++i) {
    s.TapCell(empties[i], 0);
    s.TapButton(answer[empties[i]][0]);
  }
  s.Ok("wait 1");
  EXPECT_FALSE(s.Exists("Shudu_Ani_Check"));
  s.TapCell(empties.back(), 0);
  s.TapButton(answer[empties.back()][0]);
  EXPECT_TRUE(s.Exists("Shudu_Ani_Check"));
  s.Ok("wait 1");
  EXPECT_FALSE(s.Exists("Shudu_Ani_Check")) << "the animation removes itself";
  EXPECT_EQ(s.finish(), 0);
}

// A board solved just before the app stopped (the dialog never came) opens again: a numbered
// level as a fresh board, a random puzzle as the solved view.
TEST(SudokuSolveSpecial, BoardsSolvedBeforeOpenFreshOrAsTheSolvedView) {
  std::string dir;
  {
    SudokuSession s;
    s.app().keepDataDir();
    dir = s.app().dataDir();
    s.OpenLevel(0, 0, 3);
    s.SolveWith(sudokutest::LevelAnswer(0, 0, 3));
    s.OpenRandom(0);
    s.SolveWith(RandomAnswer(s, 0));
    s.Ok("frames 1");
    s.Ok("background");  // the last change is written before the app may be stopped
    EXPECT_EQ(s.finish(), 0);
  }
  SudokuSession s({}, dir);
  s.OpenLevel(0, 0, 3);
  int filled = 0;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      if (s.Cell(x, y).kind == "player") filled += s.Cell(x, y).digits.empty() ? 0 : 1;
  EXPECT_EQ(filled, 0) << "the solved level starts afresh";
  EXPECT_TRUE(s.Exists("btn_1"));
  s.Ok("wait 1.1");
  EXPECT_EQ(s.Text("clock"), "00:01");

  s.Ok("sudoku-continue 0");
  s.Ok("frames 3");
  EXPECT_TRUE(s.Exists("best_caption"));
  EXPECT_TRUE(s.Exists("btn_100"));
  EXPECT_TRUE(s.Exists("btn_101"));
  EXPECT_FALSE(s.Exists("btn_1")) << "no number buttons on the solved view";
  const std::string best = s.Text("best_clock");
  EXPECT_EQ(s.Text("clock"), best);
  s.Ok("wait 1.1");
  EXPECT_EQ(s.Text("clock"), best) << "the clock does not run";
  s.TapButton(101);
  EXPECT_TRUE(s.Exists("btn_1"));
  EXPECT_FALSE(s.Exists("best_caption"));
  EXPECT_EQ(s.Text("clock"), "00:00");
  s.Ok("wait 1.1");
  EXPECT_EQ(s.Text("clock"), "00:01");
  // Only once the app has ended: its writer threads may still be writing saves into the folder.
  EXPECT_EQ(s.finish(), 0);
  std::filesystem::remove_all(dir);
}

int CountHostCalls(SudokuSession& s, const std::string& method) {
  rapidjson::Document d = s.Ok("host");
  int count = 0;
  if (d.HasMember("calls"))
    for (const auto& c : d["calls"].GetArray()) count += method == c["method"].GetString() ? 1 : 0;
  return count;
}

// Leaving while the success animation plays: the game left behind neither empties its save nor
// asks for an interstitial through the fade, and the list's "continue" opens the solved view.
TEST(SudokuSolveSpecial, LeavingDuringTheSuccessAnimationLeavesNothingRunningBehind) {
  sudokutest::SessionSetup setup;
  setup.storeLines = {"SudoTag_0 int 1"};
  SudokuSession s(setup);
  s.OpenRandom(0);
  s.SolveWith(RandomAnswer(s, 0));
  s.Ok("frames 2");
  CountHostCalls(s, "");
  s.Ok("back");
  s.Ok("wait 3");
  EXPECT_EQ(CountHostCalls(s, "showInterstitialStatic"), 0);
  ASSERT_TRUE(s.Exists("RandomGrid"));
  EXPECT_EQ(s.Picture("Start"), "SelectHurdleScene/Contine.png");
  auto save = s.File("4_1_0.sodu");
  ASSERT_TRUE(save.has_value());
  EXPECT_NE(save->size(), 0u) << "the save the list offers is still there";
  ASSERT_TRUE(s.TapNodeCentre("Start"));
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("Normal9LayerName"));
  EXPECT_TRUE(s.Exists("btn_100")) << "the solved view";

  // A numbered level the same way: no stray interstitial once the player has left.
  s.OpenLevel(0, 0, 4);
  s.SolveWith(sudokutest::LevelAnswer(0, 0, 4));
  s.Ok("frames 2");
  CountHostCalls(s, "");
  s.Ok("back");
  s.Ok("wait 3");
  EXPECT_EQ(CountHostCalls(s, "showInterstitialStatic"), 0);
  EXPECT_TRUE(s.Exists("SelectHurdleLayer"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
