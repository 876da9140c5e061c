// The block puzzle through the driver: opening it from the start menu, the first-run guide,
// drops that fail and drops that clear lines, a board with no move left, and leaving and coming
// back to the same game.
#include <gtest/gtest.h>

#include <string>

#include "blocks_session.h"

namespace {

using blockstest::BlocksSession;
using blockstest::Cells;
using blockstest::State;

const std::string kEmpty(100, '0');

TEST(BlocksGame, TheStartMenuButtonOpensTheGameAfterItsLoadingScreen) {
  BlocksSession s;
  rapidjson::Document tree = s.Ok("tree");
  const std::string text = tessera_test::DriverSession::toJson(tree);
  ASSERT_NE(text.find("MoreGameStartScene/Drag.png"), std::string::npos);
  // The menu button of the block puzzle: the node showing its picture.
  std::vector<const rapidjson::Value*> stack = {&tree["tree"]};
  const rapidjson::Value* button = nullptr;
  while (!stack.empty() && !button) {
    const rapidjson::Value* n = stack.back();
    stack.pop_back();
    if (std::string((*n)["picture"].GetString()) == "MoreGameStartScene/Drag.png") button = n;
    for (const auto& c : (*n)["children"].GetArray()) stack.push_back(&c);
  }
  ASSERT_NE(button, nullptr);
  const auto& box = (*button)["box"];
  s.TapAt(box[0].GetFloat() + box[2].GetFloat() / 2, box[1].GetFloat() + box[3].GetFloat() / 2);
  s.Ok("wait 0.3");
  EXPECT_TRUE(s.Exists("FreeLoadLayer"));
  s.Ok("wait 1.2");
  EXPECT_TRUE(s.Exists("FreeScene"));
  const State g = s.Get();
  EXPECT_EQ(g.filled(), 0);
  for (int id : g.tray) EXPECT_GT(id, 0);
  EXPECT_EQ(s.Kv("stf_isGuide"), "false");
  EXPECT_EQ(s.finish(), 0);
}

// The guide's fixed board and tray; each step takes only its own piece to its own target, and the
// three steps clear a row, a column, then a row and a column at once.
TEST(BlocksGame, TheFirstRunGuideLeadsThroughThreeFixedSteps) {
  BlocksSession s("en_US", "", false);
  s.Open();
  State g = s.Get();
  ASSERT_TRUE(g.guide);
  EXPECT_EQ(g.tray, (std::vector<int>{2, 10, 4}));
  EXPECT_EQ(g.colour(0, 0), 3);  // 7 folded
  EXPECT_EQ(g.colour(2, 5), 2);  // 6 folded
  EXPECT_EQ(g.colour(9, 6), 5);
  EXPECT_TRUE(s.Exists("GuideMask"));
  EXPECT_TRUE(s.Exists("GuideHand"));

  s.Drop(2, 0, 1);  // not this step's piece
  s.Drop(1, 3, 1);  // this step's piece, somewhere it fits, but not the target
  g = s.Get();
  EXPECT_EQ(g.tray, (std::vector<int>{2, 10, 4}));
  EXPECT_EQ(g.colour(3, 1), 0);

  s.Drop(1, 0, 1);
  g = s.Get();
  EXPECT_EQ(g.tray, (std::vector<int>{0, 10, 4}));
  for (int c = 0; c < 10; ++c) EXPECT_EQ(g.colour(0, c), 0) << "row 0 cleared";
  EXPECT_EQ(g.score, 2 + 10);
  EXPECT_FALSE(s.Exists("FloatingGain")) << "no floating gain during the guide";
  s.Ok("wait 1.0");
  ASSERT_EQ(s.Get().guideStep, 1);
  s.Drop(2, 0, 5);
  g = s.Get();
  for (int r = 0; r < 10; ++r) EXPECT_EQ(g.colour(r, 5), 0) << "column 5 cleared";
  s.Ok("wait 1.0");
  s.Drop(3, 2, 5);
  g = s.Get();
  for (int c = 0; c < 10; ++c) EXPECT_EQ(g.colour(2, c), 0) << "row 2 cleared";
  for (int r = 0; r < 10; ++r) EXPECT_EQ(g.colour(r, 6), 0) << "column 6 cleared";
  EXPECT_EQ(g.score, 12 + 14 + 33);
  s.Ok("wait 1.0");
  g = s.Get();
  EXPECT_FALSE(g.guide);
  EXPECT_EQ(s.Kv("stf_isGuide"), "false");
  EXPECT_FALSE(s.Exists("GuideMask"));
  for (int id : g.tray) EXPECT_GT(id, 0) << "a fresh tray after the guide";
  EXPECT_EQ(s.finish(), 0);
}

TEST(BlocksGame, DropsThatStickOutFailAndARowAndColumnAtOnceScoreThirtyMore) {
  BlocksSession s;
  // Row 5 and column 4 full but for their crossing.
  s.OpenWith(10, 50, "29,1,30",
             Cells({"....#.....", "....#.....", "....#.....", "....#.....", "####.#####", "....#.....",
                    "....#.....", "....#.....", "....#.....", "....#....."}));
  s.Drop(1, 0, 6);  // five across from column 6 would leave the board
  State g = s.Get();
  EXPECT_EQ(g.tray[0], 29);
  EXPECT_EQ(g.colour(0, 6), 0);
  EXPECT_FALSE(g.busy) << "the piece flew back and the tray takes touches again";
  s.Drop(3, 6, 0);  // five up from row 6 would leave the board
  EXPECT_EQ(s.Get().tray[2], 30);

  s.Drop(2, 5, 4);
  g = s.Get();
  EXPECT_EQ(g.score, 10 + 1 + 30);
  EXPECT_TRUE(s.Exists("Combo")) << "two lines at once";
  EXPECT_EQ(g.filled(), 0) << "the crossing cell went with both lines";
  EXPECT_EQ(g.tray, (std::vector<int>{29, 0, 30}));
  s.Drop(1, 0, 5);
  g = s.Get();
  EXPECT_EQ(g.score, 46);
  for (int c = 5; c < 10; ++c) EXPECT_EQ(g.colour(0, c), 1);
  EXPECT_TRUE(s.Exists("FloatingGain"));
  EXPECT_EQ(s.finish(), 0);
}

// Leaving in the middle of a game and coming back finds the same board, scores and tray, empty
// slots included.
TEST(BlocksGame, LeavingAndComingBackResumesTheGameExactly) {
  std::string dir;
  State before;
  {
    BlocksSession s;
    s.app().keepDataDir();
    dir = s.app().dataDir();
    s.OpenWith(40, 90, "12,5,1", Cells({"#.#.#.#.#.", "", "", "", "", "", "", "", "", "##...###.."}));
    s.Drop(3, 4, 4);
    before = s.Get();
    ASSERT_EQ(before.tray, (std::vector<int>{12, 5, 0}));
    ASSERT_EQ(before.score, 41);
    s.Ok("back");  // pauses
    s.Ok("wait 0.2");
    EXPECT_TRUE(s.Exists("PauseLayer"));
    s.Ok("back");  // closes the pause, as its continue button does
    s.Ok("wait 0.3");
    EXPECT_FALSE(s.Exists("PauseLayer"));
    EXPECT_TRUE(s.Exists("FreeScene"));
    s.Ok("back");
    s.Ok("wait 0.2");
    ASSERT_TRUE(s.TapNode("PauseHome")) << "leaving is the pause menu's home button";
    s.Ok("wait 0.3");
    EXPECT_FALSE(s.Exists("FreeScene"));
    EXPECT_EQ(s.finish(), 0);
  }
  BlocksSession again("en_US", dir);
  again.Open();
  const State after = again.Get();
  EXPECT_EQ(after.board, before.board);
  EXPECT_EQ(after.tray, before.tray);
  EXPECT_EQ(after.score, 41);
  EXPECT_EQ(after.best, 90);
  // Back from the background, the game waits in the pause menu; continue goes on.
  again.Ok("background");
  again.Ok("wait 1");
  again.Ok("foreground");
  again.Ok("wait 0.2");
  ASSERT_TRUE(again.Exists("PauseLayer"));
  ASSERT_TRUE(again.TapNode("PauseContinue"));
  EXPECT_FALSE(again.Exists("PauseLayer"));
  EXPECT_EQ(again.Get().board, before.board);
  EXPECT_EQ(again.finish(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// A 3 x 3 square finds no 3 x 3 gap: a resumed board with no move left ends 3 s after opening,
// pays score / 100 gold, offers no revive and clears the save but keeps the best score.
TEST(BlocksGame, AResumedBoardWithNoMoveEndsWithoutARevive) {
  BlocksSession s;
  s.OpenWith(250, 300, "35,35,0",
             Cells({"#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#",
                    "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#"}));
  const int gold = s.Get().gold;
  s.Ok("wait 2.5");
  EXPECT_FALSE(s.Get().gameOver);
  s.Ok("wait 0.8");
  EXPECT_FALSE(s.Exists("AliveLayer"));
  ASSERT_TRUE(s.Exists("OverLayer"));
  const State g = s.Get();
  EXPECT_TRUE(g.gameOver);
  EXPECT_EQ(g.gold, gold + 2);
  rapidjson::Document score = s.Find("OverScore");
  EXPECT_STREQ(score["text"].GetString(), "250");
  rapidjson::Document beaten = s.Find("OverBeaten");
  EXPECT_STREQ(beaten["text"].GetString(), "---") << "the rankings answer nothing without a connection";
  // Replay starts a new game on an empty board, with the best score kept.
  ASSERT_TRUE(s.TapNode("OverReplay"));
  const State fresh = s.Get();
  EXPECT_FALSE(fresh.gameOver);
  EXPECT_EQ(fresh.filled(), 0);
  EXPECT_EQ(fresh.score, 0);
  EXPECT_EQ(fresh.best, 300);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
