// The tutorial pass and hints through the driver: only parts 4, 7 and 8, in this order and onto
// their own cells; the finger; hints that blink and are counted, and presses that spend nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "hex_session.h"

namespace {

using hextest::HexSession;

TEST(HexGuide, OnlyTheGuidedPartsInOrderOntoTheirOwnCells) {
  HexSession s;
  s.openPass(1, 1);
  hextest::State st = s.state();
  ASSERT_TRUE(st.guide);
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 5);
  ASSERT_EQ(st.parts.size(), 3u);
  EXPECT_EQ(st.parts[0].id, 4);
  EXPECT_EQ(st.parts[1].id, 7);
  EXPECT_EQ(st.parts[2].id, 8);
  s.ok("wait 1.2");
  EXPECT_TRUE(s.exists("pjlbx_guide_finger"));
  EXPECT_EQ(s.state().hintPart, 4);

  // Part 7 first: not taken. Part 4 onto part 7's place (or anywhere but its own): refused.
  s.solve(st.part(7));
  EXPECT_FALSE(s.state().part(7).placed);
  s.dropFirstCellAt(st.part(4), st.part(7).solution[0]);
  EXPECT_FALSE(s.state().part(4).placed);

  const int ids[3] = {4, 7, 8};
  for (int step = 0; step < 3; ++step) {
    s.solve(st.part(ids[step]));
    EXPECT_TRUE(s.state().part(ids[step]).placed) << ids[step];
    s.ok("wait 0.7");  // the check runs every 0.1 s, the finger comes back after 0.5 s
    if (step < 2) {
      EXPECT_EQ(s.state().guideStep, step + 1);
    }
  }
  st = s.state();
  EXPECT_TRUE(st.gameOver);
  EXPECT_FALSE(s.kvBool("pjlbx_game_guide"));
  EXPECT_EQ(s.kvInt("now_challenge_pass_0"), 1);
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 5);  // the tutorial's hints cost nothing

  // Once done, the first pass plays like any other.
  s.openPass(1, 1);
  EXPECT_FALSE(s.state().guide);
  EXPECT_EQ(s.finish(), 0);
}

// Where the tutorial's finger stands now, read from the screen.
hextest::Pt fingerAt(HexSession& s) {
  rapidjson::Document d = s.send("find pjlbx_guide_finger");
  EXPECT_TRUE(d["found"].IsObject());
  if (!d["found"].IsObject()) return {};
  return {d["found"]["x"].GetFloat(), d["found"]["y"].GetFloat()};
}

TEST(HexGuide, DraggingExactlyAlongEachFingerPathPlacesThePart) {
  HexSession s;
  s.openPass(1, 1);
  ASSERT_TRUE(s.state().guide);
  // The finger shows 1 s after the start, fades in for 0.5 s at its start, moves for 2 s and
  // fades out for 0.5 s at its end.
  s.ok("wait 1.1");
  const int ids[3] = {4, 7, 8};
  for (int step = 0; step < 3; ++step) {
    const hextest::Pt from = fingerAt(s);
    s.ok("wait 2.6");
    const hextest::Pt to = fingerAt(s);
    EXPECT_GT(std::hypot(to.x - from.x, to.y - from.y), 100) << step;
    s.drag(from, to);
    const hextest::State st = s.state();
    EXPECT_TRUE(st.part(ids[step]).placed) << "step " << step << " from " << from.x << "," << from.y << " to "
                                           << to.x << "," << to.y;
    if (step < 2) {
      // The next finger starts 0.5 s after the check (every 0.1 s) sees the part in place.
      s.ok("wait 0.7");
      EXPECT_EQ(s.state().guideStep, step + 1);
    }
  }
  EXPECT_TRUE(s.state().gameOver);
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexHints, BlinkingCountingAndPressesThatSpendNothing) {
  HexSession s;
  s.ok("setkv pjlbx_game_hint_times int 0");
  s.openPass(1, 4);
  // No hints: the press does nothing and the key is dimmed.
  s.tap(hextest::kHintX, hextest::kKeysY);
  hextest::State st = s.state();
  EXPECT_EQ(st.visibleHints, 0);
  rapidjson::Document key = s.send("find pjlbx_btn_hint");
  EXPECT_FALSE(key["found"]["bright"].GetBool());

  s.ok("setkv pjlbx_game_hint_times int 2");
  s.tap(hextest::kHintX, hextest::kKeysY);
  st = s.state();
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 1);
  EXPECT_EQ(st.hintPart, st.parts[0].id);
  const int shown = static_cast<int>(st.parts[0].solution.size());
  EXPECT_EQ(st.visibleHints, shown);
  // 0.5 s on, 0.5 s off.
  s.ok("wait 0.55");
  EXPECT_EQ(s.state().visibleHints, 0);
  s.ok("wait 0.5");
  EXPECT_EQ(s.state().visibleHints, shown);

  // Every other part laid in its place: the hinted one and the placed ones leave nothing to
  // hint, so the press spends nothing.
  for (size_t i = 1; i < st.parts.size(); ++i) s.solve(st.parts[i]);
  ASSERT_FALSE(s.state().gameOver);
  s.tap(hextest::kHintX, hextest::kKeysY);
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 1);
  EXPECT_EQ(s.state().hintPart, 12);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
