// The solving techniques of the human-style grader, from the easiest to the hardest, and how much
// each one adds to a puzzle's score.
#pragma once

#include <array>
#include <string_view>

namespace shudu {

// The order is the order in which the grader tries them and ranks them: a later technique is
// harder than an earlier one.
enum class Technique : int {
  None = 0,  // nothing was needed (a full board)
  HiddenSingle,
  NakedSingle,
  LockedPointing,  // a digit of a region (or extra group) lies in one line: the line loses it
  LockedClaiming,  // a digit of a line lies in one region: the region loses it
  NakedPair,
  HiddenPair,
  NakedTriple,
  HiddenTriple,
  XWing,
  XYWing,
  SimpleColouring,
  XYZWing,
  Swordfish,
};
constexpr int kTechniqueCount = static_cast<int>(Technique::Swordfish) + 1;

// The difficulty a technique belongs to: singles make a beginner level, locked candidates and
// pairs or triples an intermediate one, fish, wings and colouring a master one.
enum class DifficultyBand : int { Beginner = 0, Intermediate = 1, Master = 2, Unsolved = 3 };

DifficultyBand BandOf(Technique t);
// The hardest technique of a band (the ceiling a generator may allow for it).
Technique HardestOfBand(DifficultyBand band);
// The easiest technique that makes a puzzle belong to a band.
Technique EasiestOfBand(DifficultyBand band);

// Points added to the score each time the technique makes progress.
int WeightOf(Technique t);
// A short English name, e.g. "hidden single", "x-wing".
std::string_view NameOf(Technique t);

}  // namespace shudu
