// The rating prompt as the games bring it: after the third solved hex tangram pass the rating
// dialog covers the win popup; declining it closes it and leaves the game as it was.
#include <gtest/gtest.h>

#include "hex_session.h"

namespace {

using hextest::HexSession;

TEST(OnlineRatingFlow, TheThirdSolvedPassBringsTheRatingDialog) {
  HexSession s;
  s.ok("answer getAppLocal 1");  // the home-market end flow, which asks for ratings
  s.ok("setkv now_challenge_pass_0 int 1");  // past the first pass and its tutorial
  s.openPass(1, 2);
  for (int won = 1; won <= 3; ++won) {
    for (const hextest::Part& p : s.state().parts) s.solve(p);
    s.ok("frames 40");
    ASSERT_TRUE(s.exists("gameOverLayer")) << "win " << won;
    EXPECT_EQ(s.exists("GameReputationLayer"), won == 3) << "win " << won;
    if (won < 3) {
      ASSERT_TRUE(s.tapNode("pjlbx_btn_again"));
    }
  }
  ASSERT_TRUE(s.tapNode("reputation_no"));
  s.ok("frames 2");
  EXPECT_FALSE(s.exists("GameReputationLayer"));
  EXPECT_TRUE(s.exists("gameOverLayer"));
  EXPECT_EQ(s.kvInt("reputation_times"), 1);
  EXPECT_EQ(s.kvInt("user_commentCount", 0), 0) << "declining is no visit";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
