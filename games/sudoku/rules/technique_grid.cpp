/*
 * Builds the lookup tables of a shape once, then keeps a board's values and candidate masks
 * consistent with them. Place and Eliminate are where candidates shrink after the initial fill,
 * and a filled cell has mask 0, which keeps it out of PositionsOf. The grid stores a pointer to
 * its shape, so the shape must outlive it.
 */
#include "games/sudoku/rules/technique_grid.h"

#include <algorithm>

namespace shudu {

GradingShape::GradingShape(const PuzzleShape& shape) {
  if (!shape.Validate().empty()) return;  // an unusable shape grades nothing
  n = shape.n;
  cells = n * n;
  // One bit per digit: n = 9 gives 511, n = 4 gives 15.
  full = static_cast<uint16_t>((1u << n) - 1);
  units = shape.units;
  kinds = shape.kinds;
  unitsOfCell.assign(cells, {});
  peers.assign(cells, CellSet{});
  for (size_t u = 0; u < units.size(); ++u) {
    CellSet set;
    for (int c : units[u]) set.Add(c);
    unitSet.push_back(set);
    for (int c : units[u]) {
      unitsOfCell[c].push_back(static_cast<int>(u));
      peers[c] |= set;
    }
    if (kinds[u] != PuzzleShape::UnitKind::Region) lineUnits.push_back(static_cast<int>(u));
  }
  // Every unit added its whole set, including the cell itself, so the cell is taken out after all
  // units are merged. Otherwise a cell would count as seeing itself.
  for (int c = 0; c < cells; ++c) peers[c].Remove(c);
  overlapping.assign(units.size(), {});
  // Two shared cells are the minimum of use to locked candidates, which skip digits with fewer
  // than two places in a unit.
  for (size_t a = 0; a < units.size(); ++a)
    for (size_t b = 0; b < units.size(); ++b)
      if (a != b && (unitSet[a] & unitSet[b]).Count() >= 2) overlapping[a].push_back(static_cast<int>(b));
}

TechniqueGrid::TechniqueGrid(const GradingShape& shape, const uint8_t* grid) : shape_(&shape) {
  for (int c = 0; c < shape.cells; ++c) cand_[c] = shape.full;
  for (int c = 0; c < shape.cells; ++c) {
    const int v = grid[c];
    if (v == 0) continue;
    // A given whose bit is already gone repeats an earlier given among its peers. With two 5s in a
    // row, the second is left unplaced and sets clash_, which Broken reports from then on.
    if (v > shape.n || !(cand_[c] & (1u << (v - 1)))) {
      clash_ = true;
      continue;
    }
    Place(c, v);
  }
}

void TechniqueGrid::Place(int cell, int digit) {
  // Returning early keeps filled_ from counting a cell twice. Whether the digit is still a
  // candidate is not checked here; that is up to the caller.
  if (value_[cell] != 0) return;
  const uint16_t bit = static_cast<uint16_t>(1u << (digit - 1));
  value_[cell] = static_cast<uint8_t>(digit);
  cand_[cell] = 0;
  ++filled_;
  shape_->peers[cell].ForEach([&](int p) { cand_[p] = static_cast<uint16_t>(cand_[p] & ~bit); });
}

bool TechniqueGrid::Eliminate(int cell, uint16_t mask) {
  if (!(cand_[cell] & mask)) return false;
  cand_[cell] = static_cast<uint16_t>(cand_[cell] & ~mask);
  return true;
}

bool TechniqueGrid::EliminateFrom(const CellSet& cells, int digit) {
  bool any = false;
  const uint16_t bit = static_cast<uint16_t>(1u << (digit - 1));
  cells.ForEach([&](int c) { any |= Eliminate(c, bit); });
  return any;
}

CellSet TechniqueGrid::PositionsOf(int digit) const {
  CellSet s;
  const uint16_t bit = static_cast<uint16_t>(1u << (digit - 1));
  for (int c = 0; c < shape_->cells; ++c)
    if (cand_[c] & bit) s.Add(c);
  return s;
}

bool TechniqueGrid::Broken() const {
  if (clash_) return true;
  for (int c = 0; c < shape_->cells; ++c)
    if (value_[c] == 0 && cand_[c] == 0) return true;
  // A digit that has no place left in a unit that lacks it.
  for (const auto& unit : shape_->units) {
    // Collects the digits placed in the unit together with those still possible there; a bit
    // missing from full is a digit with nowhere to go.
    uint16_t seen = 0;
    for (int c : unit) seen |= value_[c] ? static_cast<uint16_t>(1u << (value_[c] - 1)) : cand_[c];
    if (seen != shape_->full) return true;
  }
  return false;
}

void TechniqueGrid::CopyValues(uint8_t* out) const {
  std::copy(value_, value_ + shape_->cells, out);
}

}  // namespace shudu
