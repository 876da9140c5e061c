// Human-style grading: the puzzle is solved step by step, always with the easiest technique that
// makes progress, never by guessing. The hardest technique it needed tells the difficulty band;
// the weighted sum of its steps is the score that orders puzzles of one band.
#pragma once

#include <array>
#include <cstdint>

#include "games/sudoku/rules/solver.h"
#include "games/sudoku/rules/technique.h"
#include "games/sudoku/rules/technique_grid.h"

namespace shudu {

struct GradeReport {
  bool solved = false;                 // every cell found by the techniques, no guess
  Technique hardest = Technique::None; // the hardest technique that made progress
  int score = 0;                       // sum of WeightOf over every step
  int steps = 0;
  std::array<int, kTechniqueCount> uses{};  // steps per technique
  uint8_t grid[CSudokuSolver::kMaxCells] = {};  // the board when the grader stopped

  // Unsolved when the techniques got stuck, else the band of the hardest technique.
  DifficultyBand Band() const { return solved ? BandOf(hardest) : DifficultyBand::Unsolved; }
};

class CSudokuGrader {
 public:
  explicit CSudokuGrader(const PuzzleShape& shape);

  // Grades a grid of n * n digits (0 empty), using no technique harder than ceiling. Givens that
  // break a rule give an unsolved report with no steps.
  GradeReport Grade(const uint8_t* grid, Technique ceiling = Technique::Swordfish) const;

  const GradingShape& Shape() const { return shape_; }

 private:
  GradingShape shape_;
};

}  // namespace shudu
