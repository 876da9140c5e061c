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

namespace focus {

void collectButtons(const rapidjson::Value& n, std::vector<const rapidjson::Value*>& out) {
  if (std::string(n["kind"].GetString()) == "Button") out.push_back(&n);
  for (const auto& c : n["children"].GetArray()) collectButtons(c, out);
}
const rapidjson::Value* firstOfKind(const rapidjson::Value& n, const std::string& kind) {
  if (kind == n["kind"].GetString()) return &n;
  for (const auto& c : n["children"].GetArray())
    if (const rapidjson::Value* hit = firstOfKind(c, kind)) return hit;
  return nullptr;
}
// The ring is drawn a little outside the button it surrounds.
bool surrounds(const rapidjson::Value& ring, const rapidjson::Value& button) {
  const auto& r = ring["box"];
  const auto& b = button["box"];
  const double rx = r[0].GetDouble(), ry = r[1].GetDouble(), rw = r[2].GetDouble(), rh = r[3].GetDouble();
  const double bx = b[0].GetDouble(), by = b[1].GetDouble(), bw = b[2].GetDouble(), bh = b[3].GetDouble();
  return bx > rx && by > ry && bx + bw < rx + rw && by + bh < ry + rh && rw < bw + 30 && rh < bh + 30;
}

// The name of the button the ring surrounds, with "behind:" in front when it is not one of the
// dialog's; "" when the ring shows nothing.
std::string focusedIn(PlusOneSession& s, const std::string& dialog) {
  rapidjson::Document t = s.app().send("tree");
  const rapidjson::Value* ring = firstOfKind(t["tree"], "FocusRing");
  if (!ring || !(*ring)["visible"].GetBool()) return "";
  const rapidjson::Value* box = PlusOneSession::byName(t["tree"], dialog);
  if (!box) return "no dialog";
  std::vector<const rapidjson::Value*> inside, all;
  collectButtons(*box, inside);
  collectButtons(t["tree"], all);
  for (const rapidjson::Value* b : inside)
    if (surrounds(*ring, *b)) return (*b)["name"].GetString();
  for (const rapidjson::Value* b : all)
    if (surrounds(*ring, *b)) return std::string("behind:") + (*b)["name"].GetString();
  return "?";
}

}  // namespace focus

// While one of the game's dialogs is open, the focus ring walks its buttons only: the game's
// buttons behind the dim are out of the keyboard's reach as they are out of a finger's.
TEST(KeysPlusOne, TheFocusStaysInsideAnOpenDialog) {
  struct Case {
    const char* dialog;
    std::string board;
    std::vector<std::pair<int, int>> taps;  // the taps that open it
  };
  const std::vector<Case> cases = {
      {"N2048_GameItemUI", QuietBoard(4), {{628, 880}}},  // the change item's offer
      {"dl_restart", QuietBoard(4), {{470, 1210}}},        // the restart question
      {"dl_resurgence", QuietBoard(1), {{plusonetest::CellX(0), plusonetest::CellY(0)}}},  // the last life
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    PlusOneSession s;
    s.openBoard(c.board, 40);
    for (const auto& [x, y] : c.taps) s.tap(x, y, 2.0);
    ASSERT_TRUE(s.visible(c.dialog));
    std::vector<std::string> walked;
    for (const char* key : {"tab", "tab", "tab", "tab", "up", "left", "down", "right"}) {
      ASSERT_TRUE(s.ok(std::string("key ") + key));
      walked.push_back(focus::focusedIn(s, c.dialog));
    }
    for (const std::string& w : walked) {
      EXPECT_NE(w, "");
      EXPECT_NE(w, "?");
      EXPECT_NE(w.rfind("behind:", 0), 0u) << w;
    }
    EXPECT_TRUE(s.visible(c.dialog)) << "the walk pressed nothing";
    EXPECT_EQ(s.finish(), 0);
  }
}

}  // namespace
