// Click plus one from the keyboard through the driver: the first arrow shows a cursor in the
// board's middle, the arrows move it (held at the edges), Enter taps its cell as a finger does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plusone_session.h"

namespace {

using plusonetest::PlusOneSession;
using plusonetest::QuietBoard;

std::string stateOf(PlusOneSession& s) {
  rapidjson::Document d = s.app().send("plusone-state");
  return tessera_test::DriverSession::toJson(d["state"]);
}

TEST(KeysPlusOne, EnterTapsTheCellUnderTheCursorAsAFingerWould) {
  struct Case {
    std::vector<std::string> keys;
    int column, row;
  };
  const std::vector<Case> cases = {
      {{"up"}, 2, 2},                                       // the first arrow only shows the cursor
      {{"left", "left", "down"}, 1, 1},
      {{"right", "right", "right", "right", "up", "up", "up", "up"}, 4, 4},  // held at the edges
      {{"down", "left", "left", "left", "left", "down", "down", "down"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    std::string keyed, cursor;
    {
      PlusOneSession s;
      s.openBoard(QuietBoard(4), 12);
      for (const auto& k : c.keys) ASSERT_TRUE(s.ok("key " + k));
      ASSERT_TRUE(s.visible("KeyCursor"));
      rapidjson::Document ring = s.find("KeyCursor");
      const auto& box = ring["box"];
      EXPECT_NEAR(box[0].GetDouble() + box[2].GetDouble() / 2, plusonetest::CellX(c.column), 1);
      EXPECT_NEAR(box[1].GetDouble() + box[3].GetDouble() / 2, plusonetest::CellY(c.row), 1);
      const std::string before = stateOf(s);
      ASSERT_TRUE(s.ok("key enter"));
      ASSERT_TRUE(s.ok("wait 2"));
      keyed = stateOf(s);
      EXPECT_NE(keyed, before) << "Enter tapped";
      EXPECT_EQ(s.app().finish(), 0);
    }
    PlusOneSession finger;
    finger.openBoard(QuietBoard(4), 12);
    finger.tapCell(c.column, c.row);
    EXPECT_EQ(stateOf(finger), keyed);
  }
}

// Tab hands the keys to the screen's focus (its buttons), and an arrow takes them back.
TEST(KeysPlusOne, OneRingAtATime) {
  PlusOneSession s;
  s.openBoard(QuietBoard(4), 12);
  ASSERT_TRUE(s.ok("key up"));
  EXPECT_TRUE(s.visible("KeyCursor"));
  ASSERT_TRUE(s.ok("key tab"));
  EXPECT_FALSE(s.visible("KeyCursor"));
  EXPECT_TRUE(s.visible("FocusRing"));
  const std::string before = stateOf(s);
  ASSERT_TRUE(s.ok("key up"));
  EXPECT_TRUE(s.visible("KeyCursor"));
  EXPECT_FALSE(s.visible("FocusRing"));
  EXPECT_EQ(stateOf(s), before) << "moving the cursor taps nothing";
  EXPECT_EQ(s.app().finish(), 0);
}

}  // namespace
