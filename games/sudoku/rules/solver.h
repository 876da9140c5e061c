// Exact Sudoku solver for boards of size 4, 6 and 9 with regions given per cell and optional
// extra groups (the diagonals of the X board, the diagonal and windows of the P board).
//
// Cells are numbered y * n + x, with x the column counted from the left and y the row counted
// from the bottom, the same (x, y) as the level files use. A grid is n * n bytes, 0 for an empty
// cell and 1..n for a digit.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace shudu {

// The groups of cells that must each hold every digit 1..n exactly once.
struct PuzzleShape {
  enum class UnitKind : uint8_t { Row, Column, Region, Extra };

  int n = 0;
  std::vector<std::vector<int>> units;  // every unit has exactly n cells
  std::vector<UnitKind> kinds;          // parallel to units

  int CellCount() const { return n * n; }
  int Cell(int x, int y) const { return y * n + x; }

  // Rows, columns and the given region of every cell (region[cell] in 0..n-1). Each region must
  // hold n cells; extra groups are added with AddExtra.
  static PuzzleShape FromRegions(int n, const std::vector<int>& regionOfCell);
  // Rows, columns and the board's boxes: 2 x 2 on the 4x4 board, 3 wide and 2 high on the 6x6
  // board, 3 x 3 on the 9x9 board.
  static PuzzleShape Boxes(int n);
  // The board of a game mode: 0 4x4, 1 6x6, 2 plain 9x9, 3 X (both diagonals), 4 P (main
  // diagonal and two windows). Any other mode gives the plain 9x9 board.
  static PuzzleShape ForMode(int mode);

  void AddExtra(const std::vector<int>& cells);
  // The diagonal [i][i] and the anti-diagonal [i][8 - i].
  void AddDiagonals();
  // The main diagonal [i][i], the window x 1..3, y 5..7 and the window x 5..7, y 1..3.
  void AddDiagonalAndWindows();

  // Empty when the shape is sound, else why not (bad size, a unit without n distinct cells).
  std::string Validate() const;
};

class CSudokuSolver {
 public:
  explicit CSudokuSolver(const PuzzleShape& shape);

  const PuzzleShape& Shape() const { return shape_; }

  // Counts the solutions of grid up to limit (>= 1) and returns the count found. When solution
  // is not null and a solution exists, the first one found is written there. Givens that break
  // a rule give 0.
  int CountSolutions(const uint8_t* grid, int limit = 2, uint8_t* solution = nullptr) const;

  // True when grid has exactly one solution; it is written to solution when not null.
  bool SolveUnique(const uint8_t* grid, uint8_t* solution = nullptr) const {
    return CountSolutions(grid, 2, solution) == 1;
  }

  // A complete grid obeying every unit, the digit order of each guess drawn from next(bound),
  // which must return a value in 0..bound-1. Same draws, same grid.
  template <class NextBelow>
  bool RandomSolution(NextBelow&& next, uint8_t* out) const {
    using Fn = std::remove_reference_t<NextBelow>;
    return RandomSolutionImpl(
        [](void* ctx, int bound) { return static_cast<int>((*static_cast<Fn*>(ctx))(bound)); },
        &next, out);
  }

  static constexpr int kMaxCells = 81;
  static constexpr int kMaxPeers = 40;

 private:
  struct State;
  using DrawFn = int (*)(void*, int);
  using PropagateFn = bool (CSudokuSolver::*)(uint16_t*, uint8_t*, int) const;

  // Takes every queued single out of its peers, places hidden singles and (on boards with extra
  // groups) clears overlapping units, until nothing changes; false on a contradiction. One
  // instance per board size, so that unit loops have a fixed length.
  template <int N>
  bool PropagateN(uint16_t* cand, uint8_t* queue, int queued) const;
  bool Load(State& s, uint8_t* queue, int& queued, const uint8_t* grid) const;
  // Propagates the queued cells of s, then guesses on the cell with the fewest candidates.
  void Search(State& s, uint8_t* queue, int queued, int limit, int& found, uint8_t* solution) const;
  bool RandomSearch(State& s, uint8_t* queue, int queued, DrawFn draw, void* ctx, uint8_t* out) const;
  bool RandomSolutionImpl(DrawFn draw, void* ctx, uint8_t* out) const;

  PuzzleShape shape_;
  int cells_ = 0;
  uint16_t full_ = 0;
  uint8_t peerCount_[kMaxCells] = {};
  uint8_t peers_[kMaxCells][kMaxPeers] = {};
  std::vector<uint8_t> unitCells_;  // units_ * n, flattened
  int unitCount_ = 0;
  PropagateFn propagate_ = nullptr;

  // Two units sharing two or more cells: a digit of one that lies only in the shared cells
  // leaves the rest of the other.
  struct Overlap {
    uint8_t shared[9];
    uint8_t onlyA[9];
    uint8_t onlyB[9];
    uint8_t sharedCount, onlyACount, onlyBCount;
  };
  std::vector<Overlap> overlaps_;
  bool useOverlaps_ = false;
};

}  // namespace shudu
