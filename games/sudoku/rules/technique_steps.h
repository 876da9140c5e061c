// One step of each technique: each function finds the first place on the board where its
// technique applies, makes that one deduction (a placement or a set of eliminations) and returns
// true, or returns false when the technique finds nothing.
#pragma once

#include "games/sudoku/rules/technique.h"
#include "games/sudoku/rules/technique_grid.h"

namespace shudu {

bool StepHiddenSingle(TechniqueGrid& g);
bool StepNakedSingle(TechniqueGrid& g);
// pointing: the digit's cells of a region or extra group lie in one line (or another group);
// otherwise the digit's cells of a row or column lie in one region or group.
bool StepLockedCandidates(TechniqueGrid& g, bool pointing);
// k = 2 (pairs) or 3 (triples).
bool StepNakedSubset(TechniqueGrid& g, int k);
bool StepHiddenSubset(TechniqueGrid& g, int k);
// k = 2 (x-wing) or 3 (swordfish); base and cover sets are rows, columns and extra groups.
bool StepFish(TechniqueGrid& g, int k);
bool StepXYWing(TechniqueGrid& g);
bool StepXYZWing(TechniqueGrid& g);
bool StepSimpleColouring(TechniqueGrid& g);

// Runs the step of technique t.
bool ApplyStep(Technique t, TechniqueGrid& g);

}  // namespace shudu
