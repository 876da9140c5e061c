// Losing and reviving through the driver: the first death offers a revive; after a gold revive the
// next death ends the game at once; a video revive is free and the next death offers again, but
// its reward does not carry over to that offer; the price, the toast, and the game-over panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "blocks_session.h"

namespace {

using blockstest::BlocksSession;
using blockstest::Cells;
using blockstest::State;

// A checkerboard, filled where row + column is even: no two holes touch, so nothing larger than a
// single cell fits, and every line keeps five holes, so single cells never complete one.
const std::string kHoles = Cells({".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#",
                                  "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#."});

// Places the piece of slot 1 (a single cell) on (0, 1): the two squares left fit nowhere.
void DieOnce(BlocksSession& s) {
  s.Drop(1, 0, 1);
  ASSERT_TRUE(s.Get().pending);
  EXPECT_TRUE(s.Exists("NoRoom"));
  s.Ok("wait 2.1");
}

// The three single cells of a revive, each on a hole that keeps every line open.
void PlaceRevivePieces(BlocksSession& s) {
  ASSERT_EQ(s.Get().tray, (std::vector<int>{1, 1, 1}));
  s.Drop(1, 0, 3);
  s.Drop(2, 0, 5);
  s.Drop(3, 2, 1);
}

TEST(BlocksRevive, AGoldReviveCostsItsPriceAndTheNextDeathEndsTheGame) {
  BlocksSession s;
  s.Ok("blocks-gold 100");
  s.OpenWith(5, 5, "1,35,35", kHoles);
  DieOnce(s);
  ASSERT_TRUE(s.Exists("AliveLayer"));
  EXPECT_FALSE(s.Get().pending);
  ASSERT_TRUE(s.TapNode("AliveOk"));
  State g = s.Get();
  EXPECT_EQ(g.gold, 0);
  EXPECT_EQ(g.revive, 1);
  EXPECT_FALSE(s.Exists("AliveLayer"));
  PlaceRevivePieces(s);
  g = s.Get();
  EXPECT_EQ(g.score, 5 + 4);
  ASSERT_TRUE(g.pending) << "the new tray fits nowhere: " << g.tray[0] << "," << g.tray[1] << "," << g.tray[2];
  s.Ok("wait 2.2");
  EXPECT_FALSE(s.Exists("AliveLayer"));
  EXPECT_TRUE(s.Exists("OverLayer"));
  EXPECT_TRUE(s.Get().gameOver);
  EXPECT_EQ(s.finish(), 0);
}

TEST(BlocksRevive, WithoutTheGoldTheOkButtonShowsAToastAndNoEndsTheGame) {
  BlocksSession s;
  s.Ok("blocks-gold 99");
  s.OpenWith(0, 0, "1,35,35", kHoles);
  DieOnce(s);
  ASSERT_TRUE(s.Exists("AliveLayer"));
  s.HostCalls();
  ASSERT_TRUE(s.TapNode("AliveOk"));
  EXPECT_NE(s.HostCalls().find("gold not enough"), std::string::npos);
  EXPECT_TRUE(s.Exists("AliveLayer"));
  EXPECT_EQ(s.Get().gold, 99);
  ASSERT_TRUE(s.TapNode("AliveNo"));
  s.Ok("wait 0.2");
  EXPECT_TRUE(s.Exists("OverLayer"));
  const State g = s.Get();
  EXPECT_TRUE(g.gameOver);
  EXPECT_EQ(g.revive, 0);
  EXPECT_EQ(s.Kv("drag_refresh_cell"), "0");
  EXPECT_EQ(s.finish(), 0);
}

// A watched video revives for free (+2), and the next death offers again; the reward was spent
// on the first revive, so the second offer waits for the player.
TEST(BlocksRevive, AVideoReviveIsFreeAndTheNextDeathOffersAgain) {
  BlocksSession s;
  s.Ok("blocks-gold 300");
  s.OpenWith(0, 0, "1,35,35", kHoles);
  DieOnce(s);
  ASSERT_TRUE(s.Exists("AliveLayer"));
  s.Ok("answer video 0");
  ASSERT_TRUE(s.TapNode("VideoBtn"));
  s.Ok("wait 0.3");
  State g = s.Get();
  EXPECT_FALSE(s.Exists("AliveLayer"));
  EXPECT_EQ(g.revive, 2);
  EXPECT_EQ(g.gold, 300);
  PlaceRevivePieces(s);
  ASSERT_TRUE(s.Get().pending);
  s.Ok("wait 2.2");
  ASSERT_TRUE(s.Exists("AliveLayer")) << "offered again after a free revive";
  s.Ok("wait 0.5");
  EXPECT_TRUE(s.Exists("AliveLayer")) << "the earlier reward does not revive again";
  EXPECT_EQ(s.Get().revive, 2);
  ASSERT_TRUE(s.TapNode("AliveNo"));
  s.Ok("wait 0.2");
  EXPECT_TRUE(s.Exists("OverLayer"));
  EXPECT_EQ(s.finish(), 0);
}

// The revives taken belong to the game: after a gold revive, leaving and starting the app again
// brings back the game without a further offer at the next death.
TEST(BlocksRevive, TheReviveLimitGoesWithTheSavedGame) {
  std::string dir;
  {
    BlocksSession s;
    s.app().keepDataDir();
    dir = s.app().dataDir();
    s.Ok("blocks-gold 100");
    s.OpenWith(5, 5, "1,35,35", kHoles);
    DieOnce(s);
    ASSERT_TRUE(s.TapNode("AliveOk"));
    ASSERT_EQ(s.Get().revive, 1);
    s.Ok("back");
    s.Ok("back");
    EXPECT_EQ(s.finish(), 0);
  }
  BlocksSession again("en_US", dir);
  again.Open();
  ASSERT_EQ(again.Get().revive, 1);
  PlaceRevivePieces(again);
  ASSERT_TRUE(again.Get().pending);
  again.Ok("wait 2.2");
  EXPECT_FALSE(again.Exists("AliveLayer"));
  EXPECT_TRUE(again.Exists("OverLayer"));
  // The finished game leaves nothing of its revives to the next one.
  ASSERT_TRUE(again.TapNode("OverReplay"));
  EXPECT_EQ(again.Get().revive, 0);
  EXPECT_EQ(again.finish(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
