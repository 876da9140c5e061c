// Solve and prove unique: the solver looks for a second solution of every puzzle.
#include <benchmark/benchmark.h>

#include "bench/sudoku/bench_puzzles.h"
#include "games/sudoku/rules/solver.h"

namespace {

void SolveAll(benchmark::State& state, int mode, int count) {
  // Fetched before the loop, so making the puzzles is not part of the measured time.
  const auto& puzzles = sudoku_bench::MinimalPuzzles(mode, count);
  const shudu::CSudokuSolver solver(shudu::PuzzleShape::ForMode(mode));
  // Room for the largest board, 9 by 9.
  uint8_t solution[81];
  int unique = 0;
  for (auto _ : state) {
    for (const auto& p : puzzles) unique += solver.SolveUnique(p.data(), solution);
    benchmark::DoNotOptimize(solution);
  }
  // The count is not reset between iterations, so it must equal iterations times puzzles: 3
  // iterations over 2000 puzzles need 6000. A single miss in any iteration marks the run as
  // failed.
  if (unique != static_cast<int>(state.iterations() * puzzles.size()))
    state.SkipWithError("a minimal puzzle did not have exactly one solution");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(puzzles.size()));
}

void BM_SolveMinimal9x9(benchmark::State& state) { SolveAll(state, 2, 10000); }
void BM_SolveMinimalX(benchmark::State& state) { SolveAll(state, 3, 2000); }
void BM_SolveMinimalP(benchmark::State& state) { SolveAll(state, 4, 2000); }
void BM_SolveMinimal6x6(benchmark::State& state) { SolveAll(state, 1, 2000); }

}  // namespace

BENCHMARK(BM_SolveMinimal9x9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveMinimalX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveMinimalP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveMinimal6x6)->Unit(benchmark::kMillisecond);
