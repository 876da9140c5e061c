// Two starts of the app in a row, as a player sees them: the gift once, the counters, the search
// list, the texts and the first scene.
#include "framework/my_user_helper.h"
#include "shell/base_scene.h"
#include "shell/language.h"
#include "shell/tetris_free_dict.h"
#include "startup_fixture.h"

namespace {

class StartupSequenceTest : public StartupTest {};

TEST_F(StartupSequenceTest, TheFirstStartGivesTheGiftAndTheSecondOnlyCounts) {
  writeResource("free_skin1/en/TetrisContent.xml", "<r><Ln_NoGold>gold not enough</Ln_NoGold></r>");

  ASSERT_TRUE(shell::runStartup());
  EXPECT_TRUE(kv().getBool("giveGold"));
  EXPECT_EQ(kv().getInt("user_playTimes"), 1);
  EXPECT_EQ(kv().getInt("user_firstPlayTime"), kStart);
  EXPECT_EQ(kv().getInt("User_Gold"), 300);
  EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), 300);
  // The language's list replaced the shared folders the framework start had appended.
  EXPECT_EQ(stage::FileUtils::instance().searchPaths(), asSearched(shell::searchPathsForVariant(0)));
  EXPECT_STREQ(N2048_Ln_TetrisNoGold, "gold not enough");
  EXPECT_NE(dynamic_cast<CBaseScene*>(stage::Director::instance().runningScene()), nullptr);
  bool askedHost = false;
  for (const auto& c : host().allCalls()) askedHost = askedHost || c.method == "initGame";
  EXPECT_TRUE(askedHost);

  appclock::advanceMillis(86400.0 * 1000);
  restartApp();
  ASSERT_TRUE(shell::runStartup());
  EXPECT_EQ(kv().getInt("user_playTimes"), 2);
  EXPECT_EQ(kv().getInt("user_firstPlayTime"), kStart);
  EXPECT_EQ(kv().getInt("User_Gold"), 300);
  // What the next process would load.
  ns_common::MyUserHelper fresh;
  ASSERT_TRUE(fresh.init());
  EXPECT_EQ(fresh.getTotalUserGold(), 300);
}

}  // namespace
