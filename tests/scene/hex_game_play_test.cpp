// Playing hex tangram passes through the driver: drops that fit and drops that do not, taking
// parts back, the neighbour rules of the tray, winning with its records and unlocking, the
// return and reset popups with their interstitials, a pause that costs no time, and a pass file
// that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "hex_session.h"

namespace {

using hextest::HexSession;
using hextest::Pt;

// The first fixed cell of the board whose solution says barrier, searched over a few passes of
// the medium difficulty (their boards carry barriers).
bool openPassWithBarrier(HexSession& s, Pt& barrier) {
  for (int pass = 1; pass <= 12; ++pass) {
    s.openPass(2, pass);
    const hextest::State st = s.state();
    for (size_t c = 0; c < st.board.size(); ++c)
      for (size_t r = 0; r < st.board[c].size(); ++r)
        if (st.board[c][r] == 20 && st.solution[c][r] == 1) {
          barrier = {st.boardOrigin.x + 62 * c, st.boardOrigin.y + 37 * r};
          return true;
        }
  }
  return false;
}

TEST(HexGamePlay, DropsThatDoNotFitSendTheWholePartBackAlsoFromTheBoard) {
  HexSession s;
  Pt barrier;
  ASSERT_TRUE(openPassWithBarrier(s, barrier));
  hextest::State st = s.state();
  const hextest::Part first = st.parts[0];

  // One hexagon over the barrier: back to the tray, nothing written.
  s.dropFirstCellAt(first, barrier);
  st = s.state();
  EXPECT_FALSE(st.part(first.id).placed);
  EXPECT_EQ(st.held, -1);
  const int empty = st.emptyCells();

  // On its own cells it stays; taken from the board and let go outside it goes back to the tray.
  s.solve(first);
  st = s.state();
  ASSERT_TRUE(st.part(first.id).placed);
  EXPECT_EQ(st.emptyCells(), empty - static_cast<int>(first.solution.size()));
  s.drag(first.solution[0], {700, 1000});
  st = s.state();
  EXPECT_FALSE(st.part(first.id).placed);
  EXPECT_EQ(st.emptyCells(), empty);
  EXPECT_TRUE(s.exists("tray_part_" + std::to_string(first.id)));

  // A press next to a part in the tray, on an empty hexagon, still picks that part.
  const Pt top = *std::max_element(first.tray.begin(), first.tray.end(),
                                   [](Pt a, Pt b) { return a.y < b.y; });
  s.ok("down " + HexSession::num(top.x) + " " + HexSession::num(top.y + 26));
  EXPECT_EQ(s.state().held, first.id);
  s.ok("up " + HexSession::num(top.x) + " " + HexSession::num(top.y + 26));
  EXPECT_EQ(s.state().held, -1);
  EXPECT_FALSE(s.state().part(first.id).placed);
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGamePlay, WinningRecordsStrictlyBetterTimesAndUnlocksOnlyTheNewestPass) {
  HexSession s;
  s.ok("setkv now_challenge_pass_0 int 1");
  s.ok("setkv pjlbx_min_pass_time_1_2 int 1");
  s.openPass(1, 2);
  s.ok("wait 3");
  hextest::State st = s.state();
  for (const hextest::Part& p : st.parts) s.solve(p);
  st = s.state();
  EXPECT_TRUE(st.gameOver);
  EXPECT_EQ(st.emptyCells(), 0);
  s.ok("frames 40");
  EXPECT_TRUE(s.exists("gameOverLayer"));
  EXPECT_EQ(s.kvInt("now_challenge_pass_0"), 2);
  EXPECT_EQ(s.kvInt("pjlbx_min_pass_time_1_2"), 1);  // 3 s is not better than 1 s
  EXPECT_FALSE(s.kvBool("pjlbx_game_guide"));

  // Play again: won once more, faster than the stored time; pass 2 is no longer the newest.
  s.ok("setkv pjlbx_min_pass_time_1_2 int 500");
  ASSERT_TRUE(s.tapNode("pjlbx_btn_again"));
  EXPECT_FALSE(s.exists("gameOverLayer"));
  st = s.state();
  EXPECT_FALSE(st.gameOver);
  for (const hextest::Part& p : st.parts) s.solve(p);
  s.ok("frames 40");
  EXPECT_LT(s.kvInt("pjlbx_min_pass_time_1_2"), 500);
  EXPECT_EQ(s.kvInt("now_challenge_pass_0"), 2);

  // Next pass opens pass 3 in place.
  ASSERT_TRUE(s.tapNode("pjlbx_btn_next"));
  EXPECT_EQ(s.kvInt("pjlbx_choose_pass"), 2);
  st = s.state();
  EXPECT_FALSE(st.gameOver);

  // The back key closes the win popup and leaves a next-pass key over the tray.
  for (const hextest::Part& p : st.parts) s.solve(p);
  s.ok("frames 40");
  ASSERT_TRUE(s.exists("gameOverLayer"));
  s.ok("back");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("gameOverLayer"));
  ASSERT_TRUE(s.tapNode("pjlbx_btn_next_panel"));
  EXPECT_EQ(s.kvInt("pjlbx_choose_pass"), 3);
  EXPECT_FALSE(s.state().gameOver);
  EXPECT_FALSE(s.exists("pjlbx_btn_next_panel"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGamePlay, EveryThirdReturnOrResetAsksForAnInterstitialAndPausesCostNoTime) {
  HexSession s;
  s.openPass(1, 3);
  s.hostCalls("showInterstitialStatic");
  s.tap(hextest::kReturnX, hextest::kKeysY);
  ASSERT_TRUE(s.exists("returnLayer"));
  EXPECT_FALSE(s.state().clockRunning);
  ASSERT_TRUE(s.tapNode("Button_continue"));
  EXPECT_FALSE(s.exists("returnLayer"));
  s.tap(hextest::kResetX, hextest::kKeysY);
  ASSERT_TRUE(s.exists("resetLayer"));
  ASSERT_TRUE(s.tapNode("Button_continue"));  // cancel
  EXPECT_EQ(s.hostCalls("showInterstitialStatic"), 0);
  s.tap(hextest::kReturnX, hextest::kKeysY);
  EXPECT_EQ(s.hostCalls("showInterstitialStatic"), 1);
  ASSERT_TRUE(s.tapNode("Button_continue"));

  // Going to the background opens the pause popup; however long it stays, the clock does not
  // move, and resuming adds nothing.
  s.ok("wait 2");
  const int before = s.state().elapsed;
  s.ok("background");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("returnLayer"));
  s.ok("time 4000000000");
  s.ok("foreground");
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(s.tapNode("Button_continue"));
    EXPECT_EQ(s.state().elapsed, before);
    s.ok("back");  // the back key opens the return popup again
    s.ok("frames 2");
  }

  // Reset confirmed: parts back, the clock from zero.
  s.ok("back");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("returnLayer"));
  const hextest::Part p = s.state().parts[0];
  s.solve(p);
  ASSERT_TRUE(s.state().part(p.id).placed);
  s.tap(hextest::kResetX, hextest::kKeysY);
  ASSERT_TRUE(s.tapNode("Button_left"));
  EXPECT_FALSE(s.state().part(p.id).placed);
  EXPECT_EQ(s.state().elapsed, 0);
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGamePlay, AWinIsKeptTheMomentItHappensAndAWinInsideASecondHasATime) {
  // The clock starts on a whole second, and three parts laid at once take well under one.
  HexSession s({"--time", "1800000000"});
  s.ok("setkv now_challenge_pass_0 int 1");
  s.openPass(1, 2);
  const hextest::State st = s.state();
  ASSERT_LE(st.parts.size(), 4u);
  for (const hextest::Part& p : st.parts) s.drag(p.dragFrom, p.dragTo);
  ASSERT_TRUE(s.state().gameOver);
  EXPECT_EQ(s.state().elapsed, 0);
  // No frame since the last drop: the popup has not shown, the result is on record already.
  EXPECT_FALSE(s.exists("gameOverLayer"));
  EXPECT_EQ(s.kvInt("now_challenge_pass_0"), 2);
  EXPECT_EQ(s.kvInt("pjlbx_min_pass_time_1_2"), 1) << "0 would read as no time at all";
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGamePlay, AfterAWinPopupClosedWithBackTheKeysStillLeadOut) {
  // The last challenge pass has no next-pass panel: return, back and reset are the ways out.
  HexSession s;
  s.ok("setkv now_challenge_pass_3 int 59");
  s.openPass(4, 60);
  for (const hextest::Part& p : s.state().parts) s.solve(p);
  ASSERT_TRUE(s.state().gameOver);
  s.ok("frames 40");
  ASSERT_TRUE(s.exists("gameOverLayer"));
  s.ok("back");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("gameOverLayer"));
  EXPECT_FALSE(s.exists("pjlbx_btn_next_panel"));

  // Reset: a new game of the same pass.
  s.tap(hextest::kResetX, hextest::kKeysY);
  ASSERT_TRUE(s.exists("resetLayer"));
  ASSERT_TRUE(s.tapNode("Button_left"));
  hextest::State st = s.state();
  EXPECT_FALSE(st.gameOver);
  EXPECT_GT(st.emptyCells(), 0);

  // Won again and closed: the back key asks to leave, and leaving reaches the pass list.
  for (const hextest::Part& p : st.parts) s.solve(p);
  s.ok("frames 40");
  s.ok("back");
  s.ok("frames 2");
  ASSERT_FALSE(s.exists("gameOverLayer"));
  s.ok("back");
  s.ok("frames 2");
  ASSERT_TRUE(s.exists("returnLayer"));
  ASSERT_TRUE(s.tapNode("Button_continue"));  // stay: the won pass's clock stays stopped
  EXPECT_FALSE(s.state().clockRunning);
  s.tap(hextest::kReturnX, hextest::kKeysY);
  ASSERT_TRUE(s.exists("returnLayer"));
  ASSERT_TRUE(s.tapNode("Button_left"));
  s.ok("frames 40");
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGamePlay, PartsDropOntoTheLowerHalfOfTheBottomRow) {
  // A part whose place takes a row-0 cell, let go with every image 20 px below its cell's
  // centre: the row-0 image is over the lower half of its hexagon.
  HexSession s;
  int tried = 0;
  for (int level = 1; level <= 4 && tried < 3; ++level)
    for (int pass = 2; pass <= 60 && tried < 3; ++pass) {
      s.openPass(level, pass);
      const hextest::State st = s.state();
      for (const hextest::Part& p : st.parts) {
        const bool bottomRow = std::any_of(p.solution.begin(), p.solution.end(),
                                           [&](hextest::Pt c) { return std::fabs(c.y - st.boardOrigin.y) < 0.5f; });
        if (!bottomRow) continue;
        s.dropFirstCellAt(p, {p.solution[0].x, p.solution[0].y - 20});
        EXPECT_TRUE(s.state().part(p.id).placed) << level << "_" << pass << " part " << p.id;
        ++tried;
        break;
      }
    }
  EXPECT_EQ(tried, 3);
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGamePlay, TheTopHexagonsOfTallTraysCanBePickedUp) {
  HexSession s;
  for (const auto& [level, pass] : std::vector<std::pair<int, int>>{{4, 18}, {4, 49}}) {
    s.openPass(level, pass);
    const hextest::State st = s.state();
    for (const hextest::Part& p : st.parts) {
      const hextest::Pt top = *std::max_element(p.tray.begin(), p.tray.end(),
                                                [](hextest::Pt a, hextest::Pt b) { return a.y < b.y; });
      s.ok("down " + HexSession::num(top.x) + " " + HexSession::num(top.y + 10));
      EXPECT_EQ(s.state().held, p.id) << level << "_" << pass << " part " << p.id;
      s.ok("up " + HexSession::num(top.x) + " " + HexSession::num(top.y + 10));
      s.ok("frames 1");
    }
  }
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexGamePlay, APassFileThatCannotBeReadLeavesThePassSelection) {
  HexSession s;
  // Packages applied, and the update folder holds a page of files that are not pass files.
  const std::filesystem::path folder = std::filesystem::path(s.dataDir()) / "hex_update";
  std::filesystem::create_directories(folder);
  for (int pass = 1; pass <= 20; ++pass) std::ofstream(folder / ("1_" + std::to_string(pass) + ".tmx")) << "<map";
  s.ok("setkv pjlbx_had_updated bool true");
  rapidjson::Document d = s.send("hex-pass 1 3");
  EXPECT_FALSE(d["ok"].GetBool());
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  // From the list the same pass does nothing but stay there.
  s.tap(142.5f + 145 * 0, 200 + 165 * 5);
  s.ok("frames 30");
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  EXPECT_EQ(s.finish(), 1);  // the driver reports the refused hex-pass
}

}  // namespace
