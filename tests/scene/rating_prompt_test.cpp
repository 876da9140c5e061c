// The rating prompt a game end brings: it opens above the result screen, where the player sees
// it and where it takes the touches meant for the result's buttons; the game's clock stands while
// it is open; once answered, "Again" starts a game without it.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic_session.h"
#include "blocks_session.h"
#include "plusone_session.h"

namespace {

using tessera_test::DriverSession;

// The name of the scene's child drawn last, over everything else.
std::string Topmost(const rapidjson::Document& treeReply) {
  if (!treeReply.IsObject() || !treeReply.HasMember("tree")) return "no tree";
  const auto& children = treeReply["tree"]["children"];
  if (!children.IsArray() || children.Empty()) return "no children";
  return children[children.Size() - 1]["name"].GetString();
}

// Taps the centre of a node as it was found; false when it was not.
bool TapBox(DriverSession& app, const rapidjson::Document& found) {
  if (!found.IsObject() || !found.HasMember("box")) return false;
  const auto& box = found["box"];
  app.send("tap " + std::to_string(box[0].GetFloat() + box[2].GetFloat() / 2) + " " +
           std::to_string(box[1].GetFloat() + box[3].GetFloat() / 2));
  app.send("frames 2");
  return true;
}

constexpr const char* kPrompt = "GameReputationLayer";
// Two game ends asked already: the next one brings the prompt (the rule of the games' 3, 3).
constexpr const char* kPromptDue[] = {"rating-mode 2", "setkv reputation_req_times int 2"};

TEST(RatingPrompt, TheQuizResultGetsThePromptOnTopAndAgainStartsWithoutIt) {
  arithtest::ArithSession s;
  for (const char* line : kPromptDue) s.Ok(line);
  s.StartGame(1);
  for (int q = 0; q < 9; ++q) s.AnswerQuiz(true);
  s.Ok("frames 2");
  ASSERT_TRUE(s.Exists("CSusuanGOverLayer"));
  EXPECT_EQ(Topmost(s.Ok("tree")), kPrompt);

  // "Again" lies beneath the open prompt: its tap goes to the prompt, and nothing runs on.
  const int seconds = s.StateInt("seconds");
  ASSERT_TRUE(s.Tap("overAgain"));
  s.Ok("wait 3");
  EXPECT_TRUE(s.Exists(kPrompt));
  rapidjson::Document state = s.State();
  EXPECT_TRUE(state["finished"].GetBool());
  EXPECT_EQ(state["seconds"].GetInt(), seconds);

  ASSERT_TRUE(s.Tap("reputation_no"));
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists(kPrompt));
  ASSERT_TRUE(s.Tap("overAgain"));
  s.Ok("frames 2");
  state = s.State();
  EXPECT_FALSE(state["finished"].GetBool());
  EXPECT_EQ(state["right"].GetInt(), 0);
  EXPECT_EQ(state["seconds"].GetInt(), 0);
  s.Ok("wait 2.1");
  EXPECT_EQ(s.StateInt("seconds"), 2);
  EXPECT_FALSE(s.Exists(kPrompt)) << "the prompt is not carried into the next game";
  EXPECT_EQ(s.finish(), 0);
}

TEST(RatingPrompt, TheQuizClockStandsWhileThePromptIsOpen) {
  arithtest::ArithSession s;
  s.Ok("rating-mode 2");
  s.StartGame(1);
  s.Ok("wait 2.1");
  ASSERT_EQ(s.StateInt("seconds"), 2);
  const int question = s.StateInt("question");
  ASSERT_TRUE(s.Ok("rating-prompt 1 3")["shown"].GetBool());
  EXPECT_EQ(Topmost(s.Ok("tree")), kPrompt);
  s.Ok("wait 5");
  EXPECT_EQ(s.StateInt("seconds"), 2);
  EXPECT_EQ(s.StateInt("question"), question);
  // The back key answers the prompt, not the game.
  s.Ok("back");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists(kPrompt));
  EXPECT_FALSE(s.Exists("PopupLayer"));
  s.Ok("wait 2.1");
  EXPECT_EQ(s.StateInt("seconds"), 4) << "the clock runs on from where it stood";
  EXPECT_EQ(s.finish(), 0);
}

TEST(RatingPrompt, ClickPlusOneResultGetsThePromptOnTop) {
  plusonetest::PlusOneSession s;
  for (const char* line : kPromptDue) s.ok(line);
  s.openBoard(plusonetest::QuietBoard(1), 35);
  s.ok("setkv ClickMeAddOneResurgence bool false");  // no revive offer: the tap ends the game
  s.tapCell(0, 0, 0.3);
  s.ok("wait 2.0");  // the result screen has come in
  ASSERT_TRUE(s.exists("N2048_OverScene"));
  EXPECT_EQ(Topmost(s.app().send("tree")), kPrompt);

  // The result's "again" (the game's own top bar has a button of the same name).
  constexpr int kAgainX = 360, kAgainY = 500;
  s.tap(kAgainX, kAgainY);
  EXPECT_TRUE(s.exists("N2048_OverScene")) << "the result's buttons lie beneath the prompt";
  ASSERT_TRUE(TapBox(s.app(), s.app().findNode("reputation_no")));
  EXPECT_FALSE(s.exists(kPrompt));
  s.tap(kAgainX, kAgainY, 0.5);
  EXPECT_FALSE(s.exists("N2048_OverScene"));
  EXPECT_FALSE(s.exists(kPrompt));
  EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
  EXPECT_EQ(s.finish(), 0);
}

TEST(RatingPrompt, TheBlockPuzzleResultGetsThePromptOnTop) {
  blockstest::BlocksSession s;
  for (const char* line : kPromptDue) s.Ok(line);
  // No 3 x 3 gap on a checkerboard: the game ends 3 s after it opens.
  s.OpenWith(250, 300, "35,35,0",
             blockstest::Cells({"#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.",
                                ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#"}));
  s.Ok("wait 4.5");  // the end, and the result panel's slide
  ASSERT_TRUE(s.Exists("OverLayer"));
  EXPECT_EQ(Topmost(s.Ok("tree")), kPrompt);

  rapidjson::Document replay = s.app().findNode("OverReplay");
  ASSERT_TRUE(TapBox(s.app(), replay));
  EXPECT_TRUE(s.Get().gameOver) << "the result's buttons lie beneath the prompt";
  ASSERT_TRUE(TapBox(s.app(), s.app().findNode("reputation_no")));
  EXPECT_FALSE(s.Exists(kPrompt));
  ASSERT_TRUE(TapBox(s.app(), replay));
  s.Ok("wait 0.4");
  EXPECT_FALSE(s.Get().gameOver);
  EXPECT_EQ(s.Get().filled(), 0);
  EXPECT_FALSE(s.Exists(kPrompt));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
