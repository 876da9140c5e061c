/*
 * Builds the quiz's questions and their four answers. SpawnExpression takes either the chain path,
 * SpawnChain followed by MakeNonNegative, or the single-operation path through
 * MultiplyDivideQuestion; both get the answer from EvaluateExpression. SpawnOption collects
 * NearMissCandidates around an answer and draws three of them. Randomness comes solely from the
 * generator passed in, so the order of the draws decides what a given seed produces.
 */
#include "games/arithmetic/rules/quiz.h"

#include <algorithm>

#include "games/arithmetic/rules/expression.h"
#include "games/arithmetic/rules/modes.h"

namespace susuan {

namespace {

int Draw(int low, int high, Random& random) { return std::uniform_int_distribution<int>(low, high)(random); }

int LengthOf(int64_t value) { return int(std::to_string(value).size()); }

std::vector<int64_t> OffsetsFor(int length, bool chain) {
  if (chain) {
    if (length == 1) return {1};
    if (length == 2) return {1, 10};
    return {1, 10, 100};
  }
  switch (length) {
    case 2: return {1, 10};
    case 3: return {10, 20, 30};
    case 4:
    case 5: return {10, 20, 100, 200};
    case 6:
    case 7: return {10, 20, 100, 200, 1000, 2000};
    default: return {10, 20, 100, 200, 1000, 2000, 10000, 20000};
  }
}

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

}  // namespace

int SpawnDigital(int digits, Random& random) {
  switch (digits) {
    case 1: return Draw(1, 9, random);
    case 2: return Draw(10, 99, random);
    case 3: return Draw(100, 999, random);
    case 4: return Draw(1000, 9999, random);
    // 46340 squared is 2147395600, just inside a signed 32-bit int; 46341 squared is not.
    default: return Draw(10000, 46340, random);
  }
}

char SpawnOperat(int mode, Random& random) {
  const bool first = Draw(0, 1, random) == 0;
  if (IsAddSubtractMode(mode)) return first ? '+' : '-';
  return first ? '*' : '/';
}

std::string SpawnChain(int digits, Random& random) {
  std::string chain;
  for (int i = 0; i < 9; ++i) {
    chain += std::to_string(SpawnDigital(digits, random));
    chain += SpawnOperat(1, random);
  }
  chain += std::to_string(SpawnDigital(digits, random));
  return chain;
}

std::string MakeNonNegative(std::string chain) {
  if (EvaluateExpression(chain) >= 0) return chain;
  // "3-7+2-9" is worth -11; its first minus becomes a plus and the loop stops, as the chain is now
  // worth 3. At the latest it stops with no minus left, since a sum of positive numbers cannot be
  // negative.
  for (size_t i = 1; i < chain.size(); ++i) {
    if (chain[i] != '-') continue;
    chain[i] = '+';
    if (EvaluateExpression(chain) >= 0) break;
  }
  return chain;
}

Question MultiplyDivideQuestion(char op, int a, int d) {
  Question q;
  if (op == '*') {
    q.shown = std::to_string(a) + "×" + std::to_string(d);
    // The evaluator accepts only ASCII signs, so it cannot be given the shown text with its ×.
    q.evaluated = std::to_string(a) + "*" + std::to_string(d);
  } else {
    // Starting from the product keeps the division exact: 12 and 34 give 408÷12, answer 34.
    // Products of the quiz's numbers fit a double without rounding, so the cast to int64_t below
    // cuts nothing off.
    const int64_t product = int64_t(a) * d;
    q.shown = std::to_string(product) + "÷" + std::to_string(a);
    q.evaluated = std::to_string(product) + "/" + std::to_string(a);
  }
  q.answer = int64_t(EvaluateExpression(q.evaluated));
  return q;
}

Question SpawnExpression(int mode, Random& random) {
  if (IsAddSubtractMode(mode)) {
    Question q;
    q.shown = MakeNonNegative(SpawnChain(DigitsOfMode(mode), random));
    q.evaluated = q.shown;
    q.answer = int64_t(EvaluateExpression(q.evaluated));
    return q;
  }
  const char op = SpawnOperat(mode, random);
  const int digits = DigitsOfMode(mode);
  const int a = SpawnDigital(digits, random);
  const int d = SpawnDigital(digits, random);
  return MultiplyDivideQuestion(op, a, d);
}

std::vector<int64_t> NearMissCandidates(int64_t answer, int mode) {
  const int length = LengthOf(answer);
  std::vector<int64_t> out;
  for (int64_t offset : OffsetsFor(length, IsAddSubtractMode(mode))) {
    // For the answer 12 in a chain mode this keeps 10, 11, 13, 14 and 15, while 9 is too short;
    // the offset 10 then adds only 22.
    if (offset == 1) {
      for (int64_t v : {answer - 3, answer - 2, answer - 1, answer + 1, answer + 2, answer + 3})
        if (v >= 0 && LengthOf(v) == length) out.push_back(v);
    } else {
      for (int64_t v : {answer - offset, answer + offset})
        if (LengthOf(v) == length) out.push_back(v);
    }
  }
  return out;
}

Options SpawnOption(int64_t answer, int mode, Random& random) {
  std::vector<int64_t> candidates = NearMissCandidates(answer, mode);
  // Every answer the modes can ask has at least three near misses; should one ever have fewer,
  // further values keep the draw below from waiting forever for a third.
  for (int64_t extra = 4; candidates.size() < 3; ++extra) candidates.push_back(answer + extra);
  // These are positions in candidates, not values; -1 is no position, so the first draw is
  // accepted at once.
  std::array<int, 3> picked{-1, -1, -1};
  for (int k = 0; k < 3; ++k) {
    int index = 0;
    do {
      index = Draw(0, int(candidates.size()) - 1, random);
    } while (std::find(picked.begin(), picked.end(), index) != picked.end());
    picked[k] = index;
  }
  Options o;
  for (int k = 0; k < 3; ++k) o.values[k] = candidates[picked[k]];
  o.values[3] = answer;
  std::sort(o.values.begin(), o.values.end());
  o.right = int(std::find(o.values.begin(), o.values.end(), answer) - o.values.begin());
  return o;
}

std::string WrapChain(const std::string& chain, float maxWidth,
                      const std::function<float(const std::string&)>& width) {
  std::string out, line;
  size_t i = 0;
  while (i < chain.size() && !IsOperator(chain[i])) line += chain[i++];
  while (i < chain.size()) {
    const char op = chain[i++];
    std::string number;
    while (i < chain.size() && !IsOperator(chain[i])) number += chain[i++];
    // Only a number too wide by itself, perhaps with its sign in front, leaves the line in this
    // state, because the last branch never grows it beyond maxWidth.
    if (width(line) > maxWidth) {
      out += line + "\n";
      line = std::string(1, op) + number;
    } else if (width(line + op + number) > maxWidth) {
      // With a maxWidth of 6 and a width of 1 for each character, "12+34-5" is broken here into
      // "12+34-" and "5".
      out += line + op + "\n";
      line = number;
    } else {
      line += op + number;
    }
  }
  return out + line;
}

}  // namespace susuan
