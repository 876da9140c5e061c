// The stars behind the block puzzle come from a source of their own, seeded by the run's seed:
// whatever drew from the shared source before (another game's rules, a worker) leaves them where
// they are, so a seeded run draws the same screen on every build and at every thread timing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "blocks_session.h"

namespace {

using blockstest::BlocksSession;

struct Star {
  float x, y;
  int opacity;
  bool operator==(const Star&) const = default;
};
void PrintTo(const Star& s, std::ostream* out) { *out << "(" << s.x << ", " << s.y << " at " << s.opacity << ")"; }

void Collect(const rapidjson::Value& node, std::vector<Star>& out) {
  if (std::string(node["name"].GetString()) == "BackgroundStar")
    out.push_back({node["x"].GetFloat(), node["y"].GetFloat(), node["opacity"].GetInt()});
  for (const auto& child : node["children"].GetArray()) Collect(child, out);
}

// The stars a moment after the game opened (their fades at the same step in every run).
std::vector<Star> StarsOnOpening(BlocksSession& s) {
  s.Open();
  rapidjson::Document tree = s.Ok("tree");
  std::vector<Star> stars;
  Collect(tree["tree"], stars);
  return stars;
}

TEST(BlocksBackground, OtherDrawsFromTheSharedSourceDoNotMoveTheStars) {
  BlocksSession straight;
  const std::vector<Star> first = StarsOnOpening(straight);
  ASSERT_EQ(first.size(), 18u);

  // The same seed, but click plus one deals its board from the shared source first.
  BlocksSession afterAnotherGame;
  afterAnotherGame.Ok("plusone-open");
  afterAnotherGame.Ok("frames 30");
  afterAnotherGame.Ok("menu");
  afterAnotherGame.Ok("frames 30");
  EXPECT_EQ(StarsOnOpening(afterAnotherGame), first);

  // Opening the game again in the same run lays a new field: the stars still vary.
  straight.Ok("menu");
  straight.Ok("frames 30");
  const std::vector<Star> again = StarsOnOpening(straight);
  ASSERT_EQ(again.size(), first.size());
  EXPECT_NE(again, first);
}

}  // namespace
