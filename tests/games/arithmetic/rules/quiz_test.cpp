// The quiz's questions: chains and their fix-up, products and even divisions, the near misses
// and the four options.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "games/arithmetic/rules/expression.h"
#include "games/arithmetic/rules/modes.h"
#include "games/arithmetic/rules/quiz.h"

namespace susuan {
namespace {

TEST(QuizChain, ANegativeChainTurnsMinusesIntoPlusesFromTheLeftUntilItIsNoLongerNegative) {
  // 1-5-5+9-9-9: -18; first minus: 1+5-5+9-9-9 = -8; second: 1+5+5+9-9-9 = 2, stop there.
  EXPECT_EQ(MakeNonNegative("1-5-5+9-9-9"), "1+5+5+9-9-9");
  // Already 0 or more: kept as drawn.
  EXPECT_EQ(MakeNonNegative("5-5"), "5-5");
  EXPECT_EQ(MakeNonNegative("9-1-1"), "9-1-1");
  // Stops at exactly 0.
  EXPECT_EQ(MakeNonNegative("1-1-1-1"), "1+1-1-1");
}

TEST(QuizChain, EveryDrawnChainHasTenNumbersOfItsLengthAndANonNegativeValue) {
  Random random(7);
  for (int mode = 1; mode <= 4; ++mode) {
    for (int i = 0; i < 200; ++i) {
      const Question q = SpawnExpression(mode, random);
      EXPECT_EQ(q.shown, q.evaluated);
      EXPECT_GE(q.answer, 0) << q.shown;
      EXPECT_EQ(double(q.answer), EvaluateExpression(q.shown));
      int numbers = 0;
      size_t start = 0;
      for (size_t k = 0; k <= q.shown.size(); ++k) {
        if (k == q.shown.size() || q.shown[k] == '+' || q.shown[k] == '-') {
          EXPECT_EQ(int(k - start), mode) << q.shown;
          ++numbers;
          start = k + 1;
        }
      }
      EXPECT_EQ(numbers, 10) << q.shown;
    }
  }
}

TEST(QuizMultiplyDivide, ProductsShowTimesAndDivisionsComeOutEven) {
  const Question times = MultiplyDivideQuestion('*', 46340, 46340);
  EXPECT_EQ(times.shown, "46340×46340");
  EXPECT_EQ(times.evaluated, "46340*46340");
  EXPECT_EQ(times.answer, 2147395600);
  const Question divide = MultiplyDivideQuestion('/', 12, 34);
  EXPECT_EQ(divide.shown, "408÷12");
  EXPECT_EQ(divide.evaluated, "408/12");
  EXPECT_EQ(divide.answer, 34);

  Random random(11);
  for (int mode = 5; mode <= 8; ++mode)
    for (int i = 0; i < 200; ++i) {
      const Question q = SpawnExpression(mode, random);
      EXPECT_EQ(double(q.answer), EvaluateExpression(q.evaluated)) << q.evaluated;
      EXPECT_TRUE(q.shown.find("×") != std::string::npos || q.shown.find("÷") != std::string::npos);
    }
}

TEST(QuizNumbers, DrawsStayInTheirRanges) {
  Random random(3);
  const int low[] = {0, 1, 10, 100, 1000, 10000};
  const int high[] = {0, 9, 99, 999, 9999, 46340};
  for (int k = 1; k <= 5; ++k) {
    int seenLow = high[k], seenHigh = low[k];
    for (int i = 0; i < 20000; ++i) {
      const int v = SpawnDigital(k, random);
      seenLow = std::min(seenLow, v);
      seenHigh = std::max(seenHigh, v);
    }
    EXPECT_GE(seenLow, low[k]);
    EXPECT_LE(seenHigh, high[k]);
    if (k <= 2) {
      EXPECT_EQ(seenLow, low[k]);
      EXPECT_EQ(seenHigh, high[k]);
    }
  }
}

TEST(QuizOptions, NearMissesKeepTheAnswersLength) {
  using V = std::vector<int64_t>;
  // An answer of 0 has only 1, 2 and 3 below ten and not negative.
  EXPECT_EQ(NearMissCandidates(0, 1), (V{1, 2, 3}));
  // 9 cannot go up without a second digit.
  EXPECT_EQ(NearMissCandidates(9, 1), (V{6, 7, 8}));
  // Two digits in a chain mode: steps of 1 and 10, the same length only.
  EXPECT_EQ(NearMissCandidates(12, 2), (V{10, 11, 13, 14, 15, 22}));
  // A three-digit product: 10, 20, 30 either way.
  EXPECT_EQ(NearMissCandidates(105, 6), (V{115, 125, 135}));
  // A mode-8 product of ten digits: the offsets up to 20000, all of them kept.
  EXPECT_EQ(NearMissCandidates(2147395600, 8),
            (V{2147395590, 2147395610, 2147395580, 2147395620, 2147395500, 2147395700, 2147395400,
               2147395800, 2147394600, 2147396600, 2147393600, 2147397600, 2147385600, 2147405600,
               2147375600, 2147415600}));
  // Two digits in a multiply-divide mode (a quotient): steps of 1 and 10.
  EXPECT_EQ(NearMissCandidates(97, 5), (V{94, 95, 96, 98, 99, 87}));
}

TEST(QuizOptions, FourSortedOptionsWithTheAnswerOnceAndTheRightLetter) {
  Random random(5);
  for (int64_t answer : {int64_t(0), int64_t(9), int64_t(10), int64_t(99990), int64_t(2147395600)}) {
    const int mode = answer > 100000 ? 8 : 1;
    for (int i = 0; i < 50; ++i) {
      const Options o = SpawnOption(answer, mode, random);
      EXPECT_TRUE(std::is_sorted(o.values.begin(), o.values.end()));
      EXPECT_EQ(std::set<int64_t>(o.values.begin(), o.values.end()).size(), 4u);
      EXPECT_EQ(o.values[o.right], answer);
      const auto near = NearMissCandidates(answer, mode);
      for (int k = 0; k < 4; ++k)
        if (k != o.right) {
          EXPECT_NE(std::find(near.begin(), near.end(), o.values[k]), near.end());
        }
    }
  }
  // 0 has exactly three near misses: the options are always 0 to 3, the answer under A.
  const Options zero = SpawnOption(0, 1, random);
  EXPECT_EQ(zero.values, (std::array<int64_t, 4>{0, 1, 2, 3}));
  EXPECT_EQ(zero.right, 0);
}

TEST(QuizWrap, LongChainsBreakAtOperators) {
  // One unit per character, lines of at most 6.
  auto width = [](const std::string& s) { return float(s.size()); };
  EXPECT_EQ(WrapChain("12+34", 6, width), "12+34");
  // "12+34" fits; "+56" would make it 8 wide: break after the operator.
  EXPECT_EQ(WrapChain("12+34+56", 6, width), "12+34+\n56");
  // A first number already wider than the line: the break goes before the operator.
  EXPECT_EQ(WrapChain("1234567-1", 6, width), "1234567\n-1");
  EXPECT_EQ(WrapChain("1+2+3+4+5+6", 6, width), "1+2+3+\n4+5+6");
}

TEST(QuizModes, TheModeTableNamesEightDistinctTimeKeys) {
  std::set<std::string> keys;
  for (int mode = kFirstQuizMode; mode <= kLastQuizMode; ++mode) keys.insert(ModeInfoOf(mode).timeKey);
  EXPECT_EQ(keys, (std::set<std::string>{"Timeas1", "Timeas2", "Timeas3", "Timeas4", "Timemd2",
                                         "Timemd3", "Timemd4", "Timemd5"}));
  EXPECT_EQ(ModeInfoOf(3).pointsPerRight, 2);
  EXPECT_EQ(ModeInfoOf(6).pointsPerRight, 1);
  EXPECT_EQ(DigitsOfMode(8), 5);
  EXPECT_EQ(DigitsOfMode(4), 4);
}

}  // namespace
}  // namespace susuan
