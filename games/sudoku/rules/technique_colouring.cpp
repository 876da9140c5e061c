#include <vector>

#include "games/sudoku/rules/technique_steps.h"

namespace shudu {

// Cells that are the only two places of a digit in some unit are linked: exactly one of them holds
// the digit. Colouring a chain of links in two colours, one colour holds the digit everywhere and
// the other nowhere. Two cells of one colour that see each other make that colour false; a cell
// that sees both colours cannot hold the digit.
bool StepSimpleColouring(TechniqueGrid& g) {
  const GradingShape& s = g.shape();
  std::vector<std::vector<int>> links(s.cells);
  std::vector<int> colour(s.cells);
  std::vector<int> queue;
  for (int d = 1; d <= s.n; ++d) {
    const CellSet positions = g.PositionsOf(d);
    for (auto& l : links) l.clear();
    for (const CellSet& unit : s.unitSet) {
      const CellSet here = positions & unit;
      if (here.Count() != 2) continue;
      const int a = here.First();
      const int b = (here - CellSet::Of(a)).First();
      links[a].push_back(b);
      links[b].push_back(a);
    }
    std::fill(colour.begin(), colour.end(), -1);
    for (int start = 0; start < s.cells; ++start) {
      if (links[start].empty() || colour[start] >= 0) continue;
      CellSet side[2];
      queue.assign(1, start);
      colour[start] = 0;
      side[0].Add(start);
      for (size_t q = 0; q < queue.size(); ++q) {
        const int c = queue[q];
        for (int next : links[c]) {
          if (colour[next] >= 0) continue;
          colour[next] = 1 - colour[c];
          side[colour[next]].Add(next);
          queue.push_back(next);
        }
      }
      if (queue.size() < 3) continue;  // a single link is the work of simpler techniques
      for (int col = 0; col < 2; ++col) {
        bool clash = false;
        side[col].ForEach([&](int c) { clash |= s.peers[c].Intersects(side[col]); });
        if (clash) return g.EliminateFrom(side[col], d);
      }
      CellSet victims;
      (positions - side[0] - side[1]).ForEach([&](int c) {
        if (s.peers[c].Intersects(side[0]) && s.peers[c].Intersects(side[1])) victims.Add(c);
      });
      if (!victims.Empty()) return g.EliminateFrom(victims, d);
    }
  }
  return false;
}

}  // namespace shudu
