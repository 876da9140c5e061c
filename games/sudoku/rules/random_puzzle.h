#pragma once
// The random 4x4 and 6x6 puzzles generated on the device. Random numbers come from lrand48, so a
// seed gives the same puzzles on every machine.
#include "games/sudoku/rules/level_file.h"

namespace shudu {

// Seeds lrand48 (the game seeds once per process, with the time or the --seed option).
void SeedRandomPuzzles(long seed);

// How far the removal went, for checking its limits.
struct RemovalReport {
  int removedBeforeFinalPass = 0;  // cells emptied by the permutation, column and box passes
  int protectedDigit = 0;          // the digit the final pass never removes (0: none)
  int removed = 0;                 // empty cells at the end
};

// Fills a complete n x n grid (n = 4 or 6) into answer and the puzzle made from it into puzzle;
// both buffers hold n*n digits, row by row (index row * n + column), rows counted from the bottom.
// Returns 0 on success, -1 for another n or when no grid could be built.
int CreateShuduArray(int* answer, int* puzzle, int n);
// Empties cells of a complete grid (in place) until 8 (4x4) or 13 (6x6) are empty, every row and
// column keeping at least one (4x4) or two (6x6) digits. The first passes (one digit per row, a
// cell of every untouched column, a cell of every full box) may empty more; the last pass stops
// early when no cell may go.
void processArray(int* grid, int n, RemovalReport* report = nullptr);

// The region of (x, y) on the random board: sizeFlag 0 the 4x4 board, otherwise the 6x6 board.
int CalcIndex(int sizeFlag, int x, int y);
// A fresh random puzzle as level cells and answer cells (row by row from the bottom, each row
// from the left). Seeds lrand48 from the app clock if nothing seeded it yet.
void CreateNewData(int sizeFlag, HurdleList& puzzle, HurdleList& answer);
void FreeHurdleInfo(HurdleList& cells);

}  // namespace shudu
