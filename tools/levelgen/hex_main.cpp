/*
 * Runs the hex level generator from the command line: it parses the options, makes the passes of
 * each difficulty on worker threads, then writes them and two tile pictures from the main thread.
 * Workers share only an atomic counter and result vectors sized beforehand, and nothing reads the
 * results until the threads are joined. Each difficulty depends on its index and the seed alone,
 * so the number of jobs changes the time taken, not the passes. The exit code is 0 on success, 1
 * when making or writing something failed and 2 for bad arguments.
 */
#include "tools/levelgen/hex_main.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "games/hex/rules/progress.h"
#include "tools/levelgen/hex_passes.h"
#include "tools/levelgen/hex_tmx_writer.h"

namespace hexgen {
namespace {

// On failure error is overwritten, on success it is left alone, so after several calls it holds
// the latest failure.
bool writeFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

int usage() {
  std::fprintf(stderr, "usage: tessera_levelgen hex --out DIR [--seed N] [--jobs J] [--quiet]\n");
  return 2;
}

}  // namespace

int levelgenMain(int argc, char** argv) {
  std::string outDir;
  uint64_t seed = kDefaultSeed;
  int jobs = 2;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    char* end = nullptr;
    if (!std::strcmp(a, "--out") && i + 1 < argc) {
      outDir = argv[++i];
    } else if (!std::strcmp(a, "--seed") && i + 1 < argc) {
      seed = std::strtoull(argv[++i], &end, 10);
      // end stops at the first character that is not part of the number, so "12x" is refused
      // rather than read as 12.
      if (!end || *end) return usage();
    } else if (!std::strcmp(a, "--jobs") && i + 1 < argc) {
      jobs = static_cast<int>(std::strtol(argv[++i], &end, 10));
      if (!end || *end || jobs < 1 || jobs > 64) return usage();
    } else if (!std::strcmp(a, "--quiet")) {
      quiet = true;
    } else {
      return usage();
    }
  }
  if (outDir.empty()) return usage();
  const std::filesystem::path dir = std::filesystem::path(outDir) / "levelsLayer" / "pass";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "tessera_levelgen hex: cannot create %s\n", dir.c_str());
    return 1;
  }

  std::vector<std::vector<Pass>> sets(pjlbx::kDifficulties);
  std::vector<std::string> errors(pjlbx::kDifficulties);
  std::vector<double> seconds(pjlbx::kDifficulties);
  std::atomic<int> next{0};
  // The largest boards first, so that the jobs finish together.
  auto work = [&] {
    // next++ hands each k to one thread only, so each slot of sets, errors and seconds has a
    // single writer and needs no lock. k = 0 takes the highest difficulty.
    for (int k; (k = next++) < pjlbx::kDifficulties;) {
      const int d = pjlbx::kDifficulties - 1 - k;
      const auto start = std::chrono::steady_clock::now();
      sets[d] = makeDifficulty(d, seed, &errors[d]);
      seconds[d] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  };
  std::vector<std::thread> threads;
  // Threads beyond the number of difficulties would find no work, so they are not started.
  for (int j = 0; j < jobs && j < pjlbx::kDifficulties; ++j) threads.emplace_back(work);
  for (auto& t : threads) t.join();

  std::string error;
  bool failed = false;
  for (int d = 0; d < pjlbx::kDifficulties; ++d) {
    // A difficulty that failed writes no passes, but the others are still written and the run ends
    // with code 1.
    if (!errors[d].empty()) {
      std::fprintf(stderr, "error: %s\n", errors[d].c_str());
      failed = true;
      continue;
    }
    for (size_t p = 0; p < sets[d].size(); ++p) {
      // File names count from 1: d = 0 and p = 0 give 1_1.tmx.
      const std::string name = std::to_string(d + 1) + "_" + std::to_string(p + 1) + ".tmx";
      if (!writeFile(dir / name, passToTmx(sets[d][p].data), error)) failed = true;
    }
    // The ranges show the first and last pass, not the smallest and largest: passes are sorted by
    // effort before cells, so the cell counts need not rise steadily.
    if (!quiet && !sets[d].empty())
      std::fprintf(stderr, "difficulty %d: %zu passes, %d..%d cells, %d..%d parts, effort %lld..%lld, %.2f s\n",
                   d + 1, sets[d].size(), sets[d].front().cells, sets[d].back().cells,
                   sets[d].front().parts, sets[d].back().parts,
                   static_cast<long long>(sets[d].front().effort),
                   static_cast<long long>(sets[d].back().effort), seconds[d]);
  }
  if (!writeFile(dir / kTileSetImage, tileSetPng(1), error) ||
      !writeFile(dir / "block2.png", tileSetPng(2), error))
    failed = true;
  if (!error.empty()) std::fprintf(stderr, "error: %s\n", error.c_str());
  return failed ? 1 : 0;
}

}  // namespace hexgen
