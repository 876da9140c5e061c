/*
 * Pins down what the option, level list and key helpers return and which values they leave in
 * storage. The option tests run against in-memory stores that start empty, so the first reads show
 * the defaults. Their steps depend on order, as each call may change what the next one reads. The
 * level list and key tests call plain functions and compare the results with fixed values.
 */
#include <gtest/gtest.h>

#include "games/sudoku/rules/cell.h"
#include "games/sudoku/rules/game_options.h"
#include "games/sudoku/rules/level_list.h"
#include "games/sudoku/rules/memory_stores.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {
namespace {

TEST(SudokuOptions, WriteStatusByBoard) {
  MemoryKeyValueStore config;
  config.SetInt(kKeyWriteStatus, kWriteNotes);
  EXPECT_EQ(InitialWriteStatus(kMode6, config), kWriteNotes);  // 4x4 and 6x6 keep notes on
  EXPECT_EQ(InitialWriteStatus(kMode4, config), kWriteNotes);
  // Notes are stored again on each pass because the read itself writes digits back. The last pass
  // leaves digits stored, which is why kMode4 then reads digits: small boards follow the stored
  // value and do not force notes.
  for (int mode : {kMode9, kModeX, kModeP}) {
    config.SetInt(kKeyWriteStatus, kWriteNotes);
    EXPECT_EQ(InitialWriteStatus(mode, config), kWriteDigits);
    EXPECT_EQ(config.GetInt(kKeyWriteStatus, -1), kWriteDigits);  // and reset the stored value
  }
  EXPECT_EQ(InitialWriteStatus(kMode4, config), kWriteDigits);
  EXPECT_EQ(ToggleWriteStatus(config, kWriteDigits), kWriteNotes);
  EXPECT_EQ(config.GetInt(kKeyWriteStatus, -1), kWriteNotes);
}

TEST(SudokuOptions, ConflictSwitchTipsAndGuides) {
  MemoryKeyValueStore config, kv;
  // With nothing stored the switch reads as on, so the first toggle turns it off and stores 0. The
  // 7 further down shows that a nonzero value other than 1 also counts as on.
  EXPECT_TRUE(ReadCheckErr(config));
  EXPECT_FALSE(ToggleCheckErr(config));
  EXPECT_EQ(config.GetInt(kKeyCheckErr, -1), 0);
  EXPECT_TRUE(ToggleCheckErr(config));
  config.SetInt(kKeyCheckErr, 7);
  EXPECT_TRUE(ReadCheckErr(config));

  for (int n = 0; n < 5; ++n) EXPECT_TRUE(NeedShowTip(kv, n));
  StoreTipChoice(kv, 2, false);  // confirmed without the tick: shown again next time
  EXPECT_TRUE(NeedShowTip(kv, 2));
  StoreTipChoice(kv, 2, true);
  EXPECT_FALSE(NeedShowTip(kv, 2));
  EXPECT_EQ(kv.GetInt("Shudu_Tip_2", 0), 1);
  EXPECT_TRUE(NeedShowTip(kv, 3));

  EXPECT_FALSE(GuideSeen(kv, kModeX));
  SetGuideSeen(kv, kModeX);
  EXPECT_TRUE(kv.GetBool("sodu_guide_x", false));
  EXPECT_FALSE(GuideSeen(kv, kMode4));
}

// A page holds 24 levels and pages count from 0: level 48 gives (48 - 1) / 24 = 1 and level 49
// gives 2. PageCount rounds up, so 110 levels need 5 pages.
TEST(SudokuLevelList, PagesAndButtons) {
  EXPECT_EQ(PageCount(49), 3);
  EXPECT_EQ(PageOfLevel(49), 2);
  EXPECT_EQ(PageOfLevel(48), 1);
  EXPECT_EQ(PageCount(110), 5);
  EXPECT_EQ(PageCount(24), 1);
  EXPECT_EQ(PageCount(0), 0);
  // At least nine levels are shown as open, so with a stored count of 1 level 9 is available and
  // level 10 is locked.
  EXPECT_EQ(ShownOpenCount(1), 9);
  EXPECT_EQ(ShownOpenCount(30), 30);
  EXPECT_EQ(LevelButtonKindOf(9, ShownOpenCount(1), 0), LevelButtonKind::kPassed);
  EXPECT_EQ(LevelButtonKindOf(10, ShownOpenCount(1), 0), LevelButtonKind::kLocked);
  EXPECT_EQ(LevelButtonKindOf(4, 9, 4), LevelButtonKind::kCurrent);
  // Level 24p+1 sits at the top left, 24p+24 at the bottom right.
  const ButtonPosition first = LevelButtonPosition(0, 720, 100);
  const ButtonPosition last = LevelButtonPosition(23, 720, 100);
  // The 24 buttons form 4 columns 156 apart and 6 rows 130 apart. The first button has the larger
  // y, so y grows upwards.
  EXPECT_FLOAT_EQ(first.x, 360 - 189 - 45);
  EXPECT_FLOAT_EQ(first.y, 230 + 5 * 130);
  EXPECT_FLOAT_EQ(last.x, 360 - 189 - 45 + 3 * 156);
  EXPECT_FLOAT_EQ(last.y, 230);
}

// Hours appear from 3600 seconds on, or earlier when hourForm is set, and are not padded: 36005 is
// 10 * 3600 + 5. Negative times show as zero.
TEST(SudokuLevelList, ClockText) {
  struct Case {
    int seconds;
    bool hourForm;
    const char* text;
  } cases[] = {{0, false, "00:00"},    {9, false, "00:09"},      {61, false, "01:01"},
               {3599, false, "59:59"}, {3600, false, "1:00:00"}, {36005, false, "10:00:05"},
               {59, true, "0:00:59"},  {-5, false, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.seconds, c.hourForm), c.text) << c.seconds;
}

// Saved progress is found by these exact strings, so changing one would leave existing values
// unread. The guide key ends in a board suffix and not the mode number: mode 0 gives "4" and mode
// 4 gives "p".
TEST(SudokuKeys, StoredNames) {
  EXPECT_EQ(KeyOpenCount(2, 1), "SudoTag_2_1");
  EXPECT_EQ(KeyCurrentLevel(0, 0), "SudoCur_0_0");
  EXPECT_EQ(KeyBestTime(3, 2, 30), "HisTm_3_2_30");
  EXPECT_EQ(KeyRunningTime(1, 0, 7), "CurTm_1_0_7");
  EXPECT_EQ(KeyDifficulty(4), "SudoTag_4");
  EXPECT_EQ(KeyTaskLevel(2, 0, 2), "2_0_2");
  EXPECT_EQ(KeyTaskFinished(2, 1, 17), "finish_2_1_17");
  EXPECT_EQ(KeyTaskRewardClaimed(2, 2), "lingqu_2_2");
  EXPECT_EQ(KeyGuideSeen(0), "sodu_guide_4");
  EXPECT_EQ(KeyGuideSeen(4), "sodu_guide_p");
  EXPECT_STREQ(kKeyHintCount, "tag_shudu_tishi_count");
  EXPECT_STREQ(kKeyMode, "TagSoduMode");
}

}  // namespace
}  // namespace shudu
