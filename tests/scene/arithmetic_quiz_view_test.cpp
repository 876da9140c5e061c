// The quiz's view against its rules: random answers by tap and by key, quickly, across whole
// games and try-agains; after each one the four answer buttons, the right answer's text, the
// counters and the question number show what the game holds.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arithmetic_session.h"

namespace {

using arithtest::ArithSession;

// Returns one line of text for each mismatch, so an empty string means the screen agrees with the
// game. The state is read once and each node is then looked up by name.
std::string Differences(ArithSession& s) {
  rapidjson::Document st = s.State();
  // State() gives an empty object when no game runs. The members below are read without a check,
  // so this has to come first.
  if (!st.HasMember("answer")) return "no game state\n";
  std::string out;
  const char right = st["answer"].GetString()[0];
  const std::string chosen = st["chosen"].GetString();
  const bool answered = st["answered"].GetBool();
  for (char l = 'A'; l <= 'D'; ++l) {
    const std::string name = std::string("answer_") + l;
    std::string prefix;
    // The right letter is tested before the chosen one, so a right choice gets only the P picture.
    // With answer B and choice C, the pictures end in PB.png and CC.png while A and D stay plain;
    // with B chosen they end in PB.png and no C prefix appears.
    if (answered && l == right) prefix = "P";
    else if (answered && chosen == std::string(1, l)) prefix = "C";
    const std::string want = "susuan_asmd/" + prefix + l + ".png";
    if (s.Picture(name) != want) out += name + " shows " + s.Picture(name) + ", game " + want + "\n";
    // Buttons must be enabled exactly while the question is unanswered, so equal values are the
    // mismatch.
    if (s.Enabled(name) == answered) out += name + " enabled wrong\n";
  }
  const std::string rightText = std::string(1, right) + ". " + std::to_string(st["value"].GetInt64());
  if (s.Text(std::string("answerText_") + right) != rightText)
    out += "the right answer reads " + s.Text(std::string("answerText_") + right) + ", game " + rightText + "\n";
  if (s.Text("rightCount") != std::to_string(st["right"].GetInt())) out += "right count " + s.Text("rightCount") + "\n";
  if (s.Text("wrongCount") != std::to_string(st["wrong"].GetInt())) out += "wrong count " + s.Text("wrongCount") + "\n";
  // The label counts the questions before the current one: question 1 reads (0/9).
  const std::string progress = "(" + std::to_string(st["question"].GetInt() - 1) + "/9)";
  if (s.Text("questionProgress") != progress) out += "progress " + s.Text("questionProgress") + ", game " + progress + "\n";
  return out;
}

TEST(ArithmeticQuizView, RandomQuickAnswersLeaveTheScreenShowingTheGame) {
  ArithSession s;
  s.Ok("rating-mode 0");
  s.StartGame(7);
  // The fixed seed replays the same moves on every run.
  std::mt19937 random(81);
  std::uniform_int_distribution<int> letter(0, 3), how(0, 2), pause(0, 4);
  // Zero compares straight after the answer; the longer waits let more of the view's changes run
  // first.
  const int frames[] = {0, 1, 30, 59, 61};
  int checked = 0, games = 0;
  for (int move = 0; move < 200; ++move) {
    SCOPED_TRACE("move " + std::to_string(move));
    if (s.Exists("CSusuanGOverLayer")) {
      ++games;
      ASSERT_TRUE(s.Tap("overAgain"));
      s.Ok("frames 2");
      continue;
    }
    const char l = char('A' + letter(random));
    const int h = how(random);
    // Tap fails only when the node is missing, so a tap on a disabled button still counts as a
    // move and must leave the view consistent.
    if (h == 0) ASSERT_TRUE(s.Tap(std::string("answer_") + l));
    else if (h == 1) s.Ok(std::string("key ") + char(l - 'A' + 'a'));
    else s.Ok(std::string("key ") + char(l - 'A' + '1'));
    s.Ok("frames " + std::to_string(frames[pause(random)]));
    // The game may end during the frames just run. The next turn of the loop then restarts it, and
    // this move is not compared.
    if (s.Exists("CSusuanGOverLayer")) continue;
    const std::string diff = Differences(s);
    EXPECT_EQ(diff, "") << "after move " << move;
    ++checked;
    if (!diff.empty()) break;
  }
  // Restarts and moves that end a game use up some of the 200 without being compared, hence the
  // lower bound.
  EXPECT_GT(checked, 120);
  EXPECT_GE(games, 2) << "the moves must finish games and start again";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
