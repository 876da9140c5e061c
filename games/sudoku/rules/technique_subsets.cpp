/*
 * Searches each unit for k cells and k digits that belong together, and removes the candidates
 * this rules out. The naked step combines cells and clears their digits from the rest of the unit;
 * the hidden step combines digits and clears the other digits from their cells. Both return true
 * only if a candidate really went away, so a subset that was already used up does not stop the
 * search.
 */
#include <bit>
#include <vector>

#include "games/sudoku/rules/technique_steps.h"

namespace shudu {

namespace {

int Bits(unsigned m) { return std::popcount(m); }

}  // namespace

bool StepNakedSubset(TechniqueGrid& g, int k) {
  const GradingShape& s = g.shape();
  std::vector<int> small;
  for (const auto& unit : s.units) {
    small.clear();
    int empty = 0;
    for (int c : unit) {
      const int b = Bits(g.Candidates(c));
      if (b > 0) ++empty;
      // Cells with one candidate are left to the single steps, and a cell with more than k cannot
      // fit in a subset of k digits.
      if (b >= 2 && b <= k) small.push_back(c);
    }
    if (empty <= k) continue;  // a subset of every empty cell removes nothing
    const int m = static_cast<int>(small.size());
    auto tryCells = [&](const int* picked) {
      uint16_t digits = 0;
      for (int i = 0; i < k; ++i) digits |= g.Candidates(picked[i]);
      // The union is what counts, not equal masks: {1,2}, {2,3} and {1,3} make a triple on 1, 2, 3
      // although no cell holds all three.
      if (Bits(digits) != k) return false;
      bool any = false;
      for (int c : unit) {
        bool inSubset = false;
        for (int i = 0; i < k; ++i) inSubset |= picked[i] == c;
        if (!inSubset) any |= g.Eliminate(c, digits);
      }
      return any;
    };
    int picked[3];
    // Rising indices try each combination once. For pairs the third loop is skipped and picked[2]
    // stays unset, which is fine because tryCells reads k entries.
    for (int i = 0; i < m; ++i) {
      picked[0] = small[i];
      for (int j = i + 1; j < m; ++j) {
        picked[1] = small[j];
        if (k == 2) {
          if (tryCells(picked)) return true;
          continue;
        }
        for (int l = j + 1; l < m; ++l) {
          picked[2] = small[l];
          if (tryCells(picked)) return true;
        }
      }
    }
  }
  return false;
}

bool StepHiddenSubset(TechniqueGrid& g, int k) {
  const GradingShape& s = g.shape();
  std::vector<int> digits;
  for (const auto& unit : s.units) {
    // Where each digit may still go in this unit, as a mask over the unit's cell positions.
    unsigned where[9] = {};
    int empty = 0;
    for (int i = 0; i < s.n; ++i) {
      const uint16_t m = g.Candidates(unit[i]);
      if (m) ++empty;
      for (int d = 0; d < s.n; ++d)
        if (m & (1u << d)) where[d] |= 1u << i;
    }
    // With k or fewer empty cells, the subset would take up all of them and leave no other digit
    // to remove.
    if (empty <= k) continue;
    digits.clear();
    for (int d = 0; d < s.n; ++d)
      if (Bits(where[d]) >= 2 && Bits(where[d]) <= k) digits.push_back(d);
    const int m = static_cast<int>(digits.size());
    // picked holds zero-based digits. If digits 2 and 7 both fit only at positions 0 and 4, cells
    // is 10001, two bits for k = 2, and keep has bits 1 and 6, so those two cells lose everything
    // but 2 and 7.
    auto tryDigits = [&](const int* picked) {
      unsigned cells = 0;
      uint16_t keep = 0;
      for (int i = 0; i < k; ++i) {
        cells |= where[picked[i]];
        keep = static_cast<uint16_t>(keep | (1u << picked[i]));
      }
      if (Bits(cells) != k) return false;
      bool any = false;
      // Bits of ~keep above the board's digits do no harm, as Eliminate reports a change only for
      // candidates that were present.
      for (int i = 0; i < s.n; ++i)
        if (cells & (1u << i)) any |= g.Eliminate(unit[i], static_cast<uint16_t>(~keep));
      return any;
    };
    int picked[3];
    for (int i = 0; i < m; ++i) {
      picked[0] = digits[i];
      for (int j = i + 1; j < m; ++j) {
        picked[1] = digits[j];
        if (k == 2) {
          if (tryDigits(picked)) return true;
          continue;
        }
        for (int l = j + 1; l < m; ++l) {
          picked[2] = digits[l];
          if (tryDigits(picked)) return true;
        }
      }
    }
  }
  return false;
}

}  // namespace shudu
