// What the hex tangram's game screen shows is what its rules hold: random drags played quickly,
// with every board cell's picture and every tray part compared with the rules' board after each
// one; crowded trays inside their panel; counts that fit their badge.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "hex_session.h"

namespace {

using hextest::HexSession;
using hextest::Pt;

std::string lightPicture(int id) { return "gameLayer/" + std::to_string(id) + "_Light.png"; }

// Compares the screen with the rules' state after a drag has ended; an empty string when they
// agree, else what differs.
std::string viewMatchesRules(const hextest::State& st, const std::vector<HexSession::Node>& nodes) {
  std::ostringstream why;
  if (st.held != -1) why << "a part is still held; ";
  // Opaque part pictures by the board cell they stand on.
  std::map<std::pair<int, int>, std::vector<int>> shown;
  std::map<int, int> trayShown;
  for (const HexSession::Node& n : nodes) {
    if (!n.visible) continue;
    if (n.name == "pjlbx_preview") why << "a preview is left; ";
    if (n.name.rfind("tray_part_", 0) == 0) ++trayShown[std::stoi(n.name.substr(10))];
    if (n.name.rfind("pjlbx_part_", 0) != 0) continue;
    const int id = std::stoi(n.name.substr(11));
    if (n.picture != lightPicture(id)) why << "part " << id << " shows " << n.picture << "; ";
    const float c = (n.x - st.boardOrigin.x) / 62, r = (n.y - st.boardOrigin.y) / 37;
    if (std::fabs(c - std::round(c)) > 0.01f || std::fabs(r - std::round(r)) > 0.01f) {
      why << "part " << id << " drawn off the cells at " << n.x << "," << n.y << "; ";
      continue;
    }
    shown[{static_cast<int>(std::lround(c)), static_cast<int>(std::lround(r))}].push_back(id);
  }
  for (size_t c = 0; c < st.board.size(); ++c)
    for (size_t r = 0; r < st.board[c].size(); ++r) {
      const int v = st.board[c][r];
      const auto it = shown.find({static_cast<int>(c), static_cast<int>(r)});
      const std::vector<int> here = it == shown.end() ? std::vector<int>{} : it->second;
      const bool holdsPart = v >= 2 && v <= 12;
      if (holdsPart && (here.size() != 1 || here[0] != v))
        why << "cell " << c << "," << r << " holds " << v << " but shows " << here.size() << " parts; ";
      if (!holdsPart && !here.empty()) why << "cell " << c << "," << r << " holds " << v << " but shows part " << here[0] << "; ";
    }
  for (const auto& [cell, ids] : shown)
    if (cell.first < 0 || cell.first >= static_cast<int>(st.board.size())) why << "a part beside the board; ";
  for (const hextest::Part& p : st.parts) {
    bool onBoard = false;
    for (const auto& column : st.board)
      for (int v : column) onBoard = onBoard || v == p.id;
    if (p.placed != onBoard) why << "part " << p.id << " placed " << p.placed << " but on board " << onBoard << "; ";
    const int inTray = trayShown.count(p.id) ? trayShown.at(p.id) : 0;
    const int wanted = p.placed ? 0 : static_cast<int>(p.tray.size());
    if (inTray != wanted) why << "part " << p.id << " shows " << inTray << " tray hexagons, wants " << wanted << "; ";
  }
  return why.str();
}

// A drag of part p that ends with the image of its first cell (columns, then rows ascending)
// over the point target: from the tray, or from one of its board cells when it lies there.
void dragPartTo(HexSession& s, const hextest::State& st, const hextest::Part& p, Pt target, int frames) {
  std::vector<std::pair<int, int>> onBoard;
  for (size_t c = 0; c < st.board.size(); ++c)
    for (size_t r = 0; r < st.board[c].size(); ++r)
      if (st.board[c][r] == p.id) onBoard.push_back({static_cast<int>(c), static_cast<int>(r)});
  Pt from, first;
  if (onBoard.empty()) {
    from = p.dragFrom;
    // The first cell's lifted image: the solution's first cell less the drag that lays it there.
    first = {p.solution[0].x - (p.dragTo.x - p.dragFrom.x), p.solution[0].y - (p.dragTo.y - p.dragFrom.y)};
  } else {
    int anchorRow = 99;
    for (const auto& [c, r] : onBoard) anchorRow = std::min(anchorRow, r);
    const auto [c0, r0] = onBoard[0];
    from = {st.boardOrigin.x + 62 * c0, st.boardOrigin.y + 37 * r0};
    // Taken off the board, the part rises so that its anchor row is 100 above the touch.
    const float lift = from.y - (st.boardOrigin.y + 37 * anchorRow) + 100;
    first = {from.x, from.y + lift};
  }
  const Pt to{from.x + target.x - first.x, from.y + target.y - first.y};
  s.ok("drag " + HexSession::num(from.x) + " " + HexSession::num(from.y) + " " + HexSession::num(to.x) + " " +
       HexSession::num(to.y) + " " + std::to_string(frames));
}

TEST(HexGameView, RandomDragsLeaveEveryCellShowingWhatTheRulesHold) {
  HexSession s;
  std::mt19937 rng(2027);
  int moves = 0, placedMoves = 0;
  for (const auto& [level, pass] : std::vector<std::pair<int, int>>{{2, 7}, {3, 30}, {4, 55}}) {
    s.openPass(level, pass);
    for (int move = 0; move < 50; ++move) {
      const hextest::State st = s.state();
      ASSERT_FALSE(st.parts.empty()) << "pass " << level << "_" << pass << " did not open";
      if (st.gameOver) break;
      const hextest::Part& p = st.parts[rng() % st.parts.size()];
      // Mostly onto some board cell (empty or not), sometimes onto its own place, sometimes
      // off the board.
      Pt target;
      const int kind = static_cast<int>(rng() % 10);
      if (kind < 2) {
        target = p.solution[0];
      } else if (kind < 9) {
        const int c = static_cast<int>(rng() % st.board.size()), r = static_cast<int>(rng() % st.board[0].size());
        target = {st.boardOrigin.x + 62 * c + static_cast<float>(rng() % 21) - 10,
                  st.boardOrigin.y + 37 * r + static_cast<float>(rng() % 21) - 10};
      } else {
        target = {static_cast<float>(rng() % 720), 1000};
      }
      dragPartTo(s, st, p, target, 2 + static_cast<int>(rng() % 3));
      const hextest::State after = s.state();
      const std::string why = viewMatchesRules(after, s.nodes());
      EXPECT_EQ(why, "") << "pass " << level << "_" << pass << " move " << move;
      if (!why.empty()) return;
      ++moves;
      for (const hextest::Part& q : after.parts) placedMoves += q.placed;
    }
  }
  EXPECT_GT(moves, 100);
  EXPECT_GT(placedMoves, 50) << "the drags should lay parts on the board often";
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGameView, CrowdedTraysStayInsideTheirPanel) {
  HexSession s;
  for (int pass = 1; pass <= 60; ++pass) {
    s.ok("hex-pass 4 " + std::to_string(pass));
    s.ok("frames 1");
    const std::vector<HexSession::Node> nodes = s.nodes();
    HexSession::Node panel;
    ASSERT_TRUE(HexSession::boxOf(nodes, "pklbx_part_bac", panel));
    for (const HexSession::Node& n : nodes) {
      if (n.name.rfind("tray_part_", 0) != 0) continue;
      EXPECT_GE(n.box[1], panel.box[1]) << "pass 4_" << pass;
      EXPECT_LE(n.box[1] + n.box[3], panel.box[1] + panel.box[3]) << "pass 4_" << pass << " " << n.name;
    }
  }
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGameView, CountsFitTheirBadges) {
  HexSession s;
  s.ok("setkv now_challenge_pass_0 int 59");
  for (const int hints : {7, 25, 480, 2147483647}) {
    s.ok("setkv pjlbx_game_hint_times int " + std::to_string(hints));
    s.openPass(1, 12);
    const std::vector<HexSession::Node> nodes = s.nodes();
    HexSession::Node badge, count;
    ASSERT_TRUE(HexSession::boxOf(nodes, "game_scene_pass_num", badge));
    ASSERT_TRUE(HexSession::boxOf(nodes, "hint_count", count));
    EXPECT_GT(count.box[0], badge.box[0]) << hints;
    EXPECT_LT(count.box[0] + count.box[2], badge.box[0] + badge.box[2]) << hints;
  }
  // The won passes' numbers in the list.
  s.ok("hex-passes 1");
  s.ok("frames 2");
  rapidjson::Document d = s.ok("tree");
  int checked = 0;
  std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& n) {
    const auto& box = n["box"];
    const bool onScreen = box[0].GetFloat() >= 0 && box[0].GetFloat() + box[2].GetFloat() <= 720;
    if (std::string(n["picture"].GetString()) == "gameLayer/numBottom.png" && n["visible"].GetBool() && onScreen) {
      const auto& b = n["box"];
      for (const auto& digits : n["children"].GetArray()) {
        const auto& c = digits["box"];
        EXPECT_GT(c[0].GetFloat(), b[0].GetFloat()) << digits["text"].GetString();
        EXPECT_LT(c[0].GetFloat() + c[2].GetFloat(), b[0].GetFloat() + b[2].GetFloat()) << digits["text"].GetString();
        ++checked;
      }
    }
    if (n.HasMember("children"))
      for (const auto& child : n["children"].GetArray()) walk(child);
  };
  walk(d["tree"]);
  EXPECT_EQ(checked, 20);  // the page shown: passes 1 to 20, all won
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
