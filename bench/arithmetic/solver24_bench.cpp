// canForm24 over the whole table of 1,820 hands of four cards 1 to 13 (repetition allowed): the
// work behind dealing, where a hand is redrawn until it can make 24.
#include <benchmark/benchmark.h>

#include "games/arithmetic/rules/hand24.h"
#include "games/arithmetic/rules/solver24.h"

namespace {

void BM_WholeTable(benchmark::State& state) {
  for (auto _ : state) {
    int solvable = 0;
    for (int a = 1; a <= 13; ++a)
      for (int b = a; b <= 13; ++b)
        for (int c = b; c <= 13; ++c)
          for (int d = c; d <= 13; ++d) solvable += susuan::canForm24({a, b, c, d});
    benchmark::DoNotOptimize(solvable);
  }
  state.SetItemsProcessed(state.iterations() * 1820);
}
BENCHMARK(BM_WholeTable)->Unit(benchmark::kMillisecond);

void BM_DealHand(benchmark::State& state) {
  std::mt19937 random(1);
  const int mode = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(susuan::DealHand(mode, random));
}
BENCHMARK(BM_DealHand)->Arg(9)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
