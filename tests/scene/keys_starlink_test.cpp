// Star link from the keyboard through the driver: the arrows move a cursor, Enter puts the pen
// down on a star, the arrows draw the road, Enter lifts it. A whole pass solved by keys alone;
// and a road drawn forward then back over itself is taken back as a finger's would be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "starlink_session.h"

namespace {

using startest::Cell;
using startest::StarSession;

// Moves the cursor from `from` to `to` a column, then a row, at a time (the pen draws if down).
void Steer(StarSession& s, Cell& at, Cell to, bool rowUpIsPlus) {
  while (at.x != to.x) {
    s.ok(at.x < to.x ? "key right" : "key left");
    at.x += at.x < to.x ? 1 : -1;
  }
  while (at.y != to.y) {
    const bool plus = at.y < to.y;
    s.ok(plus == rowUpIsPlus ? "key up" : "key down");
    at.y += plus ? 1 : -1;
  }
}

TEST(KeysStarLink, APassIsSolvedWithTheKeysAlone) {
  StarSession s;
  s.openPass(1, 2);
  s.ok("wait 0.5");
  const startest::State start = s.state();
  ASSERT_FALSE(start.won);
  const bool rowUpIsPlus = s.centre({0, 1}).second > s.centre({0, 0}).second;
  s.ok("key up");  // shows the cursor on cell (0, 0)
  ASSERT_TRUE(s.exists("KeyCursor"));
  Cell at{0, 0};
  for (const auto& road : start.roads) {
    if (!road.present) continue;
    Steer(s, at, road.solution.front(), rowUpIsPlus);
    s.ok("key enter");
    for (size_t i = 1; i < road.solution.size(); ++i) Steer(s, at, road.solution[i], rowUpIsPlus);
    s.ok("key enter");
  }
  s.ok("wait 0.5");
  const startest::State end = s.state();
  for (size_t c = 0; c < end.roads.size(); ++c) {
    if (end.roads[c].present) {
      EXPECT_EQ(end.roads[c].steps.size(), end.roads[c].solution.size()) << "colour " << c;
    }
  }
  EXPECT_TRUE(end.won);
  EXPECT_EQ(s.finish(), 0);
}

TEST(KeysStarLink, GoingBackOverTheRoadTakesItBackLikeAFinger) {
  std::vector<Cell> solution, keyed;
  {
    // One app at a time: a second one would hold this one's input open.
    StarSession s;
    s.openPass(1, 2);
    s.ok("wait 0.5");
    const bool rowUpIsPlus = s.centre({0, 1}).second > s.centre({0, 0}).second;
    // The second colour's solved road, drawn out four steps and back two.
    solution = s.state().roads[1].solution;
    ASSERT_GE(solution.size(), 5u);
    s.ok("key up");
    Cell at{0, 0};
    Steer(s, at, solution[0], rowUpIsPlus);
    s.ok("key enter");
    for (size_t i = 1; i <= 4; ++i) Steer(s, at, solution[i], rowUpIsPlus);
    Steer(s, at, solution[3], rowUpIsPlus);
    Steer(s, at, solution[2], rowUpIsPlus);
    s.ok("key enter");
    keyed = s.state().roads[1].steps;
    EXPECT_EQ(s.finish(), 0);
  }
  StarSession finger;
  finger.openPass(1, 2);
  finger.ok("wait 0.5");
  finger.drawRoad({solution[0], solution[1], solution[2], solution[3], solution[4], solution[3], solution[2]});
  const auto fingered = finger.state().roads[1].steps;
  ASSERT_EQ(keyed.size(), fingered.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    EXPECT_EQ(keyed[i].x, fingered[i].x);
    EXPECT_EQ(keyed[i].y, fingered[i].y);
  }
  EXPECT_EQ(keyed.size(), 3u);
}

}  // namespace
