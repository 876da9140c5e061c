/*
 * Plans a level pack in memory: which files go in, and the announcement text that tells how many
 * passes they add. PlanPack checks the version and hands over to one planner per game; each
 * gathers the files through the caller's reader, counts the unbroken run of new passes and sets ok
 * as its last step. A plan that fails carries an error message instead.
 */
#include "tools/packbuilder/pack_layout.h"

#include <rapidjson/document.h>

#include <set>

#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "util/json_reader.h"

namespace packbuilder {
namespace {
constexpr int kHexDifficulties = 4;
constexpr int kHexBuiltInPasses = 60;
constexpr int kHexBlock = 20;
// Both the least a base file must hold and the most that is counted in one file.
constexpr int kStarLinkPassesPerFile = 50;
constexpr int kStarLinkSizes[] = {5, 6, 8, 9, 10};
// Files a pack may go up to per kind; far beyond any real pack, it bounds the scans.
constexpr int kMaxScan = 10000;

PackPlan failed(const std::string& error) {
  PackPlan plan;
  plan.error = error;
  return plan;
}

// Ends with a line break, so the hex and star link planners can append their own key=value lines.
std::string header(const std::string& version, const std::string& packFileName) {
  return "version=" + version + ";\nfilename=" + packFileName + "\n";
}

// A file the reader returns nothing for is left out of the entries.
void addAll(PackPlan& plan, const std::vector<std::string>& files, const FileReader& read) {
  for (const std::string& f : files)
    if (auto bytes = read(f)) plan.entries[f] = *bytes;
}

// A level whose answer is a whole solved board that agrees with every given of the level.
bool levelAgreesWithAnswer(const std::string& level, const std::string& answer, int n) {
  const shudu::HurdleList givens = shudu::ParseLevelFile(level, n);
  const shudu::HurdleList solved = shudu::ParseLevelFile(answer, n);
  if (givens.empty() || solved.empty()) return false;
  // Cells start at 0, so a given on a cell the answer does not list fails the comparison below.
  std::vector<int> value(n * n, 0);
  for (const auto& c : solved) {
    if (c.value < 1) return false;
    value[c.x * n + c.y] = c.value;
  }
  for (const auto& c : givens)
    if (c.value != 0 && value[c.x * n + c.y] != c.value) return false;
  return true;
}

PackPlan planSudoku(const std::string& version, const std::string& packFileName, const std::vector<std::string>& files,
                    const FileReader& read) {
  PackPlan plan;
  addAll(plan, files, read);
  // The leading [0] lets each later element start with a comma: 3 new levels of mode 1, difficulty
  // 2 give [[0],[1,2,3]].
  std::string counts = "[[0]";
  for (int mode = 0; mode < shudu::kModeCount; ++mode) {
    for (int d = 0; d < shudu::NumberedDifficultyCountOf(mode); ++d) {
      const int base = shudu::BuiltInLevelCount(mode, d);
      int held = 0;
      for (; held < kMaxScan; ++held) {
        // Numbering goes on after the built-in levels: with a base of 110 the first level looked
        // for is 111. The count ends at the first number lacking its level or answer; files after
        // such a gap are still packed but not counted.
        const int level = base + held + 1;
        auto text = read(shudu::LevelFilePath(mode, d, level));
        auto answer = read(shudu::AnswerFilePath(mode, d, level));
        if (!text || !answer) break;
        // A pair that is present but does not match fails the whole plan instead of just ending
        // the count.
        if (!levelAgreesWithAnswer(*text, *answer, shudu::BoardSizeOf(mode)))
          return failed(shudu::LevelFilePath(mode, d, level) + ": not a whole level with its solved answer");
      }
      if (held > 0) counts += ",[" + std::to_string(mode) + "," + std::to_string(d) + "," + std::to_string(held) + "]";
    }
  }
  counts += "]";
  if (counts == "[[0]]") return failed("no Sudoku level beyond the built-in ones");
  // Set after addAll, so it replaces a file of the same name found in the folder.
  plan.entries["UpdateCount.json"] = counts;
  plan.announcement = header(version, packFileName);
  plan.ok = true;
  return plan;
}

PackPlan planHex(const std::string& version, const std::string& packFileName, const std::vector<std::string>& files,
                 const FileReader& read) {
  // Hex passes are counted by file name alone; their contents are not looked at.
  const std::set<std::string> present(files.begin(), files.end());
  auto holds = [&](int difficulty, int pass) {
    return present.count(std::to_string(difficulty) + "_" + std::to_string(pass) + ".tmx") > 0;
  };
  PackPlan plan;
  addAll(plan, files, read);
  plan.announcement = header(version, packFileName);
  bool any = false;
  for (int d = 1; d <= kHexDifficulties; ++d) {
    int held = 0;
    while (held < kMaxScan && holds(d, held + 1)) ++held;
    // Here held is the length of the unbroken run from pass 1. A run of 45 with pass 61 present is
    // an error, while one without it just means that this difficulty gains nothing.
    if (held <= kHexBuiltInPasses) {
      if (held < kHexBuiltInPasses && holds(d, kHexBuiltInPasses + 1))
        return failed("hex difficulty " + std::to_string(d) + ": passes 1 to 60 are needed with the new ones");
      continue;
    }
    // Rounds down to whole blocks: 85 passes give 25 / 20 = 1, and passes 81 to 85 go into the
    // pack unannounced.
    const int blocks = (held - kHexBuiltInPasses) / kHexBlock;
    if (blocks == 0) continue;
    plan.announcement += "updatePassNum" + std::to_string(d) + "=" + std::to_string(blocks) + "\n";
    any = true;
  }
  if (!any) return failed("no hex difficulty gains a whole page of 20 passes");
  plan.ok = true;
  return plan;
}

PackPlan planStarLink(const std::string& version, const std::string& packFileName,
                      const std::vector<std::string>& files, const FileReader& read) {
  PackPlan plan;
  addAll(plan, files, read);
  plan.announcement = header(version, packFileName);
  bool any = false;
  // Each size must bring its full base file, even when only another size gains passes.
  for (const int n : kStarLinkSizes) {
    const std::string first = "starLinkMap" + std::to_string(n) + ".json";
    auto base = read(first);
    int held = base ? StarLinkPassesIn(*base, n) : 0;
    if (held < kStarLinkPassesPerFile)
      return failed(first + " with its 50 passes is needed: once a pack is in use every pass is read from it");
    {
      for (int k = 0; k < kMaxScan / kStarLinkPassesPerFile; ++k) {
        auto more = read("starLinkMap" + std::to_string(n) + "_" + std::to_string(k) + ".json");
        const int in = more ? StarLinkPassesIn(*more, n) : 0;
        held += in;
        // A file that is missing or not full ends the run but its passes still count: 50 in the
        // base file, 50 in _0 and 30 in _1 make 130, and _2 is not read.
        if (in < kStarLinkPassesPerFile) break;
      }
    }
    // Every grid size gets its count: a missing one would read as no passes at all.
    plan.announcement += "curPassNum_" + std::to_string(n) + "=" + std::to_string(held) + "\n";
    // One growing size is enough; the others are announced with their 50.
    if (held > kStarLinkPassesPerFile) any = true;
  }
  if (!any) return failed("no star link grid gains passes beyond the built-in 50 (starLinkMap<n>.json and starLinkMap<n>_0.json)");
  plan.ok = true;
  return plan;
}
}  // namespace

// Counts the leading well-formed passes, from element 1 because element 0 is a heading. The first
// element of the wrong shape or grid size ends the count, text that does not parse gives 0, and a
// file of 60 passes counts as 50.
int StarLinkPassesIn(const std::string& json, int n) {
  rapidjson::Document doc;
  if (!jsonread::parse(json, doc) || !doc.IsArray()) return 0;
  int passes = 0;
  for (rapidjson::SizeType i = 1; i < doc.Size() && passes < kStarLinkPassesPerFile; ++i) {
    const auto& e = doc[i];
    if (!e.IsArray() || e.Size() < 4 || !e[1].IsInt() || e[1].GetInt() != n || !e[2].IsString() || !e[3].IsString())
      break;
    ++passes;
  }
  return passes;
}

PackPlan PlanPack(const std::string& updateName, const std::string& version, const std::string& packFileName,
                  const std::vector<std::string>& files, const FileReader& read) {
  // The version is written between "version=" and ";" in the announcement, so a separator inside
  // it would break up that line.
  if (version.empty() || version.find_first_of(";\n\r=") != std::string::npos)
    return failed("a version is one word without ';', '=' or line breaks");
  if (updateName == "shudu_update") return planSudoku(version, packFileName, files, read);
  if (updateName == "hex_update") return planHex(version, packFileName, files, read);
  if (updateName == "starLink_update") return planStarLink(version, packFileName, files, read);
  return failed("unknown update name " + updateName + " (shudu_update, hex_update or starLink_update)");
}

}  // namespace packbuilder
