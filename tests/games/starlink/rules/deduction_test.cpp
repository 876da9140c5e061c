// The deduction grade: passes that fall to forced steps, passes that need a look ahead, stars
// that leave a choice no deduction settles, and stars that are no pass.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "games/starlink/rules/deduction_rater.h"

namespace starlink {
namespace {

std::vector<int> Cells(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ';');) out.push_back(std::stoi(item));
  return out;
}

TEST(StarDeduction, ForcedStepsLookAheadsAndChoicesAreGradedInThatOrder) {
  // 3 x 3, rows from y = 0: every step is forced (colour 3 must turn through the bottom corner).
  const auto forced = GradeDeduction(3, Cells("1;1;2;3;3;0;0;0;2"));
  EXPECT_TRUE(forced.solved);
  EXPECT_EQ(forced.depth, 0);
  EXPECT_EQ(forced.lookaheads, 0);
  EXPECT_GE(forced.waves, 1);

  // A 5 x 5 pass of the pack generator that no forced step finishes.
  const auto deeper = GradeDeduction(5, Cells("5;2;0;2;1;0;0;0;3;0;0;5;4;0;0;4;0;0;3;0;1;0;0;0;0"));
  EXPECT_TRUE(deeper.solved);
  EXPECT_GE(deeper.depth, 1);
  EXPECT_GE(deeper.lookaheads, 1);
  EXPECT_LT(forced, deeper);

  // Two stars in opposite corners of an empty 3 x 3 grid: many road sets, so no step is ever
  // certain and the grade is the deepest.
  const auto choice = GradeDeduction(3, Cells("1;0;0;0;0;0;0;0;1"));
  EXPECT_FALSE(choice.solved);
  EXPECT_EQ(choice.depth, 4);
  EXPECT_LT(deeper, choice);
}

TEST(StarDeduction, StarsThatAreNoPassGiveNoGrade) {
  const std::vector<std::vector<int>> bad = {
      Cells("1;1;1;0;0;0;0;0;0"),  // three stars of one colour
      Cells("1;0;0;0;0;0;0;0;0"),  // one
      Cells("1;2;1;2;0;0;0;0"),    // not n * n cells
      Cells("1;0;0;0;0;0;0;0;99"), // a colour out of range
  };
  for (const auto& stars : bad) {
    const auto g = GradeDeduction(3, stars);
    EXPECT_FALSE(g.solved);
    EXPECT_EQ(g.Score(), 0);
  }
  // Stars that admit no road set at all: the forced steps run into an impossible cell.
  const auto none = GradeDeduction(3, Cells("1;2;0;2;1;0;0;0;0"));
  EXPECT_FALSE(none.solved);
  EXPECT_EQ(GradeDeduction(1, {0}).Score(), 0);
}

}  // namespace
}  // namespace starlink
