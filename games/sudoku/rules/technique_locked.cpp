/*
 * Finds a digit whose places in one unit all lie inside an overlapping unit, and removes it from
 * the rest of that second unit. The pointing flag chooses which kind of unit to start from.
 */
#include "games/sudoku/rules/technique_steps.h"

namespace shudu {

bool StepLockedCandidates(TechniqueGrid& g, bool pointing) {
  const GradingShape& s = g.shape();
  using Kind = PuzzleShape::UnitKind;
  // One snapshot per digit is enough, since the function returns right after its first
  // elimination.
  CellSet positions[9];
  for (int d = 1; d <= s.n; ++d) positions[d - 1] = g.PositionsOf(d);
  for (size_t a = 0; a < s.units.size(); ++a) {
    const bool isLine = s.kinds[a] == Kind::Row || s.kinds[a] == Kind::Column;
    // Extra groups are not lines here, so they start a deduction in the pointing pass together
    // with the regions.
    if (isLine == pointing) continue;
    for (int d = 1; d <= s.n; ++d) {
      const CellSet inA = positions[d - 1] & s.unitSet[a];
      if (inA.Count() < 2) continue;  // one place is a single, none means the digit is placed
      for (int b : s.overlapping[a]) {
        if (!inA.SubsetOf(s.unitSet[b])) continue;
        const CellSet elsewhere = (positions[d - 1] & s.unitSet[b]) - s.unitSet[a];
        if (!elsewhere.Empty()) return g.EliminateFrom(elsewhere, d);
      }
    }
  }
  return false;
}

}  // namespace shudu
