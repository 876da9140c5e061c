// The map-file reader: which element a pass reads, which file, and every way an entry is refused.
#include <gtest/gtest.h>

#include <string>

#include "games/starlink/rules/link_solver.h"
#include "games/starlink/rules/star_map.h"

namespace starlink {
namespace {

// The tutorial's 5 x 5 pass, as an entry.
const std::string kStars = "1;4;0;0;0;0;0;3;2;0;0;0;4;0;0;0;0;0;0;0;1;2;0;0;3";
const std::string kSolution = "1;4;3;3;3;1;4;3;2;3;1;4;4;2;3;1;4;4;2;3;1;2;2;2;3";

std::string File(const std::string& entry, int copies = 1) {
  std::string text = "[[\"unread\"]";
  for (int i = 0; i < copies; ++i) text += "," + entry;
  return text + "]";
}
std::string Entry(int n, const std::string& stars, const std::string& solution) {
  return "[0," + std::to_string(n) + ",\"" + stars + "\",\"" + solution + "\"]";
}

TEST(StarMapFiles, ElementAndFileOfEveryPass) {
  EXPECT_EQ(MapElementOfPass(0), 1);
  EXPECT_EQ(MapElementOfPass(48), 49);
  EXPECT_EQ(MapElementOfPass(49), 50);  // the 50th pass is its own element, not element 1
  EXPECT_EQ(MapElementOfPass(50), 1);
  EXPECT_EQ(MapElementOfPass(99), 50);
  EXPECT_EQ(MapFileName(8, 0), "starLinkMap8.json");
  EXPECT_EQ(MapFileName(8, 49), "starLinkMap8.json");
  EXPECT_EQ(MapFileName(8, 50), "starLinkMap8_0.json");
  EXPECT_EQ(MapFileName(10, 149), "starLinkMap10_1.json");
}

TEST(StarMapFiles, ReadsAnEntryAndItsSolutionRoads) {
  StarMap map;
  std::string error;
  ASSERT_TRUE(ReadMapEntry(File(Entry(5, kStars, kSolution)), 1, map, error)) << error;
  EXPECT_EQ(map.n, 5);
  EXPECT_EQ(map.colours, 4);
  // Colour 0's road runs up the left column from (0, 0).
  ASSERT_EQ(map.roads[0].size(), 5u);
  EXPECT_EQ(map.roads[0].front(), (StarPos{0, 0}));
  EXPECT_EQ(map.roads[0].back(), (StarPos{0, 4}));
  // Colour 3 from (1, 0) round to (2, 2), all six of its cells.
  ASSERT_EQ(map.roads[3].size(), 6u);
  EXPECT_EQ(map.roads[3].back(), (StarPos{2, 2}));
  EXPECT_GE(CountRoadSets(5, map.stars).solutions, 1u);  // the tutorial need not be unique
}

TEST(StarMapFiles, RefusesUnsoundEntries) {
  const std::string good = Entry(5, kStars, kSolution);
  std::string badRoad = kSolution;
  badRoad[0] = '2';  // (0, 0) is colour 1's star but colour 2's road
  std::string brokenRoad = kSolution;
  brokenRoad.replace(brokenRoad.size() - 1, 1, "1");  // colour 3's far star cut off
  const struct {
    const char* what;
    std::string text;
    int element;
  } cases[] = {
      {"not JSON", "[[", 1},
      {"not an array", "{}", 1},
      {"element 0 is no pass", File(good), 0},
      {"missing element", File(good), 2},
      {"entry too short", File("[0,5,\"1\"]"), 1},
      {"size not a grid size", File(Entry(7, kStars, kSolution)), 1},
      {"size as text", File("[0,\"5\",\"" + kStars + "\",\"" + kSolution + "\"]"), 1},
      {"too few values", File(Entry(5, kStars.substr(2), kSolution)), 1},
      {"too many values", File(Entry(5, kStars + ";0", kSolution)), 1},
      {"empty value", File(Entry(5, ";" + kStars.substr(1), kSolution)), 1},
      {"star out of range", File(Entry(5, "11" + kStars.substr(1), kSolution)), 1},
      {"negative", File(Entry(5, "-1" + kStars.substr(1), kSolution)), 1},
      {"solution 0", File(Entry(5, kStars, "0" + kSolution.substr(1))), 1},
      {"colour with one star", File(Entry(5, "0" + kStars.substr(1), kSolution)), 1},
      {"star on another road", File(Entry(5, kStars, badRoad)), 1},
      {"road does not join", File(Entry(5, kStars, brokenRoad)), 1},
  };
  for (const auto& c : cases) {
    StarMap map;
    map.n = 99;
    std::string error;
    EXPECT_FALSE(ReadMapEntry(c.text, c.element, map, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(map.n, 99) << c.what << ": nothing half-read";
  }
}

TEST(StarLinkSolver, CountsRoadSets) {
  // Two colours in two rows: unique.
  const std::vector<int> rows = {1, 0, 1, 2, 0, 2};  // not square: refused
  EXPECT_EQ(CountRoadSets(3, rows).solutions, 0u);
  const std::vector<int> two = {1, 0, 1,  //
                                2, 0, 2,  //
                                3, 0, 3};
  EXPECT_EQ(CountRoadSets(3, two, 10).solutions, 1u);
  // One colour in opposite corners of a 3 x 3: every Hamiltonian path between them counts.
  const std::vector<int> corners = {1, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(CountRoadSets(3, corners, 100).solutions, 2u);
  // Neighbouring corners of a 3 x 3 have none (parity).
  const std::vector<int> side = {1, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(CountRoadSets(3, side, 100).solutions, 0u);
  // A colour with three stars has no road set.
  const std::vector<int> three = {1, 1, 1, 2, 0, 2, 3, 0, 3};
  EXPECT_EQ(CountRoadSets(3, three).solutions, 0u);
  // The limit caps the count; an empty 4 x 4 with one colour along the border has many.
  std::vector<int> open(16, 0);
  open[0] = open[3] = 1;
  EXPECT_EQ(CountRoadSets(4, open, 3).solutions, 3u);
}

}  // namespace
}  // namespace starlink
