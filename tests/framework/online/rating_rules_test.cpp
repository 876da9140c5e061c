// The online rating rules as text, the start mode from the build, and the prompt rule.
#include <gtest/gtest.h>

#include "framework/rating/comment_rules.h"
#include "framework/rating/game_reputation_layer.h"
#include "framework/rating/reputation_rules.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "platform/zorvane_common.h"
#include "tests/framework/profile_fixture.h"
#include "util/app_clock.h"

namespace {

using namespace ns_common;
namespace zc = zorvane::common;

constexpr int64_t kStart = 1767268800;  // 2026-01-01 12:00 UTC

// After the version come two groups of three: overseas first, then the home region. Each group is
// a mode, a later mode and the day on which the later one starts. For 1=2=3, days 1 and 2 give
// mode 1 and day 3 gives mode 2; for 0=1=5, day 4 gives 0 and day 5 gives 1.
TEST(CommentRules, GoogleEditionEntriesByVersionRegionAndDay) {
  const std::string set = "1.0.0=1=2=3=0=1=5,2.0.0=2=2=2=2=2=2";
  struct Case {
    bool overseas;
    int day;
    std::optional<int> mode;
  } cases[] = {{true, 1, 1}, {true, 2, 1}, {true, 3, 2}, {false, 4, 0}, {false, 5, 1}};
  // The result is optional because mode 0 is a real answer and differs from having no rule.
  for (const auto& c : cases) EXPECT_EQ(gooCommentMode(set, "1.0.0", c.overseas, c.day), c.mode) << c.day;
  EXPECT_FALSE(gooCommentMode(set, "3.0.0", true, 1));           // no entry of this version
  EXPECT_FALSE(gooCommentMode("1.0.0=1=2=3", "1.0.0", true, 1));  // fewer than seven parts
  EXPECT_FALSE(gooCommentMode("1.0.0=1=2=0=1=1=1", "1.0.0", true, 1));  // days 0: nothing
  EXPECT_FALSE(gooCommentMode("1.0.0=-1=7=3=1=1=1", "1.0.0", true, 1));  // no such mode
  EXPECT_FALSE(gooCommentMode("1.0.0.1=1=2=3=1=1=1", "1.0.0", true, 1));  // another version's entry
}

TEST(CommentRules, TheRegionLimitAndTheLastMatchingSetting) {
  const std::string limit = "huawei=北京、上海,desktop=美国、日本,empty=";
  // A region that contains one of the names listed for the entry gets no reward: "美国 加州" contains
  // 美国, "中国 广东" contains neither name.
  EXPECT_TRUE(adrCommentLimitAllowsReward(limit, "desktop", "中国 广东"));
  EXPECT_FALSE(adrCommentLimitAllowsReward(limit, "desktop", "美国 加州"));
  // An entry without regions, a missing entry and an empty name refuse the reward as well, so it
  // needs a matching entry with a list.
  EXPECT_FALSE(adrCommentLimitAllowsReward(limit, "empty", "anywhere"));
  EXPECT_FALSE(adrCommentLimitAllowsReward(limit, "nobody", "anywhere"));
  EXPECT_FALSE(adrCommentLimitAllowsReward(limit, "", "anywhere"));

  EXPECT_EQ(adrCommentSetMode("desktop=1.0.0=2,desktop=1.0.0=1", "desktop", "1.0.0"), 1);
  EXPECT_EQ(adrCommentSetMode("xdesktop=1.0.0=0,desktop=1.0.0=2", "desktop", "1.0.0"), 2);
  // None of these counts: 7 is no mode, 12 must not be read as 1, and 1.0.01 is a different
  // version.
  EXPECT_FALSE(adrCommentSetMode("desktop=1.0.0=7,desktop=1.0.0=12,desktop=1.0.01=1", "desktop", "1.0.0"));
}

// Each test starts with an empty store, the simulated clock at kStart and the reward mode 2,
// whatever mode the test before it left.
class PromptTest : public ProfileDirTest {
 protected:
  void SetUp() override {
    ProfileDirTest::SetUp();
    appclock::enableSimulated(kStart);
    zc::setCommentMode(2);
  }
};

// The first argument is how many requests lead to a prompt. A prompt returns the current mode,
// sets the request count back to 0 and adds one to reputation_times; a request without a prompt
// returns 0.
TEST_F(PromptTest, RequestsDaysVisitsAndTheLimit) {
  EXPECT_EQ(KVL_ShowReputation2(3, 3), 0);
  EXPECT_EQ(KVL_ShowReputation2(3, 3), 0);
  EXPECT_EQ(KVL_ShowReputation2(3, 3), 2) << "the third request";
  EXPECT_EQ(store().getInt("reputation_req_times"), 0);
  EXPECT_EQ(store().getInt("reputation_times"), 1);
  EXPECT_EQ(KVL_ShowReputation2(1, 3), 0) << "the same day";
  // One day and one second, in milliseconds, moves the clock safely past the once-a-day rule.
  appclock::advanceMillis(86401 * 1000.0);
  zc::setCommentMode(1);
  EXPECT_EQ(KVL_ShowReputation2(1, 3), 1);
  appclock::advanceMillis(86401 * 1000.0);
  EXPECT_EQ(KVL_ShowReputation2(1, 9), 0) << "two prompts in the life of an install";
}

TEST_F(PromptTest, NoPromptInModeZeroAfterFeedbackOrAfterAVisit) {
  zc::setCommentMode(0);
  EXPECT_EQ(KVL_ShowReputation2(1, 3), 0);
  zc::setCommentMode(2);
  store().setInt("KVL_COMMENT_FEEDBACK", 1);
  EXPECT_EQ(KVL_ShowReputation2(1, 3), 0);
  // Clearing the feedback mark makes sure that the next refusal comes from the visit alone.
  store().setInt("KVL_COMMENT_FEEDBACK", 0);
  zc::afterComment();
  EXPECT_EQ(KVL_ShowReputation2(1, 3), 0);
  // Refused requests must not use up the limited number of prompts.
  EXPECT_EQ(store().getInt("reputation_times"), 0);
}

// Only mode 2 asks here, and it stops once the store holds REWARD as the last comment.
TEST_F(PromptTest, TheRewardModeAsksUntilTheRewardIsPaid) {
  EXPECT_TRUE(GameReputationLayer::needReputation());
  zc::setCommentMode(1);
  EXPECT_FALSE(GameReputationLayer::needReputation());
  zc::setCommentMode(2);
  store().setString("user_lastComment", "REWARD");
  EXPECT_FALSE(GameReputationLayer::needReputation());
}

// A plain build starts in mode 2, the Google edition and NO_COMMENT_REWARD in mode 1, and
// HIDDEN_COMMENT0 in mode 0. The mode is checked before and after the stop, so a failed fetch that
// changed it would show.
TEST_F(PromptTest, TheStartModeFollowsTheBuild) {
  platform::TestingHost::instance().install();  // it reports the version type of the settings
  struct Case {
    bool google;
    const char* versionType;
    int mode;
  } cases[] = {{false, "", 2}, {true, "", 1}, {false, "NO_COMMENT_REWARD", 1}, {false, "HIDDEN_COMMENT0", 0}};
  for (const auto& c : cases) {
    platform::Settings s;
    s.googleEdition = c.google;
    s.versionType = c.versionType;
    // Nothing answers on these ports: the threads change nothing.
    s.paramPort = 1;
    s.regionServer = "http://127.0.0.1:1";
    platform::setSettings(s);
    store().setInt("user_firstPlayTime", int(appclock::nowSeconds()));
    KVL_SynReputationOnlineConfig();
    EXPECT_EQ(zc::getCommentMode(), c.mode) << c.versionType;
    KVL_StopReputationSync();
    EXPECT_EQ(zc::getCommentMode(), c.mode) << c.versionType;
  }
  EXPECT_EQ(store().getInt("KVL_COMMENT_RULE_VER"), 20171026);
  platform::TestingHost::instance().uninstall();
  // The settings are shared by the whole process, so the defaults go back for the tests that
  // follow.
  platform::setSettings(platform::Settings{});
}

}  // namespace
