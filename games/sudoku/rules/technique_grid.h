// The pencil-marked board the grader's techniques work on: placed digits, the candidates of every
// empty cell, and the shape's units with their cell sets and the peers of every cell.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "games/sudoku/rules/solver.h"

namespace shudu {

// A set of cells of a board of at most 81 cells.
struct CellSet {
  uint64_t lo = 0, hi = 0;

  static CellSet Of(int cell) {
    CellSet s;
    s.Add(cell);
    return s;
  }
  void Add(int c) { (c < 64 ? lo : hi) |= uint64_t{1} << (c & 63); }
  void Remove(int c) { (c < 64 ? lo : hi) &= ~(uint64_t{1} << (c & 63)); }
  bool Has(int c) const { return ((c < 64 ? lo : hi) >> (c & 63)) & 1; }
  bool Empty() const { return (lo | hi) == 0; }
  int Count() const { return std::popcount(lo) + std::popcount(hi); }
  bool SubsetOf(const CellSet& o) const { return (lo & ~o.lo) == 0 && (hi & ~o.hi) == 0; }
  bool Intersects(const CellSet& o) const { return ((lo & o.lo) | (hi & o.hi)) != 0; }
  // The lowest cell, or -1 when empty.
  int First() const {
    if (lo) return std::countr_zero(lo);
    if (hi) return 64 + std::countr_zero(hi);
    return -1;
  }
  template <class F>
  void ForEach(F&& f) const {
    for (uint64_t m = lo; m; m &= m - 1) f(std::countr_zero(m));
    for (uint64_t m = hi; m; m &= m - 1) f(64 + std::countr_zero(m));
  }

  friend CellSet operator&(CellSet a, const CellSet& b) { return {a.lo & b.lo, a.hi & b.hi}; }
  friend CellSet operator|(CellSet a, const CellSet& b) { return {a.lo | b.lo, a.hi | b.hi}; }
  // Cells of a that are not in b.
  friend CellSet operator-(CellSet a, const CellSet& b) { return {a.lo & ~b.lo, a.hi & ~b.hi}; }
  CellSet& operator|=(const CellSet& b) { lo |= b.lo; hi |= b.hi; return *this; }
  CellSet& operator&=(const CellSet& b) { lo &= b.lo; hi &= b.hi; return *this; }
  friend bool operator==(const CellSet&, const CellSet&) = default;
};

// What the techniques need to know about a shape, computed once per shape.
struct GradingShape {
  explicit GradingShape(const PuzzleShape& shape);

  int n = 0;
  int cells = 0;
  uint16_t full = 0;
  std::vector<std::vector<int>> units;
  std::vector<PuzzleShape::UnitKind> kinds;
  std::vector<CellSet> unitSet;
  std::vector<std::vector<int>> unitsOfCell;
  std::vector<CellSet> peers;                  // per cell, the cell itself excluded
  std::vector<std::vector<int>> overlapping;   // per unit, the units sharing two or more cells
  std::vector<int> lineUnits;                  // rows, columns and extra groups
};

class TechniqueGrid {
 public:
  // Places the givens; Broken() tells whether they break a rule.
  TechniqueGrid(const GradingShape& shape, const uint8_t* grid);

  const GradingShape& shape() const { return *shape_; }
  int Value(int cell) const { return value_[cell]; }
  // Candidates of an empty cell as a bit mask (digit d is bit d-1); 0 for a filled cell.
  uint16_t Candidates(int cell) const { return cand_[cell]; }

  // Puts digit d into the empty cell and removes d from the candidates of its peers.
  void Place(int cell, int digit);
  // Removes the digits of mask from the cell's candidates; true when one was there.
  bool Eliminate(int cell, uint16_t mask);
  // Removes digit d from the candidates of every cell of the set; true when any was there.
  bool EliminateFrom(const CellSet& cells, int digit);

  // The empty cells that still have digit d as a candidate.
  CellSet PositionsOf(int digit) const;

  bool Solved() const { return filled_ == shape_->cells; }
  // An empty cell without candidates, or givens that repeat a digit in a unit.
  bool Broken() const;
  void CopyValues(uint8_t* out) const;

 private:
  const GradingShape* shape_;
  uint8_t value_[CSudokuSolver::kMaxCells] = {};
  uint16_t cand_[CSudokuSolver::kMaxCells] = {};
  int filled_ = 0;
  bool clash_ = false;
};

}  // namespace shudu
