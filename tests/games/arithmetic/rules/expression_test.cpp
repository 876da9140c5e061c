// The evaluator: precedence, grouping, the numbers it reads, and every malformed text named.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/arithmetic/rules/expression.h"

namespace susuan {
namespace {

// Runs texts through the evaluator's two entry points: Evaluate, whose result carries a value and
// an error, and EvaluateExpression, which gives a bare number with kExpressionError standing for
// failure. Good and malformed texts sit in tables, and the loops print the text on a mismatch, so
// a new case is one more row. The limits are tested from both sides through their constants. The
// last test calls the operator helpers directly.
struct Valued {
  const char* text;
  double value;
};

TEST(Expression, PrecedenceAndGroupingGiveTheUsualValues) {
  const Valued cases[] = {
      {"7", 7},
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"10-4-3", 3},         // left to right
      {"48/4/2", 6},         // left to right
      {"2*3+4*5", 26},
      {"8/(3-8/3)", 24},     // within a hair of it, see below
      {"((2))", 2},          // a number in parentheses is the number
      {"(((1+2)))*(4)", 12},
      {"12+13", 25},         // numbers of several digits
      {"1.5*2", 3},          // decimal points are read as such
      {".5+.5", 1},
      {"1-2", -1},           // a negative result is fine, a negative number is not
  };
  for (const Valued& c : cases) {
    const ExpressionResult r = Evaluate(c.text);
    EXPECT_TRUE(r.ok()) << c.text << ": " << ExpressionErrorName(r.error);
    // 8/3 has no exact binary form, so 8/(3-8/3) misses 24 by a tiny rounding error and exact
    // equality would fail.
    EXPECT_NEAR(r.value, c.value, 1e-9) << c.text;
  }
}

TEST(Expression, EveryMalformedTextIsNamedAndWorthTheErrorValue) {
  struct Bad {
    // A std::string rather than a char pointer, because one row holds a zero byte: with its length
    // of 4 given, the text keeps all four characters instead of ending after the 1.
    std::string text;
    ExpressionError error;
  };
  // The long run of ones also breaks the number limit yet expects TooLong, so the text's length
  // must be judged before its digits.
  const Bad cases[] = {
      {"", ExpressionError::Empty},
      {std::string(kMaxExpressionLength + 1, '1'), ExpressionError::TooLong},
      {"1 + 2", ExpressionError::BadCharacter},
      {"1+a", ExpressionError::BadCharacter},
      {"1e5", ExpressionError::BadCharacter},
      {std::string("1\0+2", 4), ExpressionError::BadCharacter},
      {"(1+2)3", ExpressionError::DigitAfterClose},
      {"3(1+2)", ExpressionError::OpenAfterOperand},
      {"(1)(2)", ExpressionError::OpenAfterOperand},
      {"()", ExpressionError::EmptyParentheses},
      {"2*()", ExpressionError::EmptyParentheses},
      {std::string(kMaxParenthesisDepth + 1, '(') + "1" + std::string(kMaxParenthesisDepth + 1, ')'),
       ExpressionError::TooDeep},
      {"1.2.3", ExpressionError::BadNumber},
      {".", ExpressionError::BadNumber},
      {"1" + std::string(kMaxNumberLength, '0'), ExpressionError::BadNumber},
      {"3+", ExpressionError::MissingOperand},   // trailing operator
      {"-3", ExpressionError::MissingOperand},   // no unary minus at the start
      {"3*-2", ExpressionError::MissingOperand}, // nor after another operator
      {"(-3)", ExpressionError::MissingOperand},
      {"+", ExpressionError::MissingOperand},
      {"(3", ExpressionError::Unbalanced},
      {"3)", ExpressionError::Unbalanced},
      {"(1+2))", ExpressionError::Unbalanced},
  };
  for (const Bad& c : cases) {
    const ExpressionResult r = Evaluate(c.text);
    EXPECT_EQ(r.error, c.error) << '"' << c.text << "\" gave " << ExpressionErrorName(r.error);
    // Compared with ==, so kExpressionError cannot be a NaN, which equals nothing, itself
    // included.
    EXPECT_EQ(EvaluateExpression(c.text), kExpressionError) << c.text;
  }
}

TEST(Expression, DeepestAllowedNestingAndLongestTextStillEvaluate) {
  const std::string deep =
      std::string(kMaxParenthesisDepth, '(') + "6" + std::string(kMaxParenthesisDepth, ')') + "*4";
  EXPECT_DOUBLE_EQ(EvaluateExpression(deep), 24);
  std::string chain = "1";
  while (chain.size() + 2 <= kMaxExpressionLength) chain += "+1";
  // n ones joined by plus signs take 2n-1 characters, so halving and adding one gives the sum:
  // "1+1+1" has 5, and 5/2+1 = 3.
  EXPECT_DOUBLE_EQ(EvaluateExpression(chain), double(chain.size() / 2 + 1));
  // The literal is written out, so it has to change together with kMaxNumberLength.
  EXPECT_DOUBLE_EQ(EvaluateExpression(std::string(kMaxNumberLength, '9')), 9999999999999999999.0);
}

TEST(Expression, DivisionByZeroIsAValueNotAnError) {
  // ok() stays true here, so callers must expect infinity or NaN as a value.
  EXPECT_TRUE(Evaluate("4/0").ok());
  EXPECT_TRUE(std::isinf(EvaluateExpression("4/0")));
  EXPECT_TRUE(std::isnan(EvaluateExpression("0/0")));
  EXPECT_TRUE(std::isinf(EvaluateExpression("8/(3-3)")));
}

TEST(Expression, PrecedenceTableAndOperatorPositions) {
  EXPECT_EQ(precede('+', '*'), '<');
  EXPECT_EQ(precede('*', '+'), '>');
  // '>' lets the left operator go first, which makes 10-4-3 equal 3 and not 9.
  EXPECT_EQ(precede('-', '-'), '>');
  EXPECT_EQ(precede('(', ')'), '=');
  EXPECT_EQ(precede('\0', '\0'), '=');
  // A blank marks pairs that cannot stand together, here an open parenthesis meeting the end of
  // the text.
  EXPECT_EQ(precede('(', '\0'), ' ');
  EXPECT_EQ(precede(')', '('), ' ');
  EXPECT_EQ(precede('\0', ')'), ' ');
  EXPECT_EQ(ReturnOpOrd('/'), 3);
  EXPECT_EQ(ReturnOpOrd('\0'), 6);
  EXPECT_EQ(ReturnOpOrd('x'), 0);
  EXPECT_TRUE(In('\0'));
  EXPECT_FALSE(In('7'));
  EXPECT_DOUBLE_EQ(Operate(7, '/', 2), 3.5);
}

}  // namespace
}  // namespace susuan
