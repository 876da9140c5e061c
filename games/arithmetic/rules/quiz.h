#pragma once
// The quiz's questions: a chain of ten numbers added and subtracted (modes 1 to 4), or one
// multiplication or exact division of numbers of two to five digits (modes 5 to 8), and four
// answers of which exactly one is right, the others near misses of the same length.
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace susuan {

using Random = std::mt19937;

// A number of k digits, uniformly: 1 to 9, 10 to 99, 100 to 999, 1000 to 9999, or 10000 to
// 46340 for five (so that the product of two stays within 32 bits).
int SpawnDigital(int digits, Random& random);
// '+' or '-' in modes 1 to 4, '*' or '/' in modes 5 to 8, each half the time.
char SpawnOperat(int mode, Random& random);

// Ten numbers of k digits joined by nine random '+' and '-', e.g. "3-7+2-...".
std::string SpawnChain(int digits, Random& random);
// Turns minus signs into plus signs from the left, one at a time, until the chain is worth 0 or
// more; a chain already worth 0 or more is kept.
std::string MakeNonNegative(std::string chain);

struct Question {
  std::string shown;      // what the player reads: ASCII for chains, × and ÷ in modes 5 to 8
  std::string evaluated;  // what is evaluated for the answer (ASCII + - * /)
  int64_t answer = 0;
};

// The question of one mode (1 to 8).
Question SpawnExpression(int mode, Random& random);
// Multiplication a × d, or the division (a·d) ÷ a whose answer is d.
Question MultiplyDivideQuestion(char op, int a, int d);

// The near misses of an answer in a mode, in the order they are collected: the offsets that
// suit the answer's length, each tried below and above, keeping only values of the same length
// (and, for the offset 1, 0 or more).
std::vector<int64_t> NearMissCandidates(int64_t answer, int mode);

struct Options {
  std::array<int64_t, 4> values{};  // ascending
  int right = 0;                    // position of the answer, 0 to 3 ('A' + right)
};
// Three different near misses picked at random, and the answer, sorted.
Options SpawnOption(int64_t answer, int mode, Random& random);

// Breaks a long chain into lines that fit maxWidth: before an operator when the line is already
// too wide, or after it when the operator and its number would make it too wide. width measures
// a piece of text as the screen draws it.
std::string WrapChain(const std::string& chain, float maxWidth,
                      const std::function<float(const std::string&)>& width);

}  // namespace susuan
