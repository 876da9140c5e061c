// The quiz through the driver: nine questions answered by key and by tap, one answer per
// question, the pause before the next, the result with points, grade and best time, try again,
// and the back key in each state.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic_session.h"

namespace {

using arithtest::ArithSession;

TEST(ArithmeticQuiz, NineQuestionsThenTheResultWithPointsAndNoRecordUnlessAllAreRight) {
  ArithSession s;
  s.StartGame(3);  // two points a right answer
  EXPECT_EQ(s.Text("questionProgress"), "(1/9)");
  // The first question by tap, and a second answer to it is ignored.
  const std::string letter = s.StateText("answer");
  ASSERT_TRUE(s.Tap(std::string("answer_") + letter));
  EXPECT_EQ(s.Picture("answer_" + letter), "susuan_asmd/P" + letter + ".png");
  s.Ok(std::string("key ") + (letter == "A" ? "b" : "a"));
  EXPECT_EQ(s.StateInt("right"), 1);
  EXPECT_EQ(s.StateInt("wrong"), 0);
  EXPECT_FALSE(s.Enabled("answer_A"));
  EXPECT_TRUE(s.Visible("rightMark"));
  // The next question follows one second after the answer, not before.
  s.Ok("wait 0.8");
  EXPECT_EQ(s.Text("questionProgress"), "(1/9)");
  s.Ok("wait 0.25");
  EXPECT_EQ(s.Text("questionProgress"), "(2/9)");
  EXPECT_TRUE(s.Enabled("answer_A"));
  // A wrong answer by digit key: the chosen button shows the wrong picture, the right one the right.
  const std::string right = s.StateText("answer");
  const char wrong = right == "A" ? 'B' : 'A';
  s.Ok(std::string("key ") + char('1' + (wrong - 'A')));
  EXPECT_EQ(s.Picture(std::string("answer_") + wrong), std::string("susuan_asmd/C") + wrong + ".png");
  EXPECT_EQ(s.Picture("answer_" + right), "susuan_asmd/P" + right + ".png");
  EXPECT_TRUE(s.Visible("wrongMark"));
  EXPECT_EQ(s.Text("wrongCount"), "1");
  s.Ok("wait 1.05");
  for (int q = 3; q <= 9; ++q) s.AnswerQuiz(true);

  ASSERT_TRUE(s.Exists("CSusuanGOverLayer"));
  EXPECT_EQ(s.Text("overRight"), "8");
  EXPECT_EQ(s.Text("overWrong"), "1");
  EXPECT_EQ(s.Kv("TagIntegral"), "16");
  // A first game counts from 0: the counter starts at 0/50.
  EXPECT_EQ(s.Text("overCounter").substr(s.Text("overCounter").find('/')), "/50");
  s.Ok("wait 1.6");
  EXPECT_EQ(s.Text("overCounter"), "16/50");
  EXPECT_FALSE(s.Visible("newRecord"));
  EXPECT_EQ(s.Kv("Timeas3"), "0") << "eight right answers never set a best time";
  EXPECT_EQ(s.finish(), 0);
}

TEST(ArithmeticQuiz, AllRightSetsTheBestTimeAndTryAgainStartsOver) {
  ArithSession s("en_US", {"SSMyUserHelperExist bool true", "Timeas1 int 9999"});
  s.StartGame(1);
  for (int q = 1; q <= 9; ++q) s.AnswerQuiz(true);
  ASSERT_TRUE(s.Exists("CSusuanGOverLayer"));
  const int seconds = s.StateInt("seconds");
  EXPECT_EQ(s.Kv("Timeas1"), std::to_string(seconds));
  EXPECT_TRUE(s.Visible("newRecord"));
  EXPECT_EQ(s.Kv("TagIntegral"), "9");
  ASSERT_TRUE(s.Tap("overAgain"));
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("CSusuanGOverLayer"));
  EXPECT_EQ(s.StateInt("right"), 0);
  EXPECT_EQ(s.StateInt("seconds"), 0);
  EXPECT_EQ(s.Text("questionProgress"), "(1/9)");
  EXPECT_EQ(s.Text("clock"), "00:00");
  // The same game again takes the same time: no new record.
  for (int q = 1; q <= 9; ++q) s.AnswerQuiz(true);
  EXPECT_EQ(s.StateInt("seconds"), seconds);
  EXPECT_FALSE(s.Visible("newRecord"));
  EXPECT_EQ(s.Kv("Timeas1"), std::to_string(seconds));
  EXPECT_EQ(s.finish(), 0);
}

TEST(ArithmeticQuiz, BackKeyPausesLeavesFromThePopupAndClosesTheResult) {
  ArithSession s;
  s.Ok("arithmetic-play 5");
  s.Ok("frames 2");
  // With the start panel open, back opens the popup; continue leaves the panel waiting.
  s.Ok("back");
  s.Ok("frames 2");
  ASSERT_TRUE(s.Exists("PopupLayer"));
  ASSERT_TRUE(s.Tap("popupReturn"));
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("PopupLayer"));
  EXPECT_TRUE(s.Exists("CSusuanGStartLayer"));
  ASSERT_TRUE(s.Tap("startButton"));
  s.Ok("wait 1.05");
  EXPECT_EQ(s.Text("clock"), "00:01");
  // During play back pauses: the clock stops and keys do nothing.
  s.Ok("back");
  s.Ok("wait 2");
  ASSERT_TRUE(s.Exists("PopupLayer"));
  EXPECT_EQ(s.Text("clock"), "00:01");
  s.Ok("key a");
  EXPECT_EQ(s.State()["answered"].GetBool(), false);
  // A trip to the background does not restart a paused clock.
  s.Ok("background");
  s.Ok("foreground");
  s.Ok("wait 1.5");
  EXPECT_EQ(s.Text("clock"), "00:01");
  ASSERT_TRUE(s.Tap("popupReturn"));
  s.Ok("wait 1.05");
  EXPECT_EQ(s.Text("clock"), "00:02");
  // The pause button does the same; back with the popup open closes it, as its return button
  // does, so a second press never throws the round away; quit leaves for the level screen.
  ASSERT_TRUE(s.Tap("pauseButton"));
  s.Ok("frames 2");
  ASSERT_TRUE(s.Exists("PopupLayer"));
  s.Ok("back");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("PopupLayer"));
  s.Ok("wait 1.05");
  EXPECT_EQ(s.Text("clock"), "00:03") << "the round goes on";
  ASSERT_TRUE(s.Tap("pauseButton"));
  s.Ok("frames 2");
  ASSERT_TRUE(s.Tap("popupQuit"));
  s.Ok("wait 1.1");
  EXPECT_TRUE(s.Exists("CSusuanLevelLayer"));
  // Leaving reported the play time by type and by mode, and the banner came and went.
  const std::string calls = tessera_test::DriverSession::toJson(s.Ok("host")["calls"]);
  EXPECT_NE(calls.find("\"args\":[\"susuan_playtime\",\"susuan_danji\""), std::string::npos) << calls;
  EXPECT_NE(calls.find("\"args\":[\"susuan_danji_playtime\",\"chengchu1\""), std::string::npos) << calls;
  EXPECT_NE(calls.find("showBannerStatic"), std::string::npos);
  EXPECT_NE(calls.find("hideBannerStatic"), std::string::npos);

  // With the result open, back closes it and returns to the level screen.
  s.StartGame(5);
  for (int q = 1; q <= 9; ++q) s.AnswerQuiz(false);
  ASSERT_TRUE(s.Exists("CSusuanGOverLayer"));
  EXPECT_EQ(s.Kv("TagIntegral"), "0");
  EXPECT_EQ(s.Text("overCounter"), "0/50");
  s.Ok("back");
  s.Ok("frames 2");
  EXPECT_FALSE(s.Exists("CSusuanGOverLayer"));
  s.Ok("wait 1.1");
  EXPECT_TRUE(s.Exists("CSusuanLevelLayer"));
  EXPECT_EQ(s.finish(), 0);
}

// A prompt opened over a running round holds its clock, and a trip to the background and back
// with the prompt still open keeps it held: the clock runs again only once the prompt is gone.
// Both kinds of round share the clock (the quiz, the 24 game).
TEST(ArithmeticQuiz, TheClockStaysStillUnderAPromptAcrossTheBackground) {
  for (int mode : {5, 9}) {
    SCOPED_TRACE(mode);
    ArithSession s;
    s.StartGame(mode);
    s.Ok("wait 1.05");
    ASSERT_EQ(s.Text("clock"), "00:01");
    s.Ok("rating-dialog 1");
    s.Ok("wait 2");
    ASSERT_TRUE(s.Exists("GameReputationLayer"));
    EXPECT_EQ(s.Text("clock"), "00:01");
    s.Ok("background");
    s.Ok("wait 1");
    s.Ok("foreground");
    s.Ok("wait 3");
    EXPECT_EQ(s.Text("clock"), "00:01") << "the clock ran under the prompt";
    EXPECT_EQ(s.StateInt("seconds"), 1);
    ASSERT_TRUE(s.Tap("reputation_no"));
    s.Ok("wait 1.05");
    EXPECT_FALSE(s.Exists("GameReputationLayer"));
    EXPECT_EQ(s.Text("clock"), "00:02") << "the clock goes on once the prompt is gone";
    // Without a prompt the background still stops the clock and the return starts it again.
    s.Ok("background");
    s.Ok("wait 2");
    s.Ok("foreground");
    s.Ok("wait 1.05");
    EXPECT_EQ(s.Text("clock"), "00:03");
    EXPECT_EQ(s.finish(), 0);
  }
}

}  // namespace
