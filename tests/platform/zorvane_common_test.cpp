/*
 * Tests the shared platform helpers against a recording host: language lookup, app facts, events,
 * online parameters, sharing, and the rewards for rating and sharing. Most tests set the host's
 * answer, call a helper and compare its return value or the recorded call; "missing" lines take a
 * method away to show the fallback. The reward tests depend on time instead, moving the app clock
 * or running frames, and read the key-value store for what a visit left behind. The comment mode
 * is set again for each test because some tests change it.
 */
#include "platform/zorvane_common.h"

#include <vector>

#include "case_name.h"
#include "host_fixture.h"
#include "platform/native_entry.h"
#include "platform/pub_host.h"
#include "platform/testing/testing_host.h"

namespace zc = zorvane::common;
using platform::TestingHost;

namespace {

class CommonTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    TestingHost::instance().install("en_US");
    zc::setCommentMode(1);
  }
  void TearDown() override {
    TestingHost::instance().uninstall();
    HostTest::TearDown();
  }
  static void answer(const std::string& line) { ASSERT_TRUE(TestingHost::instance().setAnswer(line)) << line; }
  // Returns the calls of one method in the order they came, but empties the whole record, so the
  // others cannot be looked up afterwards.
  static std::vector<platform::RecordedHostCall> callsOf(const std::string& method) {
    std::vector<platform::RecordedHostCall> out;
    for (auto& c : TestingHost::instance().takeCalls())
      if (c.method == method) out.push_back(c);
    return out;
  }
  // Moves only the app clock and runs no frames. That suits checks that compare times; a reward
  // waiting on frames needs runSeconds.
  void advance(int64_t seconds) {
    appclock::advanceMillis(static_cast<double>(seconds) * 1000.0);
  }
};

struct LanguageCase {
  const char* locale;
  int language;
  const char* code;
};

// The lookups work on their arguments alone, so no host fixture is needed.
class SystemLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemLanguageTest, TheLocaleGivesTheSystemLanguageAndItsCode) {
  const auto& c = GetParam();
  EXPECT_EQ(zc::systemLanguageForLocale(c.locale), c.language) << c.locale;
  EXPECT_STREQ(zc::systemLanguageCode(c.language), c.code);
}

// Chinese is split by region: CN, SG and a bare "zh" give 1, TW and HK give 2. The others go by
// language, so de_AT gives 5 like any German. An unlisted language, an empty locale and "C" fall
// back to 0, English.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLanguageTest,
    ::testing::Values(LanguageCase{"en_US", 0, "en"}, LanguageCase{"zh_CN", 1, "zh"}, LanguageCase{"zh_SG", 1, "zh"},
                      LanguageCase{"zh_TW", 2, "zh-TW"}, LanguageCase{"zh_HK", 2, "zh-TW"},
                      LanguageCase{"fr_FR", 3, "fr"}, LanguageCase{"it_IT", 4, "it"}, LanguageCase{"de_AT", 5, "de"},
                      LanguageCase{"es_MX", 6, "es"}, LanguageCase{"es_ES", 6, "es"}, LanguageCase{"nl_NL", 7, "nl"},
                      LanguageCase{"ru_RU", 8, "ru"}, LanguageCase{"ko_KR", 9, "ko"}, LanguageCase{"ja_JP", 10, "ja"},
                      LanguageCase{"hu_HU", 11, "hu"}, LanguageCase{"pt_BR", 12, "pt"}, LanguageCase{"ar_EG", 13, "ar"},
                      LanguageCase{"nb_NO", 14, "nb"}, LanguageCase{"pl_PL", 15, "pl"}, LanguageCase{"tr_TR", 16, "tr"},
                      LanguageCase{"uk_UA", 17, "uk"}, LanguageCase{"ro_RO", 18, "ro"}, LanguageCase{"bg_BG", 19, "bg"},
                      LanguageCase{"sv_SE", 0, "en"}, LanguageCase{"", 0, "en"}, LanguageCase{"C", 0, "en"},
                      LanguageCase{"zh", 1, "zh"}),
    [](const auto& info) { return caseName(info.index, info.param.locale); });

TEST(SystemLanguageCodeTest, ValuesOutsideTheTableGiveEnglish) {
  // The table runs from 0 to 19, so -1 and 20 are the first values outside it on either side.
  for (int v : {-1, 20, 99, -2147483647}) EXPECT_STREQ(zc::systemLanguageCode(v), "en") << v;
}

TEST_F(CommonTest, TheSystemLanguageFollowsTheHostsLocale) {
  answer("getLocaleStatic ja_JP");
  EXPECT_EQ(zc::getSystemLanguage(), 10);
  // Without a locale method the result is 0, the same value as for English.
  answer("missing getLocaleStatic");
  EXPECT_EQ(zc::getSystemLanguage(), 0);
}

TEST_F(CommonTest, AppFactsComeFromTheHost) {
  platform::Settings s;
  s.packageName = "org.example.p";
  s.versionName = "2.3";
  s.channel = "store";
  s.versionType = "HIDDEN_MORE_GAME";
  platform::setSettings(s);
  EXPECT_EQ(zc::getAppPkgName(), "org.example.p");
  EXPECT_EQ(zc::getVersionName(), "2.3");
  EXPECT_EQ(zc::getAppChannel(), "store");
  EXPECT_EQ(zc::getAppVerType(), "HIDDEN_MORE_GAME");
  // An explicit answer wins over the channel in the settings.
  answer("getAppChannelStatic google");
  EXPECT_EQ(zc::getAppChannel(), "google");
}

TEST_F(CommonTest, ShareAndFeedbackButtonsShowWhenTheHostCannotAnswer) {
  EXPECT_TRUE(zc::isShowShare());
  EXPECT_TRUE(PUB_IsShowShare());
  answer("isShowShare 0");
  answer("isShowFeedback 0");
  EXPECT_FALSE(zc::isShowShare());
  EXPECT_FALSE(PUB_IsShowShare());
  EXPECT_FALSE(zc::isShowFeedback());
  // Taking the method away after a "0" shows that the fallback is to show the button, and that the
  // earlier answer is not remembered.
  answer("missing isShowShare");
  answer("missing isShowFeedback");
  EXPECT_TRUE(PUB_IsShowShare());
  EXPECT_TRUE(zc::isShowFeedback());
}

TEST_F(CommonTest, TheMarketTestIsZeroWithoutAHost) {
  answer("getAppLocal 1");
  EXPECT_EQ(PUB_getAppLocal(), 1);
  // The fallback here is 0, the opposite of the share and feedback buttons, which count as shown
  // without a host.
  answer("missing getAppLocal");
  EXPECT_EQ(PUB_getAppLocal(), 0);
}

TEST_F(CommonTest, EventsReachTheHostWithTheirArguments) {
  zc::onEvent("starttimes", "Shudo_2");
  zc::onEvent("show_video", "over", 3);
  // The duration is passed on as given, with no change of unit: 125000 goes in and 125000 comes
  // out.
  zc::onEventDuration("playtime", "Shudo_2", 125000);
  const auto events = TestingHost::instance().takeCalls();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].args, (platform::HostArgs{std::string("starttimes"), std::string("Shudo_2")}));
  EXPECT_EQ(events[1].args, (platform::HostArgs{std::string("show_video"), std::string("over"), 3}));
  EXPECT_EQ(events[2].method, "onEventDuration");
  EXPECT_EQ(events[2].args, (platform::HostArgs{std::string("playtime"), std::string("Shudo_2"), 125000}));
}

TEST_F(CommonTest, OnlineParametersAreEmptyUntilTheHostHasOne) {
  EXPECT_EQ(zc::getOnlineConfigParams("shuduads"), "");
  answer("param shuduads 4");
  EXPECT_EQ(zc::getOnlineConfigParams("shuduads"), "4");
  answer("missing getOnlineConfigParams");
  EXPECT_EQ(zc::getOnlineConfigParams("shuduads"), "");
}

// ---- sharing --------------------------------------------------------------------------------

struct ShareCase {
  const char* answerLine;
  int expectedState;  // 0: no answer
};

class ShareResultTest : public CommonTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareResultTest, TheHostsAnswerReachesTheCallbackOnce) {
  answer(GetParam().answerLine);
  std::vector<int> states;
  zc::shareApp("Title", "Play with me", [&](int, int state) { states.push_back(state); }, stage::Vec2(420, 660));
  const auto shares = callsOf("shareApp");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(platform::hostValueToString(shares[0].args.at(0)), "Title");
  // The message carries the share link (here the "share_url" setting).
  EXPECT_EQ(platform::hostValueToString(shares[0].args.at(1)), "Play with me " + platform::settings().shareUrl);
  runFrames(2);
  if (GetParam().expectedState == 0) {
    EXPECT_TRUE(states.empty());
    // With no answer the share must stay pending, not be reported as failed.
    EXPECT_TRUE(zc::hasPendingShare());
  } else {
    EXPECT_EQ(states, std::vector<int>{GetParam().expectedState});
    // The first answer used up the callback, so this one must not add a second state.
    platform::nativeAfterShareApp(0);  // a late duplicate pays nothing
    EXPECT_EQ(states.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareResultTest,
                         ::testing::Values(ShareCase{"share 1", 1}, ShareCase{"share 2", 2}, ShareCase{"share 3", 3},
                                           ShareCase{"share 0", 0}),
                         [](const auto& info) { return caseName(info.index, info.param.answerLine); });

TEST_F(CommonTest, WithoutAShareRouteTheShareFailsAtOnce) {
  // No share mode: the share kit; a host without it fails the share at once.
  answer("getShareMode 0");
  answer("missing showShareMenu");
  int state = 0;
  zc::shareApp("t", "x", [&](int, int s) { state = s; }, stage::Vec2());
  // State 2 is already there although no frame has run: the failure is reported inside shareApp.
  EXPECT_EQ(state, 2);
  EXPECT_TRUE(callsOf("shareApp").empty());
}

TEST_F(CommonTest, SystemShareGoesThroughTheSystemShareMethod) {
  answer("getShareMode 2");
  int state = 0;
  zc::shareApp("t", "x", [&](int, int s) { state = s; }, stage::Vec2());
  // Counted before the frame, since the request goes out at once while its result, state 1, comes
  // with the next frame.
  EXPECT_EQ(callsOf("shareAppBySys").size(), 1u);
  runFrames(1);
  EXPECT_EQ(state, 1);
}

// ---- rating and share rewards ---------------------------------------------------------------

TEST_F(CommonTest, ARatingRewardIsPaidOnceAfterTheMinimumTime) {
  zc::setCommentMode(2);
  platform::nativeAfterComment();
  // The visit adds one to the stored count and writes the current mode, 2, as the flag;
  // checkComment later decides on the payment.
  EXPECT_EQ(kv().getInt("user_commentCount"), 1);
  EXPECT_EQ(kv().getInt("user_commentFlag"), 2);
  int paid = 0;
  advance(5);
  // Only 5 of the 10 required seconds have passed. The refusal must not use up the visit, because
  // the next check, at 15 seconds, has to pay.
  EXPECT_FALSE(zc::checkComment([&] { ++paid; }, 10));
  EXPECT_EQ(paid, 0);
  advance(10);
  EXPECT_TRUE(zc::checkComment([&] { ++paid; }, 10));
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(zc::isRewardComment());
  // A second visit still raises the count to 2, but the reward has been paid, so even 100 more
  // seconds bring nothing.
  platform::nativeAfterComment();
  advance(100);
  EXPECT_FALSE(zc::checkComment([&] { ++paid; }, 10));
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(kv().getInt("user_commentCount"), 2);
}

TEST_F(CommonTest, AVisitInAModeWithoutRewardPaysNothingEver) {
  zc::setCommentMode(1);
  zc::afterComment();
  advance(1000);
  int paid = 0;
  EXPECT_FALSE(zc::checkComment([&] { ++paid; }, 10));
  EXPECT_EQ(paid, 0);
  // The visit counts as already rewarded although paid stayed 0, which is what keeps a later check
  // from paying.
  EXPECT_TRUE(zc::isRewardComment());
}

TEST_F(CommonTest, WithoutAVisitNothingIsPaid) {
  int paid = 0;
  // The minimum time is 0, so waiting cannot be the reason for the refusal: the missing visit is.
  EXPECT_FALSE(zc::checkComment([&] { ++paid; }, 0));
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(zc::isRewardComment());
}

TEST_F(CommonTest, VersionTypeMarkersLimitAndHideRating) {
  platform::Settings s;
  s.versionType = "NO_COMMENT_REWARD";
  platform::setSettings(s);
  EXPECT_TRUE(zc::isLimitComment());
  EXPECT_FALSE(zc::isHiddenComment());

  // Hiding is measured from the first play time, so it is stored as now before the clock moves.
  kv().setInt("user_firstPlayTime", static_cast<int>(appclock::nowSeconds()));
  s.versionType = "HIDDEN_COMMENT";
  platform::setSettings(s);
  EXPECT_FALSE(zc::isLimitComment());
  EXPECT_TRUE(zc::isHiddenComment());
  // A marker without a number hides rating for one day; at exactly 86400 seconds it shows again.
  advance(86400);
  EXPECT_FALSE(zc::isHiddenComment());
  // The number sets the days: with 6, rating is still hidden one day in. With 0 it stays hidden
  // without end, here after 101 days.
  s.versionType = "HIDDEN_COMMENT6";
  platform::setSettings(s);
  EXPECT_TRUE(zc::isHiddenComment());
  s.versionType = "HIDDEN_COMMENT0";
  platform::setSettings(s);
  advance(86400 * 100);
  EXPECT_TRUE(zc::isHiddenComment());
}

TEST_F(CommonTest, AShareRightAfterARewardedSharePaysNothingAndAfterTheWindowPaysAgain) {
  // In this mode the reward is paid inside checkShare, so paid can be compared without running
  // frames.
  answer("getShareMode 3");  // no host share screen to wait for
  int paid = 0;
  EXPECT_TRUE(zc::checkShare([&] { ++paid; }, 86400));
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(zc::isRewardShare(86400));
  advance(600);
  EXPECT_FALSE(zc::checkShare([&] { ++paid; }, 86400));
  EXPECT_EQ(paid, 1);
  // Now 87000 seconds after the paid share, past the window of 86400. The refused share at 600
  // seconds did not start a new window.
  advance(86400);
  EXPECT_FALSE(zc::isRewardShare(86400));
  EXPECT_TRUE(zc::checkShare([&] { ++paid; }, 86400));
  EXPECT_EQ(paid, 2);
}

TEST_F(CommonTest, WithTheHostsShareScreenTheRewardWaitsTwentySeconds) {
  int paid = 0;
  // True means that the reward was granted, not yet paid: the callback runs only once the wait is
  // over.
  EXPECT_TRUE(zc::checkShare([&] { ++paid; }, 86400));
  runSeconds(19.5f);
  EXPECT_EQ(paid, 0);
  // Brings the total to 20.5 seconds, so the two checks enclose the 20 second mark from both
  // sides.
  runSeconds(1.f);
  EXPECT_EQ(paid, 1);
}

}  // namespace
