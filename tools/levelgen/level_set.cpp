/*
 * Lists the numbered Sudoku sets and fills one set at a time by trial. Each try reduces a random
 * solution to a puzzle, keeps it if its grade falls in the band of the plan and it is new, and the
 * kept ones are sorted at the end. A set draws from its own random source and touches no shared
 * state, so sets can be made in any order or side by side.
 */
#include "tools/levelgen/level_set.h"

#include <algorithm>
#include <set>

#include "games/sudoku/rules/solver.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "tools/levelgen/puzzle_maker.h"

namespace levelgen {

using shudu::DifficultyBand;

std::vector<LevelPlan> AllLevelPlans() {
  using B = DifficultyBand;
  // The last two numbers are the most and fewest clues. They are 0 for the harder bands because
  // MakeLevelSet reads them for Beginner sets alone.
  return {
      {shudu::kMode4, 0, shudu::GONG4_COUNT, B::Beginner, 10, 4},
      {shudu::kMode6, 0, shudu::GONG6_COUNT, B::Beginner, 22, 8},
      {shudu::kMode9, 0, shudu::GONG9_EASY_COUNT, B::Beginner, 46, 28},
      {shudu::kMode9, 1, shudu::GONG9_NORMAL_COUNT, B::Intermediate, 0, 0},
      {shudu::kMode9, 2, shudu::GONG9_HARD_COUNT, B::Master, 0, 0},
      {shudu::kModeX, 0, shudu::GONG9_X_EASY_COUNT, B::Beginner, 42, 24},
      {shudu::kModeX, 1, shudu::GONG9_X_NORMAL_COUNT, B::Intermediate, 0, 0},
      {shudu::kModeX, 2, shudu::GONG9_X_HARD_COUNT, B::Master, 0, 0},
      {shudu::kModeP, 0, shudu::GONG9_P_EASY_CONNT, B::Beginner, 42, 24},
      {shudu::kModeP, 1, shudu::GONG9_P_NORMAL_COUNT, B::Intermediate, 0, 0},
      {shudu::kModeP, 2, shudu::GONG9_P_HARD_COUNT, B::Master, 0, 0},
  };
}

namespace {

uint64_t SetSeed(uint64_t seed, const LevelPlan& plan) {
  // Mode and difficulty go into separate high bits, so sets with modes below 256 start from
  // different states; one Next then scrambles the result.
  LevelRng mix(seed ^ (static_cast<uint64_t>(plan.mode) << 32) ^
               (static_cast<uint64_t>(plan.difficulty) << 40));
  return mix.Next();
}

// Enough tries for every set with a wide margin; a set that still falls short is an error, not
// an endless loop.
constexpr int kTriesPerLevel = 2000;

}  // namespace

std::vector<Level> MakeLevelSet(const LevelPlan& plan, uint64_t seed, std::string* error) {
  const shudu::PuzzleShape shape = shudu::PuzzleShape::ForMode(plan.mode);
  PuzzleMaker maker(shape);
  LevelRng rng(SetSeed(seed, plan));
  const shudu::Technique ceiling = shudu::HardestOfBand(plan.band);

  std::vector<Level> levels;
  std::set<std::vector<uint8_t>> seen;
  const long maxTries = static_cast<long>(plan.count) * kTriesPerLevel;
  for (long tries = 0; static_cast<int>(levels.size()) < plan.count && tries < maxTries; ++tries) {
    int minClues = 0;
    if (plan.band == DifficultyBand::Beginner) {
      // Spread the targets evenly so that the set runs from many givens to few.
      const int i = static_cast<int>(levels.size());
      const int span = plan.mostClues - plan.fewestClues;
      // i counts the levels kept so far, so a rejected try repeats the same target. With 46 to 28
      // clues and 10 levels, i = 3 gives 46 - 18 * 3 / 9 = 40 and i = 9 gives 28. A single level
      // would divide by zero, hence the check.
      minClues = plan.mostClues - (plan.count > 1 ? span * i / (plan.count - 1) : 0);
    }
    MadePuzzle made = maker.Reduce(maker.RandomSolution(rng), rng, ceiling, minClues);
    // The ceiling does not settle the band, so the finished grade decides; a rejected board still
    // uses up a try.
    if (made.grade.Band() != plan.band) continue;
    // insert copies the puzzle, which leaves the original free to be moved into the level below.
    if (!seen.insert(made.puzzle).second) continue;
    levels.push_back(Level{std::move(made.puzzle), std::move(made.solution), made.grade});
  }
  if (static_cast<int>(levels.size()) < plan.count) {
    if (error)
      *error = "mode " + std::to_string(plan.mode) + " difficulty " + std::to_string(plan.difficulty) +
               ": only " + std::to_string(levels.size()) + " of " + std::to_string(plan.count) +
               " levels found";
    // A short set is dropped whole, so callers can take an empty result as failure.
    return {};
  }
  std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) {
    if (a.grade.score != b.grade.score) return a.grade.score < b.grade.score;
    // Puzzles in a set are unique, so this tie-break leaves no two levels equal and fixes the
    // order fully.
    return a.puzzle < b.puzzle;
  });
  return levels;
}

}  // namespace levelgen
