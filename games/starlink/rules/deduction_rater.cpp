#include "games/starlink/rules/deduction_rater.h"

#include <algorithm>
#include <array>

namespace starlink {
namespace {

constexpr int kColours = 21;  // colour numbers 1..20, as the solver allows

struct Grid {
  int n = 0;
  std::vector<int> cell;                 // 0 empty, else the colour number on it
  std::array<std::array<int, 2>, kColours> end{};  // the two road ends of each colour (cell index)
  std::array<bool, kColours> joined{};   // the two ends have met
  std::array<bool, kColours> used{};
  int empty = 0;

  int Neighbours(int at, int out[4]) const {
    const int x = at % n, y = at / n;
    int k = 0;
    if (x > 0) out[k++] = at - 1;
    if (x + 1 < n) out[k++] = at + 1;
    if (y > 0) out[k++] = at - n;
    if (y + 1 < n) out[k++] = at + n;
    return k;
  }
  bool Adjacent(int a, int b) const {
    const int ax = a % n, ay = a / n, bx = b % n, by = b / n;
    return std::abs(ax - bx) + std::abs(ay - by) == 1;
  }
  // The colour whose open road ends at this cell, or 0.
  int EndColour(int at) const {
    const int c = cell[at];
    if (!c || joined[c]) return 0;
    return end[c][0] == at || end[c][1] == at ? c : 0;
  }
  bool Solved() const {
    if (empty) return false;
    for (int c = 1; c < kColours; ++c)
      if (used[c] && !joined[c]) return false;
    return true;
  }
};

// One certain step: the end `side` of colour c moves into cell `to` (or joins its other end when
// `to` is that end).
struct Step {
  int c, side, to;
};

void Apply(Grid& g, const Step& s) {
  const int other = g.end[s.c][1 - s.side];
  if (s.to == other) {
    g.joined[s.c] = true;
    return;
  }
  g.cell[s.to] = s.c;
  --g.empty;
  g.end[s.c][s.side] = s.to;
}

// The ways open to one road end: its empty neighbours, and its other end when beside it.
int Ways(const Grid& g, int c, int side, Step out[4]) {
  const int at = g.end[c][side], other = g.end[c][1 - side];
  int nb[4], k = 0;
  const int count = g.Neighbours(at, nb);
  for (int i = 0; i < count; ++i)
    if (!g.cell[nb[i]] || nb[i] == other) out[k++] = {c, side, nb[i]};
  return k;
}

enum class Found { None, Steps, Impossible };

// The forced steps open on the grid as it is (one wave), or Impossible.
Found ForcedSteps(const Grid& g, std::vector<Step>& steps) {
  steps.clear();
  for (int c = 1; c < kColours; ++c) {
    if (!g.used[c] || g.joined[c]) continue;
    for (int side = 0; side < 2; ++side) {
      Step ways[4];
      const int k = Ways(g, c, side, ways);
      if (k == 0) return Found::Impossible;
      if (k == 1) steps.push_back(ways[0]);
    }
  }
  for (int at = 0; at < g.n * g.n; ++at) {
    if (g.cell[at]) continue;
    int nb[4], ways = 0, ends[2] = {-1, -1}, endCount = 0;
    const int count = g.Neighbours(at, nb);
    for (int i = 0; i < count; ++i) {
      if (!g.cell[nb[i]]) {
        ++ways;
      } else if (g.EndColour(nb[i])) {
        ++ways;
        if (endCount < 2) ends[endCount] = nb[i];
        ++endCount;
      }
    }
    if (ways < 2) return Found::Impossible;
    if (ways != 2 || endCount == 0) continue;
    const int c = g.cell[ends[0]];
    if (endCount == 2 && g.cell[ends[1]] != c) return Found::Impossible;
    steps.push_back({c, g.end[c][0] == ends[0] ? 0 : 1, at});
  }
  return steps.empty() ? Found::None : Found::Steps;
}

// Every colour can still reach its other end through empty cells, and every region of empty
// cells borders both ends of some colour that could fill it.
bool StillPossible(const Grid& g) {
  const int cells = g.n * g.n;
  std::vector<int> region(cells, -1);
  int regions = 0;
  std::vector<int> queue;
  for (int start = 0; start < cells; ++start) {
    if (g.cell[start] || region[start] >= 0) continue;
    queue.assign(1, start);
    region[start] = regions;
    for (size_t i = 0; i < queue.size(); ++i) {
      int nb[4];
      const int count = g.Neighbours(queue[i], nb);
      for (int j = 0; j < count; ++j)
        if (!g.cell[nb[j]] && region[nb[j]] < 0) region[nb[j]] = regions, queue.push_back(nb[j]);
    }
    ++regions;
  }
  std::vector<char> served(regions, 0);
  std::vector<char> touches[2] = {std::vector<char>(regions), std::vector<char>(regions)};
  for (int c = 1; c < kColours; ++c) {
    if (!g.used[c] || g.joined[c]) continue;
    for (auto& t : touches) std::fill(t.begin(), t.end(), 0);
    for (int side = 0; side < 2; ++side) {
      int nb[4];
      const int count = g.Neighbours(g.end[c][side], nb);
      for (int j = 0; j < count; ++j)
        if (!g.cell[nb[j]]) touches[side][region[nb[j]]] = 1;
    }
    bool reach = g.Adjacent(g.end[c][0], g.end[c][1]);
    for (int r = 0; r < regions; ++r)
      if (touches[0][r] && touches[1][r]) reach = true, served[r] = 1;
    if (!reach) return false;
  }
  return std::all_of(served.begin(), served.end(), [](char s) { return s != 0; });
}

// Forced steps until none is left; false when the grid turns out impossible. waves counts the
// waves taken.
bool Propagate(Grid& g, int* waves) {
  std::vector<Step> steps;
  for (;;) {
    const Found f = ForcedSteps(g, steps);
    if (f == Found::Impossible) return false;
    if (f == Found::None) return g.Solved() || StillPossible(g);
    if (waves) ++*waves;
    for (const Step& s : steps) {
      // An earlier step of the wave may have taken the cell or moved the end: take only steps
      // that still fit; the next wave finds the rest again.
      if (g.joined[s.c]) continue;
      const int at = g.end[s.c][s.side];
      if (!g.Adjacent(at, s.to)) continue;
      if (s.to != g.end[s.c][1 - s.side] && g.cell[s.to]) {
        if (g.cell[s.to] != s.c) return false;  // two colours forced into one cell
        continue;
      }
      Apply(g, s);
    }
  }
}

bool Refuted(const Grid& g, const Step& s, int depth);

// Some road end of the grid has every way refuted at this depth.
bool Stuck(const Grid& g, int depth) {
  for (int c = 1; c < kColours; ++c) {
    if (!g.used[c] || g.joined[c]) continue;
    for (int side = 0; side < 2; ++side) {
      Step ways[4];
      const int k = Ways(g, c, side, ways);
      bool all = true;
      for (int i = 0; i < k && all; ++i) all = Refuted(g, ways[i], depth);
      if (all) return true;
    }
  }
  return false;
}

// The step leads to an impossible grid within `depth` tries.
bool Refuted(const Grid& g, const Step& s, int depth) {
  Grid trial = g;
  Apply(trial, s);
  if (!Propagate(trial, nullptr)) return true;
  if (trial.Solved() || depth <= 1) return false;
  return Stuck(trial, depth - 1);
}

// A step found by looking `depth` tries ahead: the one way left to a road end whose other ways
// are refuted.
bool LookAhead(const Grid& g, int depth, Step& found) {
  for (int c = 1; c < kColours; ++c) {
    if (!g.used[c] || g.joined[c]) continue;
    for (int side = 0; side < 2; ++side) {
      Step ways[4];
      const int k = Ways(g, c, side, ways);
      int open = 0;
      Step left{};
      for (int i = 0; i < k && open < 2; ++i)
        if (!Refuted(g, ways[i], depth)) ++open, left = ways[i];
      if (open == 1) {
        found = left;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

DeductionGrade GradeDeduction(int n, const std::vector<int>& stars) {
  DeductionGrade grade;
  if (n < 2 || n > 15 || static_cast<int>(stars.size()) != n * n) return grade;
  Grid g;
  g.n = n;
  g.cell = stars;
  std::array<int, kColours> seen{};
  for (int at = 0; at < n * n; ++at) {
    const int c = stars[at];
    if (c < 0 || c >= kColours) return grade;
    if (!c) {
      ++g.empty;
      continue;
    }
    if (seen[c] >= 2) return grade;
    g.end[c][seen[c]++] = at;
    g.used[c] = true;
  }
  for (int c = 1; c < kColours; ++c)
    if (g.used[c] && seen[c] != 2) return grade;
  constexpr int kDeepest = 3;
  for (;;) {
    if (!Propagate(g, &grade.waves)) return grade;  // stars that admit no road set
    if (g.Solved()) {
      grade.solved = true;
      return grade;
    }
    Step step{};
    int depth = 1;
    while (depth <= kDeepest && !LookAhead(g, depth, step)) ++depth;
    if (depth > kDeepest) {
      grade.depth = kDeepest + 1;
      return grade;
    }
    grade.depth = std::max(grade.depth, depth);
    ++grade.lookaheads;
    Apply(g, step);
  }
}

}  // namespace starlink
