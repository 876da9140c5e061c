#include <bit>
#include <vector>

#include "games/sudoku/rules/technique_steps.h"

namespace shudu {

namespace {

int Bits(unsigned m) { return std::popcount(m); }
int DigitOf(uint16_t bit) { return std::countr_zero(static_cast<unsigned>(bit)) + 1; }

std::vector<int> CellsWithCandidateCount(const TechniqueGrid& g, int count) {
  std::vector<int> out;
  for (int c = 0; c < g.shape().cells; ++c)
    if (Bits(g.Candidates(c)) == count) out.push_back(c);
  return out;
}

}  // namespace

// A pivot {a,b} sees a pincer {a,c} and a pincer {b,c}: whichever digit the pivot takes, one of
// the pincers is c, so a cell that sees both pincers cannot be c.
bool StepXYWing(TechniqueGrid& g) {
  const GradingShape& s = g.shape();
  const std::vector<int> pairs = CellsWithCandidateCount(g, 2);
  for (int pivot : pairs) {
    const uint16_t p = g.Candidates(pivot);
    for (int w1 : pairs) {
      if (w1 == pivot || !s.peers[pivot].Has(w1)) continue;
      const uint16_t m1 = g.Candidates(w1);
      const uint16_t shared = m1 & p;
      if (Bits(shared) != 1) continue;
      const uint16_t c = static_cast<uint16_t>(m1 & ~p);
      const uint16_t want = static_cast<uint16_t>((p & ~shared) | c);
      for (int w2 : pairs) {
        if (w2 == pivot || w2 == w1 || !s.peers[pivot].Has(w2) || g.Candidates(w2) != want) continue;
        const int digit = DigitOf(c);
        const CellSet victims = g.PositionsOf(digit) & s.peers[w1] & s.peers[w2];
        if (!victims.Empty()) return g.EliminateFrom(victims, digit);
      }
    }
  }
  return false;
}

// A pivot {a,b,z} sees pincers {a,z} and {b,z}: one of the three is z, so a cell that sees all
// three cannot be z.
bool StepXYZWing(TechniqueGrid& g) {
  const GradingShape& s = g.shape();
  const std::vector<int> pairs = CellsWithCandidateCount(g, 2);
  const std::vector<int> triples = CellsWithCandidateCount(g, 3);
  for (int pivot : triples) {
    const uint16_t p = g.Candidates(pivot);
    for (size_t i = 0; i < pairs.size(); ++i) {
      const int w1 = pairs[i];
      const uint16_t m1 = g.Candidates(w1);
      if (!s.peers[pivot].Has(w1) || (m1 & ~p)) continue;
      for (size_t j = i + 1; j < pairs.size(); ++j) {
        const int w2 = pairs[j];
        const uint16_t m2 = g.Candidates(w2);
        if (!s.peers[pivot].Has(w2) || (m2 & ~p) || (m1 | m2) != p) continue;
        const uint16_t z = m1 & m2;
        if (Bits(z) != 1) continue;
        const int digit = DigitOf(z);
        const CellSet victims = g.PositionsOf(digit) & s.peers[pivot] & s.peers[w1] & s.peers[w2];
        if (!victims.Empty()) return g.EliminateFrom(victims, digit);
      }
    }
  }
  return false;
}

}  // namespace shudu
