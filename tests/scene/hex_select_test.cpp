// Level and pass selection through the driver: locked, next and won passes, the treasure boxes
// and their rewards 1, 2 and 5, page swipes, the reward video and the back key.
#include <gtest/gtest.h>

#include "hex_session.h"

namespace {

using hextest::HexSession;

// Pass index i of the current page sits at column (i mod 20) mod 4, row (i mod 20) / 4.
void tapPass(HexSession& s, int number) {
  const int i = (number - 1) % 20;
  s.tap(145 * (i % 4) + 142.5f, 200 + 165 * (5 - i / 4));
}

TEST(HexSelect, BoxesPayOnceThenTheirPassStarts) {
  HexSession s;
  s.ok("setkv now_challenge_pass_0 int 20");
  s.ok("setkv pjlbx_game_hint_times int 0");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  const struct {
    int pass, reward;
  } boxes[] = {{4, 1}, {12, 2}, {20, 5}};
  int hints = 0;
  for (const auto& box : boxes) {
    tapPass(s, box.pass);
    ASSERT_TRUE(s.exists("getBoxLayer")) << box.pass;
    EXPECT_EQ(s.kvInt("pjlbx_hint_add_num"), box.reward);
    ASSERT_TRUE(s.tapNode("Button_left"));
    hints += box.reward;
    EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), hints);
    EXPECT_TRUE(s.kvBool("pjlbx_is_open_box_1_" + std::to_string(box.pass)));
    EXPECT_FALSE(s.exists("getBoxLayer"));
  }
  // An opened box's button starts its pass.
  tapPass(s, 4);
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("pjlbx_choose_pass"), 3);
  EXPECT_TRUE(s.send("hex-state")["ok"].GetBool());
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexSelect, LockedPassesAndBoxesTakeNoPressAndPagesSwipe) {
  HexSession s;
  s.ok("setkv now_challenge_pass_0 int 2");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  EXPECT_TRUE(s.exists("pjlbx_closed_box"));
  tapPass(s, 4);  // locked box pass
  s.ok("frames 30");
  EXPECT_FALSE(s.exists("getBoxLayer"));
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  tapPass(s, 5);  // locked
  s.ok("frames 30");
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));

  // A short swipe stays, a long one turns the page and remembers it.
  s.ok("drag 500 700 460 700 8");
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("choose_pass_cur_page_1", 0), 0);
  s.ok("drag 600 700 200 700 8");
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("choose_pass_cur_page_1"), 1);
  rapidjson::Document page = s.send("find pass_page_1");
  EXPECT_FLOAT_EQ(page["found"]["x"].GetFloat(), 0);
  s.ok("drag 200 700 600 700 8");
  s.ok("frames 30");
  EXPECT_EQ(s.kvInt("choose_pass_cur_page_1"), 0);
  // The next pass to play starts.
  tapPass(s, 3);
  s.ok("frames 30");
  EXPECT_TRUE(s.send("hex-state")["ok"].GetBool());
  EXPECT_EQ(s.finish(), 0);
}

TEST(HexSelect, AWatchedVideoPaysAHintAndTheBackKeyClosesOnlyThePopup) {
  HexSession s;
  s.ok("setkv pjlbx_game_hint_times int 0");
  s.ok("hex-passes 1");
  s.ok("frames 2");
  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("frames 3");
  ASSERT_TRUE(s.exists("getBoxLayer"));
  s.ok("back");
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("getBoxLayer"));
  EXPECT_TRUE(s.exists("pjlbx_choose_pass_layer"));
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 0);

  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("frames 3");
  ASSERT_TRUE(s.tapNode("Button_left"));
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 1);
  EXPECT_FALSE(s.kvBool("is_watch_video"));

  // A video closed early pays nothing.
  s.ok("answer video 1");
  ASSERT_TRUE(s.tapNode("VideoBtn"));
  s.ok("frames 3");
  EXPECT_FALSE(s.exists("getBoxLayer"));
  EXPECT_EQ(s.kvInt("pjlbx_game_hint_times"), 1);

  // Back from the passes to the levels, and from the levels to the start menu.
  s.ok("back");
  s.ok("frames 40");
  EXPECT_TRUE(s.exists("pjlbx_choose_level_layer"));
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
