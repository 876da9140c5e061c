// Click plus one's end of lives through the driver: the revive offer (gold, video, once a game),
// the end of the game and its save, and the result screen.
#include "plusone_session.h"

namespace plusonetest {
namespace {

constexpr int kReviveGoldX = 360, kReviveGoldY = 618;
constexpr int kReviveVideoX = 360, kReviveVideoY = 520;
constexpr int kReviveCancelX = 360, kReviveCancelY = 425;
constexpr int kAgainX = 360, kAgainY = 500;
constexpr int kOverHomeX = 260, kOverHomeY = 385;

TEST(PlusOneOver, TheLastLifeOffersOneReviveThenTheEndedGameIsNotResumed) {
  PlusOneSession s;
  s.openBoard(QuietBoard(1), 35);
  s.tapCell(0, 0, 0.5);
  EXPECT_EQ(s.picture("lives"), "click+1/grid_0.png");
  ASSERT_TRUE(s.visible("dl_resurgence"));
  EXPECT_NE(s.kv("ClickMeAddOneResurgence"), "false") << "the offer is used when taken or declined";
  EXPECT_EQ(s.text("text_gold"), "300");
  s.tapCell(0, 4, 0.2);  // the offer covers the board
  EXPECT_EQ(s.blockPicture(0, 4), "click+1/5.png");
  s.tap(kReviveCancelX, kReviveCancelY, 1.2);
  EXPECT_FALSE(s.visible("dl_resurgence"));
  EXPECT_TRUE(s.exists("N2048_OverScene"));
  // The ended game is saved as over: the next visit must not resume a board without lives.
  EXPECT_EQ(s.savedBoard(), "");

  s.tap(kAgainX, kAgainY, 0.5);
  EXPECT_FALSE(s.exists("N2048_OverScene"));
  EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
  EXPECT_EQ(s.text("txt_score_num"), "0");
  EXPECT_EQ(s.kv("ClickMeAddOneResurgence"), "true");  // a new game has its own offer

  // Leaving after the end starts a new board.
  s.openBoard(QuietBoard(1), 35);
  s.tapCell(0, 0, 0.3);
  s.tap(kReviveCancelX, kReviveCancelY, 1.2);
  s.tap(kOverHomeX, kOverHomeY, 0.3);
  EXPECT_FALSE(s.exists("ClickMeAddOneLayer"));
  s.ok("plusone-open");
  s.ok("wait 0.5");
  EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
  EXPECT_EQ(s.text("txt_score_num"), "0");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneOver, ASecondEndOfLivesInTheSameGameEndsIt) {
  PlusOneSession s;
  s.openBoard(QuietBoard(1), 10);
  s.ok("setkv ClickMeAddOneResurgence bool false");  // the offer was taken earlier this game
  s.tapCell(0, 0, 0.3);
  EXPECT_FALSE(s.visible("dl_resurgence"));
  s.ok("wait 1.0");
  EXPECT_TRUE(s.exists("N2048_OverScene"));
  EXPECT_EQ(s.savedBoard(), "");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneOver, AGameLeftAtItsOfferComesBackToTheOffer) {
  PlusOneSession s;
  s.openBoard(QuietBoard(0), 12);  // left with no lives while the offer was open
  EXPECT_TRUE(s.visible("dl_resurgence"));
  s.tapCell(0, 4, 0.2);
  EXPECT_EQ(s.blockPicture(0, 4), "click+1/5.png");
  s.ok("setkv ClickMeAddOneResurgence bool false");
  s.openBoard(QuietBoard(0), 12);  // and with the offer already used: the game is over
  EXPECT_FALSE(s.visible("dl_resurgence"));
  s.ok("wait 1.0");
  EXPECT_TRUE(s.exists("N2048_OverScene"));
  EXPECT_EQ(s.savedBoard(), "");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneOver, BackAtTheOfferKeepsItForTheReturn) {
  PlusOneSession s;
  s.openBoard(QuietBoard(1), 40);
  s.tapCell(0, 0, 0.3);
  ASSERT_TRUE(s.visible("dl_resurgence"));
  s.ok("back");
  s.ok("wait 1.2");
  ASSERT_FALSE(s.exists("ClickMeAddOneLayer"));
  s.ok("plusone-open");
  s.ok("wait 1.2");
  EXPECT_TRUE(s.visible("dl_resurgence")) << "the offer was neither taken nor declined";
  EXPECT_FALSE(s.exists("N2048_OverScene"));
  EXPECT_EQ(s.text("txt_score_num"), "40");
  // Taken now, it is used: the next end of lives ends the game.
  s.tap(kReviveGoldX, kReviveGoldY, 0.3);
  EXPECT_EQ(s.kv("ClickMeAddOneResurgence"), "false");
  EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneOver, ReviveForGoldOrForAVideo) {
  {
    PlusOneSession s;
    s.openBoard(QuietBoard(1));
    s.tapCell(0, 0, 0.3);
    s.tap(kReviveGoldX, kReviveGoldY, 0.3);
    EXPECT_FALSE(s.visible("dl_resurgence"));
    EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
    EXPECT_EQ(s.kv("User_Gold"), "250");
    EXPECT_EQ(s.savedBoard().substr(s.savedBoard().size() - 2), ",5");
    EXPECT_EQ(s.finish(), 0);
  }
  // Too little gold keeps the offer open with a toast; a watched video revives.
  PlusOneSession poor;
  poor.ok("setkv User_Gold int 20");
  const std::string dir = poor.app().dataDir();
  poor.app().keepDataDir();
  EXPECT_EQ(poor.finish(), 0);
  PlusOneSession s("en_US", dir);
  s.openBoard(QuietBoard(1));
  s.tapCell(0, 0, 0.3);
  s.ok("host");
  s.tap(kReviveGoldX, kReviveGoldY, 0.3);
  EXPECT_TRUE(s.visible("dl_resurgence"));
  EXPECT_EQ(s.kv("User_Gold"), "20");
  const std::string calls = DriverSession::toJson(s.app().send("host"));
  EXPECT_NE(calls.find("Not enough gold"), std::string::npos) << calls;
  s.ok("answer video 0");
  s.tap(kReviveVideoX, kReviveVideoY, 0.5);
  EXPECT_FALSE(s.visible("dl_resurgence"));
  EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneOver, TheGoldOfAGameIsPaidWhenItEndsNotWhenItsResultShows) {
  // A game that ends with 1000 points pays 2 gold; Back at once leaves before the result screen.
  PlusOneSession s;
  s.openBoard(QuietBoard(1), 1000, 1000);
  s.ok("setkv ClickMeAddOneResurgence bool false");
  s.ok("tap " + std::to_string(CellX(0)) + " " + std::to_string(CellY(0)));
  s.ok("back");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("ClickMeAddOneLayer"));
  EXPECT_EQ(s.kv("User_Gold"), "302");
  s.ok("wait 1.5");
  EXPECT_FALSE(s.exists("N2048_OverScene"));
  EXPECT_EQ(s.kv("User_Gold"), "302") << "paid once";
  // The game is over for good: the next visit starts a new one.
  s.ok("plusone-open");
  s.ok("wait 0.5");
  EXPECT_EQ(s.text("txt_score_num"), "0");

  // Played to the result screen, the gold is paid once, not again when the screen shows.
  s.openBoard(QuietBoard(1), 1500, 1500);
  s.ok("setkv ClickMeAddOneResurgence bool false");
  s.tapCell(0, 0, 1.5);
  ASSERT_TRUE(s.exists("N2048_OverScene"));
  EXPECT_EQ(s.text("txt_reward_gold"), "You earned 3 gold");
  EXPECT_EQ(s.kv("User_Gold"), "305");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneOver, AScoreAtTheTopStaysThereAndEndsAsAGame) {
  // A saved score and best two below the largest int: the merge of nine stops there, and the
  // game still ends with its gold.
  PlusOneSession s;
  s.openBoard(NineBoard(1), 2147483645, 2147483645);
  s.tapCell(0, 0);
  EXPECT_EQ(s.text("txt_score_num"), "2147483647");
  EXPECT_EQ(s.text("txt_bestscore_num"), "2147483647");
  EXPECT_EQ(s.kv("bestScoreADDONE"), "2147483647");
  s.openBoard(QuietBoard(1), 2147483647, 2147483647);
  s.ok("setkv ClickMeAddOneResurgence bool false");
  s.tapCell(0, 0, 1.5);
  ASSERT_TRUE(s.exists("N2048_OverScene"));
  EXPECT_EQ(s.textUnder("N2048_OverScene", "txt_score_num"), "2147483647");
  EXPECT_EQ(s.kv("User_Gold"), "4295267");  // 300 to start with and 2147483647 / 500
  EXPECT_TRUE(s.visible("btn_NewMark"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneOver, TheResultScreenShowsScoreGoldAndTheNewBest) {
  PlusOneSession s;
  s.openBoard(QuietBoard(5), 0, 500);
  s.ok("plusone-result 500");
  s.ok("wait 0.3");
  EXPECT_EQ(s.textUnder("N2048_OverScene", "txt_score_num"), "500");
  EXPECT_EQ(s.text("txt_score"), "This game");
  EXPECT_EQ(s.text("txt_reward_gold"), "You earned 1 gold");
  EXPECT_TRUE(s.visible("btn_NewMark"));
  EXPECT_FALSE(s.visible("txt_beat"));  // the rankings give no answer
  EXPECT_EQ(s.kv("User_Gold"), "301");
  s.ok("shot /dev/null");
  s.tap(kAgainX, kAgainY, 0.3);
  EXPECT_FALSE(s.exists("N2048_OverScene"));

  s.ok("plusone-result 499");
  s.ok("wait 0.3");
  EXPECT_EQ(s.text("txt_reward_gold"), "Score 500 points to earn gold");
  EXPECT_FALSE(s.visible("btn_NewMark"));
  EXPECT_EQ(s.kv("User_Gold"), "301");
  s.tap(kAgainX, kAgainY, 0.3);

  // A best of 0 equal to a final score of 0 shows the mark too.
  s.ok("setkv bestScoreADDONE int 0");
  s.ok("plusone-result 0");
  s.ok("wait 0.3");
  EXPECT_TRUE(s.visible("btn_NewMark"));
  s.ok("back");
  s.ok("wait 0.3");
  EXPECT_FALSE(s.exists("ClickMeAddOneLayer"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
}  // namespace plusonetest
