// Human-style grading of minimal puzzles with every technique allowed; puzzles that the
// techniques cannot finish are graded up to where they stop, as the level tool does.
#include <benchmark/benchmark.h>

#include "bench/sudoku/bench_puzzles.h"
#include "games/sudoku/rules/grader.h"

namespace {

void GradeAll(benchmark::State& state, int mode, int count) {
  const auto& puzzles = sudoku_bench::MinimalPuzzles(mode, count);
  const shudu::CSudokuGrader grader(shudu::PuzzleShape::ForMode(mode));
  int solved = 0;
  for (auto _ : state) {
    solved = 0;
    for (const auto& p : puzzles) solved += grader.Grade(p.data()).solved;
  }
  state.counters["solved_share"] = static_cast<double>(solved) / static_cast<double>(puzzles.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(puzzles.size()));
}

void BM_GradeMinimal9x9(benchmark::State& state) { GradeAll(state, 2, 2000); }
void BM_GradeMinimalX(benchmark::State& state) { GradeAll(state, 3, 1000); }
void BM_GradeMinimalP(benchmark::State& state) { GradeAll(state, 4, 1000); }

}  // namespace

BENCHMARK(BM_GradeMinimal9x9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeMinimalX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeMinimalP)->Unit(benchmark::kMillisecond);
