// The solver proving every committed pass unique, counting the passes a package holds, and the
// pass maker writing the five files (in memory) with one and two jobs.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "games/starlink/rules/link_solver.h"
#include "games/starlink/rules/star_map.h"
#include "games/starlink/rules/star_progress.h"
#include "games/starlink/rules/star_types.h"
#include "tools/levelgen/starlink_levels.h"

namespace {

// Reads each size's file whole, then asks for its entries by number from 1 up to and including
// kPassesPerFile. An entry that ReadMapEntry rejects is left out without an error, so the result
// can be shorter than sizes times passes.
std::vector<starlink::StarMap> AllPasses() {
  std::vector<starlink::StarMap> passes;
  for (int n : starlink::kGridSizes) {
    std::ifstream file(std::string(STARLINK_LEVEL_DIR) + "/starLinkMap" + std::to_string(n) + ".json");
    std::stringstream text;
    text << file.rdbuf();
    for (int k = 1; k <= starlink::kPassesPerFile; ++k) {
      starlink::StarMap map;
      std::string error;
      if (starlink::ReadMapEntry(text.str(), k, map, error)) passes.push_back(map);
    }
  }
  return passes;
}

void BM_ProveEveryPassUnique(benchmark::State& state) {
  const auto passes = AllPasses();
  int unique = 0;
  for (auto _ : state) {
    // Starts again each iteration, so the counter below reports one sweep over the passes and not
    // a sum over iterations.
    unique = 0;
    for (const auto& p : passes) unique += starlink::CountRoadSets(p.n, p.stars, 2).solutions == 1;
  }
  // Compare with the unique counter: the two are equal only when each pass that was read has
  // exactly one solution.
  state.counters["passes"] = static_cast<double>(passes.size());
  state.counters["unique"] = unique;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(passes.size()));
}

// A package of 100 passes per size (the shipped files twice) counted as the level list does when
// a package is applied.
void BM_CountPassesHeldInPackage(benchmark::State& state) {
  std::map<std::string, std::string> folder;
  for (int n : starlink::kGridSizes) {
    std::ifstream file(std::string(STARLINK_LEVEL_DIR) + "/starLinkMap" + std::to_string(n) + ".json");
    std::stringstream text;
    text << file.rdbuf();
    // Both names get the same text, and the disk is read here, before the timed loop.
    folder[starlink::MapFileName(n, 0)] = folder[starlink::MapFileName(n, 50)] = text.str();
  }
  // Stands in for the package folder: an unknown name gives nullopt, and a hit returns a copy of
  // the text, so that copying is part of the measured time.
  auto read = [&](const std::string& name) -> std::optional<std::string> {
    auto it = folder.find(name);
    if (it == folder.end()) return std::nullopt;
    return it->second;
  };
  int held = 0;
  for (auto _ : state) {
    held = 0;
    for (int n : starlink::kGridSizes) held += starlink::PassesHeldInPackage(n, 100, read);
  }
  state.counters["held"] = held;
}

// The benchmark argument is the number of jobs; one iteration makes the file of each grid size in
// turn.
void BM_MakeAllFiles(benchmark::State& state) {
  for (auto _ : state)
    for (int n : starlink::kGridSizes)
      benchmark::DoNotOptimize(levelgen::MakeStarLinkFile(n, levelgen::kStarLinkSeed,
                                                          static_cast<int>(state.range(0)), nullptr));
}

}  // namespace

BENCHMARK(BM_ProveEveryPassUnique)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPassesHeldInPackage)->Unit(benchmark::kMillisecond);
// Wall time is what shows a gain from a second job, since CPU time is by default counted for the
// main thread alone.
BENCHMARK(BM_MakeAllFiles)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
