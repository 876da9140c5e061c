// The pack builder's counts come from the files it is given, and what levelgen makes for packs
// passes the checks of the built-in levels: levelgen and the builder run as processes, and the
// pack they make unpacks with the app's own unpacker.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "framework/updates/pack_unzip.h"
#include "games/starlink/rules/deduction_rater.h"
#include "games/starlink/rules/link_solver.h"
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/solver.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "tools/packbuilder/pack_layout.h"

namespace fs = std::filesystem;
using packbuilder::PlanPack;

namespace {

// A folder of files given by name, for PlanPack.
struct Folder {
  // Relative name in the pack -> the file's bytes. A test adds, replaces or erases entries and
  // calls plan() again, so one folder serves several cases.
  std::map<std::string, std::string> files;
  // Gives PlanPack the names and a reader over the map, so nothing touches the disk; the reader
  // answers nullopt for a name the map does not hold. The archive name is fixed, which is why the
  // expected announcements below all say filename=p.zip.
  packbuilder::PackPlan plan(const std::string& name, const std::string& version = "2") const {
    std::vector<std::string> names;
    for (const auto& [n, _] : files) names.push_back(n);
    return PlanPack(name, version, "p.zip", names, [this](const std::string& rel) -> std::optional<std::string> {
      auto it = files.find(rel);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
};

// A file that cannot be opened reads as an empty string, not as an error, so a caller that must
// tell the two apart has to check for empty first, as the hex pack test does.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
std::string shippedSudoku(const std::string& rel) {
  return readFile(fs::path(TESSERA_SOURCE_DIR) / "content/levels/sudoku" / rel);
}
std::string shippedStarLink(int n) {
  return readFile(fs::path(TESSERA_SOURCE_DIR) / ("content/levels/starlink/starLinkMap" + std::to_string(n) + ".json"));
}
// A command that a signal ended gives -1, so it can never pass for the 0 the tests ask for.
int run(const std::string& command) {
  const int status = std::system((command + " 2>/dev/null >/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Scratch {
 public:
  Scratch() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal; path_ copies the result before the array goes out of scope.
    char dir[] = "/tmp/tessera-packbuilder-XXXXXX";
    path_ = mkdtemp(dir);
  }
  ~Scratch() { fs::remove_all(path_); }
  fs::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  fs::path path_;
};

TEST(PackPlan, SudokuCountsTheRunOfWholeLevelsAfterTheBuiltInOnes) {
  Folder f;
  const std::string level = shippedSudoku("json_g9/9_0_1.json"), answer = shippedSudoku("json_g9/a9_0_1.json");
  // The built-in levels end at 110, so 111 is the first that can count. Copies of level 1 and its
  // answer will do, since the plan checks each pair for agreement.
  for (int l = 111; l <= 113; ++l) {
    f.files["json_g9/9_0_" + std::to_string(l) + ".json"] = level;
    f.files["json_g9/a9_0_" + std::to_string(l) + ".json"] = answer;
  }
  f.files["json_g9/9_0_115.json"] = level;  // after a gap: not counted
  f.files["json_g9/a9_0_115.json"] = answer;
  // A level of another folder without its answer adds no entry to the count, yet does not fail the
  // plan.
  f.files["json_g9_x/9_2_31.json"] = shippedSudoku("json_g9_x/9_2_1.json");  // no answer
  f.files["UpdateCount.json"] = "[[0],[2,0,500]]";                            // replaced
  packbuilder::PackPlan plan = f.plan("shudu_update", "2.0");
  ASSERT_TRUE(plan.ok) << plan.error;
  // 111, 112 and 113 make the 3; the 500 from the given file is gone, and 115 is left out because
  // 114 is missing.
  EXPECT_EQ(plan.entries.at("UpdateCount.json"), "[[0],[2,0,3]]");
  EXPECT_EQ(plan.announcement, "version=2.0;\nfilename=p.zip\n");

  // Level 112 still holds the board of level 1, so the answer of level 2 contradicts it. The whole
  // plan fails and names the level, instead of the count stopping at 111.
  f.files["json_g9/a9_0_112.json"] = shippedSudoku("json_g9/a9_0_2.json");  // another board's answer
  plan = f.plan("shudu_update");
  EXPECT_FALSE(plan.ok);
  EXPECT_NE(plan.error.find("9_0_112"), std::string::npos) << plan.error;
  EXPECT_FALSE(Folder{}.plan("shudu_update").ok) << "nothing new is no pack";
}

TEST(PackPlan, HexNeedsEveryPassOfADifficultyAndCountsWholePages) {
  Folder f;
  // Counted past the 60 built-in passes in pages of 20: 80 gives 20 more, one page; 75 gives 15
  // more, no page; 60 gives none. Only the first gets an updatePassNum line.
  for (int p = 1; p <= 80; ++p) f.files["1_" + std::to_string(p) + ".tmx"] = "<map/>";
  for (int p = 1; p <= 75; ++p) f.files["2_" + std::to_string(p) + ".tmx"] = "<map/>";
  for (int p = 1; p <= 60; ++p) f.files["3_" + std::to_string(p) + ".tmx"] = "<map/>";
  f.files["block.png"] = "png";
  packbuilder::PackPlan plan = f.plan("hex_update", "1.3");
  ASSERT_TRUE(plan.ok) << plan.error;
  EXPECT_EQ(plan.announcement, "version=1.3;\nfilename=p.zip\nupdatePassNum1=1\n") << "75 passes are no whole page more";
  EXPECT_EQ(plan.entries.count("block.png"), 1u);

  // Pass 7 is one of the built-in 60, so difficulty 1 now offers passes 61 to 80 on top of an
  // incomplete set.
  f.files.erase("1_7.tmx");
  plan = f.plan("hex_update");
  EXPECT_FALSE(plan.ok) << "new passes without all the old ones";
}

TEST(PackPlan, StarLinkAnnouncesEveryGridSizeAndNeedsTheFirstFiles) {
  Folder f;
  for (int n : {5, 6, 8, 9, 10}) f.files["starLinkMap" + std::to_string(n) + ".json"] = shippedStarLink(n);
  EXPECT_FALSE(f.plan("starLink_update").ok) << "nothing beyond the built-in passes";
  // 50 more passes of 5 x 5 (the built-in ones renumbered stand in) and 3 of 8 x 8.
  f.files["starLinkMap5_0.json"] = shippedStarLink(5);
  rapidjson::Document eight;
  eight.Parse(shippedStarLink(8).c_str());
  // Element 0 is a heading entry and no pass. Entries 1 to 3 are of size 8 and count; entry 4 says
  // size 5 and ends the run, so size 8 comes to 50 + 3 = 53.
  f.files["starLinkMap8_0.json"] = "[[0,8,\"\",\"\"]," + std::string("[1,8,\"") + eight[1][2].GetString() +
                                   "\",\"" + eight[1][3].GetString() + "\"],[2,8,\"1\",\"1\"],[3,8,\"1\",\"1\"],[4,5,\"1\",\"1\"]]";
  const packbuilder::PackPlan plan = f.plan("starLink_update", "1.1");
  ASSERT_TRUE(plan.ok) << plan.error;
  EXPECT_EQ(plan.announcement,
            "version=1.1;\nfilename=p.zip\ncurPassNum_5=100\ncurPassNum_6=50\ncurPassNum_8=53\ncurPassNum_9=50\n"
            "curPassNum_10=50\n")
      << "an entry of another grid size ends the count";
  // Size 9 brings no new passes in this folder, but its first file is still required.
  f.files.erase("starLinkMap9.json");
  EXPECT_FALSE(f.plan("starLink_update").ok);
}

TEST(PackPlan, VersionsAndNamesThatCannotBeAnnounced) {
  Folder f;
  f.files["json_g9/9_0_111.json"] = shippedSudoku("json_g9/9_0_1.json");
  f.files["json_g9/a9_0_111.json"] = shippedSudoku("json_g9/a9_0_1.json");
  // The same folder passes with a plain version, so the failures below come from the version text
  // or the pack name alone.
  EXPECT_TRUE(f.plan("shudu_update", "2").ok);
  // The announcement is made of key=value lines with a semicolon after the version, so these
  // characters inside a version would change how it reads.
  for (const char* bad : {"", "2;x", "2\nfilename=evil", "a=b"}) EXPECT_FALSE(f.plan("shudu_update", bad).ok) << bad;
  EXPECT_FALSE(f.plan("other_update").ok);
}

TEST(PackLevels, NewSudokuLevelsAreUniqueSolvedAgreeWithTheirAnswersAndCopyNoBuiltInOne) {
  Scratch s;
  ASSERT_EQ(run(std::string(LEVELGEN_PATH) + " sudoku-pack --out " + (s / "levels").string() +
                " --mode 2 --difficulty 1 --count 4 --against " + TESSERA_SOURCE_DIR + "/content/levels/sudoku"),
            0);
  const shudu::CSudokuSolver solver(shudu::PuzzleShape::ForMode(2));
  std::set<std::string> builtIn;
  // Compared as whole file text, so this catches a level that repeats a built-in file byte for
  // byte.
  for (int l = 1; l <= 110; ++l) builtIn.insert(shippedSudoku(shudu::LevelFilePath(2, 1, l)));
  for (int l = 111; l <= 114; ++l) {
    SCOPED_TRACE(l);
    const std::string text = readFile(s / "levels" / shudu::LevelFilePath(2, 1, l));
    const shudu::HurdleList level = shudu::ParseLevelFile(text, 9);
    const shudu::HurdleList answer = shudu::ParseLevelFile(readFile(s / "levels" / shudu::AnswerFilePath(2, 1, l)), 9);
    ASSERT_EQ(level.size(), 81u);
    ASSERT_EQ(answer.size(), 81u);
    EXPECT_EQ(builtIn.count(text), 0u);
    // Cells go row by row: x = 3, y = 2 lands at 2 * 9 + 3 = 21.
    uint8_t grid[81] = {}, solved[81] = {}, expected[81] = {};
    for (const auto& c : level) grid[c.y * 9 + c.x] = uint8_t(c.value);
    for (const auto& c : answer) expected[c.y * 9 + c.x] = uint8_t(c.value);
    // The solver works from the level alone; its result is then held against the answer file, so a
    // wrong answer shows even when the board has a single solution.
    ASSERT_TRUE(solver.SolveUnique(grid, solved));
    EXPECT_TRUE(std::equal(solved, solved + 81, expected));
  }
  // Four levels were asked for after 110, so 114 is the last.
  EXPECT_FALSE(fs::exists(s / "levels" / shudu::LevelFilePath(2, 1, 115)));

  // Built into a pack, it unpacks with the app's unpacker and holds what it announces.
  ASSERT_EQ(run(std::string(PACKBUILDER_PATH) + " --name shudu_update --version 2.0 --levels " +
                (s / "levels").string() + " --out " + (s / "site").string()),
            0);
  EXPECT_EQ(readFile(s / "site/kvl/shudu_update/game_levels_update.txt"), "version=2.0;\nfilename=shudu_update-2.0.zip\n");
  std::string why;
  ASSERT_TRUE(ns_common::UnpackArchiveFile((s / "site/kvl/shudu_update/shudu_update-2.0.zip").string(),
                                           (s / "app/shudu_update/").string(), {}, &why))
      << why;
  // Mode 2, difficulty 1, four new levels: the count comes from the files levelgen made.
  EXPECT_EQ(readFile(s / "app/shudu_update/UpdateCount.json"), "[[0],[2,1,4]]");
  EXPECT_EQ(readFile(s / "app/shudu_update/json_g9/9_1_114.json"), readFile(s / "levels/json_g9/9_1_114.json"));
}

TEST(PackLevels, NewStarLinkPassesHaveOneSolutionEachAndFollowTheBuiltInFile) {
  Scratch s;
  ASSERT_EQ(run(std::string(LEVELGEN_PATH) + " starlink-pack --size 5 --out " + (s / "levels").string()), 0);
  EXPECT_EQ(readFile(s / "levels/starLinkMap5.json"), shippedStarLink(5)) << "passes 1 to 50 stay as shipped";
  rapidjson::Document shipped, fresh;
  shipped.Parse(shippedStarLink(5).c_str());
  fresh.Parse(readFile(s / "levels/starLinkMap5_0.json").c_str());
  ASSERT_TRUE(fresh.IsArray());
  // The heading entry plus 50 passes, which is why the loops below start at 1.
  ASSERT_EQ(fresh.Size(), 51u);
  EXPECT_EQ(packbuilder::StarLinkPassesIn(readFile(s / "levels/starLinkMap5_0.json"), 5), 50);
  std::set<std::string> builtIn;
  // Splits a text such as "3;7;12" into 3, 7, 12; a semicolon at the end adds no item.
  auto starsOf = [](const char* text) {
    std::vector<int> stars;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ';');) stars.push_back(std::stoi(item));
    return stars;
  };
  for (rapidjson::SizeType k = 1; k < shipped.Size(); ++k) builtIn.insert(shipped[k][2].GetString());
  // The new passes go on rising where the shipped file ends.
  long grade = starlink::GradeDeduction(5, starsOf(shipped[shipped.Size() - 1][2].GetString())).Score();
  for (rapidjson::SizeType k = 1; k < fresh.Size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(builtIn.count(fresh[k][2].GetString()), 0u);
    const std::vector<int> stars = starsOf(fresh[k][2].GetString());
    EXPECT_EQ(starlink::CountRoadSets(5, stars, 2).solutions, 1u);
    const long next = starlink::GradeDeduction(5, stars).Score();
    EXPECT_GE(next, grade) << "needs no less deduction than the pass before";
    // Moves the bar up with each pass, so every pass is held against its neighbour and the first
    // against the last shipped one. Scores of 40, 40, 43 pass; 40, 39 does not.
    grade = next;
  }
}

TEST(PackLevels, HexPacksKeepTheShippedPassesAndAddTwentyNewOnes) {
  Scratch s;
  ASSERT_EQ(run(std::string(LEVELGEN_PATH) + " hex-pack --out " + (s / "levels").string()), 0);
  // Shared by all four difficulties, so a pass repeated under another difficulty is found too.
  std::set<std::string> passes;
  for (int d = 1; d <= 4; ++d)
    for (int p = 1; p <= 80; ++p) {
      const std::string name = std::to_string(d) + "_" + std::to_string(p) + ".tmx";
      const std::string bytes = readFile(s / "levels" / name);
      // Stops at a missing file, which would otherwise go on as empty text.
      ASSERT_FALSE(bytes.empty()) << name;
      if (p <= 60) {
        EXPECT_EQ(bytes, readFile(fs::path(TESSERA_SOURCE_DIR) / "content/levels/hex/levelsLayer/pass" / name)) << name;
      }
      // insert answers false in second when the same bytes are already in the set.
      EXPECT_TRUE(passes.insert(bytes).second) << name << " repeats another pass";
    }
  EXPECT_FALSE(fs::exists(s / "levels/1_81.tmx"));
  EXPECT_TRUE(fs::exists(s / "levels/block.png"));
}

}  // namespace
