// Star link passes played through the driver: roads drawn by dragging, cutting and restoring,
// the win, first-finish gold, hints and their price, and the tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "starlink_session.h"

namespace {

using startest::Cell;
using startest::StarSession;
using startest::State;

bool IsStar(int v) { return v >= 0 && v % 3 == 0; }
int ColourOf(int v) { return v < 0 ? -1 : v / 3; }

// A star S of one colour and, in line with it, a cell X on another colour's solution road with
// only cells of neither colour's road nor stars between them: dragging from S to X crosses
// into the other road at X.
struct Crossing {
  int dragged = -1, crossed = -1;
  Cell star, target;
  size_t index = 0;  // X's place on the crossed road
};

bool FindCrossing(const State& s, Crossing& out) {
  for (int b = 0; b < static_cast<int>(s.roads.size()); ++b) {
    if (!s.roads[b].present) continue;
    const Cell star = s.roads[b].solution.front();
    for (int a = 0; a < static_cast<int>(s.roads.size()); ++a) {
      if (a == b || !s.roads[a].present) continue;
      const auto& road = s.roads[a].solution;
      // X is neither end, nor the cell before the far star (the check beyond the cut needs a
      // road cell there, not the star that stays).
      for (size_t i = 1; i + 2 < road.size(); ++i) {
        const Cell x = road[i];
        if (x.x != star.x && x.y != star.y) continue;
        const int dx = (x.x > star.x) - (x.x < star.x), dy = (x.y > star.y) - (x.y < star.y);
        bool clear = true;
        for (Cell c{star.x + dx, star.y + dy}; !(c == x); c = {c.x + dx, c.y + dy})
          clear = clear && s.at(c) == -1 && s.solution[c.y * s.n + c.x] != a + 1;
        if (!clear) continue;
        out = {b, a, star, x, i};
        return true;
      }
    }
  }
  return false;
}

TEST(StarLinkGame, DragsDrawCutRestoreAndKeepCuts) {
  StarSession s;
  // The first 5 x 5 pass that has a crossing to try.
  State st;
  Crossing cross;
  int pass = 1;
  for (; pass <= 10; ++pass) {
    s.openPass(1, pass);
    st = s.state();
    if (FindCrossing(st, cross)) break;
  }
  ASSERT_LE(pass, 10);
  const int a = cross.crossed, b = cross.dragged;

  // A diagonal step from a star does nothing.
  const Cell star = cross.star;
  const Cell diagonal{star.x + (star.x + 1 < st.n ? 1 : -1), star.y + (star.y + 1 < st.n ? 1 : -1)};
  s.down(star);
  s.move(diagonal);
  EXPECT_EQ(s.state().roads[b].steps.size(), 1u);
  s.up(diagonal);

  // The crossed colour's road drawn along its solution.
  s.drawRoad(st.roads[a].solution);
  st = s.state();
  ASSERT_TRUE(st.roads[a].finished);
  const size_t full = st.roads[a].steps.size();

  // One straight move from B's star to X fills every cell between and cuts A there.
  s.down(star);
  s.move(cross.target);
  st = s.state();
  EXPECT_EQ(ColourOf(st.at(cross.target)), b);
  EXPECT_FALSE(IsStar(st.at(cross.target)));
  const Cell after = st.roads[a].solution[cross.index + 1];
  EXPECT_NE(ColourOf(st.at(after)), a) << "A is cleared beyond the cut";
  // Back onto the star: A's road comes back whole.
  s.move(star);
  st = s.state();
  EXPECT_EQ(ColourOf(st.at(cross.target)), a);
  EXPECT_EQ(ColourOf(st.at(after)), a);
  EXPECT_TRUE(st.roads[a].finished);
  // Cut again and lift: the cut stays.
  s.move(cross.target);
  s.up(cross.target);
  st = s.state();
  EXPECT_EQ(st.roads[a].steps.size(), cross.index);
  EXPECT_LT(st.roads[a].steps.size(), full);
  EXPECT_FALSE(st.roads[a].finished);
  EXPECT_FALSE(st.won);
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkGame, AFullGridWinsAndPaysFirstFinishGoldOnce) {
  StarSession s;
  s.ok("starlink-gold 300");
  s.openPass(2, 3);  // 6 x 6: 6 gold
  State st = s.state();
  ASSERT_EQ(st.n, 6);
  // One long straight move from a star toward another colour's star fills up to it and stops.
  bool tried = false;
  for (int c = 0; c < static_cast<int>(st.roads.size()) && !tried; ++c) {
    if (!st.roads[c].present) continue;
    const Cell from = st.roads[c].solution.front();
    for (int d = 0; d < 4 && !tried; ++d) {
      const int dx = d == 0 ? 1 : d == 1 ? -1 : 0, dy = d == 2 ? 1 : d == 3 ? -1 : 0;
      int empty = 0;
      Cell at{from.x + dx, from.y + dy};
      while (at.x >= 0 && at.y >= 0 && at.x < st.n && at.y < st.n && st.at(at) == -1)
        ++empty, at = {at.x + dx, at.y + dy};
      if (empty == 0 || at.x < 0 || at.y < 0 || at.x >= st.n || at.y >= st.n || ColourOf(st.at(at)) == c) continue;
      Cell edge = at;
      while (edge.x + dx >= 0 && edge.y + dy >= 0 && edge.x + dx < st.n && edge.y + dy < st.n)
        edge = {edge.x + dx, edge.y + dy};
      s.down(from);
      s.move(edge);
      EXPECT_EQ(static_cast<int>(s.state().roads[c].steps.size()), 1 + empty);
      s.up(edge);
      s.drawRoad({from});  // touching the star again wipes the road
      EXPECT_EQ(s.state().roads[c].steps.size(), 1u);
      tried = true;
    }
  }
  EXPECT_TRUE(tried);
  for (int c = 0; c < static_cast<int>(st.roads.size()); ++c) {
    if (!st.roads[c].present) continue;
    // Every road but the last: linked pairs and a partial grid do not win.
    s.drawRoad(st.roads[c].solution);
    const State now = s.state();
    EXPECT_TRUE(now.roads[c].finished);
    if (now.linked < now.colours) {
      EXPECT_FALSE(now.over);
    }
  }
  st = s.state();
  EXPECT_TRUE(st.won);
  EXPECT_TRUE(st.over);
  EXPECT_FALSE(st.clockRunning);
  s.ok("wait 0.7");
  ASSERT_TRUE(s.exists("star_link_end_layer"));
  EXPECT_EQ(s.text("AtlasLabel_addGold"), "6");
  EXPECT_EQ(s.state().gold, 306);
  EXPECT_TRUE(s.kvBool("star_link_has_finish_1_2"));
  EXPECT_EQ(s.text("Label_nextPass"), "Next pass");
  const int hints = s.state().hints;
  // Replay: the same pass again pays nothing.
  ASSERT_TRUE(s.tapNode("star_popup_btn_20"));
  st = s.state();
  EXPECT_FALSE(st.over);
  EXPECT_EQ(st.linked, 0);
  for (const auto& road : st.roads)
    if (road.present) s.drawRoad(road.solution);
  s.ok("wait 0.7");
  ASSERT_TRUE(s.exists("star_link_end_layer"));
  EXPECT_FALSE(s.exists("AtlasLabel_addGold"));
  EXPECT_EQ(s.state().gold, 306);
  EXPECT_EQ(s.state().hints, hints);
  // Next pass: pass 4 of the same difficulty, remembered as the pass moved to.
  ASSERT_TRUE(s.tapNode("star_popup_btn_18"));
  st = s.state();
  EXPECT_EQ(st.pass, 4);
  EXPECT_FALSE(s.exists("star_link_end_layer"));
  EXPECT_EQ(s.kvInt("star_last_choose_pass"), 3);
  EXPECT_EQ(s.finish(), 0);
}

// The win is stored when the last road is lifted, not when the end layer shows half a second
// later: an app that quits in between keeps the opened pass, the flag and the gold. Pause and the
// shop do nothing in that half second, so nothing is left over the next pass.
TEST(StarLinkGame, AWinIsStoredAtOnceAndThePauseWaitsForNothing) {
  std::string dir;
  {
    StarSession s;
    s.keepDataDir();
    dir = s.dataDir();
    s.ok("starlink-gold 40");
    s.openPass(1, 1);  // 5 x 5: 5 gold
    State st = s.state();
    for (const auto& road : st.roads)
      if (road.present) s.drawRoad(road.solution);
    ASSERT_TRUE(s.state().over);
    EXPECT_FALSE(s.exists("star_link_end_layer"));
    EXPECT_TRUE(s.kvBool("star_link_has_finish_0_0"));
    EXPECT_EQ(s.kvInt("star_link_has_pass_num_0"), 1);
    EXPECT_EQ(s.state().gold, 45);
    EXPECT_EQ(s.text("AtlasLabel_gold"), "45");
    s.ok("quit");
    s.finish();
  }
  {
    StarSession s({}, dir);
    s.openPass(1, 1);
    EXPECT_EQ(s.state().gold, 45) << "the gold was paid before the quit";
    EXPECT_TRUE(s.kvBool("star_link_has_finish_0_0"));
    EXPECT_EQ(s.kvInt("star_link_has_pass_num_0"), 1);
    // A replay wins again; pause and the shop pressed before the end layer shows do nothing.
    for (const auto& road : s.state().roads)
      if (road.present) s.drawRoad(road.solution);
    ASSERT_TRUE(s.state().over);
    ASSERT_TRUE(s.tapNode("star_btn_pause"));
    ASSERT_TRUE(s.tapNode("star_btn_shop"));
    s.ok("wait 0.7");
    EXPECT_TRUE(s.exists("star_link_end_layer"));
    EXPECT_FALSE(s.exists("star_link_stop_layer"));
    EXPECT_FALSE(s.exists("star_link_shop_layer"));
    EXPECT_FALSE(s.exists("AtlasLabel_addGold")) << "a replay pays nothing";
    EXPECT_EQ(s.state().gold, 45);
    ASSERT_TRUE(s.tapNode("star_popup_btn_18"));
    const State next = s.state();
    EXPECT_EQ(next.pass, 2);
    EXPECT_TRUE(next.clockRunning);
    EXPECT_EQ(s.finish(), 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// What the board shows, read from the tree: every tinted tile, road segment and right mark by
// name with its picture, and a segment's length (an animation that stopped short shows as a
// short segment).
std::map<std::string, std::string> ShownBoard(StarSession& s) {
  rapidjson::Document d = s.send("tree");
  std::map<std::string, std::string> shown;
  std::function<void(const rapidjson::Value&, bool)> walk = [&](const rapidjson::Value& n, bool inside) {
    const std::string name = n["name"].GetString();
    if (inside && n["visible"].GetBool()) {
      shown[name] = n["picture"].GetString();
      if (name.rfind("road_", 0) == 0) {
        const float length = std::max(n["box"][2].GetFloat(), n["box"][3].GetFloat());
        shown[name] += "@" + std::to_string(static_cast<int>(std::lround(length)));
      }
    }
    const bool holder = name == "star_tints" || name == "star_roads" || name == "star_marks";
    for (const auto& c : n["children"].GetArray()) walk(c, holder);
  };
  walk(d["tree"], false);
  return shown;
}

// What the rules' state says the board must show, worked out here from the cell values and the
// roads: a tinted tile on every committed road cell and on a star at either end of its road, a
// segment on every step after a road's first whose cell still holds the road's colour, and the
// right marks on a road that was hinted and matches its solution.
std::map<std::string, std::string> ExpectedBoard(const State& st) {
  std::map<std::string, std::string> want;
  // Segments are 142 units long, drawn 1.05 times the grid's scale 5 / n.
  const std::string length = "@" + std::to_string(static_cast<int>(std::lround(142 * 1.05 * 5.0 / st.n)));
  auto name = [](const char* what, Cell c) { return std::string(what) + "_" + std::to_string(c.x) + "_" + std::to_string(c.y); };
  for (int c = 0; c < static_cast<int>(st.roads.size()); ++c) {
    const auto& road = st.roads[c];
    const std::string n = std::to_string(c);
    for (size_t i = 0; i < road.steps.size(); ++i) {
      const Cell cell = road.steps[i];
      const int v = st.at(cell);
      if (ColourOf(v) != c) continue;
      if (v == 3 * c + 2 || (IsStar(v) && (i == 0 || i + 1 == road.steps.size())))
        want[name("tint", cell)] = "starLinkGameSceneUI/imgBottom_" + n + ".png";
      if (i > 0) want[name("road", cell)] = "starLinkGameSceneUI/imgRoad_" + n + ".png" + length;
    }
    if (road.right && road.steps.size() >= 2) {
      want["star_link_right_first_" + n] = want["star_link_right_end_" + n] = "starLinkGameSceneUI/imgHintRight.png";
    }
  }
  return want;
}

// Random drags, quick and slow, with hints between: after each one the pictures on the board are
// exactly what the rules hold, cell by cell, also in the middle of a drag and after a hint's
// animation.
TEST(StarLinkGame, RandomPlayShowsTheRulesBoardAfterEveryMove) {
  StarSession s;
  s.ok("starlink-gold 500");
  std::mt19937 rng(20270104);
  int compared = 0;
  for (const auto& [level, pass] : {std::pair{2, 7}, std::pair{4, 12}}) {
    s.openPass(level, pass);
    const int n = s.state().n;
    ASSERT_GT(n, 0);
    auto any = [&] { return Cell{static_cast<int>(rng() % n), static_cast<int>(rng() % n)}; };
    for (int move = 0; move < 45; ++move) {
      SCOPED_TRACE("pass " + std::to_string(level) + "_" + std::to_string(pass) + " move " + std::to_string(move));
      if (move % 15 == 14) {
        s.tapNode("star_btn_hint");
        s.ok("wait 3");
      } else {
        State st = s.state();
        // Mostly from a star or a road cell, so that drags draw; now and then from anywhere.
        Cell from = any();
        if (rng() % 4) {
          const auto& road = st.roads[rng() % st.roads.size()];
          if (road.present) from = road.steps.empty() ? road.solution.front() : road.steps[rng() % road.steps.size()];
        }
        s.down(from);
        Cell head = from;
        const int legs = 1 + static_cast<int>(rng() % 4);
        for (int leg = 0; leg < legs; ++leg) {
          // Straight legs along a row or a column, sometimes a diagonal one that does nothing.
          Cell to = head;
          if (rng() % 2) to.x = static_cast<int>(rng() % n); else to.y = static_cast<int>(rng() % n);
          if (rng() % 8 == 0) to = any();
          s.move(to);
          head = to;
          if (leg == 0 && rng() % 3 == 0) {
            EXPECT_EQ(ShownBoard(s), ExpectedBoard(s.state())) << "during the drag";
            ++compared;
          }
        }
        s.up(head);
      }
      const State now = s.state();
      EXPECT_EQ(ShownBoard(s), ExpectedBoard(now));
      ++compared;
      if (now.over) break;
    }
  }
  EXPECT_GT(compared, 80);
  EXPECT_EQ(s.finish(), 0);
}

// The world boxes of two nodes overlap (x, y, width, height), with a tolerance of a unit.
bool Overlap(StarSession& s, const std::string& a, const std::string& b) {
  const rapidjson::Document na = s.findNode(a), nb = s.findNode(b);
  EXPECT_TRUE(na.IsObject() && nb.IsObject()) << a << " " << b;
  if (!na.IsObject() || !nb.IsObject()) return true;
  const auto &p = na["box"], &q = nb["box"];
  return p[0].GetFloat() + p[2].GetFloat() > q[0].GetFloat() + 1 && q[0].GetFloat() + q[2].GetFloat() > p[0].GetFloat() + 1 &&
         p[1].GetFloat() + p[3].GetFloat() > q[1].GetFloat() + 1 && q[1].GetFloat() + q[3].GetFloat() > p[1].GetFloat() + 1;
}

// The world box of node a lies within node b's, with a tolerance of a unit.
bool Inside(StarSession& s, const std::string& a, const std::string& b) {
  const rapidjson::Document na = s.findNode(a), nb = s.findNode(b);
  EXPECT_TRUE(na.IsObject() && nb.IsObject()) << a << " " << b;
  if (!na.IsObject() || !nb.IsObject()) return false;
  const auto &p = na["box"], &q = nb["box"];
  return p[0].GetFloat() + 1 >= q[0].GetFloat() && p[0].GetFloat() + p[2].GetFloat() <= q[0].GetFloat() + q[2].GetFloat() + 1 &&
         p[1].GetFloat() + 1 >= q[1].GetFloat() && p[1].GetFloat() + p[3].GetFloat() <= q[1].GetFloat() + q[3].GetFloat() + 1;
}

// Plates and keys that sit side by side do not cover each other, in every language, and the
// shop shows the balance it sells against.
TEST(StarLinkGame, PlatesAndKeysStayClearOfEachOtherAndTheShopShowsTheBalance) {
  for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
    SCOPED_TRACE(locale);
    StarSession s({"--locale", locale});
    s.ok("starlink-gold 12345");
    s.openPass(5, 12);
    EXPECT_FALSE(Overlap(s, "star_title_plate", "star_gold_plate"));
    EXPECT_FALSE(Overlap(s, "star_gold_plate", "star_btn_shop"));
    EXPECT_TRUE(Inside(s, "Label_star_link_pass_title", "star_title_plate"));
    EXPECT_TRUE(Inside(s, "AtlasLabel_pass", "star_title_plate"));
    EXPECT_TRUE(Inside(s, "AtlasLabel_gold", "star_gold_plate"));
    EXPECT_FALSE(Overlap(s, "AtlasLabel_gold", "star_btn_shop"));
    ASSERT_TRUE(s.tapNode("star_btn_shop"));
    EXPECT_EQ(s.text("star_shop_gold"), "12345");
    ASSERT_TRUE(s.tapNode("star_shop_buy_82"));
    EXPECT_EQ(s.text("star_shop_gold"), "12245");
    ASSERT_TRUE(s.tapNode("star_shop_close"));
    for (const auto& road : s.state().roads)
      if (road.present) s.drawRoad(road.solution);
    s.ok("wait 0.7");
    ASSERT_TRUE(s.exists("star_link_end_layer"));
    for (const char* key : {"star_popup_btn_18", "star_popup_btn_20", "star_popup_btn_21", "star_popup_btn_25"})
      EXPECT_FALSE(Overlap(s, "VideoBtn", key)) << key;
    EXPECT_EQ(s.finish(), 0);
  }
}

TEST(StarLinkGame, HintsDrawASolutionRoadAndCostTenGoldWhenNoneAreLeft) {
  StarSession s;
  s.openPass(3, 1);
  State st = s.state();
  EXPECT_EQ(st.hints, 8);  // never stored: the default
  ASSERT_TRUE(s.tapNode("star_btn_hint"));
  EXPECT_TRUE(s.state().hintRunning);
  s.ok("wait 3");
  st = s.state();
  EXPECT_FALSE(st.hintRunning);
  EXPECT_EQ(st.hints, 7);
  EXPECT_EQ(s.kvInt("star_link_hint_num"), 7);
  ASSERT_TRUE(st.roads[0].hinted);
  EXPECT_TRUE(st.roads[0].right);
  EXPECT_EQ(st.roads[0].steps, st.roads[0].solution);
  EXPECT_TRUE(s.exists("star_link_right_first_0"));

  // No hints left: the hint layer sells one for 10 gold, its price in the player's language.
  s.ok("setkv star_link_hint_num int 0");
  s.ok("starlink-gold 9");
  ASSERT_TRUE(s.tapNode("star_btn_hint"));
  ASSERT_TRUE(s.exists("star_link_hint_layer"));
  EXPECT_EQ(s.text("Label_10"), "Costs 10 gold");
  EXPECT_FALSE(s.state().clockRunning);
  s.send("host");
  ASSERT_TRUE(s.tapNode("star_popup_btn_23"));
  EXPECT_NE(s.sendRaw("host").find("Not enough gold"), std::string::npos);
  st = s.state();
  EXPECT_EQ(st.gold, 9);
  EXPECT_TRUE(st.clockRunning);
  EXPECT_FALSE(st.roads[1].hinted);
  // With exactly 10 gold the hint is bought and drawn: 0 gold left.
  s.ok("starlink-gold 10");
  ASSERT_TRUE(s.tapNode("star_btn_hint"));
  ASSERT_TRUE(s.tapNode("star_popup_btn_23"));
  s.ok("wait 3");
  st = s.state();
  EXPECT_EQ(st.gold, 0);
  EXPECT_EQ(st.hints, 0);
  EXPECT_TRUE(st.roads[1].hinted);
  EXPECT_FALSE(s.exists("Label_hint_num") && s.send("find Label_hint_num")["found"]["visible"].GetBool());

  // The shop: 10 gold for 1 hint, and 9 gold is not enough.
  s.ok("starlink-gold 10");
  ASSERT_TRUE(s.tapNode("star_btn_shop"));
  ASSERT_TRUE(s.exists("star_link_shop_layer"));
  EXPECT_FALSE(s.state().clockRunning);
  ASSERT_TRUE(s.tapNode("star_shop_buy_81"));
  st = s.state();
  EXPECT_EQ(st.gold, 0);
  EXPECT_EQ(st.hints, 1);
  s.send("host");
  s.ok("starlink-gold 99");
  ASSERT_TRUE(s.tapNode("star_shop_buy_82"));
  EXPECT_NE(s.sendRaw("host").find("Not enough gold"), std::string::npos);
  EXPECT_EQ(s.state().hints, 1);
  ASSERT_TRUE(s.tapNode("star_shop_close"));
  EXPECT_FALSE(s.exists("star_link_shop_layer"));
  EXPECT_TRUE(s.state().clockRunning);
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkGame, TheClockStopsUnderTheLayersAndAVideoPaysGold) {
  StarSession s;
  s.ok("time 1800000000");
  s.openPass(1, 2);
  s.ok("starlink-gold 50");
  s.ok("wait 5.5");
  const int before = s.state().elapsed;
  EXPECT_GE(before, 5);
  // Paused: the clock stands still, even across a long absence.
  ASSERT_TRUE(s.tapNode("star_btn_pause"));
  ASSERT_TRUE(s.exists("star_link_stop_layer"));
  s.ok("background");
  s.ok("time 1800000600");
  s.ok("foreground");
  s.ok("wait 2");
  EXPECT_FALSE(s.state().clockRunning);
  // The stop layer's video pays 100 gold when watched.
  s.ok("answer video 0");
  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("wait 1");
  EXPECT_EQ(s.state().gold, 150);
  EXPECT_EQ(s.text("AtlasLabel_gold"), "150") << "the game under the layer shows the new balance";
  EXPECT_TRUE(s.kvBool("Star_link_user_has_watch_video"));
  // The back key closes the stop layer and the clock goes on from where it stopped.
  s.ok("back");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("star_link_stop_layer"));
  s.ok("wait 2.2");
  const auto st = s.state();
  EXPECT_TRUE(st.clockRunning);
  EXPECT_GE(st.elapsed, before + 1);
  EXPECT_LE(st.elapsed, before + 4);
  // With no layer open the back key pauses, as the pause button does: the clock stops.
  s.ok("back");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("star_link_stop_layer"));
  const int paused = s.state().elapsed;
  s.ok("wait 2.2");
  EXPECT_FALSE(s.state().clockRunning);
  EXPECT_EQ(s.state().elapsed, paused);
  EXPECT_FALSE(s.exists("star_link_choose_pass_layer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkGame, TheFiftiethPassIsItsOwnMap) {
  StarSession s;
  s.openPass(1, 1);
  const State first = s.state();
  s.openPass(1, 50);
  const State last = s.state();
  EXPECT_EQ(last.pass, 50);
  EXPECT_NE(first.cells, last.cells);
  EXPECT_EQ(s.finish(), 0);
}

TEST(StarLinkGame, TheTutorialGuidesEachColourAndReturnsToTheList) {
  StarSession s;
  s.ok("starlink-tutorial");
  s.ok("frames 2");
  State st = s.state();
  ASSERT_TRUE(st.guide);
  EXPECT_EQ(st.guideStep, 0);
  EXPECT_TRUE(s.exists("gray_layer_1_0"));
  EXPECT_FALSE(s.exists("gray_layer_0_0"));
  EXPECT_TRUE(s.exists("star_link_guide_finger"));
  EXPECT_FALSE(s.text("Label_msg").empty());
  // A touch on another colour's star is refused while the guide shows one colour.
  s.drawRoad({{1, 0}, {1, 3}});
  EXPECT_TRUE(s.state().roads[3].steps.empty());
  for (int step = 0; step < 4; ++step) {
    st = s.state();
    s.drawRoad(st.roads[step].solution);
    EXPECT_EQ(s.state().guideStep, step + 1);
  }
  EXPECT_FALSE(s.exists("gray_layer_1_0"));
  s.ok("wait 1");
  EXPECT_FALSE(s.kvBool("star_link_is_guide"));
  EXPECT_TRUE(s.exists("star_link_choose_pass_layer"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
