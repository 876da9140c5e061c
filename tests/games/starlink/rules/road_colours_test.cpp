// The ten star link colours as the recipes paint them: far enough apart for every viewer (normal
// vision and simulated protan, deutan and tritan vision), and each colour told apart by more than
// its colour, a mark of its own on its stars and a pattern or edge of its own on its roads.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "colour_vision.h"

namespace {

using colourvision::Ciede2000;
using colourvision::Seen;
using colourvision::Vision;

// Published CIEDE2000 test pairs (Sharma, Wu and Dalal): the difference code is right before it
// judges anything.
TEST(ColourVision, Ciede2000MatchesThePublishedPairs) {
  struct Pair {
    colourvision::Lab p, q;
    double de;
  };
  const Pair pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Pair& c : pairs) {
    EXPECT_NEAR(Ciede2000(c.p, c.q), c.de, 1e-4);
    EXPECT_NEAR(Ciede2000(c.q, c.p), c.de, 1e-4) << "symmetric";
  }
}

// Greys look the same to everyone, and each simulation loses the pairs its deficiency confuses
// (three pairs of an earlier star link palette): red and brown for protan vision, blue and
// violet for deutan vision, green and teal for tritan vision, each clearly apart otherwise.
TEST(ColourVision, SimulationsKeepGreysAndLoseTheirOwnAxis) {
  for (Vision v : colourvision::kVisions)
    for (unsigned grey : {0x000000u, 0x808080u, 0xFFFFFFu})
      EXPECT_LT(Ciede2000(Seen(grey, Vision::Normal), Seen(grey, v)), 1.0);
  struct Confused {
    unsigned a, b;
    Vision lost, kept;
  };
  const Confused pairs[] = {{0xE0533B, 0x9A6B3F, Vision::Protan, Vision::Tritan},
                            {0x3D6FE0, 0x7A62D6, Vision::Deutan, Vision::Tritan},
                            {0x2FA57A, 0x27A8B8, Vision::Tritan, Vision::Protan}};
  auto apart = [](const Confused& c, Vision v) { return Ciede2000(Seen(c.a, v), Seen(c.b, v)); };
  for (const Confused& c : pairs) {
    SCOPED_TRACE(c.a);
    EXPECT_GT(apart(c, Vision::Normal), 9);
    EXPECT_GT(apart(c, c.kept), 9);
    EXPECT_LT(apart(c, c.lost), 5);
  }
}

// The keys of every picture block of the recipe file, by picture name.
std::map<std::string, std::map<std::string, std::string>> ReadRecipes(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, std::map<std::string, std::string>> out;
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.rfind("picture ", 0) == 0) {
      current = line.substr(8);
      out[current];
    } else if (line.rfind("  ", 0) == 0 && !current.empty()) {
      std::istringstream kv(line);
      std::string key, value;
      kv >> key;
      std::getline(kv >> std::ws, value);
      out[current][key] = value;
    } else if (line.empty()) {
      current.clear();
    }
  }
  return out;
}

std::string Key(std::map<std::string, std::map<std::string, std::string>>& recipes, const std::string& picture,
                const std::string& key) {
  auto it = recipes.find(picture);
  if (it == recipes.end()) return "";
  auto k = it->second.find(key);
  return k == it->second.end() ? "" : k->second;
}

TEST(StarLinkColours, TheTenRoadColoursStayApartForEveryVisionAndEachHasItsOwnMarks) {
  auto recipes = ReadRecipes(STARLINK_GRID_RECIPE);
  ASSERT_FALSE(recipes.empty()) << STARLINK_GRID_RECIPE;
  unsigned colours[10];
  std::set<std::string> marks, roadStyles;
  for (int c = 0; c < 10; ++c) {
    const std::string n = std::to_string(c);
    const std::string fill = Key(recipes, "starLinkGameSceneUI/imgRoad_" + n + ".png", "fill");
    ASSERT_EQ(fill.size(), 7u) << "road " << c << " is filled with #RRGGBB: " << fill;
    colours[c] = static_cast<unsigned>(std::stoul(fill.substr(1), nullptr, 16));
    EXPECT_EQ(Key(recipes, "starLinkGameSceneUI/imgstar_" + n + ".png", "plate"), fill) << "star " << c;
    EXPECT_EQ(Key(recipes, "starLinkGameSceneUI/imgBottom_" + n + ".png", "fill").substr(0, 7), fill);
    const std::string mark = Key(recipes, "starLinkGameSceneUI/imgstar_" + n + ".png", "mark");
    EXPECT_FALSE(mark.empty()) << "star " << c << " has no mark";
    EXPECT_TRUE(marks.insert(mark).second) << "star " << c << " shares its mark " << mark;
    const std::string style = Key(recipes, "starLinkGameSceneUI/imgRoad_" + n + ".png", "pattern") + "|" +
                              Key(recipes, "starLinkGameSceneUI/imgRoad_" + n + ".png", "edge");
    EXPECT_TRUE(roadStyles.insert(style).second) << "road " << c << " shares its style " << style;
  }
  for (Vision v : colourvision::kVisions) {
    double nearest = 1e9;
    int a = -1, b = -1;
    for (int i = 0; i < 10; ++i)
      for (int j = i + 1; j < 10; ++j) {
        const double d = Ciede2000(Seen(colours[i], v), Seen(colours[j], v));
        if (d < nearest) nearest = d, a = i, b = j;
      }
    EXPECT_GT(nearest, 10) << "vision " << static_cast<int>(v) << ": colours " << a << " and " << b;
  }
}

}  // namespace
