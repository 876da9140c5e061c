// The buttons of the Sudoku dialogs through the driver: the pause dialog's conflict switch and
// ways out, the level-solved dialog's times, share and banner, and the all-solved dialog's two
// ways on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sudoku_list_session.h"

namespace {

using namespace sudokulist;

// A failed ASSERT here ends only this helper, so the calling test still carries on. The 0.6 s wait
// gives the box time to drop in and come to rest before a test taps one of its buttons.
void OpenPause(SudokuSession& s) {
  s.OpenLevel(2, 0, 1);
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.6");
  ASSERT_TRUE(s.Exists("PauseLayer"));
}

// Opens the level at difficulty 0, enters its known answer and waits 1.6 s, because the result
// dialog opens with a delay; callers look for it right after this returns.
void Solve(SudokuSession& s, int mode, int level) {
  s.OpenLevel(mode, 0, level);
  s.SolveWith(sudokutest::LevelAnswer(mode, 0, level));
  s.Ok("wait 1.6");
}

// Reading the host's calls also forgets them, so each use returns just what was called since the
// previous one. A bare call whose result is dropped therefore sets a fresh starting point. A reply
// without "calls" gives an empty list.
std::vector<std::string> HostMethods(SudokuSession& s) {
  rapidjson::Document d = s.Ok("host");
  std::vector<std::string> out;
  if (d.HasMember("calls"))
    for (const auto& c : d["calls"].GetArray()) out.push_back(c["method"].GetString());
  return out;
}
bool Called(const std::vector<std::string>& methods, const std::string& m) {
  return std::find(methods.begin(), methods.end(), m) != methods.end();
}

TEST(SudokuPauseDialog, TheConflictSwitchFlipsTheStoredOptionAndItsPictureAndStaysOpen) {
  SudokuSession s;
  OpenPause(s);
  EXPECT_EQ(s.Picture("CheckErr"), "Pause/OpenCheckErr.png") << "conflicts are marked unless switched off";
  Tap(s, "CheckErr");
  s.Ok("frames 2");
  // Off is stored as 0 and on as 1; -1 matches neither.
  EXPECT_EQ(ConfigInt(s, "Shudu_Tag_CheckErr", -1), 0);
  EXPECT_EQ(s.Picture("CheckErr"), "Pause/CloseCheckErr.png");
  EXPECT_TRUE(s.Exists("PauseLayer"));
  // A closing dialog stays in the tree while its box shrinks, so the check two frames after the
  // tap could not tell open from closing. Half a second later it can.
  s.Ok("wait 0.5");
  EXPECT_TRUE(s.Exists("PauseLayer"));

  // A new pause dialog shows the stored choice; switching again turns marks back on.
  Tap(s, "Continue");
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.6");
  EXPECT_EQ(s.Picture("CheckErr"), "Pause/CloseCheckErr.png");
  Tap(s, "CheckErr");
  s.Ok("frames 2");
  EXPECT_EQ(ConfigInt(s, "Shudu_Tag_CheckErr", -1), 1);
  EXPECT_EQ(s.Picture("CheckErr"), "Pause/OpenCheckErr.png");
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPauseDialog, HomeLeavesForTheStartMenuThroughAFade) {
  SudokuSession s;
  OpenPause(s);
  Tap(s, "Home");
  s.Ok("wait 0.5");
  EXPECT_TRUE(s.Exists("Normal9LayerName")) << "the fade takes 1.5 s";
  // Together with the first wait this makes 2 s, past the end of the fade.
  s.Ok("wait 1.5");
  EXPECT_TRUE(s.Exists("StartLayer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuSuccessDialog, ShowsUsedAndBestTimesHidesTheBannerAndOffersShare) {
  SudokuSession s;
  s.Ok("setkv HisTm_0_0_1 int 5");  // an older best that this solve cannot beat
  HostMethods(s);
  Solve(s, 0, 1);
  ASSERT_TRUE(s.Exists("SuccessLayerName"));
  const std::string used = s.Text("UsedTime");
  EXPECT_FALSE(used.empty());
  // Different texts show that the two labels do not draw the same value.
  EXPECT_NE(used, "00:05");
  EXPECT_EQ(s.Text("BestTime"), "00:05");
  EXPECT_TRUE(s.Exists("Share"));
  // This read also empties the record, so the showBannerStatic expected below must come from the
  // taps on Share or Next.
  EXPECT_TRUE(Called(HostMethods(s), "hideBannerStatic"));

  Tap(s, "Share");
  s.Ok("frames 3");
  EXPECT_TRUE(s.Exists("SuccessLayerName")) << "sharing keeps the dialog";
  Tap(s, "Next");
  s.Ok("frames 3");
  EXPECT_TRUE(Called(HostMethods(s), "showBannerStatic"));
  EXPECT_FALSE(s.Exists("SuccessLayerName"));
  EXPECT_EQ(s.Text("level_number"), "2");
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuSuccessDialog, NoShareButtonWhenTheHostDoesNotShare) {
  SudokuSession s;
  // Set before the solve, so that the answer is in place when the dialog is built.
  s.Ok("answer isShowShare 0");
  Solve(s, 0, 1);
  ASSERT_TRUE(s.Exists("SuccessLayerName"));
  EXPECT_FALSE(s.Exists("Share"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuSuccessDialog, JapaneseTimesAreDrawnSmallerAndFurtherRight) {
  // Returns the clock's width and the gap from the caption's right edge to the clock's left edge.
  // With a caption at 100 that is 80 wide and a clock at 190, the gap is 190 - (100 + 80) = 10.
  auto clockBox = [](const std::string& locale) {
    SessionSetup setup;
    setup.locale = locale;
    SudokuSession s(setup);
    Solve(s, 0, 1);
    rapidjson::Document used = s.Find("UsedTime");
    rapidjson::Document caption = s.Find("UsedTimeDecs");
    EXPECT_TRUE(used.IsObject() && caption.IsObject()) << locale;
    // Stays empty if a node is missing, and the size checks below then stop the test before it
    // indexes. ASSERT cannot be used in here because the lambda returns a value.
    std::vector<float> out;
    if (used.IsObject() && caption.IsObject())
      out = {used["box"][2].GetFloat(), used["box"][0].GetFloat() - (caption["box"][0].GetFloat() + caption["box"][2].GetFloat())};
    EXPECT_EQ(s.finish(), 0);
    return out;
  };
  const std::vector<float> en = clockBox("en_US");
  const std::vector<float> ja = clockBox("ja_JP");
  ASSERT_EQ(en.size(), 2u);
  ASSERT_EQ(ja.size(), 2u);
  EXPECT_NEAR(ja[0], en[0] * 0.75f, 1.f) << "clock width";
  EXPECT_GT(ja[1], en[1] + 5) << "gap between caption and clock";
}

// Counts repeated calls, where Called only tells whether there was one.
int Count(const std::vector<std::string>& methods, const std::string& m) {
  return int(std::count(methods.begin(), methods.end(), m));
}

// Solves the last 4x4 level with the online parameter "shuduads" (none when empty) and answers
// how many interstitials were asked of the host by the time the all-solved dialog is open.
int InterstitialsAfterLastLevel(SudokuSession& s, const std::string& shuduads) {
  if (!shuduads.empty()) s.Ok("answer param shuduads " + shuduads);
  HostMethods(s);
  Solve(s, 0, 60);
  EXPECT_TRUE(s.Exists("CleanLayer"));
  return Count(HostMethods(s), "showInterstitialStatic");
}

TEST(SudokuCleanDialog, AsksForAnInterstitialEveryShuduadsRequestsSecondByDefault) {
  // No rating is due: the reward was paid and the player asked not to be prompted, so only the
  // interstitials follow the solves.
  SessionSetup noRating;
  noRating.storeLines = {"user_lastComment string REWARD", "KVL_COMMENT_FEEDBACK int 1"};
  SudokuSession plain(noRating);
  // The later runs are compared with this count, not with a fixed number. If every second request
  // shows one, two requests give 1 by default and 2 with "1", a difference of one.
  const int byDefault = InterstitialsAfterLastLevel(plain, "");
  EXPECT_FALSE(plain.Exists("Reputation")) << "no rating is due";
  EXPECT_EQ(plain.finish(), 0);
  SudokuSession everyOne(noRating);
  EXPECT_EQ(InterstitialsAfterLastLevel(everyOne, "1"), byDefault + 1);
  EXPECT_EQ(everyOne.finish(), 0);
  SudokuSession notANumber(noRating);
  // Text that is not a number must behave like no parameter at all.
  EXPECT_EQ(InterstitialsAfterLastLevel(notANumber, "often"), byDefault);
  EXPECT_EQ(notANumber.finish(), 0);
}

TEST(SudokuCleanDialog, StartOverOpensTheFirstLevelAtOnce) {
  SudokuSession s;
  Solve(s, 0, 60);
  ASSERT_TRUE(s.Exists("CleanLayer"));
  Tap(s, "ReOne");
  s.Ok("frames 3");
  EXPECT_FALSE(s.Exists("CleanLayer"));
  EXPECT_EQ(s.Text("level_number"), "1");
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuCleanDialog, AnotherBoardGoesToTheStartMenuAtOnce) {
  SudokuSession s;
  Solve(s, 0, 60);
  ASSERT_TRUE(s.Exists("CleanLayer"));
  Tap(s, "OtherMode");
  // Three frames are far shorter than the 1.5 s fade of the pause dialog's Home button, so this
  // way out has to switch without one.
  s.Ok("frames 3");
  EXPECT_TRUE(s.Exists("StartLayer"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
