// tessera_levelgen: writes every built-in Sudoku level and answer file; the subcommand "hex"
// writes the hex tangram passes instead (tools/levelgen/hex_main.h), "starlink" the star link
// passes (tools/levelgen/starlink_main.h); "sudoku-pack", "hex-pack" and "starlink-pack" make levels
// for downloadable packs (tools/levelgen/pack_levels.h).
//
//   tessera_levelgen --out DIR [--seed N] [--jobs J] [--mode M [--difficulty D]] [--quiet]
//
// The files land below DIR at the paths the game reads them from (json_g9/9_1_17.json, ...).
// The same seed always gives the same bytes, whatever the number of jobs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "games/sudoku/rules/technique.h"
#include "tools/levelgen/level_set.h"
#include "tools/levelgen/level_writer.h"
#include "tools/levelgen/hex_main.h"
#include "tools/levelgen/pack_levels.h"
#include "tools/levelgen/starlink_main.h"

namespace {

// A mode or difficulty below 0 means no filter on it.
struct Options {
  std::string out;
  uint64_t seed = levelgen::kDefaultSeed;
  int jobs = 2;
  int mode = -1;
  int difficulty = -1;
  bool quiet = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: tessera_levelgen --out DIR [--seed N] [--jobs J] [--mode M [--difficulty D]] "
               "[--quiet]\n");
  // 2 stands for a bad command line, while a set that fails gives 1.
  return 2;
}

bool ParseNumber(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  // The whole text must be a number: "12x" stops before its end, and an empty text leaves end at
  // the start. A minus sign is accepted, so callers check ranges themselves.
  return end && *end == '\0' && end != text;
}

// levels must not be empty, since front and back are read. They arrive sorted by score, so these
// two are the lowest and highest.
std::string Summary(const levelgen::LevelPlan& plan, const std::vector<levelgen::Level>& levels,
                    double seconds) {
  int hardest[shudu::kTechniqueCount] = {};
  // Counts the levels by the hardest technique each one needs; techniques with a count of 0 are
  // left out of the text.
  for (const auto& l : levels) ++hardest[static_cast<int>(l.grade.hardest)];
  std::string text = "mode " + std::to_string(plan.mode) + " difficulty " +
                     std::to_string(plan.difficulty) + ": " + std::to_string(levels.size()) +
                     " levels, scores " + std::to_string(levels.front().grade.score) + ".." +
                     std::to_string(levels.back().grade.score);
  char time[32];
  std::snprintf(time, sizeof time, ", %.2f s;", seconds);
  text += time;
  for (int t = 0; t < shudu::kTechniqueCount; ++t)
    if (hardest[t])
      text += " " + std::string(shudu::NameOf(static_cast<shudu::Technique>(t))) + " " +
              std::to_string(hardest[t]);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Shifting by one puts the subcommand name in the place of the program name, so the subcommand
  // can read its own arguments from index 1.
  if (argc > 1 && !std::strcmp(argv[1], "hex")) return hexgen::levelgenMain(argc - 1, argv + 1);
  if (argc > 1 && !std::strcmp(argv[1], "starlink")) return levelgen::StarLinkMain(argc - 1, argv + 1);
#ifdef TESSERA_LEVELGEN_PACKS
  // Without this macro the pack names fall through to the option loop and end in the usage text.
  if (argc > 1 && !std::strcmp(argv[1], "sudoku-pack")) return levelgen::SudokuPackMain(argc - 1, argv + 1);
  if (argc > 1 && !std::strcmp(argv[1], "hex-pack")) return levelgen::HexPackMain(argc - 1, argv + 1);
  if (argc > 1 && !std::strcmp(argv[1], "starlink-pack")) return levelgen::StarLinkPackMain(argc - 1, argv + 1);
#endif
  Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Moves i past the value as well. A missing or malformed number returns false, so the chain
    // runs on to its last branch and prints the usage text.
    auto value = [&](long long& out) { return i + 1 < argc && ParseNumber(argv[++i], out); };
    long long v = 0;
    if (!std::strcmp(a, "--out") && i + 1 < argc) {
      o.out = argv[++i];
    } else if (!std::strcmp(a, "--seed") && value(v)) {
      // A negative seed wraps around: -1 becomes the largest 64-bit value.
      o.seed = static_cast<uint64_t>(v);
    } else if (!std::strcmp(a, "--jobs") && value(v) && v >= 1 && v <= 64) {
      o.jobs = static_cast<int>(v);
    } else if (!std::strcmp(a, "--mode") && value(v)) {
      o.mode = static_cast<int>(v);
    } else if (!std::strcmp(a, "--difficulty") && value(v)) {
      o.difficulty = static_cast<int>(v);
    } else if (!std::strcmp(a, "--quiet")) {
      o.quiet = true;
    } else {
      return Usage();
    }
  }
  if (o.out.empty()) return Usage();

  std::vector<levelgen::LevelPlan> plans;
  // The two filters are independent, so a difficulty without a mode picks that difficulty from
  // each mode that has it.
  for (const auto& plan : levelgen::AllLevelPlans())
    if ((o.mode < 0 || plan.mode == o.mode) && (o.difficulty < 0 || plan.difficulty == o.difficulty))
      plans.push_back(plan);
  if (plans.empty()) {
    std::fprintf(stderr, "tessera_levelgen: no level set matches\n");
    return 2;
  }

  // The slowest sets first, so that the jobs finish together.
  std::vector<size_t> order(plans.size());
  // Indices are sorted rather than the plans, so that each result can still be filed under its
  // plan's place in the list.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Bands are compared by their enum values, which relies on harder bands having larger ones. The
  // stable sort keeps list order within a band.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return static_cast<int>(plans[a].band) > static_cast<int>(plans[b].band);
  });

  std::atomic<size_t> next{0};
  std::mutex lock;
  // One slot per plan, so the report comes out in plan order whichever job finishes first.
  std::vector<std::string> lines(plans.size());
  bool failed = false;
  auto work = [&] {
    // The atomic counter hands each position to one thread; a thread ends once it draws a number
    // past the last.
    for (size_t k; (k = next++) < order.size();) {
      const levelgen::LevelPlan& plan = plans[order[k]];
      const auto start = std::chrono::steady_clock::now();
      std::string error;
      // Runs outside the lock; plans and options are only read while the threads work, so the sets
      // are made in parallel.
      const auto levels = levelgen::MakeLevelSet(plan, o.seed, &error);
      // An empty set skips the writer and keeps the message from MakeLevelSet.
      if (!levels.empty() && !levelgen::WriteLevelSet(o.out, plan, levels, &error)) {
        // error is set by the writer
      }
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // Taken only after the slow work is over; it guards failed, which all threads share.
      std::lock_guard<std::mutex> guard(lock);
      if (!error.empty()) {
        failed = true;
        // The quiet filter at the end looks for this "error" prefix, so the wording must keep it.
        lines[order[k]] = "error: " + error;
      } else {
        lines[order[k]] = Summary(plan, levels, seconds);
      }
    }
  };
  std::vector<std::thread> threads;
  // No more threads than sets: 8 jobs for 3 plans start 3.
  for (int j = 0; j < o.jobs && j < static_cast<int>(plans.size()); ++j) threads.emplace_back(work);
  // After the joins, lines and failed can be read without the lock.
  for (auto& t : threads) t.join();

  for (const auto& line : lines)
    if (!o.quiet || line.rfind("error", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
  return failed ? 1 : 0;
}
