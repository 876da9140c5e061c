// The 24 game through the driver: a known hand typed with the keyboard, the input rules on the
// buttons (numbers may not touch, take back frees a number, a full line still takes back), the
// refused and the wrong answers, Backspace and Escape, and the result's progress and grade.
#include <gtest/gtest.h>

#include <string>

#include "arithmetic_session.h"

namespace {

using arithtest::ArithSession;

TEST(Arithmetic24, TheHardHandTypedOnTheKeyboardIsRight) {
  ArithSession s;
  s.StartGame(10);
  s.Ok("arithmetic-hand 3 3 8 8");
  s.TypeKeys("8/(3-8/3)", false);
  EXPECT_EQ(s.Text("inputLine"), "8÷(3-8÷3)");
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(s.Enabled("num_" + std::to_string(b)));
  EXPECT_EQ(s.Picture("num_0"), "susuan24/selbtnNum/3.png");
  for (const char* tool : {"op_+", "op_-", "op_*", "op_/", "op_(", "op_)", "takeBack", "check"})
    EXPECT_TRUE(s.Find(tool)["bright"].GetBool()) << tool;
  s.Ok("key enter");
  EXPECT_EQ(s.StateInt("right"), 1);
  EXPECT_EQ(s.StateInt("points"), 2);
  EXPECT_TRUE(s.Visible("rightMark"));
  // The answer is in: every other button is off and looks it.
  for (const char* tool : {"op_+", "op_-", "op_*", "op_/", "op_(", "op_)", "takeBack", "check"}) {
    EXPECT_FALSE(s.Enabled(tool)) << tool;
    EXPECT_FALSE(s.Find(tool)["bright"].GetBool()) << tool;
  }
  s.Ok("wait 1.05");
  for (const char* tool : {"op_+", "takeBack", "check"}) EXPECT_TRUE(s.Find(tool)["bright"].GetBool()) << tool;
  EXPECT_EQ(s.Text("inputLine"), "");
  EXPECT_EQ(s.Text("questionProgress"), "(2/9)");
  // Every hand dealt in mode 10 stays within 1 to 13.
  rapidjson::Document st = s.State();
  for (const auto& v : st["hand"].GetArray()) {
    EXPECT_GE(v.GetInt(), 1);
    EXPECT_LE(v.GetInt(), 13);
  }
  EXPECT_EQ(s.finish(), 0);
}

TEST(Arithmetic24, InputRulesOnTheButtonsAndTakeBack) {
  ArithSession s;
  s.StartGame(10);
  s.Ok("arithmetic-hand 1 2 12 13");
  ASSERT_TRUE(s.Tap("num_2"));  // 12
  ASSERT_TRUE(s.Tap("num_0"));  // a number right after a number: refused
  EXPECT_EQ(s.Text("inputLine"), "12");
  EXPECT_TRUE(s.Visible("inputError"));
  s.Ok("wait 0.55");
  EXPECT_FALSE(s.Visible("inputError"));
  EXPECT_TRUE(s.Enabled("num_0"));
  ASSERT_TRUE(s.Tap("op_+"));
  EXPECT_EQ(s.Text("inputLine"), "12+");
  ASSERT_TRUE(s.Tap("takeBack"));  // only the +
  EXPECT_EQ(s.Text("inputLine"), "12");
  EXPECT_FALSE(s.Enabled("num_2"));
  ASSERT_TRUE(s.Tap("takeBack"));  // the whole 12, its button free again
  EXPECT_EQ(s.Text("inputLine"), "");
  EXPECT_TRUE(s.Enabled("num_2"));
  EXPECT_EQ(s.Picture("num_2"), "susuan24/unselbtnNum/12.png");
  // Keys: "1" shows at once though 12 and 13 are free; "3" makes it 13; "1" then "+" is 1.
  s.Ok("key 1");
  EXPECT_EQ(s.Text("inputLine"), "1");
  EXPECT_FALSE(s.Enabled("num_0"));
  s.Ok("key 3");
  EXPECT_EQ(s.Text("inputLine"), "13");
  EXPECT_TRUE(s.Enabled("num_0")) << "the 1 became part of 13";
  EXPECT_EQ(s.Picture("num_0"), "susuan24/unselbtnNum/1.png");
  s.Ok("key -");
  s.Ok("key 1");
  s.Ok("key +");
  EXPECT_EQ(s.Text("inputLine"), "13-1+");
  // Three numbers only: refused, nothing counted, the hand stays to be finished.
  s.Ok("key 2");
  s.Ok("key enter");
  EXPECT_TRUE(s.Visible("inputError"));
  EXPECT_EQ(s.StateInt("wrong"), 0);
  EXPECT_EQ(s.StateInt("right"), 0);
  // Backspace takes back here; it is no back key.
  s.Ok("key backspace");
  EXPECT_EQ(s.Text("inputLine"), "13-1+");
  EXPECT_FALSE(s.Exists("PopupLayer"));
  s.TypeKeys("12", true);  // 13-1+12: all four, worth 24
  EXPECT_EQ(s.StateInt("wrong"), 0);
  EXPECT_EQ(s.StateInt("right"), 0) << "the 2 was taken back, so three numbers: refused";
  s.TypeKeys("*", false);
  EXPECT_EQ(s.Text("inputLine"), "13-1+12×");
  // Escape is still the back key.
  s.Ok("back");
  s.Ok("frames 2");
  EXPECT_TRUE(s.Exists("PopupLayer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(Arithmetic24, EqualsChecksTheLineAsEnterDoes) {
  ArithSession s;
  s.StartGame(9);
  s.Ok("arithmetic-hand 1 2 3 4");
  s.TypeKeys("1*2*3*4", false);
  s.Ok("key =");
  EXPECT_EQ(s.StateText("typed"), "1*2*3*4") << "= is no +";
  EXPECT_EQ(s.StateInt("right"), 1);
  EXPECT_TRUE(s.Visible("rightMark"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(Arithmetic24, AFullLineRefusesMoreButTakeBackAlwaysShortensIt) {
  ArithSession s;
  s.StartGame(9);
  for (int i = 0; i < 45; ++i) s.Ok("key (");
  const std::string full = s.StateText("typed");
  EXPECT_LT(full.size(), 45u) << "the line stops growing at the panel's edge";
  EXPECT_TRUE(s.Visible("inputError"));
  s.Ok("key backspace");
  EXPECT_EQ(s.StateText("typed").size(), full.size() - 1);
  ASSERT_TRUE(s.Tap("takeBack"));
  EXPECT_EQ(s.StateText("typed").size(), full.size() - 2);
  EXPECT_EQ(s.finish(), 0);
}

TEST(Arithmetic24, DivisionByZeroIsWrongAndAFirstGradeComesWithTheResult) {
  // 40 points stored; nine right hands in mode 10 are worth 18: 58 against 50, grade 1.
  ArithSession s("en_US", {"SSMyUserHelperExist bool true", "TagIntegral int 40", "TagGrade int 0", "Time24D int 0"});
  s.StartGame(10);
  s.Ok("arithmetic-hand 3 3 4 8");
  s.TypeKeys("4/(3-3)*8", true);
  EXPECT_EQ(s.StateInt("wrong"), 1);
  EXPECT_TRUE(s.Visible("wrongMark"));
  s.Ok("wait 1.05");
  for (int h = 2; h <= 9; ++h) s.Play24(true);
  ASSERT_TRUE(s.Exists("CSusuanGOverLayer"));
  EXPECT_EQ(s.Kv("TagIntegral"), "56");
  EXPECT_EQ(s.Kv("TagGrade"), "1");
  EXPECT_EQ(s.Picture("overGrade"), "susuanover/kindergarten.png");
  EXPECT_EQ(s.Text("overCounter"), "40/50");
  s.Ok("wait 1.6");
  EXPECT_EQ(s.Text("overCounter"), "56/50");
  EXPECT_EQ(s.Picture("overGrade"), "susuanover/Preschool.png");
  EXPECT_EQ(s.Kv("Time24D"), "0") << "one wrong hand: no best time";
  // Home goes to the start menu.
  ASSERT_TRUE(s.Tap("overHome"));
  s.Ok("wait 1.1");
  EXPECT_TRUE(s.Exists("MenuTagline"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
