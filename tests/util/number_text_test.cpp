// Texts of the resource files that take a number: only the first "%d" is filled and "%%" is a
// percent sign, so a text from a level pack can never act as a printf format.
#include "util/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, FillsTheFirstNumberAndLeavesEverythingElseAsWritten) {
  struct Case {
    const char* text;
    int number;
    const char* shown;
  };
  const Case cases[] = {
      {"Level %d", 12, "Level 12"},
      {"第%d关", 7, "第7关"},
      {"ヒントを%d回ゲット！", 8, "ヒントを8回ゲット！"},
      {"Price: %d gold", 40, "Price: 40 gold"},
      {"%d of %d", 3, "3 of %d"},
      {"100%% sure: %d", 5, "100% sure: 5"},
      {"%d%% of players", 37, "37% of players"},
      {"%s and %n and %x", 1, "%s and %n and %x"},
      {"%s %n %x %d %d", 1, "%s %n %x 1 %d"},
      {"no number", 4, "no number"},
      {"ends with %", 4, "ends with %"},
      {"100%", 3, "100%"},
      {"", 4, ""},
      {"%d", -3, "-3"},
      {"%d", -2147483647 - 1, "-2147483648"},
      {nullptr, 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PUB_FillNumber(c.text, c.number), c.shown) << (c.text ? c.text : "null");
  EXPECT_EQ(PUB_FillNumber(std::string("Level %d"), 3), "Level 3");
}

TEST(NumberText, CutsLongTextsBeforeACharacterNeverInsideOne) {
  EXPECT_EQ(PUB_CutUtf8("short", 255), "short");
  EXPECT_EQ(PUB_CutUtf8("abcdef", 4), "abcd");
  // "获" is three bytes: a cut after one or two of them drops the whole character.
  const std::string text = "ab获得";
  EXPECT_EQ(PUB_CutUtf8(text, 2), "ab");
  EXPECT_EQ(PUB_CutUtf8(text, 3), "ab");
  EXPECT_EQ(PUB_CutUtf8(text, 4), "ab");
  EXPECT_EQ(PUB_CutUtf8(text, 5), "ab获");
  EXPECT_EQ(PUB_CutUtf8(std::string(300, 'x'), 255).size(), 255u);
}

}  // namespace
