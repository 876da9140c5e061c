/*
 * Makes the level files of extra packs for three games, one entry function per game. Each run
 * parses its options, has a generator make boards from a seed, and uses a set of the boards
 * already taken to keep repeats out of the new ones. The Sudoku run writes new levels only, while
 * the hex and star link runs write the built-in passes again next to the new ones. The entry
 * functions return 0 on success, 2 for bad arguments and 1 when making or writing fails, and files
 * written before a failure stay on disk.
 */
#include "tools/levelgen/pack_levels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "games/hex/rules/progress.h"
#include "games/starlink/rules/star_types.h"
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "tools/levelgen/hex_passes.h"
#include "tools/levelgen/hex_tmx_writer.h"
#include "tools/levelgen/level_set.h"
#include "tools/levelgen/level_writer.h"
#include "tools/levelgen/starlink_levels.h"

namespace fs = std::filesystem;

namespace levelgen {
namespace {
// Pack levels come from seeds apart from the built-in ones.
constexpr uint64_t kPackSeedOffset = 1000;
// New passes per difficulty. With 60 built-in passes they are numbered 61 to 80.
constexpr int kHexNewPasses = 20;
// Boards made beyond the count, to stand in for any that repeat a built-in one.
constexpr int kSpareLevels = 10;

bool writeText(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  // The error code overload keeps this from throwing. If the folder could not be made, opening the
  // file fails and is reported below.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "tessera_levelgen: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

// A file that cannot be opened reads as an empty string, which the Sudoku run takes as no built-in
// level there.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Arguments "--name value" and flags; false on anything else.
struct Args {
  std::string out, against;
  uint64_t seed = 0;
  // Tells an explicit --seed 0 from no seed at all, so that each run can pick its own default.
  bool seeded = false;
  // A size of 0 means every grid size.
  long long mode = -1, difficulty = -1, count = 0, jobs = 2, size = 0;
};
// Every option takes a value, so a name at the end without one fails. A numeric option with a bad
// value matches no branch and ends in the final else. When an option is repeated, the last one
// wins.
bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const char* k = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    char* end = nullptr;
    const long long number = std::strtoll(v, &end, 10);
    // The whole value must be a number: "12x" stops at the x, and an empty value leaves end at v.
    const bool isNumber = end && *end == '\0' && end != v;
    if (!std::strcmp(k, "--out")) a.out = v;
    else if (!std::strcmp(k, "--against")) a.against = v;
    else if (!std::strcmp(k, "--seed") && isNumber) a.seed = uint64_t(number), a.seeded = true;
    else if (!std::strcmp(k, "--mode") && isNumber) a.mode = number;
    else if (!std::strcmp(k, "--difficulty") && isNumber) a.difficulty = number;
    else if (!std::strcmp(k, "--count") && isNumber) a.count = number;
    else if (!std::strcmp(k, "--jobs") && isNumber && number >= 1 && number <= 64) a.jobs = number;
    else if (!std::strcmp(k, "--size") && isNumber) a.size = number;
    else return false;
  }
  return !a.out.empty();
}
}  // namespace

int SudokuPackMain(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a) || a.count < 1 || a.count > 1000) {
    std::fprintf(stderr,
                 "usage: tessera_levelgen sudoku-pack --out DIR --mode M --difficulty D --count N (1..1000) "
                 "[--seed S] [--against BUILT_IN_DIR]\n");
    return 2;
  }
  LevelPlan plan;
  bool found = false;
  for (const auto& p : AllLevelPlans())
    if (p.mode == a.mode && p.difficulty == a.difficulty) plan = p, found = true;
  if (!found) {
    std::fprintf(stderr, "tessera_levelgen sudoku-pack: no numbered levels of mode %lld difficulty %lld\n", a.mode,
                 a.difficulty);
    return 2;
  }
  const int n = shudu::BoardSizeOf(plan.mode);
  // New levels are numbered on from here: if base is 100, the first new one is 101.
  const int base = shudu::BuiltInLevelCount(plan.mode, plan.difficulty);
  // Boards already taken: the built-in ones (when given) and each new one once.
  std::set<std::string> taken;
  if (!a.against.empty())
    for (int level = 1; level <= base; ++level) {
      // The built-in text is parsed and written again, so it has the same form as the new boards
      // and equal boards compare equal as strings.
      const std::string text = readText(fs::path(a.against) / shudu::LevelFilePath(plan.mode, plan.difficulty, level));
      if (!text.empty()) taken.insert(shudu::WriteLevelFile(shudu::ParseLevelFile(text, n), n));
    }
  // With --count 50 this asks for 60 levels. They come easiest first, so the spares left over are
  // the hardest.
  plan.count = int(a.count) + kSpareLevels;
  std::string error;
  const auto levels = MakeLevelSet(plan, a.seeded ? a.seed : kDefaultSeed + kPackSeedOffset, &error);
  if (levels.empty()) {
    std::fprintf(stderr, "tessera_levelgen sudoku-pack: %s\n", error.c_str());
    return 1;
  }
  int written = 0;
  for (const Level& l : levels) {
    if (written == a.count) break;
    const std::string level = shudu::WriteLevelFile(ToCells(l.puzzle, n), n);
    const std::string answer = shudu::WriteLevelFile(ToCells(l.solution, n), n);
    // The empty check comes before the insert, so a board that could not be written out never
    // enters the set. A skipped board does not advance written, which keeps the file numbers free
    // of gaps.
    if (level.empty() || answer.empty() || !taken.insert(level).second) continue;
    const int number = base + ++written;
    if (!writeText(fs::path(a.out) / shudu::LevelFilePath(plan.mode, plan.difficulty, number), level) ||
        !writeText(fs::path(a.out) / shudu::AnswerFilePath(plan.mode, plan.difficulty, number), answer))
      return 1;
  }
  if (written < a.count) {
    std::fprintf(stderr, "tessera_levelgen sudoku-pack: only %d new boards\n", written);
    return 1;
  }
  return 0;
}

int HexPackMain(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fprintf(stderr, "usage: tessera_levelgen hex-pack --out DIR [--seed S]\n");
    return 2;
  }
  const uint64_t newSeed = a.seeded ? a.seed : hexgen::kDefaultSeed + kPackSeedOffset;
  for (int d = 0; d < pjlbx::kDifficulties; ++d) {
    std::string error;
    const auto builtIn = hexgen::makeDifficulty(d, hexgen::kDefaultSeed, &error);
    // An empty built-in set is passed on as the fresh one, so the single check below covers both
    // and error still holds the first message.
    const auto fresh = builtIn.empty() ? builtIn : hexgen::makeDifficulty(d, newSeed, &error);
    if (fresh.empty()) {
      std::fprintf(stderr, "tessera_levelgen hex-pack: %s\n", error.c_str());
      return 1;
    }
    std::set<std::string> taken;
    int pass = 0;
    for (const auto& p : builtIn) {
      const std::string tmx = hexgen::passToTmx(p.data);
      taken.insert(tmx);
      if (!writeText(fs::path(a.out) / (std::to_string(d + 1) + "_" + std::to_string(++pass) + ".tmx"), tmx)) return 1;
    }
    // The hardest of the fresh set come after the built-in passes, the hardest last.
    std::vector<std::string> extra;
    // Walks from the hardest pass down, passing over repeats, until enough are found.
    for (auto it = fresh.rbegin(); it != fresh.rend() && int(extra.size()) < kHexNewPasses; ++it) {
      std::string tmx = hexgen::passToTmx(it->data);
      if (taken.insert(tmx).second) extra.push_back(std::move(tmx));
    }
    if (int(extra.size()) < kHexNewPasses) {
      std::fprintf(stderr, "tessera_levelgen hex-pack: only %zu new passes for difficulty %d\n", extra.size(), d + 1);
      return 1;
    }
    // The passes were gathered hardest first, so this second reversal restores the rising order.
    // If none repeated, fresh pass 41 becomes number 61 and fresh pass 60 becomes number 80.
    for (auto it = extra.rbegin(); it != extra.rend(); ++it)
      if (!writeText(fs::path(a.out) / (std::to_string(d + 1) + "_" + std::to_string(++pass) + ".tmx"), *it)) return 1;
  }
  return writeText(fs::path(a.out) / hexgen::kTileSetImage, hexgen::tileSetPng(1)) &&
                 writeText(fs::path(a.out) / "block2.png", hexgen::tileSetPng(2))
             ? 0
             : 1;
}

int StarLinkPackMain(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fprintf(stderr, "usage: tessera_levelgen starlink-pack --out DIR [--seed S] [--jobs J] [--size N]\n");
    return 2;
  }
  // By default the new passes are the second half of the built-in pool, so they go on rising
  // where the built-in file ends; another seed draws them from a pool of its own.
  const uint64_t newSeed = a.seeded ? a.seed : kStarLinkSeed;
  bool any = false;
  for (const int n : starlink::kGridSizes) {
    if (a.size && a.size != n) continue;
    any = true;
    std::string error;
    auto pool = MakeStarLinkPool(n, kStarLinkSeed, kStarLinkPoolSize, int(a.jobs), &error);
    std::vector<StarPass> builtIn, fresh;
    if (!pool.empty()) {
      // The built-in passes are copied out before pool may be replaced below, and they come from
      // the fixed seed whatever --seed says.
      builtIn.assign(pool.begin(), pool.begin() + starlink::kPassesPerFile);
      if (newSeed != kStarLinkSeed) pool = MakeStarLinkPool(n, newSeed, kStarLinkPoolSize, int(a.jobs), &error);
      // Either pool gives up only what follows its first kPassesPerFile entries. If the second
      // pool failed, fresh stays empty and the check below reports it.
      if (!pool.empty()) fresh.assign(pool.begin() + starlink::kPassesPerFile, pool.end());
    }
    if (fresh.empty()) {
      std::fprintf(stderr, "tessera_levelgen starlink-pack: %s\n", error.c_str());
      return 1;
    }
    // There are no spares here, so one repeat ends the run instead of being skipped.
    std::set<std::vector<int>> taken;
    for (const auto& p : builtIn) taken.insert(p.stars);
    for (const auto& p : fresh)
      if (taken.count(p.stars)) {
        std::fprintf(stderr, "tessera_levelgen starlink-pack: a new %dx%d pass repeats a built-in one; try another --seed\n", n, n);
        return 1;
      }
    // For size 5 the built-in passes go to starLinkMap5.json and the new ones to
    // starLinkMap5_0.json.
    const std::string name = "starLinkMap" + std::to_string(n);
    if (!writeText(fs::path(a.out) / (name + ".json"), StarLinkFileText(n, builtIn)) ||
        !writeText(fs::path(a.out) / (name + "_0.json"), StarLinkFileText(n, fresh)))
      return 1;
  }
  // Reached only when --size named a grid that is not in the list, since 0 lets every size
  // through.
  if (!any) {
    std::fprintf(stderr, "tessera_levelgen starlink-pack: --size is one of 5, 6, 8, 9, 10\n");
    return 2;
  }
  return 0;
}

}  // namespace levelgen
