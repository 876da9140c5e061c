/*
 * Builds the list for a mode and count on the first request, under a lock, and returns the same
 * cached list afterwards.
 */
#include "bench/sudoku/bench_puzzles.h"

#include <map>
#include <mutex>
#include <utility>

#include "tools/levelgen/puzzle_maker.h"

namespace sudoku_bench {

const std::vector<std::vector<uint8_t>>& MinimalPuzzles(int mode, int count) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::vector<std::vector<uint8_t>>> made;
  std::lock_guard<std::mutex> guard(lock);
  // References to map values survive later insertions, so lists already handed out stay valid.
  auto& puzzles = made[{mode, count}];
  if (puzzles.empty()) {
    levelgen::PuzzleMaker maker(shudu::PuzzleShape::ForMode(mode));
    levelgen::LevelRng rng(0xBE7C4 + static_cast<uint64_t>(mode));
    for (int i = 0; i < count; ++i) puzzles.push_back(maker.Minimal(maker.RandomSolution(rng), rng));
  }
  return puzzles;
}

}  // namespace sudoku_bench
