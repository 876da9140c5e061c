#include "games/sudoku/rules/solver.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

// ---------------------------------------------------------------------------------------------
// Shapes

PuzzleShape PuzzleShape::FromRegions(int n, const std::vector<int>& regionOfCell) {
  PuzzleShape s;
  s.n = n;
  for (int y = 0; y < n; ++y) {
    std::vector<int> row;
    for (int x = 0; x < n; ++x) row.push_back(y * n + x);
    s.units.push_back(row);
    s.kinds.push_back(UnitKind::Row);
  }
  for (int x = 0; x < n; ++x) {
    std::vector<int> col;
    for (int y = 0; y < n; ++y) col.push_back(y * n + x);
    s.units.push_back(col);
    s.kinds.push_back(UnitKind::Column);
  }
  for (int r = 0; r < n; ++r) {
    std::vector<int> region;
    for (int c = 0; c < n * n && c < static_cast<int>(regionOfCell.size()); ++c)
      if (regionOfCell[c] == r) region.push_back(c);
    s.units.push_back(region);
    s.kinds.push_back(UnitKind::Region);
  }
  return s;
}

PuzzleShape PuzzleShape::Boxes(int n) {
  std::vector<int> regions(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) regions[y * n + x] = BoxRegionOf(n, x, y);
  return FromRegions(n, regions);
}

PuzzleShape PuzzleShape::ForMode(int mode) {
  switch (mode) {
    case kMode4: return Boxes(4);
    case kMode6: return Boxes(6);
    case kModeX: {
      PuzzleShape s = Boxes(9);
      s.AddDiagonals();
      return s;
    }
    case kModeP: {
      PuzzleShape s = Boxes(9);
      s.AddDiagonalAndWindows();
      return s;
    }
    default: return Boxes(9);
  }
}

void PuzzleShape::AddExtra(const std::vector<int>& cells) {
  units.push_back(cells);
  kinds.push_back(UnitKind::Extra);
}

void PuzzleShape::AddDiagonals() {
  std::vector<int> main, anti;
  for (int i = 0; i < n; ++i) {
    main.push_back(Cell(i, i));
    anti.push_back(Cell(i, n - 1 - i));
  }
  AddExtra(main);
  AddExtra(anti);
}

void PuzzleShape::AddDiagonalAndWindows() {
  std::vector<int> main, a, b;
  for (int i = 0; i < n; ++i) main.push_back(Cell(i, i));
  for (int y = 5; y <= 7; ++y)
    for (int x = 1; x <= 3; ++x) a.push_back(Cell(x, y));
  for (int y = 1; y <= 3; ++y)
    for (int x = 5; x <= 7; ++x) b.push_back(Cell(x, y));
  AddExtra(main);
  AddExtra(a);
  AddExtra(b);
}

std::string PuzzleShape::Validate() const {
  if (n != 4 && n != 6 && n != 9) return "board size must be 4, 6 or 9";
  if (units.size() != kinds.size()) return "unit kinds do not match the units";
  for (size_t u = 0; u < units.size(); ++u) {
    const auto& unit = units[u];
    if (static_cast<int>(unit.size()) != n) return "unit " + std::to_string(u) + " does not hold n cells";
    std::vector<bool> seen(n * n, false);
    for (int c : unit) {
      if (c < 0 || c >= n * n) return "unit " + std::to_string(u) + " names a cell off the board";
      if (seen[c]) return "unit " + std::to_string(u) + " names a cell twice";
      seen[c] = true;
    }
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Solver

struct CSudokuSolver::State {
  uint16_t cand[kMaxCells];
  uint8_t queue[kMaxCells];  // cells that became single and still have to leave their peers
  int queued;
};

CSudokuSolver::CSudokuSolver(const PuzzleShape& shape) : shape_(shape) {
  if (!shape_.Validate().empty()) {
    // An unusable shape solves nothing rather than reading out of bounds.
    shape_ = PuzzleShape{};
    return;
  }
  cells_ = shape_.CellCount();
  full_ = static_cast<uint16_t>((1u << shape_.n) - 1);
  unitCount_ = static_cast<int>(shape_.units.size());
  for (const auto& unit : shape_.units)
    for (int c : unit) unitCells_.push_back(static_cast<uint8_t>(c));
  for (int c = 0; c < cells_; ++c) {
    std::vector<int> peers;
    for (const auto& unit : shape_.units) {
      if (std::find(unit.begin(), unit.end(), c) == unit.end()) continue;
      for (int p : unit)
        if (p != c && std::find(peers.begin(), peers.end(), p) == peers.end()) peers.push_back(p);
    }
    std::sort(peers.begin(), peers.end());
    if (static_cast<int>(peers.size()) > kMaxPeers) {
      shape_ = PuzzleShape{};
      cells_ = 0;
      unitCount_ = 0;
      unitCells_.clear();
      return;
    }
    peerCount_[c] = static_cast<uint8_t>(peers.size());
    for (size_t i = 0; i < peers.size(); ++i) peers_[c][i] = static_cast<uint8_t>(peers[i]);
  }
}

bool CSudokuSolver::Assign(State& s, int cell, uint16_t bit) const {
  uint16_t& m = s.cand[cell];
  if (!(m & bit)) return false;
  if (m == bit) return true;  // already single; it was queued when it became so
  m = bit;
  s.queue[s.queued++] = static_cast<uint8_t>(cell);
  return true;
}

bool CSudokuSolver::Propagate(State& s) const {
  const int n = shape_.n;
  for (;;) {
    while (s.queued > 0) {
      const int c = s.queue[--s.queued];
      const uint16_t bit = s.cand[c];
      const uint8_t* peers = peers_[c];
      for (int i = 0, e = peerCount_[c]; i < e; ++i) {
        uint16_t& m = s.cand[peers[i]];
        if (!(m & bit)) continue;
        m = static_cast<uint16_t>(m ^ bit);
        if (m == 0) return false;
        if ((m & (m - 1)) == 0) s.queue[s.queued++] = peers[i];
      }
    }
    // Hidden singles: a digit with one place left in a unit goes there.
    bool placed = false;
    const uint8_t* cells = unitCells_.data();
    for (int u = 0; u < unitCount_; ++u, cells += n) {
      uint16_t once = 0, twice = 0;
      for (int i = 0; i < n; ++i) {
        const uint16_t m = s.cand[cells[i]];
        twice |= once & m;
        once |= m;
      }
      if (once != full_) return false;
      uint16_t hidden = static_cast<uint16_t>(once & ~twice);
      while (hidden) {
        const uint16_t bit = hidden & static_cast<uint16_t>(-hidden);
        hidden = static_cast<uint16_t>(hidden ^ bit);
        int i = 0;
        while (i < n && !(s.cand[cells[i]] & bit)) ++i;
        if (i == n) return false;  // the cell was taken by another hidden digit of this unit
        const int c = cells[i];
        if (s.cand[c] != bit) {
          s.cand[c] = bit;
          s.queue[s.queued++] = static_cast<uint8_t>(c);
          placed = true;
        }
      }
    }
    if (!placed) return true;
  }
}

bool CSudokuSolver::Load(State& s, const uint8_t* grid) const {
  s.queued = 0;
  for (int c = 0; c < cells_; ++c) s.cand[c] = full_;
  for (int c = 0; c < cells_; ++c) {
    const int v = grid[c];
    if (v == 0) continue;
    if (v > shape_.n) return false;
    if (!Assign(s, c, static_cast<uint16_t>(1u << (v - 1)))) return false;
  }
  return true;
}

void CSudokuSolver::Search(State& s, int limit, int& found, uint8_t* solution) const {
  if (!Propagate(s)) return;
  int best = -1, bestCount = 99;
  for (int c = 0; c < cells_; ++c) {
    const int k = std::popcount(static_cast<unsigned>(s.cand[c]));
    if (k > 1 && k < bestCount) {
      best = c;
      bestCount = k;
      if (k == 2) break;
    }
  }
  if (best < 0) {
    if (found == 0 && solution)
      for (int c = 0; c < cells_; ++c)
        solution[c] = static_cast<uint8_t>(std::countr_zero(static_cast<unsigned>(s.cand[c])) + 1);
    ++found;
    return;
  }
  uint16_t m = s.cand[best];
  while (m && found < limit) {
    const uint16_t bit = m & static_cast<uint16_t>(-m);
    m = static_cast<uint16_t>(m ^ bit);
    if (m == 0) {
      // Last choice: no need to keep the current state.
      s.cand[best] = bit;
      s.queue[s.queued++] = static_cast<uint8_t>(best);
      Search(s, limit, found, solution);
      return;
    }
    State next = s;
    next.cand[best] = bit;
    next.queue[next.queued++] = static_cast<uint8_t>(best);
    Search(next, limit, found, solution);
  }
}

int CSudokuSolver::CountSolutions(const uint8_t* grid, int limit, uint8_t* solution) const {
  if (cells_ == 0 || limit < 1) return 0;
  State s;
  if (!Load(s, grid)) return 0;
  int found = 0;
  Search(s, limit, found, solution);
  return found;
}

bool CSudokuSolver::RandomSearch(State& s, DrawFn draw, void* ctx, uint8_t* out) const {
  if (!Propagate(s)) return false;
  int best = -1, bestCount = 99;
  for (int c = 0; c < cells_; ++c) {
    const int k = std::popcount(static_cast<unsigned>(s.cand[c]));
    if (k > 1 && k < bestCount) {
      best = c;
      bestCount = k;
    }
  }
  if (best < 0) {
    for (int c = 0; c < cells_; ++c)
      out[c] = static_cast<uint8_t>(std::countr_zero(static_cast<unsigned>(s.cand[c])) + 1);
    return true;
  }
  uint16_t m = s.cand[best];
  while (m) {
    // Draw one of the remaining digits.
    const int k = std::popcount(static_cast<unsigned>(m));
    int pick = draw(ctx, k);
    if (pick < 0 || pick >= k) pick = 0;
    uint16_t bit = m;
    for (int i = 0; i < pick; ++i) bit = static_cast<uint16_t>(bit & (bit - 1));
    bit = bit & static_cast<uint16_t>(-bit);
    m = static_cast<uint16_t>(m ^ bit);
    State next = s;
    next.cand[best] = bit;
    next.queue[next.queued++] = static_cast<uint8_t>(best);
    if (RandomSearch(next, draw, ctx, out)) return true;
  }
  return false;
}

bool CSudokuSolver::RandomSolutionImpl(DrawFn draw, void* ctx, uint8_t* out) const {
  if (cells_ == 0) return false;
  State s;
  s.queued = 0;
  for (int c = 0; c < cells_; ++c) s.cand[c] = full_;
  return RandomSearch(s, draw, ctx, out);
}

}  // namespace shudu
