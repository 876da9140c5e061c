// The daily tasks of the 9x9 level list through the driver: the draw on a new day, the task
// dialog's rows, going to a task level, and rewards paid once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sudoku_list_session.h"

namespace {

using namespace sudokulist;

// 1772445600 lies 36000 seconds, ten hours, past a UTC midnight, so adding 3600 stays within the
// same UTC day while adding kDay reaches the next one.
constexpr long long kDay0 = 1772445600;  // the sessions' clock at start
constexpr long long kDay = 86400;

// Reads the keys "2_<difficulty>_<k>" for k below count, so difficulty 1 with count 2 reads 2_1_0
// and 2_1_1. A missing key gives 0, which is below the lowest level and so fails the callers'
// range checks. The config must be a JSON object, which Config() guarantees.
std::vector<int> TaskLevels(const rapidjson::Document& config, int difficulty, int count) {
  std::vector<int> out;
  for (int k = 0; k < count; ++k) {
    const std::string key = "2_" + std::to_string(difficulty) + "_" + std::to_string(k);
    out.push_back(config.HasMember(key.c_str()) ? config[key.c_str()].GetInt() : 0);
  }
  return out;
}

// The centre of the row button of a difficulty in the task dialog.
void TapRowButton(SudokuSession& s, int difficulty) {
  rapidjson::Document row = TreeNode(s, "TaskRow_" + std::to_string(difficulty));
  // The pointer leads into the row document, so row has to stay alive until the tap position is
  // computed. ASSERT_NE leaves only this helper when the button is missing; the calling test runs
  // on.
  const rapidjson::Value* button = ChildNamed(row, "RowBtn");
  ASSERT_NE(button, nullptr) << "row " << difficulty;
  const Point c = Centre(*button);
  s.TapAt(c.x, c.y);
}

// Gives an empty string when the row or its button is absent, so a comparison with a picture name
// fails as an ordinary expectation instead of reading through null.
std::string RowButtonPicture(SudokuSession& s, int difficulty) {
  rapidjson::Document row = TreeNode(s, "TaskRow_" + std::to_string(difficulty));
  const rapidjson::Value* button = ChildNamed(row, "RowBtn");
  return button ? (*button)["picture"].GetString() : "";
}

// A row that is absent altogether also gives false, because ChildNamed returns null for anything
// but an object.
bool RowHas(SudokuSession& s, int difficulty, const std::string& child) {
  rapidjson::Document row = TreeNode(s, "TaskRow_" + std::to_string(difficulty));
  return ChildNamed(row, child) != nullptr;
}

TEST(SudokuListTasks, EachNewDayDrawsThreeTwoAndOneTaskLevelsWithinTheOpenLevels) {
  SessionSetup setup;
  // Opens 40 beginner levels. Nothing is stored for the other two difficulties, so they keep the
  // nine levels of a first visit, which gives the limits 40, 9, 9 below.
  setup.storeLines = {"SudoTag_2_0 int 40"};
  SudokuSession s(setup);
  OpenListFromMenu(s, 2);
  rapidjson::Document config = Config(s);
  ASSERT_TRUE(config.HasMember("Shudu_Time"));
  const int drawnAt = config["Shudu_Time"].GetInt();
  EXPECT_GE(drawnAt, kDay0);
  const int counts[3] = {3, 2, 1};
  const int open[3] = {40, 9, 9};
  std::vector<std::vector<int>> drawn;
  for (int d = 0; d < 3; ++d) {
    std::vector<int> levels = TaskLevels(config, d, counts[d]);
    for (size_t k = 0; k < levels.size(); ++k) {
      EXPECT_GE(levels[k], 1) << d;
      EXPECT_LE(levels[k], open[d]) << d;
      // Comparing neighbours with a strict less-than checks order and distinctness at once: 4, 4,
      // 9 would fail at the second level.
      if (k > 0) {
        EXPECT_LT(levels[k - 1], levels[k]) << "ascending and distinct, difficulty " << d;
      }
      // The finish key carries the level number, not the position in the draw: if the first
      // beginner task is level 12, the key is finish_2_0_12. A fresh draw must store it as 0, not
      // leave it out.
      const std::string finish = "finish_2_" + std::to_string(d) + "_" + std::to_string(levels[k]);
      EXPECT_TRUE(config.HasMember(finish.c_str()) && config[finish.c_str()].GetInt() == 0) << finish;
    }
    // The position just past the draw must not exist: 2_0_3, 2_1_2 and 2_2_1 for the counts 3, 2
    // and 1.
    const std::string extra = "2_" + std::to_string(d) + "_" + std::to_string(counts[d]);
    EXPECT_FALSE(config.HasMember(extra.c_str())) << extra;
    const std::string claimed = "lingqu_2_" + std::to_string(d);
    EXPECT_EQ(config[claimed.c_str()].GetInt(), 0);
    drawn.push_back(levels);
  }
  EXPECT_TRUE(s.Exists("TaskBtn"));
  EXPECT_FALSE(s.Exists("BoxAniName")) << "nothing to claim yet";

  // The same day keeps the tasks.
  Tap(s, "Back");
  s.Ok("wait 2");
  // The clock moves while the start menu is shown, so the next opening of the list is what meets
  // the new time.
  s.Ok("time " + std::to_string(kDay0 + 3600));
  OpenListFromMenu(s, 2);
  rapidjson::Document again = Config(s);
  // An unchanged time stamp, though the clock is an hour further on, shows that the list did not
  // draw again.
  EXPECT_EQ(again["Shudu_Time"].GetInt(), drawnAt);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(TaskLevels(again, d, counts[d]), drawn[d]);

  // The next day draws anew.
  Tap(s, "Back");
  s.Ok("wait 2");
  s.Ok("time " + std::to_string(kDay0 + kDay));
  OpenListFromMenu(s, 2);
  rapidjson::Document next = Config(s);
  // The new stamp is the sign of a new draw; the levels themselves are not compared with the
  // earlier ones.
  EXPECT_GE(next["Shudu_Time"].GetInt(), kDay0 + kDay);
  EXPECT_EQ(s.finish(), 0);
}

// One record of the progress backup "shudu_hurdletick.sodu".
std::string BackupRecord(const std::string& key, int32_t first, int32_t second) {
  // A record is 76 bytes: the key padded with zero bytes up to offset 64, then two 32-bit integers
  // in the machine's byte order at 64 and 68, and four bytes left zero. Replacing key.size() bytes
  // with the key keeps the length, so the key must fit in the first 64 bytes.
  std::string r(76, '\0');
  r.replace(0, key.size(), key);
  std::memcpy(&r[64], &first, 4);
  std::memcpy(&r[68], &second, 4);
  return r;
}

// A damaged backup claims billions of open levels: the list opens at once on the 110 levels that
// exist and the day's tasks lie among them.
TEST(SudokuListTasks, AHugeStoredOpenCountIsReadAsTheLevelTotal) {
  // Declared before the session, so it is destroyed after it and the directory outlives the
  // session object that uses it. The same order holds in the other tests that fill a directory.
  DataDir dir;
  // The two records stand back to back, 152 bytes in all. 2147483647 is the largest 32-bit signed
  // value, so adding even one to it unclamped would overflow.
  WriteTextFile(dir / "shudu_hurdletick.sodu", BackupRecord("SudoTag_2_0", 2147483647, 0) +
                                                   BackupRecord("SudoCur_2_0", 0, 2147483647));
  SudokuSession s({}, dir.path());
  OpenListFromMenu(s, 2);
  EXPECT_TRUE(s.Exists("DarkDot_4"));
  EXPECT_FALSE(s.Exists("DarkDot_5")) << "110 levels make five pages";
  rapidjson::Document config = Config(s);
  for (int level : TaskLevels(config, 0, 3)) {
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 110);
  }
  EXPECT_EQ(s.finish(), 0);
}

// Tasks of today: beginner 2, 4, 7 all solved; intermediate 3 solved and 5 not; master 6 solved.
std::string PreparedTasks() {
  // The stamp kDay0 makes these the tasks of the session's first day, so opening the list keeps
  // them. Positions and finish keys meet through the level number: 2_1_1 is 5, and its state is
  // finish_2_1_5.
  return "{\"Shudu_Time\":" + std::to_string(kDay0) +
         ",\"2_0_0\":2,\"2_0_1\":4,\"2_0_2\":7,\"finish_2_0_2\":1,\"finish_2_0_4\":1,"
         "\"finish_2_0_7\":1,\"lingqu_2_0\":0,"
         "\"2_1_0\":3,\"2_1_1\":5,\"finish_2_1_3\":1,\"finish_2_1_5\":0,\"lingqu_2_1\":0,"
         "\"2_2_0\":6,\"finish_2_2_6\":1,\"lingqu_2_2\":0}";
}

TEST(SudokuListTasks, TheDialogShowsEachRowPaysEachRewardOnceAndSendsToTheFirstUnsolvedLevel) {
  DataDir dir;
  WriteRecordFile(dir / "ShuduCfg.dat", PreparedTasks());
  SudokuSession s({}, dir.path());
  OpenListFromMenu(s, 2);
  EXPECT_TRUE(s.Exists("BoxAniName")) << "rewards wait to be claimed";

  Tap(s, "TaskBtn");
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("TaskLayer"));
  rapidjson::Document row0 = TreeNode(s, "TaskRow_0");
  const rapidjson::Value* level0 = ChildNamed(row0, "TaskLevel_0");
  ASSERT_NE(level0, nullptr);
  EXPECT_STREQ((*level0)["text"].GetString(), "Level 2");
  EXPECT_STREQ((*ChildNamed(row0, "TaskLevel_2"))["text"].GetString(), "Level 7");
  for (const char* tick : {"TaskDone_0", "TaskDone_1", "TaskDone_2"}) EXPECT_NE(ChildNamed(row0, tick), nullptr);
  EXPECT_EQ(RowButtonPicture(s, 0), "Shudu_Task/kelingqu.png");
  EXPECT_TRUE(RowHas(s, 0, "SpriteAni"));
  // One unsolved level is enough to withhold the reward: level 3 is ticked and level 5 is not, so
  // the row offers the way to a level instead of a claim.
  EXPECT_EQ(RowButtonPicture(s, 1), "Shudu_Task/qianwang.png");
  EXPECT_TRUE(RowHas(s, 1, "TaskDone_0"));
  EXPECT_FALSE(RowHas(s, 1, "TaskDone_1"));
  EXPECT_FALSE(RowHas(s, 1, "SpriteAni"));
  EXPECT_EQ(RowButtonPicture(s, 2), "Shudu_Task/kelingqu.png");

  // Beginner pays 3 hints, once.
  TapRowButton(s, 0);
  s.Ok("frames 2");
  // The session starts with 3 hints, so the beginner reward brings the count to 6. The second tap
  // must leave it there, and the master reward then makes it 14.
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", 0), 3 + 3);
  EXPECT_EQ(ConfigInt(s, "lingqu_2_0", 0), 1);
  EXPECT_EQ(RowButtonPicture(s, 0), "Shudu_Task/yilingqu.png");
  EXPECT_FALSE(RowHas(s, 0, "SpriteAni"));
  EXPECT_TRUE(s.Visible("LingquAct"));
  EXPECT_EQ(s.Text("RewardText"), "You got 3 hints!");
  EXPECT_TRUE(s.Exists("BoxAniName")) << "master's reward still waits";
  TapRowButton(s, 0);
  s.Ok("frames 2");
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", 0), 6) << "a reward is paid once";

  // Master pays 8; then nothing is left to claim.
  TapRowButton(s, 2);
  s.Ok("frames 2");
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", 0), 6 + 8);
  EXPECT_EQ(s.Text("RewardText"), "You got 8 hints!");
  EXPECT_FALSE(s.Exists("BoxAniName"));
  s.Ok("wait 3.1");
  EXPECT_FALSE(s.Exists("LingquAct")) << "the reward message goes after 3 s";

  // Intermediate: go to its first unsolved task level.
  TapRowButton(s, 1);
  // Going to a task closes the dialog and switches the list to that difficulty. Level 3 is already
  // solved, so level 5 becomes the current one, both on its button and in the store.
  s.Ok("wait 0.6");
  EXPECT_FALSE(s.Exists("TaskLayer"));
  EXPECT_EQ(s.Picture("Difficulty_1"), "SelectHurdleScene/Zhong_Light.png");
  EXPECT_EQ(s.KvInt("SudoTag_2", -1), 1);
  EXPECT_EQ(s.Picture("Level_5"), "SelectHurdleScene/Cur.png");
  EXPECT_EQ(s.KvInt("SudoCur_2_1", 0), 5);

  // Claimed stays claimed when the list opens again; the close button closes the dialog.
  Tap(s, "Back");
  s.Ok("wait 2");
  OpenListFromMenu(s, 2);
  Tap(s, "TaskBtn");
  s.Ok("wait 0.5");
  EXPECT_EQ(RowButtonPicture(s, 0), "Shudu_Task/yilingqu.png");
  EXPECT_EQ(RowButtonPicture(s, 2), "Shudu_Task/yilingqu.png");
  Tap(s, "Button_Close");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("TaskLayer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListTasks, AMissedDayLosesItsUnclaimedRewards) {
  DataDir dir;
  WriteRecordFile(dir / "ShuduCfg.dat", PreparedTasks());
  SessionSetup setup;
  // The app starts two days after the stamp in the prepared file, so the stored tasks are out of
  // date when the list first opens.
  setup.extraArgs = {"--time", std::to_string(kDay0 + 2 * kDay)};
  SudokuSession s(setup, dir.path());
  OpenListFromMenu(s, 2);
  EXPECT_FALSE(s.Exists("BoxAniName"));
  rapidjson::Document config = Config(s);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(config[("lingqu_2_" + std::to_string(d)).c_str()].GetInt(), 0);
  Tap(s, "TaskBtn");
  s.Ok("wait 0.5");
  // The prepared beginner and master rows were ready to claim; showing the go button instead means
  // their solved tasks have been replaced by unsolved ones.
  for (int d = 0; d < 3; ++d) EXPECT_EQ(RowButtonPicture(s, d), "Shudu_Task/qianwang.png") << d;
  s.Ok("back");
  s.Ok("wait 2");
  EXPECT_FALSE(s.Exists("TaskLayer"));
  EXPECT_TRUE(s.Exists("SelectHurdleLayer")) << "the back key closes the dialog first";
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuListTasks, SolvingTheMasterTaskLevelTicksItAndItsRewardIsEightHints) {
  SudokuSession s;
  OpenListFromMenu(s, 2);
  // The level is drawn at run time, so it is read from the data file. A missing key gives 0 and
  // stops the test at the range check before a button name is built from it.
  const int level = ConfigInt(s, "2_2_0", 0);
  ASSERT_GE(level, 1);
  ASSERT_LE(level, 9);
  Tap(s, "TaskBtn");
  s.Ok("wait 0.5");
  // This tap has to come before the level is tapped: it switches the list to master, and the
  // Level_ buttons carry the same names in every difficulty.
  TapRowButton(s, 2);
  s.Ok("wait 0.6");
  EXPECT_EQ(s.Picture("Difficulty_2"), "SelectHurdleScene/Dashi_Light.png");
  Tap(s, "Level_" + std::to_string(level));
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("Normal9LayerName"));
  s.SolveWith(sudokutest::LevelAnswer(2, 2, level));
  s.Ok("wait 1.6");
  ASSERT_TRUE(s.Exists("SuccessLayerName"));
  EXPECT_EQ(ConfigInt(s, "finish_2_2_" + std::to_string(level), 0), 1);
  Tap(s, "SelectHurdle");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("SelectHurdleLayer"));
  EXPECT_TRUE(s.Exists("BoxAniName"));
  // Read before the claim, so the later check measures only the reward. The default 3 is the
  // starting stock, used if no count has been stored yet; the total after the claim would then be
  // 11.
  const int hints = s.KvInt("tag_shudu_tishi_count", 3);
  Tap(s, "TaskBtn");
  s.Ok("wait 0.5");
  EXPECT_EQ(RowButtonPicture(s, 2), "Shudu_Task/kelingqu.png");
  TapRowButton(s, 2);
  s.Ok("frames 2");
  EXPECT_EQ(s.KvInt("tag_shudu_tishi_count", 0), hints + 8);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
