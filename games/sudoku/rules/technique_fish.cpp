#include <vector>

#include "games/sudoku/rules/technique_steps.h"

namespace shudu {

namespace {

// k base units, pairwise disjoint, hold the digit only inside k cover units, pairwise disjoint:
// each base unit needs the digit once, so the k digits of the base fill every cover unit, and the
// digit leaves the rest of the cover.
struct FishSearch {
  const GradingShape& s;
  TechniqueGrid& g;
  int k;
  int digit;
  CellSet positions;
  std::vector<int> bases;

  bool Run() {
    for (int u : s.lineUnits) {
      const int count = (positions & s.unitSet[u]).Count();
      if (count >= 2 && count <= k) bases.push_back(u);
    }
    int picked[3];
    return PickBase(picked, 0, 0, CellSet{}, CellSet{});
  }

  bool PickBase(int* picked, int depth, int from, CellSet baseCells, CellSet found) {
    if (depth == k) return FindCover(picked, found);
    for (int i = from; i < static_cast<int>(bases.size()); ++i) {
      const CellSet& cells = s.unitSet[bases[i]];
      if (cells.Intersects(baseCells)) continue;
      picked[depth] = bases[i];
      if (PickBase(picked, depth + 1, i + 1, baseCells | cells, found | (positions & cells)))
        return true;
    }
    return false;
  }

  bool FindCover(const int* base, const CellSet& found) {
    std::vector<int> covers;
    for (int u : s.lineUnits) {
      bool isBase = false;
      for (int i = 0; i < k; ++i) isBase |= base[i] == u;
      if (!isBase && s.unitSet[u].Intersects(found)) covers.push_back(u);
    }
    int picked[3];
    return PickCover(covers, picked, 0, 0, CellSet{}, found);
  }

  bool PickCover(const std::vector<int>& covers, int* picked, int depth, int from,
                 CellSet coverCells, const CellSet& found) {
    if (depth == k) {
      if (!found.SubsetOf(coverCells)) return false;
      const CellSet victims = (positions & coverCells) - found;
      return !victims.Empty() && g.EliminateFrom(victims, digit);
    }
    for (int i = from; i < static_cast<int>(covers.size()); ++i) {
      const CellSet& cells = s.unitSet[covers[i]];
      if (cells.Intersects(coverCells)) continue;
      picked[depth] = covers[i];
      if (PickCover(covers, picked, depth + 1, i + 1, coverCells | cells, found)) return true;
    }
    return false;
  }
};

}  // namespace

bool StepFish(TechniqueGrid& g, int k) {
  const GradingShape& s = g.shape();
  for (int d = 1; d <= s.n; ++d) {
    FishSearch search{s, g, k, d, g.PositionsOf(d), {}};
    if (search.Run()) return true;
  }
  return false;
}

}  // namespace shudu
