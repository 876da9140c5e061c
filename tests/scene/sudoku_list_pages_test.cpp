// The Sudoku level list through the driver: reached from the start menu, its pages, difficulties,
// the level buttons' looks, a downloaded pack's levels, and the way into a board and back.
#include <gtest/gtest.h>

#include "sudoku_list_session.h"

namespace {

using namespace sudokulist;

std::string PictureOf(SudokuSession& s, const std::string& name) { return s.Picture(name); }

bool HasChild(SudokuSession& s, const std::string& node, const std::string& child) {
  rapidjson::Document n = TreeNode(s, node);
  return ChildNamed(n, child) != nullptr;
}

void SwipeToNextPage(SudokuSession& s) {
  s.Ok("drag 600 600 120 600 12");
  s.Ok("wait 1");
}

TEST(SudokuListPages, MenuOpensTheListALevelOpensItsBoardAndTheBoardLeadsBack) {
  SudokuSession s;
  OpenListFromMenu(s, 2);
  EXPECT_EQ(PictureOf(s, "Difficulty_0"), "SelectHurdleScene/Rumen_Light.png");
  EXPECT_EQ(PictureOf(s, "Difficulty_1"), "SelectHurdleScene/Zhong_Dark.png");
  EXPECT_EQ(PictureOf(s, "Difficulty_2"), "SelectHurdleScene/Dashi_Dark.png");
  // A first visit: nine levels to play, numbered; the rest locked and blank.
  EXPECT_EQ(PictureOf(s, "Level_9"), "SelectHurdleScene/Passed.png");
  rapidjson::Document nine = TreeNode(s, "Level_9");
  const rapidjson::Value* number = ChildNamed(nine, "Number");
  ASSERT_NE(number, nullptr);
  EXPECT_STREQ((*number)["text"].GetString(), "9");
  EXPECT_EQ(PictureOf(s, "Level_10"), "SelectHurdleScene/UnPassed.png");
  EXPECT_FALSE(HasChild(s, "Level_10", "Number"));

  // A locked level does nothing.
  Tap(s, "Level_10");
  s.Ok("wait 2");
  EXPECT_TRUE(s.Exists("SelectHurdleLayer"));
  EXPECT_FALSE(s.Exists("Normal9LayerName"));

  Tap(s, "Level_3");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("Normal9LayerName")) << "level 3 did not open its board";
  EXPECT_EQ(s.KvInt("SudoCur_2_0", 0), 3);

  // From the pause dialog back to the list, where level 3 is now the current one.
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.6");
  Tap(s, "SelectHurdle");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("SelectHurdleLayer"));
  EXPECT_EQ(PictureOf(s, "Level_3"), "SelectHurdleScene/Cur.png");
  EXPECT_EQ(PictureOf(s, "Level_1"), "SelectHurdleScene/Passed.png");

  // The list's own way out: the start menu.
  Tap(s, "Back");
  s.Ok("wait 2");
  EXPECT_TRUE(s.Exists("StartLayer"));
  EXPECT_FALSE(s.Exists("SelectHurdleLayer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListPages, OpenCountCurrentLevelAndBestTimeShapeTheButtons) {
  SessionSetup setup;
  setup.storeLines = {"SudoTag_2_0 int 12", "SudoCur_2_0 int 5", "HisTm_2_0_2 int 95"};
  SudokuSession s(setup);
  OpenListFromMenu(s, 2);
  EXPECT_EQ(PictureOf(s, "Level_5"), "SelectHurdleScene/Cur.png");
  EXPECT_EQ(PictureOf(s, "Level_12"), "SelectHurdleScene/Passed.png");
  EXPECT_EQ(PictureOf(s, "Level_13"), "SelectHurdleScene/UnPassed.png");
  rapidjson::Document two = TreeNode(s, "Level_2");
  const rapidjson::Value* best = ChildNamed(two, "BestTime");
  ASSERT_NE(best, nullptr) << "a solved level shows its best time";
  EXPECT_STREQ((*best)["text"].GetString(), "01:35");
  EXPECT_NE(ChildNamed(two, "Gou"), nullptr);
  EXPECT_FALSE(HasChild(s, "Level_3", "BestTime"));

  // Intermediate has been opened once: still its first nine levels are playable.
  Tap(s, "Difficulty_1");
  s.Ok("wait 0.5");
  EXPECT_EQ(s.KvInt("SudoTag_2", -1), 1);
  EXPECT_EQ(PictureOf(s, "Difficulty_1"), "SelectHurdleScene/Zhong_Light.png");
  EXPECT_EQ(PictureOf(s, "Difficulty_0"), "SelectHurdleScene/Rumen_Dark.png");
  EXPECT_EQ(PictureOf(s, "Title"), "Main/TitleZhong.png");
  EXPECT_EQ(PictureOf(s, "Level_9"), "SelectHurdleScene/Passed.png");
  EXPECT_EQ(PictureOf(s, "Level_10"), "SelectHurdleScene/UnPassed.png");
  EXPECT_FALSE(HasChild(s, "Level_2", "BestTime")) << "best times belong to their difficulty";
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListPages, EachDifficultyComesBackAtItsLastPageAndRebuildsBehindAFade) {
  SudokuSession s;
  OpenListFromMenu(s, 2);
  for (int p = 0; p < 5; ++p) EXPECT_TRUE(s.Exists("DarkDot_" + std::to_string(p))) << p;
  EXPECT_FALSE(s.Exists("DarkDot_5")) << "110 levels make 5 pages";
  rapidjson::Document firstButton = s.Find("Level_1");
  SwipeToNextPage(s);
  // The page turned: level 25 takes the place of level 1 and the light dot moves along.
  rapidjson::Document twentyFive = s.Find("Level_25");
  ASSERT_TRUE(twentyFive.IsObject());
  EXPECT_FLOAT_EQ(twentyFive["x"].GetFloat(), firstButton["x"].GetFloat());
  EXPECT_FLOAT_EQ(twentyFive["y"].GetFloat(), firstButton["y"].GetFloat());
  EXPECT_FLOAT_EQ(s.Find("LightDot")["x"].GetFloat(), s.Find("DarkDot_1")["x"].GetFloat());
  EXPECT_TRUE(s.Exists("Level_49")) << "the neighbour of the page shown is filled";
  EXPECT_FALSE(s.Exists("Level_73")) << "pages further away are filled when reached";

  Tap(s, "Difficulty_2");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Visible("LevelPages")) << "the new pages wait while the old one fades";
  s.Ok("wait 0.5");
  EXPECT_TRUE(s.Visible("LevelPages"));
  EXPECT_EQ(PictureOf(s, "Title"), "Main/TitleDashi.png");
  EXPECT_FLOAT_EQ(s.Find("LightDot")["x"].GetFloat(), s.Find("DarkDot_0")["x"].GetFloat());

  Tap(s, "Difficulty_0");
  s.Ok("wait 0.5");
  EXPECT_FLOAT_EQ(s.Find("LightDot")["x"].GetFloat(), s.Find("DarkDot_1")["x"].GetFloat());
  EXPECT_FLOAT_EQ(s.Find("Level_25")["x"].GetFloat(), firstButton["x"].GetFloat());
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListPages, ADownloadedPackOf19MoreLevelsMakesThreePagesWithLevel49FirstOnTheThird) {
  DataDir dir;
  ASSERT_FALSE(dir.path().empty());
  WriteTextFile(dir / "shudu_update/UpdateCount.json", "[0, [3, 0, 19]]");
  // The pack holds its 19 levels (the counts are clamped to what it holds): copies of level 1.
  for (int level = 31; level <= 49; ++level)
    for (const char* prefix : {"", "a"})
      WriteTextFile(dir / ("shudu_update/json_g9_x/" + std::string(prefix) + "9_0_" + std::to_string(level) + ".json"),
                    sudokutest::ReadLevelText("json_g9_x/" + std::string(prefix) + "9_0_1.json"));
  SessionSetup setup;
  // The rating reward was paid, so merging a pack opens its levels (else they wait for it).
  setup.storeLines = {"shudu_update_updateGetData int 1", "user_lastComment string REWARD"};
  SudokuSession s(setup, dir.path());
  OpenListFromMenu(s, 3);
  EXPECT_TRUE(s.Exists("DarkDot_2"));
  EXPECT_FALSE(s.Exists("DarkDot_3")) << "49 levels make 3 pages";
  rapidjson::Document firstButton = s.Find("Level_1");
  SwipeToNextPage(s);
  SwipeToNextPage(s);
  rapidjson::Document last = s.Find("Level_49");
  ASSERT_TRUE(last.IsObject());
  EXPECT_FLOAT_EQ(last["x"].GetFloat(), firstButton["x"].GetFloat());
  EXPECT_FLOAT_EQ(last["y"].GetFloat(), firstButton["y"].GetFloat());
  EXPECT_FALSE(s.Exists("Level_50"));
  // Merging the pack opens every level.
  EXPECT_EQ(PictureOf(s, "Level_49"), "SelectHurdleScene/Passed.png");

  // The page shown is remembered while the app runs.
  Tap(s, "Back");
  s.Ok("wait 2");
  OpenListFromMenu(s, 3);
  EXPECT_FLOAT_EQ(s.Find("Level_49")["x"].GetFloat(), firstButton["x"].GetFloat());
  EXPECT_FLOAT_EQ(s.Find("LightDot")["x"].GetFloat(), s.Find("DarkDot_2")["x"].GetFloat());
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListPages, BackKeyLeavesForTheStartMenu) {
  SudokuSession s;
  OpenListFromMenu(s, 4);
  EXPECT_EQ(PictureOf(s, "Title"), "Main/PRumen.png");
  s.Ok("back");
  s.Ok("wait 2");
  EXPECT_TRUE(s.Exists("StartLayer"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
