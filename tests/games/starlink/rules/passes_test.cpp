// Every committed pass is a sound puzzle: read with its own parsing here (not the game's reader),
// checked for its stars, roads and colours, proven unique by the solver, and graded: each file
// rises in how much a player must deduce.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "games/starlink/rules/deduction_rater.h"
#include "games/starlink/rules/link_solver.h"

namespace {

// The test takes one level file per entry of kBands and splits passes 1 to 50 into a star list and
// a solution list, both indexed row by row as y * n + x. Sizes and value ranges are asserted
// first, because the later steps index by them. HasRoadThroughAll then judges the stored solution
// colour by colour, while the solver and the rater are given only the stars. The last grade and
// the star lists already seen carry over from pass to pass and start afresh with each file.
std::vector<int> Split(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  // A trailing ';' adds no item, but an empty item between two separators makes stoi throw.
  for (std::string item; std::getline(in, item, ';');) out.push_back(std::stoi(item));
  return out;
}

// True when the cells of colour k form one road from one star to the other through all of them.
bool HasRoadThroughAll(int n, const std::vector<int>& stars, const std::vector<int>& sol, int k) {
  int cells = 0, start = -1;
  for (int i = 0; i < n * n; ++i) {
    cells += sol[i] == k;
    if (stars[i] == k && start < 0) start = i;
  }
  std::vector<char> on(n * n);
  // Depth-first search with backtracking: len counts the cells on the current path, including at,
  // and on marks them.
  std::function<bool(int, int)> walk = [&](int at, int len) {
    if (len == cells) return stars[at] == k && at != start;
    // The second star must end the road, so reaching it with cells left over fails this branch.
    if (stars[at] == k && at != start) return false;
    const int x = at % n, y = at / n;
    // Without the column checks a step would wrap to another row: for n = 5, cell 5 minus 1 is
    // cell 4, the far end of the row above.
    const int next[4] = {x > 0 ? at - 1 : -1, x < n - 1 ? at + 1 : -1, y > 0 ? at - n : -1,
                         y < n - 1 ? at + n : -1};
    for (int m : next) {
      if (m < 0 || on[m] || sol[m] != k) continue;
      on[m] = 1;
      if (walk(m, len + 1)) return true;
      on[m] = 0;
    }
    return false;
  };
  // Colour k needs a star, or start would still be -1; the caller passes only colours found among
  // the stars.
  on[start] = 1;
  return cells >= 3 && walk(start, 1);
}

struct Band {
  int n, fewestColours, mostColours;
};
const Band kBands[] = {{5, 5, 6}, {6, 6, 7}, {8, 8, 9}, {9, 9, 10}, {10, 10, 10}};

TEST(StarLinkPasses, EveryPassIsUniqueCoveredAndGraded) {
  for (const Band& band : kBands) {
    const int n = band.n;
    const std::string path = std::string(STARLINK_LEVEL_DIR) + "/starLinkMap" + std::to_string(n) + ".json";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    ASSERT_TRUE(doc.IsArray()) << path;
    ASSERT_EQ(doc.Size(), 51u) << path << ": element 0 and 50 passes";
    long lastGrade = -1;
    starlink::DeductionGrade first, last;
    std::set<std::string> seen;
    for (int k = 1; k <= 50; ++k) {
      SCOPED_TRACE(path + " element " + std::to_string(k));
      const auto& e = doc[k];
      ASSERT_TRUE(e.IsArray() && e.Size() == 4 && e[1].IsInt() && e[2].IsString() && e[3].IsString());
      ASSERT_EQ(e[1].GetInt(), n);
      const auto stars = Split(e[2].GetString()), sol = Split(e[3].GetString());
      ASSERT_EQ(static_cast<int>(stars.size()), n * n);
      ASSERT_EQ(static_cast<int>(sol.size()), n * n);
      EXPECT_TRUE(seen.insert(e[2].GetString()).second) << "the same stars twice";
      int starCount[11] = {};
      std::set<int> colours;
      for (int i = 0; i < n * n; ++i) {
        // A star value of 0 means no star, but a solution value of 0 fails: roads must cover the
        // whole board.
        ASSERT_TRUE(stars[i] >= 0 && stars[i] <= 10 && sol[i] >= 1 && sol[i] <= 10);
        if (!stars[i]) continue;
        ++starCount[stars[i]];
        colours.insert(stars[i]);
        EXPECT_EQ(sol[i], stars[i]);
      }
      // The loop below visits only colours with stars, so a stray road colour has to be caught
      // here.
      for (int v : sol) EXPECT_TRUE(colours.count(v)) << "a road without stars";
      EXPECT_GE(static_cast<int>(colours.size()), band.fewestColours);
      EXPECT_LE(static_cast<int>(colours.size()), band.mostColours);
      for (int c : colours) {
        EXPECT_EQ(starCount[c], 2) << "colour " << c;
        // At least three cells: no road between neighbouring stars.
        EXPECT_TRUE(HasRoadThroughAll(n, stars, sol, c)) << "colour " << c;
      }
      const auto count = starlink::CountRoadSets(n, stars, 2);
      EXPECT_EQ(count.solutions, 1u) << "the stars admit exactly the solution";
      const auto grade = starlink::GradeDeduction(n, stars);
      // Equal neighbours pass here; the strict check after the loop rejects a file whose grades
      // are all equal.
      EXPECT_GE(grade.Score(), lastGrade) << "passes need more deduction as they go";
      lastGrade = grade.Score();
      (k == 1 ? first : last) = grade;
    }
    EXPECT_LT(first.Score(), last.Score()) << path << ": the last pass is harder than the first";
  }
}

}  // namespace
