/*
 * Places single digits and routes every technique to its step function. Both single steps stop
 * after one placement, so a caller has to call again to go on with the updated candidates.
 */
#include <bit>

#include "games/sudoku/rules/technique_steps.h"

namespace shudu {

bool StepHiddenSingle(TechniqueGrid& g) {
  const GradingShape& s = g.shape();
  for (const auto& unit : s.units) {
    // once gathers digits seen in at least one cell, twice those seen in two or more. Masks 011
    // and 110 give once 111 and twice 010, so hidden is 101: digits 1 and 3 have one place each.
    uint16_t once = 0, twice = 0;
    for (int c : unit) {
      const uint16_t m = g.Candidates(c);
      twice |= once & m;
      once |= m;
    }
    const uint16_t hidden = static_cast<uint16_t>(once & ~twice);
    if (!hidden) continue;
    const int digit = std::countr_zero(static_cast<unsigned>(hidden)) + 1;
    for (int c : unit) {
      // hidden & -hidden keeps the lowest bit, the same digit that countr_zero chose; 101 becomes
      // 001, digit 1.
      if (g.Candidates(c) & hidden & -hidden) {
        g.Place(c, digit);
        return true;
      }
    }
  }
  return false;
}

bool StepNakedSingle(TechniqueGrid& g) {
  for (int c = 0; c < g.shape().cells; ++c) {
    const uint16_t m = g.Candidates(c);
    // Clearing the lowest bit leaves zero when one candidate remains. The test for m comes first
    // because filled cells have mask 0 and would pass too.
    if (m && (m & (m - 1)) == 0) {
      g.Place(c, std::countr_zero(static_cast<unsigned>(m)) + 1);
      return true;
    }
  }
  return false;
}

// Pairs and triples, like the two fish, share one function and differ in k. None makes no progress
// and returns false.
bool ApplyStep(Technique t, TechniqueGrid& g) {
  switch (t) {
    case Technique::HiddenSingle: return StepHiddenSingle(g);
    case Technique::NakedSingle: return StepNakedSingle(g);
    case Technique::LockedPointing: return StepLockedCandidates(g, true);
    case Technique::LockedClaiming: return StepLockedCandidates(g, false);
    case Technique::NakedPair: return StepNakedSubset(g, 2);
    case Technique::HiddenPair: return StepHiddenSubset(g, 2);
    case Technique::NakedTriple: return StepNakedSubset(g, 3);
    case Technique::HiddenTriple: return StepHiddenSubset(g, 3);
    case Technique::XWing: return StepFish(g, 2);
    case Technique::XYWing: return StepXYWing(g);
    case Technique::SimpleColouring: return StepSimpleColouring(g);
    case Technique::XYZWing: return StepXYZWing(g);
    case Technique::Swordfish: return StepFish(g, 3);
    case Technique::None: return false;
  }
  return false;
}

}  // namespace shudu
