// The rewards a player earns from the start menu: the reward video, the daily share and rating
// the app, each with its gold and its toast in the player's language.
#include <gtest/gtest.h>

#include <string>

#include "framework/my_user_helper.h"
#include "menu_test_host.h"
#include "platform/native_entry.h"
#include "platform/zorvane_ad.h"
#include "platform/zorvane_common.h"
#include "shell/rewards.h"
#include "shell/scene_registry.h"
#include "stage/director.h"
#include "util/app_clock.h"

using namespace platform::host;

namespace {

// The balance carries over between tests, so they compare it with a reading taken before the
// action and not with a fixed amount.
int gold() { return ns_common::MyUserHelper::getInstance()->getTotalUserGold(); }

class RewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menutest::store();
    // The simulated clock is set only once per process, so time runs on from test to test and does
    // not jump back.
    if (!appclock::isSimulated()) appclock::enableSimulated(1767225600);  // 2026-01-01
    host.setLocale("en_US");
    host.accept(kMainActivity, method::kShowHint);
    host.accept(kBaseActivityHelper, method::kOnEvent);
    shell::clearRegistry();
  }
  // Hooks may hold references to a test's local variables, so they must not outlive it.
  void TearDown() override { shell::clearRegistry(); }

  // Runs the director's frames for that much time (the delayed share reward waits on it).
  void runFor(float seconds) {
    // One frame more than the time needs covers rounding: runFor(21) runs 1261 frames. Clock and
    // director move by the same sixtieth of a second, so delays measured by either one pass
    // together.
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
      appclock::advanceMillis(1000.0 / 60.0);
      stage::Director::instance().frame(1.f / 60.f);
    }
  }

  menutest::TestHost host;
};

struct VideoCase {
  const char* locale;
  const char* toast;
};

class VideoRewardTest : public RewardTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoRewardTest, AWatchedVideoPaysOneHundredWithOneToastInTheLanguage) {
  host.setLocale(GetParam().locale);
  const int before = gold();
  // Code 0 means the video was watched to its end, the only code among those tested that pays.
  coinVideoCallback(0);
  EXPECT_EQ(gold(), before + 100);
  // Exactly one toast and one event, so a reward announced or reported twice fails as well.
  ASSERT_EQ(host.toasts().size(), 1u);
  EXPECT_EQ(host.toasts()[0], GetParam().toast);
  auto events = host.callsOf(method::kOnEvent);
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0].args.size(), 2u);
  EXPECT_EQ(platform::hostValueToString(events[0].args[0]), "show_video");
  EXPECT_EQ(platform::hostValueToString(events[0].args[1]), "over");
}

INSTANTIATE_TEST_SUITE_P(Languages, VideoRewardTest,
                         ::testing::Values(VideoCase{"zh_CN", "得到100金币"}, VideoCase{"zh_HK", "得到100金币"},
                                           VideoCase{"ja_JP", "得100金貨"}, VideoCase{"en_US", "Get 100 Golds"},
                                           VideoCase{"es_MX", "Get 100 Golds"}));

TEST_F(RewardTest, AVideoNotWatchedToTheEndPaysNothingAndSaysNothing) {
  const int before = gold();
  for (int code : {1, 2, -1}) coinVideoCallback(code);
  EXPECT_EQ(gold(), before);
  EXPECT_TRUE(host.toasts().empty());
  EXPECT_TRUE(host.callsOf(method::kOnEvent).empty());
}

TEST_F(RewardTest, TheVideoButtonsAnswerReachesTheCallbackThroughTheHost) {
  // The host must have the method for the video to be started through it.
  host.accept(kAdsManager, method::kShowVideo);
  const int before = gold();
  ZorvaneAd::playVideo(0, coinVideoCallback);
  // The callback given to playVideo waits until the host reports back, and this first answer uses
  // it up.
  platform::nativeAfterVideo(0);
  platform::nativeAfterVideo(0);  // a second answer without a waiting video pays nothing
  EXPECT_EQ(gold(), before + 100);
  EXPECT_EQ(host.toasts().size(), 1u);
}

TEST_F(RewardTest, ToastTextsFollowTheLanguageVariant) {
  EXPECT_EQ(shell::shareRewardText(1, 20), "每日分享奖励 20 金币");
  EXPECT_EQ(shell::shareRewardText(3, 20), "毎日好評の後に 20 金貨を奨励する");
  EXPECT_EQ(shell::shareRewardText(0, 20), "Daily share get 20 golds");
  // Variants other than Chinese and Japanese get the English text, as Spanish does here.
  EXPECT_EQ(shell::shareRewardText(4, 20), "Daily share get 20 golds");
  EXPECT_EQ(shell::commentRewardText(2, 500), "好评奖励 500 金币");
  EXPECT_EQ(shell::commentRewardText(3, 500), "好評の後 500 金貨を奨励する");
  EXPECT_EQ(shell::commentRewardText(8, 500), "Favorable Comment Reward 500 Gold");
}

TEST_F(RewardTest, RatingPaysFiveHundredOpensEverySudokuLevelAndMarksTheReward) {
  int opened = 0;
  // The reward reaches the Sudoku part only through this registered hook, so the counter shows
  // whether it was called and how often.
  shell::registerHook(shell::hooks::kSudokuOpenAllLevels, [&](int) { ++opened; });
  host.setLocale("ja_JP");
  const int before = gold();
  commentReward();
  EXPECT_EQ(gold(), before + 500);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(stage::KeyValueStore::instance().getBool("deal_reputation_result", false));
  ASSERT_EQ(host.toasts().size(), 1u);
  EXPECT_EQ(host.toasts()[0], "好評の後 500 金貨を奨励する");
}

TEST_F(RewardTest, RatingWithoutSudokuStillPays) {
  // SetUp cleared the registry, so no Sudoku hook exists. The gold must not depend on it.
  const int before = gold();
  commentReward();
  EXPECT_EQ(gold(), before + 500);
}

// The host shares through its own screen (mode 1) and answers later; the reward waits 20 s so
// that the share screen has closed.
class ShareRewardTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    host.answer(kGameActHelper, method::kGetShareMode, 1);
    host.accept(kGameActHelper, method::kShareApp);
    auto& kv = stage::KeyValueStore::instance();
    // The daily limit is kept in the store that all tests share. Without removing it, a share from
    // an earlier test could block the first one here.
    kv.remove("user_lastShareDate");
    kv.remove("user_lastShareTime");
    g_stShareData.shareSucceeded = 0;
  }
  // Starts a share with shareResultHandler waiting, then plays the host's answer. State 1 is a
  // success, and 2 and 3 are the failed and cancelled outcomes.
  void shareAndAnswer(int state) {
    zorvane::common::shareApp("t", "t", shareResultHandler, stage::Vec2(420, 660));
    platform::nativeShareResult(0, state);
  }
};

TEST_F(ShareRewardTest, TwoSuccessfulSharesWithinADayPayOnce) {
  const int before = gold();
  shareAndAnswer(1);
  // The success is marked at once, while the gold comes later with the director's frames.
  EXPECT_EQ(g_stShareData.shareSucceeded, 1);
  EXPECT_EQ(gold(), before) << "the reward waits for the share screen to close";
  // 21 seconds is just past the 20-second delay.
  runFor(21);
  EXPECT_EQ(gold(), before + 20);
  ASSERT_EQ(host.toasts().size(), 1u);
  EXPECT_EQ(host.toasts()[0], "Daily share get 20 golds");

  // The second share comes a little over a minute after the first, well within the day. Running
  // another 21 seconds lets a wrongly granted reward show up.
  runFor(60);
  shareAndAnswer(1);
  runFor(21);
  EXPECT_EQ(gold(), before + 20);
  EXPECT_EQ(host.toasts().size(), 1u);
}

TEST_F(ShareRewardTest, AShareADayAndTenMinutesLaterPaysAgain) {
  const int before = gold();
  shareAndAnswer(1);
  runFor(21);
  // Moves the clock by a day and 11 minutes without running frames, which takes the next share
  // past the limit of a day and ten minutes. Both shares then pay 20, 40 in all.
  appclock::advanceMillis(86400.0 * 1000 + 11 * 60 * 1000);
  shareAndAnswer(1);
  runFor(21);
  EXPECT_EQ(gold(), before + 40);
}

TEST_F(ShareRewardTest, FailedOrCancelledSharesPayNothingAndShowNothing) {
  const int before = gold();
  shareAndAnswer(2);
  shareAndAnswer(3);
  // Waits past the reward delay, so a payment scheduled by mistake would be seen.
  runFor(21);
  EXPECT_EQ(gold(), before);
  EXPECT_EQ(g_stShareData.shareSucceeded, 0);
  EXPECT_TRUE(host.toasts().empty());
}

}  // namespace
