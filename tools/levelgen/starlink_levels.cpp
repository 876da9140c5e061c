/*
 * Builds pools of star link passes on several threads and turns the easier half of each into a
 * JSON file per grid size. Each slot of a pool is seeded from the seed, grid size and slot number,
 * and the threads share just a slot counter and the result arrays. Repeats are then dropped and
 * the rest sorted by grade, in one thread, so scheduling cannot change the files.
 */
#include "tools/levelgen/starlink_levels.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "games/starlink/rules/star_types.h"

namespace levelgen {
namespace {

constexpr int kPasses = starlink::kPassesPerFile;

std::string Join(const std::vector<int>& cells) {
  std::string text;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) text += ';';
    text += std::to_string(cells[i]);
  }
  return text;
}

// Slots of one size get consecutive seeds and neighbouring sizes lie 7919 apart, so the 120 slots
// of a full pool never overlap those of another size. For seed 0, n = 5 and slot 3 this gives
// 39598. Overflow wraps, which is well defined for unsigned values.
uint64_t SeedOf(uint64_t seed, int n, int slot) {
  return seed * 1000003ull + static_cast<uint64_t>(n) * 7919ull + static_cast<uint64_t>(slot);
}

}  // namespace

std::vector<StarPass> MakeStarLinkPool(int n, uint64_t seed, int count, int jobs, std::string* error) {
  // A few spare slots stand in for any pass that repeats an earlier one's stars.
  const int slots = count + count / 5;
  std::vector<StarPass> made(slots);
  // Not vector<bool>: that packs flags into shared words, and threads setting neighbouring slots
  // would then race.
  std::vector<char> ok(slots, 0);
  std::atomic<int> next{0};
  // Small grids fall mostly to forced steps: each of their slots keeps the hardest of a few
  // candidates, so that their files too rise into passes that need a look ahead.
  const int tries = n <= 5 ? 6 : n <= 6 ? 3 : n <= 8 ? 2 : 1;
  auto work = [&] {
    // The atomic increment hands each slot to exactly one thread, so its entries in made and ok
    // need no lock.
    for (int k; (k = next++) < slots;) {
      for (int t = 0; t < tries; ++t) {
        StarPass candidate;
        if (!MakeStarPass(n, SeedOf(seed, n, k) + static_cast<uint64_t>(t) * 0x9E3779B97F4A7C15ull, candidate)) continue;
        if (!ok[k] || made[k].grade < candidate.grade) made[k] = std::move(candidate), ok[k] = 1;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < std::max(1, jobs); ++j) threads.emplace_back(work);
  // The results may be read only once every worker has ended.
  for (auto& t : threads) t.join();

  std::vector<StarPass> passes;
  std::set<std::vector<int>> seen;
  // Walks in slot order, not in order of completion, so which of two equal star layouts survives
  // is fixed.
  for (int k = 0; k < slots && static_cast<int>(passes.size()) < count; ++k)
    if (ok[k] && seen.insert(made[k].stars).second) passes.push_back(made[k]);
  // For a count of 100 there are 120 slots, so up to 20 failed or repeated ones are absorbed.
  if (static_cast<int>(passes.size()) < count) {
    if (error) *error = "only " + std::to_string(passes.size()) + " passes for n = " + std::to_string(n);
    return {};
  }
  std::stable_sort(passes.begin(), passes.end(),
                   [](const StarPass& a, const StarPass& b) { return a.grade < b.grade; });
  return passes;
}

std::vector<StarPass> MakeStarLinkFile(int n, uint64_t seed, int jobs, std::string* error) {
  // Asks for the whole pool and cuts it after sorting; a pool of 50 would hold other passes and no
  // longer end where the pack's half begins.
  auto pool = MakeStarLinkPool(n, seed, kStarLinkPoolSize, jobs, error);
  if (pool.size() > static_cast<size_t>(kPasses)) pool.resize(kPasses);
  return pool;
}

std::string StarLinkFileText(int n, const std::vector<StarPass>& passes) {
  std::string text = "[\n[\"star link passes\"," + std::to_string(n) + ",\"\",\"\"]";
  for (size_t i = 0; i < passes.size(); ++i)
    text += ",\n[" + std::to_string(i + 1) + "," + std::to_string(n) + ",\"" + Join(passes[i].stars) +
            "\",\"" + Join(passes[i].solution) + "\"]";
  return text + "\n]\n";
}

bool WriteStarLinkMaps(const std::string& dir, uint64_t seed, int jobs, bool quiet) {
  std::error_code ec;
  // A failure here is reported by the stream check below, as the file cannot then be opened.
  std::filesystem::create_directories(dir, ec);
  // The biggest grids first, so that the jobs finish together.
  for (auto it = starlink::kGridSizes.rbegin(); it != starlink::kGridSizes.rend(); ++it) {
    const int n = *it;
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto passes = MakeStarLinkFile(n, seed, jobs, &error);
    // Also guarantees that front() and back() exist for the progress line.
    if (passes.empty()) {
      std::fprintf(stderr, "tessera_levelgen starlink: %s\n", error.c_str());
      return false;
    }
    const std::string path = dir + "/starLinkMap" + std::to_string(n) + ".json";
    std::ofstream out(path, std::ios::binary);
    out << StarLinkFileText(n, passes);
    if (!out) {
      std::fprintf(stderr, "tessera_levelgen starlink: cannot write %s\n", path.c_str());
      return false;
    }
    if (!quiet)
      std::fprintf(stderr, "starLinkMap%d.json: %zu passes, deduction %ld..%ld, %.2f s\n", n,
                   passes.size(), passes.front().grade.Score(), passes.back().grade.Score(),
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return true;
}

}  // namespace levelgen
