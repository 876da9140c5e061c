// Whole-process time of the level tool writing every built-in level, with one and two jobs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_GenerateAllLevels(benchmark::State& state) {
  const std::string command = std::string("'") + LEVELGEN_PATH + "' --quiet --jobs " +
                              std::to_string(state.range(0)) + " --out '" + LEVELGEN_OUT_DIR + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the level tool failed");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_GenerateAllLevels)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
