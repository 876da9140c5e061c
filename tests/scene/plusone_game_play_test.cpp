// Click plus one through the driver: taps, merges, chains, lives, saving and resuming, the menu
// button, the guide, the restart question and the sound switch.
#include "plusone_session.h"

namespace plusonetest {
namespace {

// The tap raises the 2 at the lower left to 3, which joins the two 3s on its right: three 3s give
// 3 x 3 = 9 points and leave a single 4 on the tapped cell.
TEST(PlusOnePlay, ATwoBesideTwoThreesScoresNineKeepsTheLifeAndIsSaved) {
  PlusOneSession s;
  s.openBoard(NineBoard(4));
  EXPECT_EQ(s.blockPicture(0, 0), "click+1/2.png");
  EXPECT_EQ(s.picture("lives"), "click+1/grid_4.png");
  // Fixes the two blocks that refill columns 1 and 2, so the saved text below can be compared
  // exactly; 6 matches nothing around it except the other 6, and a pair does not merge.
  s.ok("plusone-next 6 6");
  s.tapCell(0, 0);
  EXPECT_EQ(s.blockPicture(0, 0), "click+1/4.png");
  EXPECT_EQ(s.blockPicture(1, 4), "click+1/6.png");
  EXPECT_EQ(s.text("txt_score_num"), "9");
  EXPECT_EQ(s.text("txt_bestscore_num"), "9");
  EXPECT_EQ(s.picture("lives"), "click+1/grid_4.png");  // spent and given back
  EXPECT_EQ(s.kv("bestScoreADDONE"), "9");
  rapidjson::Document save = s.save();
  ASSERT_TRUE(save.HasMember("positionADDONE"));
  // Rows run from the bottom up with the lives last. Column 1 was 3,1,5,1,2 and lost its 3, so it
  // now reads 1,5,1,2,6.
  EXPECT_STREQ(save["positionADDONE"].GetString(), "4,1,4,2,4,2,5,2,3,5,3,1,3,4,1,4,2,4,5,2,5,6,6,1,3,4");
  EXPECT_EQ(save["curscoreADDONE"].GetInt(), 9);
  EXPECT_EQ(save["targetADDONE"].GetInt(), 10);
  EXPECT_EQ(s.finish(), 0);
}

// The tap merges three 3s into a 4 for 9 points. Columns 1 and 2 then drop by one, which puts 5s
// at columns 1, 2 and 3 of row 1; they merge into a 6 for another 15.
TEST(PlusOnePlay, AChainAfterTheFallMergesOnItsOwnAndLivesStayAtFive) {
  PlusOneSession s;
  s.openBoard(ChainBoard(5));
  s.ok("plusone-next 6 6 2 3 4 1");
  s.tapCell(0, 0, 4.0);
  EXPECT_EQ(s.blockPicture(1, 1), "click+1/6.png");  // three 5s met after the fall
  // 9 + 15 = 24 is the least these two merges give; a further merge among the refilled blocks
  // would only add to it.
  EXPECT_GE(std::stoi(s.text("txt_score_num")), 24);
  EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
  EXPECT_EQ(s.finish(), 0);
}

// The board is compared by the pictures on screen before and after, not by the save text, so both
// writing and reading the save are covered.
TEST(PlusOnePlay, LeavingDuringPlayRestoresBoardLivesAndScoreExactly) {
  PlusOneSession s;
  s.openBoard(QuietBoard(3), 120, 500);
  s.tapCell(4, 4, 0.5);  // a 3 among 1, 4 and 5: no group, one life spent
  EXPECT_EQ(s.picture("lives"), "click+1/grid_2.png");
  std::vector<std::string> before;
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) before.push_back(s.blockPicture(c, r));
  // The loops end at column 4, row 4, so the last entry is the tapped cell, raised from 3 to 4.
  EXPECT_EQ(before.back(), "click+1/4.png");
  s.tap(70, 1210);  // home
  EXPECT_FALSE(s.exists("ClickMeAddOneLayer"));
  s.ok("plusone-open");
  s.ok("wait 1.2");
  std::vector<std::string> after;
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) after.push_back(s.blockPicture(c, r));
  EXPECT_EQ(after, before);
  EXPECT_EQ(s.picture("lives"), "click+1/grid_2.png");
  EXPECT_EQ(s.text("txt_score_num"), "120");
  EXPECT_EQ(s.text("txt_bestscore_num"), "500");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOnePlay, AnUnsoundSaveStartsANewGame) {
  std::string holes;
  for (int i = 0; i < 25; ++i) holes += "-1,";
  // Besides damaged texts: a board of holes (it could never end), a board with one hole, and one
  // with three 1s in a row already (a group the game would have merged before saving).
  const std::string bad[] = {QuietBoard(-3), QuietBoard(9), "1,2,3,5", "0," + QuietBoard(2).substr(2),
                             "1,2,x" + QuietBoard(2).substr(5), holes + "5", "-1" + QuietBoard(3).substr(1),
                             "1,1,1" + QuietBoard(3).substr(5)};
  PlusOneSession s;
  for (const std::string& board : bad) {
    s.openBoard(board, 77);
    EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png") << board;
    EXPECT_EQ(s.text("txt_score_num"), "0") << board;
    EXPECT_EQ(s.blockPicture(4, 4).rfind("click+1/", 0), 0u) << board;
  }
  EXPECT_EQ(s.finish(), 0);
}

// openBoard is not used here because it stores a best score, which would keep the guide from
// showing.
TEST(PlusOnePlay, TheMenuButtonOpensTheGameWithItsGuideOnTheFirstVisit) {
  PlusOneSession s;
  rapidjson::Document tree = s.app().send("tree");
  // The menu's click-plus-one button, found by its picture.
  std::function<const rapidjson::Value*(const rapidjson::Value&)> byPicture =
      [&](const rapidjson::Value& n) -> const rapidjson::Value* {
    if (n["picture"] == "MoreGameStartScene/shudu_NumberJoy.png") return &n;
    for (const auto& c : n["children"].GetArray())
      if (const rapidjson::Value* hit = byPicture(c)) return hit;
    return nullptr;
  };
  // The pointer leads into tree, so that document has to stay alive and unchanged until the tap
  // below has read the position.
  const rapidjson::Value* button = byPicture(tree["tree"]);
  ASSERT_NE(button, nullptr);
  s.tap(int((*button)["x"].GetFloat()), int((*button)["y"].GetFloat()), 0.5);
  EXPECT_TRUE(s.exists("ClickMeAddOneLayer"));
  ASSERT_TRUE(s.exists("GuideName"));  // no best score yet
  for (int page = 0; page < 3; ++page) s.tap(360, 640, 0.8);
  EXPECT_FALSE(s.exists("GuideName"));
  s.tap(560, 1210, 0.5);  // help shows it again
  EXPECT_TRUE(s.exists("GuideName"));
  s.ok("back");  // closes the guide first
  s.ok("wait 0.2");
  EXPECT_FALSE(s.exists("GuideName"));
  EXPECT_TRUE(s.exists("ClickMeAddOneLayer"));
  s.ok("back");
  s.ok("wait 0.2");
  EXPECT_FALSE(s.exists("ClickMeAddOneLayer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOnePlay, RestartAsksFirstAndAGivenUpGameCannotBeResumed) {
  PlusOneSession s;
  s.openBoard(QuietBoard(3), 40);
  s.tap(470, 1210);
  EXPECT_TRUE(s.visible("dl_restart"));
  s.tapCell(0, 0, 0.2);  // the question covers the board
  // The cell holds a 1; a tap that got through the question would have made it 2.
  EXPECT_EQ(s.blockPicture(0, 0), "click+1/1.png");
  s.tap(240, 535);  // keep playing
  EXPECT_FALSE(s.visible("dl_restart"));
  EXPECT_EQ(s.text("txt_score_num"), "40");
  s.tap(470, 1210);
  s.tap(480, 535, 0.5);  // new game
  EXPECT_FALSE(s.visible("dl_restart"));
  EXPECT_EQ(s.text("txt_score_num"), "0");
  EXPECT_EQ(s.picture("lives"), "click+1/grid_5.png");
  // An empty text means the save is there but holds no board; savedBoard gives "missing" when the
  // entry itself is absent.
  EXPECT_EQ(s.savedBoard(), "");
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOnePlay, TheSoundSwitchIsKept) {
  PlusOneSession s;
  s.openBoard(QuietBoard(5));
  EXPECT_EQ(s.picture("btn_sound"), "sound_on.png");
  s.tap(650, 1210);
  EXPECT_EQ(s.picture("btn_sound"), "sound_off.png");
  EXPECT_EQ(s.kv("OpenSound"), "false");
  // Opening the game anew shows that the switch is read back from the store, not just remembered
  // by the open screen.
  s.ok("plusone-open");
  s.ok("wait 0.5");
  EXPECT_EQ(s.picture("btn_sound"), "sound_off.png");
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
}  // namespace plusonetest
