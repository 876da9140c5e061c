// How much a player must deduce to solve a star link pass, found by solving it the way a person
// does: roads grow from both stars of every colour, and a step is taken only when it is certain.
//
// Forced steps come first: an end of a road with one way left must take it, and an empty cell
// with only two ways in must be entered from a road end beside it (a cell with fewer, or with two
// ends of different colours as its only ways, is impossible). A pass solved by forced steps alone
// is graded by how many waves of them it takes (a long chain, each step unlocking the next, is
// harder than many steps open at once). When no step is forced, the rater looks ahead: it tries
// each way of a road end, follows the forced steps, and rules out a way that runs into an
// impossible cell, a road end with no way, a colour cut off from its other end or a region no
// colour can fill. A road end left with one way takes it. Looking ahead two steps (a try inside a
// try) is deeper than one; a pass that needs more is graded deepest of all.
#pragma once

#include <vector>

namespace starlink {

struct DeductionGrade {
  int depth = 0;       // the deepest look-ahead needed: 0 forced steps only, 1 to 3, 4 = more than 3
  int lookaheads = 0;  // steps found by looking ahead
  int waves = 0;       // waves of forced steps on the way
  bool solved = false; // the solution was reached (false only with depth 4)

  // One number that orders passes the same way: depth, then look-ahead steps, then waves.
  long Score() const { return depth * 1000000L + lookaheads * 1000L + waves; }
  bool operator<(const DeductionGrade& o) const { return Score() < o.Score(); }
};

// stars: n * n colour numbers (0 empty, 1..10 a star), cell (x, y) at y * n + x, exactly two
// stars per colour. Sizes 2 to 15.
DeductionGrade GradeDeduction(int n, const std::vector<int>& stars);

}  // namespace starlink
