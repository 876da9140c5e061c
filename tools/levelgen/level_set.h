// The built-in Sudoku levels: which sets there are, how hard each set is, and how a set is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/sudoku/rules/grader.h"

namespace levelgen {

// The seed of the shipped levels; the same seed gives byte-identical files.
constexpr uint64_t kDefaultSeed = 20261223;

struct LevelPlan {
  int mode = 0;
  int difficulty = 0;
  int count = 0;
  shudu::DifficultyBand band = shudu::DifficultyBand::Beginner;
  // Beginner sets spread their givens between these counts; the harder sets take givens away
  // until none can go.
  int mostClues = 0;
  int fewestClues = 0;
};

// Every numbered level set of every mode, in mode and difficulty order.
std::vector<LevelPlan> AllLevelPlans();

struct Level {
  std::vector<uint8_t> puzzle;    // n * n, cell y * n + x, 0 empty
  std::vector<uint8_t> solution;
  shudu::GradeReport grade;
};

// The levels of one set, easiest first (ordered by grade score). Deterministic for a seed; the
// set's own random source is derived from the seed, its mode and its difficulty, so a set comes
// out the same whether made alone or with the others. Empty with an error when the set could not
// be filled.
std::vector<Level> MakeLevelSet(const LevelPlan& plan, uint64_t seed, std::string* error = nullptr);

}  // namespace levelgen
