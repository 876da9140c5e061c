// The 24 game: the solver against an exact brute force, the dealing, the input line with its
// take-back, the check, and the keyboard's digit matching.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "games/arithmetic/rules/hand24.h"
#include "games/arithmetic/rules/solver24.h"

namespace susuan {
namespace {

// Exact fractions, so the brute force needs no tolerance at all.
struct Fraction {
  long long n = 0, d = 1;  // d > 0, or d == 0 for "undefined"
};
Fraction Make(long long n, long long d) {
  if (d == 0) return {0, 0};
  if (d < 0) n = -n, d = -d;
  const long long g = std::gcd(n < 0 ? -n : n, d);
  return {n / g, d / g};
}
Fraction Apply(Fraction a, int op, Fraction b) {
  if (a.d == 0 || b.d == 0) return {0, 0};
  switch (op) {
    case 0: return Make(a.n * b.d + b.n * a.d, a.d * b.d);
    case 1: return Make(a.n * b.d - b.n * a.d, a.d * b.d);
    case 2: return Make(a.n * b.n, a.d * b.d);
    default: return Make(a.n * b.d, a.d * b.n);
  }
}
bool Is24(Fraction f) { return f.d == 1 && f.n == 24; }

// Every order of the numbers, every three operators and the five shapes of a binary tree over
// four leaves.
bool BruteForce24(std::array<int, 4> v) {
  std::sort(v.begin(), v.end());
  do {
    const Fraction a = Make(v[0], 1), b = Make(v[1], 1), c = Make(v[2], 1), d = Make(v[3], 1);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y)
        for (int z = 0; z < 4; ++z) {
          if (Is24(Apply(Apply(Apply(a, x, b), y, c), z, d)) ||
              Is24(Apply(Apply(a, x, Apply(b, y, c)), z, d)) ||
              Is24(Apply(a, x, Apply(Apply(b, y, c), z, d))) ||
              Is24(Apply(a, x, Apply(b, y, Apply(c, z, d)))) ||
              Is24(Apply(Apply(a, x, b), y, Apply(c, z, d))))
            return true;
        }
  } while (std::next_permutation(v.begin(), v.end()));
  return false;
}

TEST(Solver24, KnownHands) {
  EXPECT_TRUE(canForm24({3, 3, 8, 8}));  // 8 / (3 - 8 / 3), only within the tolerance
  EXPECT_TRUE(canForm24({1, 5, 5, 5}));  // 5 * (5 - 1 / 5)
  EXPECT_TRUE(canForm24({4, 4, 10, 10}));
  EXPECT_TRUE(canForm24({1, 2, 3, 4}));
  EXPECT_FALSE(canForm24({1, 1, 1, 1}));
  EXPECT_FALSE(canForm24({13, 13, 13, 13}));
  EXPECT_FALSE(canForm24({1, 1, 1, 5}));
}

TEST(Solver24, AgreesWithAnExactBruteForceOnEveryHandOfOneToThirteen) {
  int solvable = 0, hands = 0;
  for (int a = 1; a <= 13; ++a)
    for (int b = a; b <= 13; ++b)
      for (int c = b; c <= 13; ++c)
        for (int d = c; d <= 13; ++d) {
          ++hands;
          const bool exact = BruteForce24({a, b, c, d});
          EXPECT_EQ(canForm24({a, b, c, d}), exact) << a << ' ' << b << ' ' << c << ' ' << d;
          // The order of the numbers does not matter to the solver either.
          EXPECT_EQ(canForm24({d, b, a, c}), exact);
          solvable += exact;
        }
  EXPECT_EQ(hands, 1820);
  EXPECT_EQ(solvable, 1362);
}

TEST(Deal24, EveryHandIsSolvableSortedAndInItsRange) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    for (int mode : {9, 10}) {
      for (int i = 0; i < 100; ++i) {
        const Hand h = DealHand(mode, random);
        EXPECT_TRUE(canForm24(h));
        EXPECT_TRUE(std::is_sorted(h.begin(), h.end()));
        EXPECT_GE(h.front(), 1);
        EXPECT_LE(h.back(), mode == 9 ? 9 : 13);
      }
    }
  }
  // Mode 10 does reach the numbers above 9.
  std::mt19937 random(1);
  int large = 0;
  for (int i = 0; i < 100; ++i) large += DealHand(10, random).back() > 9;
  EXPECT_GT(large, 0);
}

TEST(Input24, NumbersMayNotTouchAndEachButtonIsUsedOnce) {
  TwentyFourInput in({3, 3, 8, 8});
  EXPECT_TRUE(in.typeNumber(2, false));
  EXPECT_FALSE(in.typeNumber(0, false)) << "a number right after a number";
  EXPECT_TRUE(in.typeSymbol('/', false));
  EXPECT_FALSE(in.typeNumber(2, false)) << "a used button";
  EXPECT_TRUE(in.typeSymbol('(', false));
  EXPECT_TRUE(in.typeNumber(0, false));
  EXPECT_TRUE(in.typeSymbol('-', false));
  EXPECT_TRUE(in.typeNumber(3, false));
  EXPECT_TRUE(in.typeSymbol('/', false));
  EXPECT_TRUE(in.typeNumber(1, false));
  EXPECT_TRUE(in.typeSymbol(')', false));
  EXPECT_FALSE(in.typeSymbol('x', false));
  EXPECT_EQ(in.typed(), "8/(3-8/3)");
  EXPECT_EQ(in.shown(), "8÷(3-8÷3)");
  EXPECT_EQ(in.check(), TwentyFourInput::Answer::Right);
}

TEST(Input24, TakeBackRemovesASymbolOrAWholeNumberAndFreesItsButton) {
  TwentyFourInput in({1, 2, 12, 13});
  ASSERT_TRUE(in.typeNumber(2, false));  // 12
  ASSERT_TRUE(in.typeSymbol('+', false));
  EXPECT_EQ(in.takeBack(), std::nullopt);  // only the +
  EXPECT_EQ(in.typed(), "12");
  EXPECT_TRUE(in.lastWasNumber());
  EXPECT_EQ(in.takeBack(), 2);  // the whole 12, its button free again
  EXPECT_EQ(in.typed(), "");
  EXPECT_FALSE(in.lastWasNumber());
  EXPECT_FALSE(in.isUsed(2));
  EXPECT_EQ(in.takeBack(), std::nullopt);  // empty: nothing
  ASSERT_TRUE(in.typeNumber(3, false));
  ASSERT_TRUE(in.typeSymbol('*', false));
  EXPECT_EQ(in.shown(), "13×");
  in.takeBack();
  EXPECT_EQ(in.shown(), "13");
}

TEST(Input24, AFullLineRefusesInputButTakeBackStillShortensIt) {
  TwentyFourInput in({1, 2, 3, 4});
  ASSERT_TRUE(in.typeNumber(0, false));
  ASSERT_TRUE(in.typeSymbol('+', false));
  EXPECT_FALSE(in.typeSymbol('(', true));
  EXPECT_FALSE(in.typeNumber(1, true));
  EXPECT_EQ(in.typed(), "1+");
  in.takeBack();
  EXPECT_EQ(in.typed(), "1");
  EXPECT_EQ(in.takeBack(), 0);
  EXPECT_EQ(in.typed(), "");
}

TEST(Input24, CheckRefusesMalformedOrIncompleteLinesAndCountsWrongValues) {
  auto lineOf = [](Hand hand, const std::vector<std::pair<char, int>>& steps) {
    TwentyFourInput in(hand);
    for (auto [symbol, button] : steps) {
      if (symbol) EXPECT_TRUE(in.typeSymbol(symbol, false));
      else EXPECT_TRUE(in.typeNumber(button, false));
    }
    return in;
  };
  using A = TwentyFourInput::Answer;
  // 1+2+3 uses three numbers: refused.
  EXPECT_EQ(lineOf({1, 2, 3, 4}, {{0, 0}, {'+', 0}, {0, 1}, {'+', 0}, {0, 2}}).check(), A::Refused);
  // A trailing operator: refused.
  EXPECT_EQ(lineOf({1, 2, 3, 4}, {{0, 0}, {'*', 0}, {0, 1}, {'*', 0}, {0, 2}, {'*', 0}, {0, 3}, {'*', 0}})
                .check(),
            A::Refused);
  // 1*2*3*4 is right, 1+2+3+4 is wrong.
  EXPECT_EQ(lineOf({1, 2, 3, 4}, {{0, 0}, {'*', 0}, {0, 1}, {'*', 0}, {0, 2}, {'*', 0}, {0, 3}}).check(),
            A::Right);
  EXPECT_EQ(lineOf({1, 2, 3, 4}, {{0, 0}, {'+', 0}, {0, 1}, {'+', 0}, {0, 2}, {'+', 0}, {0, 3}}).check(),
            A::Wrong);
  // A division by zero is simply wrong: 4/(3-3)*8.
  EXPECT_EQ(lineOf({3, 3, 4, 8},
                   {{0, 2}, {'/', 0}, {'(', 0}, {0, 0}, {'-', 0}, {0, 1}, {')', 0}, {'*', 0}, {0, 3}})
                .check(),
            A::Wrong);
  // A number right after ')' is typed but refused on checking: (1+2)3... cannot be built as the
  // flag is cleared by ')', so the evaluator refuses it.
  EXPECT_EQ(lineOf({1, 2, 3, 4}, {{'(', 0}, {0, 0}, {'*', 0}, {0, 1}, {')', 0}, {0, 2}, {'*', 0}, {0, 3}})
                .check(),
            A::Refused);
}

// Types what a digit key asks for into the input, as the game does; answers the line after it.
std::string Key(DigitKeys& keys, int d, TwentyFourInput& in) {
  const DigitKeys::Step step = keys.digit(d, in);
  if (step.takeBack) in.takeBack();
  for (int b : step.buttons) in.typeNumber(b, false);
  return in.typed();
}
std::string Symbol(DigitKeys& keys, char c, TwentyFourInput& in) {
  keys.other();
  in.typeSymbol(c, false);
  return in.typed();
}

TEST(DigitKeys, ADigitShowsAtOnceAndTheNextOneExtendsItToAFreeNumber) {
  TwentyFourInput in({1, 2, 12, 13});
  DigitKeys keys;
  EXPECT_EQ(Key(keys, 1, in), "1") << "shown at once, though 12 and 13 could follow";
  EXPECT_FALSE(keys.waiting());
  EXPECT_EQ(Key(keys, 3, in), "13") << "the 1 is taken back and 13 typed";
  EXPECT_TRUE(in.isUsed(3));
  EXPECT_FALSE(in.isUsed(0));
  EXPECT_EQ(Symbol(keys, '-', in), "13-");
  EXPECT_EQ(Key(keys, 1, in), "13-1");
  EXPECT_EQ(Symbol(keys, '+', in), "13-1+") << "an operator ends the number as 1";
  EXPECT_EQ(Key(keys, 2, in), "13-1+2") << "no free number starts with 2 but 2";
  EXPECT_EQ(Symbol(keys, '*', in), "13-1+2*");
  EXPECT_EQ(Key(keys, 9, in), "13-1+2*") << "no 9 at all";
  EXPECT_FALSE(keys.waiting());

  // Only the last number on the line is extended: after a tap on an operator, "2" is a fresh 2.
  TwentyFourInput tapped({1, 2, 12, 13});
  DigitKeys k2;
  EXPECT_EQ(Key(k2, 1, tapped), "1");
  tapped.typeSymbol('*', false);  // a button tap, not a key
  EXPECT_EQ(Key(k2, 2, tapped), "1*2");

  // Duplicates: the first free one, then the next.
  TwentyFourInput same({3, 3, 8, 8});
  ASSERT_TRUE(same.typeNumber(DigitKeys().digit(8, same).buttons.at(0), false));
  EXPECT_EQ(DigitKeys().digit(8, same).buttons, std::vector<int>{3});
  // "10": the 1 becomes 10 only while 10 is free.
  TwentyFourInput ten({1, 4, 6, 10});
  DigitKeys k;
  EXPECT_EQ(Key(k, 1, ten), "1");
  EXPECT_EQ(Key(k, 0, ten), "10");
  EXPECT_TRUE(ten.isUsed(3));
  EXPECT_EQ(Symbol(k, '+', ten), "10+");
  EXPECT_EQ(Key(k, 1, ten), "10+1");
  EXPECT_EQ(Key(k, 0, ten), "10+1") << "10 is used: the 0 makes no number";

  // Without a 1 of its own, "1" waits for the digit that makes 11 or 12, and Backspace-free keys
  // end it typed nowhere.
  TwentyFourInput high({2, 3, 11, 12});
  DigitKeys h;
  EXPECT_EQ(Key(h, 1, high), "");
  EXPECT_TRUE(h.waiting());
  EXPECT_EQ(Key(h, 2, high), "12");
  EXPECT_FALSE(h.waiting());
  EXPECT_EQ(Symbol(h, '+', high), "12+");
  EXPECT_EQ(Key(h, 1, high), "12+");
  EXPECT_EQ(Symbol(h, '-', high), "12+-");
}

}  // namespace
}  // namespace susuan
