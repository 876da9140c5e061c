// Puzzles for the benchmarks: minimal puzzles (no given can go without losing the one solution),
// made once per process from a fixed seed, so every run measures the same work.
#pragma once

#include <cstdint>
#include <vector>

namespace sudoku_bench {

// count minimal puzzles of the mode's board, n * n digits each.
const std::vector<std::vector<uint8_t>>& MinimalPuzzles(int mode, int count);

}  // namespace sudoku_bench
