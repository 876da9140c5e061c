/*
 * Builds puzzles by blanking the cells of a full grid in one random order and putting back each
 * digit whose removal breaks the puzzle. Every cell is tried at most once, so the shuffled order
 * decides which givens survive.
 */
#include "tools/levelgen/puzzle_maker.h"

#include <numeric>

namespace levelgen {

PuzzleMaker::PuzzleMaker(const shudu::PuzzleShape& shape) : solver_(shape), grader_(shape) {}

std::vector<uint8_t> PuzzleMaker::RandomSolution(LevelRng& rng) const {
  std::vector<uint8_t> grid(solver_.Shape().CellCount());
  solver_.RandomSolution([&rng](int bound) { return rng.Below(bound); }, grid.data());
  return grid;
}

namespace {

std::vector<int> ShuffledCells(int count, LevelRng& rng) {
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  rng.Shuffle(order.data(), count);
  return order;
}

}  // namespace

MadePuzzle PuzzleMaker::Reduce(const std::vector<uint8_t>& solution, LevelRng& rng,
                               shudu::Technique ceiling, int minClues) const {
  MadePuzzle made;
  made.solution = solution;
  made.puzzle = solution;
  const int cells = static_cast<int>(solution.size());
  int clues = cells;
  for (int c : ShuffledCells(cells, rng)) {
    // Tested before the removal, so a minClues at or above the cell count leaves the grid full.
    if (clues <= minClues) break;
    const uint8_t keep = made.puzzle[c];
    made.puzzle[c] = 0;
    // The exact solver turns most bad removals down faster than the grader would.
    bool ok = solver_.SolveUnique(made.puzzle.data());
    if (ok) ok = grader_.Grade(made.puzzle.data(), ceiling).solved;
    if (ok) {
      --clues;
    } else {
      made.puzzle[c] = keep;
    }
  }
  made.clues = clues;
  // Graded afresh, as the last grade taken in the loop may belong to a removal that was undone.
  made.grade = grader_.Grade(made.puzzle.data(), ceiling);
  return made;
}

std::vector<uint8_t> PuzzleMaker::Minimal(const std::vector<uint8_t>& solution, LevelRng& rng) const {
  std::vector<uint8_t> puzzle = solution;
  // One pass is enough: a given kept here allowed a second solution when blanked, and blanking
  // further cells never takes solutions away.
  for (int c : ShuffledCells(static_cast<int>(solution.size()), rng)) {
    const uint8_t keep = puzzle[c];
    puzzle[c] = 0;
    if (!solver_.SolveUnique(puzzle.data())) puzzle[c] = keep;
  }
  return puzzle;
}

}  // namespace levelgen
