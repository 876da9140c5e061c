// Makes single puzzles: a random full grid, then givens taken away one at a time, in a random
// order, for as long as the puzzle stays solvable by the allowed techniques.
#pragma once

#include <cstdint>
#include <vector>

#include "games/sudoku/rules/grader.h"
#include "games/sudoku/rules/solver.h"
#include "tools/levelgen/level_rng.h"

namespace levelgen {

struct MadePuzzle {
  std::vector<uint8_t> puzzle;    // n * n digits, 0 for an empty cell
  std::vector<uint8_t> solution;  // n * n digits
  shudu::GradeReport grade;
  int clues = 0;
};

class PuzzleMaker {
 public:
  explicit PuzzleMaker(const shudu::PuzzleShape& shape);

  // A random full grid of the shape.
  std::vector<uint8_t> RandomSolution(LevelRng& rng) const;

  // Takes givens away from the full grid while the puzzle keeps one solution and the techniques
  // up to ceiling still solve it, stopping at minClues givens. The result is graded.
  MadePuzzle Reduce(const std::vector<uint8_t>& solution, LevelRng& rng, shudu::Technique ceiling,
                    int minClues) const;

  // Takes givens away while the puzzle keeps exactly one solution, until none can go: a minimal
  // puzzle. Not graded.
  std::vector<uint8_t> Minimal(const std::vector<uint8_t>& solution, LevelRng& rng) const;

  const shudu::CSudokuSolver& Solver() const { return solver_; }
  const shudu::CSudokuGrader& Grader() const { return grader_; }

 private:
  shudu::CSudokuSolver solver_;
  shudu::CSudokuGrader grader_;
};

}  // namespace levelgen
