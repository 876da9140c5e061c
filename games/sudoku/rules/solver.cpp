/*
 * Solves and generates Sudoku grids by constraint propagation with backtracking, over boards
 * described as lists of units. A PuzzleShape is built first; the CSudokuSolver constructor checks
 * it and precomputes peers, flattened units and overlaps, which the const search methods then only
 * read. Each search step runs PropagateN on the candidate bits, picks an undecided cell, guesses a
 * digit and recurses. CountSolutions starts from given digits and counts up to a limit, while
 * RandomSolution starts from an empty board and takes its digit order from the caller.
 */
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
  // A region number outside 0..n-1, or a list that is too short, leaves some region with fewer
  // than n cells, which Validate later reports.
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
  // Bit d - 1 of an entry is set while digit d is still possible in that cell, so a decided cell
  // is a power of two: digit 5 is 0x10. A guess works on a copy of the state, so undoing it needs
  // no bookkeeping.
  uint16_t cand[kMaxCells];
};

// Leaves cells_ at 0 when the shape is refused. Both public searches test that before they use
// propagate_, which is then still null.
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
    // On the X board the centre cell has the most peers, 32: 20 from row, column and box, and 6
    // more from each diagonal.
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
  for (int a = 0; a < unitCount_; ++a) {
    for (int b = a + 1; b < unitCount_; ++b) {
      const auto& ua = shape_.units[a];
      const auto& ub = shape_.units[b];
      Overlap o{};
      for (int c : ua) {
        if (std::find(ub.begin(), ub.end(), c) != ub.end()) {
          o.shared[o.sharedCount++] = static_cast<uint8_t>(c);
        } else {
          o.onlyA[o.onlyACount++] = static_cast<uint8_t>(c);
        }
      }
      // With one shared cell, a digit confined to it is already a hidden single; with all cells
      // shared, neither unit has others to clear.
      if (o.sharedCount < 2 || o.sharedCount == static_cast<int>(ua.size())) continue;
      for (int c : ub)
        if (std::find(ua.begin(), ua.end(), c) == ua.end()) o.onlyB[o.onlyBCount++] = static_cast<uint8_t>(c);
      overlaps_.push_back(o);
    }
  }
  // Sparse boards with extra groups branch much less with this; the plain 9x9 board does not
  // need it.
  useOverlaps_ = unitCount_ > 3 * shape_.n;
  switch (shape_.n) {
    case 4: propagate_ = &CSudokuSolver::PropagateN<4>; break;
    case 6: propagate_ = &CSudokuSolver::PropagateN<6>; break;
    default: propagate_ = &CSudokuSolver::PropagateN<9>; break;
  }
}

// Works on cand in place and leaves it partly reduced when it returns false, so callers drop that
// state. It returns true only with an empty queue, which lets them reuse the same buffer from
// index 0.
template <int N>
bool CSudokuSolver::PropagateN(uint16_t* cand, uint8_t* queue, int queued) const {
  constexpr uint16_t kFull = static_cast<uint16_t>((1u << N) - 1);
  for (;;) {
    // A queued cell holds one digit (queue holds each cell once: it is queued when it becomes
    // single, and candidates only shrink).
    while (queued > 0) {
      const int c = queue[--queued];
      const uint16_t bit = cand[c];
      const uint8_t* peers = peers_[c];
      for (int i = 0, e = peerCount_[c]; i < e; ++i) {
        uint16_t& m = cand[peers[i]];
        if (!(m & bit)) continue;
        // The xor clears a bit known to be set. A peer that loses its last candidate proves a
        // contradiction, which is also how two equal givens in one unit are caught.
        m = static_cast<uint16_t>(m ^ bit);
        if (m == 0) return false;
        if ((m & (m - 1)) == 0) queue[queued++] = peers[i];
      }
    }
    // Hidden singles: a digit with one place left in a unit goes there.
    const uint8_t* cells = unitCells_.data();
    for (int u = 0; u < unitCount_; ++u, cells += N) {
      uint16_t once = 0, twice = 0, single = 0;
      for (int i = 0; i < N; ++i) {
        const uint16_t m = cand[cells[i]];
        // twice must be updated before once, or every digit would count as seen twice. Cells {1,2}
        // and {2,3} give once = {1,2,3} and twice = {2}, so 1 and 3 have one place each.
        twice |= once & m;
        once |= m;
        single |= (m & (m - 1)) ? 0 : m;
      }
      if (once != kFull) return false;
      // Digits already decided are masked out, or their cells would be queued again on each pass.
      uint16_t hidden = static_cast<uint16_t>(once & ~twice & ~single);
      while (hidden) {
        const uint16_t bit = hidden & static_cast<uint16_t>(-hidden);
        hidden = static_cast<uint16_t>(hidden ^ bit);
        int i = 0;
        while (i < N && !(cand[cells[i]] & bit)) ++i;
        if (i == N) return false;  // the cell was taken by another hidden digit of this unit
        const int c = cells[i];
        cand[c] = bit;
        queue[queued++] = static_cast<uint8_t>(c);
      }
    }
    if (queued > 0) continue;
    if (!useOverlaps_) return true;
    bool eliminated = false;
    for (const Overlap& o : overlaps_) {
      uint16_t inShared = 0, inA = 0, inB = 0;
      for (int i = 0; i < o.sharedCount; ++i) inShared |= cand[o.shared[i]];
      for (int i = 0; i < o.onlyACount; ++i) inA |= cand[o.onlyA[i]];
      for (int i = 0; i < o.onlyBCount; ++i) inB |= cand[o.onlyB[i]];
      // Digits that unit A can place only in the shared cells must leave the rest of B, and the
      // next line does the same the other way round. Masking with inB and inA keeps only digits
      // that will really be removed, so eliminated always means progress and the outer loop ends.
      const uint16_t leaveB = static_cast<uint16_t>(inShared & ~inA & inB);
      const uint16_t leaveA = static_cast<uint16_t>(inShared & ~inB & inA);
      if (!(leaveA | leaveB)) continue;
      auto strip = [&](const uint8_t* list, int count, uint16_t digits) {
        for (int i = 0; i < count; ++i) {
          uint16_t& m = cand[list[i]];
          if (!(m & digits)) continue;
          const uint16_t was = m;
          m = static_cast<uint16_t>(m & ~digits);
          if (m == 0) return false;
          if ((m & (m - 1)) == 0 && (was & (was - 1)) != 0) queue[queued++] = list[i];
        }
        return true;
      };
      if (leaveB && !strip(o.onlyB, o.onlyBCount, leaveB)) return false;
      if (leaveA && !strip(o.onlyA, o.onlyACount, leaveA)) return false;
      eliminated = true;
    }
    if (!eliminated) return true;
  }
}

// Returns false for a digit above n, which CountSolutions reports as 0 solutions. Givens that
// clash within a unit pass here and fail in the first propagation.
bool CSudokuSolver::Load(State& s, uint8_t* queue, int& queued, const uint8_t* grid) const {
  queued = 0;
  for (int c = 0; c < cells_; ++c) s.cand[c] = full_;
  for (int c = 0; c < cells_; ++c) {
    const int v = grid[c];
    if (v == 0) continue;
    if (v > shape_.n) return false;
    const uint16_t bit = static_cast<uint16_t>(1u << (v - 1));
    s.cand[c] = bit;
    queue[queued++] = static_cast<uint8_t>(c);
  }
  return true;
}

namespace {

// The empty cell with the fewest candidates, or -1 when every cell holds one digit.
inline int FewestCandidates(const uint16_t* cand, int cells) {
  int best = -1, bestCount = 99;
  for (int c = 0; c < cells; ++c) {
    const uint16_t m = cand[c];
    if ((m & (m - 1)) == 0) continue;
    const int k = std::popcount(static_cast<unsigned>(m));
    if (k < bestCount) {
      best = c;
      bestCount = k;
      if (k == 2) break;
    }
  }
  return best;
}

}  // namespace

// queue is one buffer for the whole recursion: propagation has emptied it by the time a guess
// writes queue[0]. s is altered, so a caller that needs it again passes a copy.
void CSudokuSolver::Search(State& s, uint8_t* queue, int queued, int limit, int& found,
                           uint8_t* solution) const {
  if (!(this->*propagate_)(s.cand, queue, queued)) return;
  const int best = FewestCandidates(s.cand, cells_);
  if (best < 0) {
    // Later solutions only raise the count, so solution keeps the first. The bit position plus one
    // is the digit: 0x10 gives 4 + 1 = 5.
    if (found == 0 && solution)
      for (int c = 0; c < cells_; ++c)
        solution[c] = static_cast<uint8_t>(std::countr_zero(static_cast<unsigned>(s.cand[c])) + 1);
    ++found;
    return;
  }
  uint16_t m = s.cand[best];
  // With limit 2, as SolveUnique passes it, the search ends at the second solution, which is
  // enough to rule out uniqueness.
  while (m && found < limit) {
    const uint16_t bit = m & static_cast<uint16_t>(-m);
    m = static_cast<uint16_t>(m ^ bit);
    queue[0] = static_cast<uint8_t>(best);
    if (m == 0) {
      // Last choice: the current state is not needed any more.
      s.cand[best] = bit;
      Search(s, queue, 1, limit, found, solution);
      return;
    }
    State next = s;
    next.cand[best] = bit;
    Search(next, queue, 1, limit, found, solution);
  }
}

int CSudokuSolver::CountSolutions(const uint8_t* grid, int limit, uint8_t* solution) const {
  if (cells_ == 0 || limit < 1) return 0;
  State s;
  uint8_t queue[kMaxCells];
  int queued = 0;
  if (!Load(s, queue, queued, grid)) return 0;
  int found = 0;
  Search(s, queue, queued, limit, found, solution);
  return found;
}

// Stops at the first full grid and writes out only then. False means that propagation failed or
// every candidate of the chosen cell led to a contradiction, so the caller tries its own next
// digit.
bool CSudokuSolver::RandomSearch(State& s, uint8_t* queue, int queued, DrawFn draw, void* ctx,
                                 uint8_t* out) const {
  if (!(this->*propagate_)(s.cand, queue, queued)) return false;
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
    // A draw is used up even when k is 1; skipping it would shift the later draws and change the
    // grid that a given sequence produces.
    int pick = draw(ctx, k);
    if (pick < 0 || pick >= k) pick = 0;
    uint16_t bit = m;
    // Drops the pick lowest candidates, then keeps the next one: m = 0x16 with pick = 1 becomes
    // 0x14, then 0x04, which is digit 3.
    for (int i = 0; i < pick; ++i) bit = static_cast<uint16_t>(bit & (bit - 1));
    bit = bit & static_cast<uint16_t>(-bit);
    m = static_cast<uint16_t>(m ^ bit);
    State next = s;
    next.cand[best] = bit;
    queue[0] = static_cast<uint8_t>(best);
    if (RandomSearch(next, queue, 1, draw, ctx, out)) return true;
  }
  return false;
}

bool CSudokuSolver::RandomSolutionImpl(DrawFn draw, void* ctx, uint8_t* out) const {
  if (cells_ == 0) return false;
  State s;
  for (int c = 0; c < cells_; ++c) s.cand[c] = full_;
  uint8_t queue[kMaxCells];
  // Nothing is queued on an empty board, so the first propagation changes nothing and the first
  // draw is for cell 0 with all n digits open.
  return RandomSearch(s, queue, 0, draw, ctx, out);
}

}  // namespace shudu
