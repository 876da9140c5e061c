// The 24 game's view against its rules: random taps and keys, quickly, with answers and new
// hands among them; after each one every number face and button, the tool buttons and the input
// line show what the game's input holds.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arithmetic_session.h"

namespace {

using arithtest::ArithSession;

// Turns the typed ASCII into the text of the input line: "8/(3-8/3)" becomes "8÷(3-8÷3)". Other
// characters pass through unchanged.
std::string Shown(const std::string& typed) {
  std::string out;
  for (char c : typed) out += c == '*' ? "×" : c == '/' ? "÷" : std::string(1, c);
  return out;
}

// Takes the driver's game state as the truth and returns one line for each part of the view that
// disagrees with it, or an empty string when all agree.
std::string Differences(ArithSession& s) {
  rapidjson::Document st = s.State();
  if (!st.HasMember("hand")) return "no game state\n";
  std::string out;
  const bool answered = st["answered"].GetBool();
  std::vector<bool> used(4, false);
  // These are button positions, not card numbers, so two equal cards in a hand are told apart.
  for (const auto& u : st["used"].GetArray()) used[u.GetInt()] = true;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(st["hand"][i].GetInt());
    const std::string id = std::to_string(i);
    if (s.Picture("face_" + id) != "susuan24/numshow/" + n + ".png") out += "face " + id + " shows " + s.Picture("face_" + id) + "\n";
    // The face keeps its picture, but the button's follows use: a used 12 at position 2 needs
    // selbtnNum/12.png on num_2, which must also be disabled.
    const std::string want = std::string(used[i] ? "susuan24/selbtnNum/" : "susuan24/unselbtnNum/") + n + ".png";
    if (s.Picture("num_" + id) != want) out += "num " + id + " shows " + s.Picture("num_" + id) + ", rules " + want + "\n";
    if (s.Enabled("num_" + id) != !used[i]) out += "num " + id + " enabled wrong\n";
  }
  for (const char* tool : {"op_+", "op_-", "op_*", "op_/", "op_(", "op_)", "takeBack", "check"}) {
    rapidjson::Document t = s.Find(tool);
    // Tool buttons depend only on whether the hand is answered, so both flags must be its
    // opposite; equality is the mismatch.
    if (t["enabled"].GetBool() == answered || t["bright"].GetBool() == answered) out += std::string(tool) + " looks wrong\n";
  }
  if (s.Text("inputLine") != Shown(st["typed"].GetString()))
    out += "line shows " + s.Text("inputLine") + ", typed " + st["typed"].GetString() + "\n";
  return out;
}

TEST(Arithmetic24View, RandomQuickInputLeavesTheScreenShowingTheInput) {
  ArithSession s;
  s.Ok("rating-mode 0");
  s.StartGame(10);
  // The fixed seed makes a failing move repeatable with the same standard library.
  std::mt19937 random(240104);
  const char* taps[] = {"num_0", "num_1", "num_2", "num_3", "op_+", "op_-", "op_*", "op_/", "op_(", "op_)", "takeBack"};
  const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "+", "-", "*", "/", "(", ")", "backspace"};
  // Both bounds are inclusive and must follow the array sizes: 11 taps, 17 keys, 4 pauses. Of 20
  // kinds, 9 tap, 10 press a key and 1 submits the line.
  std::uniform_int_distribution<int> kind(0, 19), tap(0, 10), key(0, 16), pause(0, 3);
  const int frames[] = {0, 1, 4, 20};
  int checked = 0, answers = 0;
  for (int move = 0; move < 600 && !s.Exists("CSusuanGOverLayer"); ++move) {
    SCOPED_TRACE("move " + std::to_string(move));
    const int k = kind(random);
    if (move % 40 == 39 && !s.State()["answered"].GetBool()) {
      // Now and then a whole answer: the line cleared, all four numbers added up, checked.
      for (int i = 0; i < 20; ++i) s.Ok("key backspace");
      for (const char* t : {"num_0", "op_+", "num_1", "op_+", "num_2", "op_+", "num_3", "check"}) ASSERT_TRUE(s.Tap(t));
      if (s.State()["answered"].GetBool()) ++answers;
    } else if (k < 9) {
      ASSERT_TRUE(s.Tap(taps[tap(random)]));
    } else if (k < 19) {
      s.Ok(std::string("key ") + keys[key(random)]);
    } else {
      s.Ok(random() % 2 ? "key =" : "key enter");
      if (s.State()["answered"].GetBool()) ++answers;
    }
    s.Ok("frames " + std::to_string(frames[pause(random)]));
    const std::string diff = Differences(s);
    EXPECT_EQ(diff, "") << "after move " << move;
    ++checked;
    // Later moves would mostly repeat the same mismatch.
    if (!diff.empty()) break;
  }
  // A game has nine hands, so with one forced answer every 40 moves the ninth falls at move 359.
  // Ending much earlier would leave too little checked.
  EXPECT_GT(checked, 300);
  EXPECT_GT(answers, 2) << "the moves must reach answers and new hands";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
