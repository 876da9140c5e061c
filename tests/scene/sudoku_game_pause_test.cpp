// Pausing through the driver: the pause button, the return from the background (a second or
// more comes back paused), the guide from the pause dialog, and the two ways the stopped game
// used to stay stopped: help on a board without guide pictures, and a pause dialog over the guide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sudoku_game_session.h"

namespace {

using sudokutest::SudokuSession;

// The clock runs: its text changes within a little more than a second.
bool ClockRuns(SudokuSession& s) {
  const std::string before = s.Text("clock");
  s.Ok("wait 1.1");
  return s.Text("clock") != before;
}

TEST(SudokuPause, ABriefTripToTheBackgroundDoesNotPause) {
  SudokuSession s;
  s.OpenLevel(2, 0, 1);
  s.Ok("wait 1.05");
  EXPECT_EQ(s.Text("clock"), "00:01");
  s.Ok("background");
  s.Ok("wait 0.5");
  s.Ok("foreground");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPause, TwoSecondsInTheBackgroundComeBackPausedAndHelpResumes) {
  SudokuSession s;
  s.OpenLevel(2, 0, 1);
  s.Ok("wait 1");
  s.Ok("background");
  EXPECT_NE(s.Kv("EnterBackTickTag"), "null");
  s.Ok("wait 2");
  s.Ok("foreground");
  EXPECT_FALSE(s.Exists("PauseLayer")) << "the dialog comes 0.2 s later";
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("PauseLayer"));
  EXPECT_FALSE(ClockRuns(s));
  // Every button of this dialog resumes, its help button too, and no guide opens.
  ASSERT_TRUE(s.TapPicture("Pause/Help.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_FALSE(s.Exists("GuideName"));
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.finish(), 0);
}

// Once the board is solved the pause button does nothing, as the keyboard's pause key: a pause
// dialog under the success dialog would be left open, and its clock stopped, by "again".
TEST(SudokuPause, ThePauseButtonDoesNothingOnceTheBoardIsSolved) {
  SudokuSession s;
  s.OpenLevel(0, 0, 5);
  s.SolveWith(sudokutest::LevelAnswer(0, 0, 5));
  s.Ok("frames 2");
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  s.Ok("wait 1.5");
  ASSERT_TRUE(s.Exists("SuccessLayerName"));
  ASSERT_TRUE(s.TapPicture("OverLayer/Replay.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("SuccessLayerName"));
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPause, PauseButtonStopsTheClockAndContinueResumes) {
  SudokuSession s;
  s.OpenLevel(0, 0, 1);
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.4");
  ASSERT_TRUE(s.Exists("PauseLayer"));
  EXPECT_FALSE(ClockRuns(s));
  // The key of pause does nothing more while the dialog is open; digits do nothing either.
  s.Key("p");
  s.Ok("wait 0.4");
  ASSERT_TRUE(s.TapPicture("Pause/Continue.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_TRUE(ClockRuns(s));
  // Space pauses from the keyboard.
  s.Key("space");
  s.Ok("wait 0.4");
  EXPECT_TRUE(s.Exists("PauseLayer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPause, HelpShowsTheGuideOfTheBoardAndTheClockWaitsForIt) {
  SudokuSession s;
  s.OpenLevel(2, 0, 1);
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.4");
  ASSERT_TRUE(s.TapPicture("Pause/Help.png"));
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("GuideName"));
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_FALSE(ClockRuns(s));
  // Three pages; a tap turns each, the last one ends the guide.
  for (int page = 0; page < 3; ++page) {
    s.TapAt(360, 640);
    s.Ok("wait 0.6");
  }
  EXPECT_FALSE(s.Exists("GuideName"));
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPause, RestartAsksFirstCancelResumesConfirmClearsTheBoard) {
  sudokutest::SessionSetup setup;
  setup.storeLines = {"tag_shudu_tishi_count int 3"};
  SudokuSession s(setup);
  s.OpenLevel(1, 0, 1);
  std::vector<std::pair<int, int>> empty;
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y)
      if (s.Cell(x, y).kind == "player") empty.emplace_back(x, y);
  ASSERT_GE(empty.size(), 2u);
  s.TapCell(empty[0].first, empty[0].second);
  s.TapButton(3);
  s.TapCell(empty[1].first, empty[1].second);
  s.TapButton(21);
  ASSERT_EQ(s.Cell(empty[1].first, empty[1].second).kind, "hint");
  s.Ok("wait 2");

  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.4");
  ASSERT_TRUE(s.TapPicture("Pause/Replay.png"));
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.Exists("ConfirmLayer"));
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_FALSE(ClockRuns(s)) << "the game stays stopped while the question is open";
  // Coming back from the background does not lay a pause dialog over the question.
  s.Ok("background");
  s.Ok("wait 2");
  s.Ok("foreground");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  ASSERT_TRUE(s.TapPicture("ConfirmLayer/Cancel.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("ConfirmLayer"));
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.Cell(empty[0].first, empty[0].second).digits, std::vector<int>{3});

  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.4");
  ASSERT_TRUE(s.TapPicture("Pause/Replay.png"));
  s.Ok("wait 0.5");
  ASSERT_TRUE(s.TapPicture("ConfirmLayer/Confirm.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("ConfirmLayer"));
  EXPECT_TRUE(s.Cell(empty[0].first, empty[0].second).digits.empty());
  EXPECT_EQ(s.Cell(empty[1].first, empty[1].second).kind, "player");
  EXPECT_TRUE(s.Cell(empty[1].first, empty[1].second).digits.empty());
  EXPECT_EQ(s.Text("txt"), "2") << "the hint spent is not returned";
  EXPECT_EQ(s.Text("clock"), "00:00");
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPause, WithTheConflictSwitchOffNothingIsMarked) {
  SudokuSession s;
  s.OpenLevel(2, 0, 1);
  // A given's digit entered into an empty cell of its row is a conflict.
  int gx = -1, px = -1, row = -1;
  for (int y = 0; y < 9 && row < 0; ++y) {
    gx = px = -1;
    for (int x = 0; x < 9; ++x) {
      const auto c = s.Cell(x, y);
      if (c.kind == "given" && gx < 0) gx = x;
      if (c.kind == "player" && c.digits.empty() && px < 0) px = x;
    }
    if (gx >= 0 && px >= 0) row = y;
  }
  ASSERT_GE(row, 0);
  const int digit = s.Cell(gx, row).digits[0];
  s.TapCell(px, row);
  s.TapButton(digit);
  ASSERT_TRUE(s.Cell(px, row).error);

  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.4");
  ASSERT_TRUE(s.TapPicture("Pause/OpenCheckErr.png"));
  EXPECT_FALSE(s.WithPicture("Pause/CloseCheckErr.png").empty());
  ASSERT_TRUE(s.TapPicture("Pause/Continue.png"));
  s.Ok("wait 0.5");
  EXPECT_TRUE(s.Cell(px, row).error) << "marks already shown stay until the next entry or touch";
  s.TapCell(px, row);
  EXPECT_FALSE(s.Cell(px, row).error);
  EXPECT_FALSE(s.Cell(gx, row).error);
  s.TapButton(digit);
  EXPECT_FALSE(s.Cell(px, row).error);
  EXPECT_FALSE(s.Cell(gx, row).error);
  EXPECT_EQ(s.finish(), 0);
}

class SudokuPauseNoGuide : public ::testing::TestWithParam<int> {};

TEST_P(SudokuPauseNoGuide, HelpOnABoardWithoutGuidePicturesResumes) {
  SudokuSession s;
  s.OpenLevel(GetParam(), 0, 1);
  ASSERT_TRUE(s.TapButton(201));
  s.Ok("wait 0.4");
  ASSERT_TRUE(s.TapPicture("Pause/Help.png"));
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_FALSE(s.Exists("GuideName"));
  EXPECT_TRUE(ClockRuns(s)) << "the game must not stay stopped with nothing on screen";
  EXPECT_EQ(s.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(XAndP, SudokuPauseNoGuide, ::testing::Values(3, 4), sudokutest::BoardName);

TEST(SudokuPause, NoPauseDialogOverTheGuideOnTheReturnFromTheBackground) {
  sudokutest::SessionSetup setup;
  setup.guidesSeen = false;
  SudokuSession s(setup);
  s.OpenLevel(1, 0, 1);
  ASSERT_TRUE(s.Exists("GuideName")) << "the first visit shows the guide";
  EXPECT_EQ(s.Kv("sodu_guide_6"), "null");
  s.Ok("background");
  s.Ok("wait 2");
  s.Ok("foreground");
  s.Ok("wait 0.5");
  EXPECT_FALSE(s.Exists("PauseLayer"));
  EXPECT_TRUE(s.Exists("GuideName"));
  EXPECT_FALSE(ClockRuns(s)) << "the clock waits for the guide";
  for (int page = 0; page < 3; ++page) {
    s.TapAt(360, 640);
    s.Ok("wait 0.6");
  }
  EXPECT_FALSE(s.Exists("GuideName"));
  EXPECT_EQ(s.Kv("sodu_guide_6"), "true");
  EXPECT_TRUE(ClockRuns(s));
  // The next visit starts at once.
  s.OpenLevel(1, 0, 2);
  EXPECT_FALSE(s.Exists("GuideName"));
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.finish(), 0);
}

TEST(SudokuPause, BoardsWithoutGuidePicturesStartAtOnce) {
  sudokutest::SessionSetup setup;
  setup.guidesSeen = false;
  SudokuSession s(setup);
  s.OpenLevel(4, 0, 1);
  EXPECT_FALSE(s.Exists("GuideName"));
  EXPECT_TRUE(ClockRuns(s));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
