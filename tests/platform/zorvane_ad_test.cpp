/*
 * Checks how ZorvaneAd turns game requests into host calls: interstitials shown on every k-th
 * request, videos with one waiting callback, and banners. The interstitial count belongs to
 * ZorvaneAd and outlives a test, so the fixture resets it after installing the recording host.
 * Video answers come back through frames, so those tests run frames before they look at the
 * result, except where the host has no video method.
 */
#include "platform/zorvane_ad.h"

#include <vector>

#include "case_name.h"
#include "host_fixture.h"
#include "platform/testing/testing_host.h"

namespace {

using platform::TestingHost;

class ZorvaneAdTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    TestingHost::instance().install("en_US");
    ZorvaneAd::resetInterstitialCount();
  }
  void TearDown() override {
    TestingHost::instance().uninstall();
    HostTest::TearDown();
  }
  // Empties the record as it counts, so calls of other methods are lost and each use sees only the
  // calls since the last one.
  static int callsOf(const std::string& method) {
    int n = 0;
    for (const auto& c : TestingHost::instance().takeCalls())
      if (c.method == method) ++n;
    return n;
  }
  static void answer(const std::string& line) { ASSERT_TRUE(TestingHost::instance().setAnswer(line)) << line; }
};

// A positive whole number in param replaces n: "2" with n = 5 shows on requests 2 and 4. With "0",
// "-3", "abc", an empty text or no parameter, n itself decides.
struct InterstitialCase {
  const char* param;  // the host's "interadtimes", nullptr for none
  int n;
  std::vector<bool> shows;
};

class InterstitialCountTest : public ZorvaneAdTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialCountTest, ShowsOnTheKthRequestAndCountsAgain) {
  const auto& c = GetParam();
  if (c.param) answer(std::string("param interadtimes ") + c.param);
  TestingHost::instance().takeCalls();
  std::vector<bool> shows;
  int hostShows = 0;
  for (size_t i = 0; i < c.shows.size(); ++i) {
    shows.push_back(ZorvaneAd::showInterstitial(c.n));
    // Adding up per request works because each count empties the record; the sum must equal the
    // number of true entries.
    hostShows += callsOf("showInterstitialStatic");
  }
  EXPECT_EQ(shows, c.shows);
  EXPECT_EQ(hostShows, static_cast<int>(std::count(c.shows.begin(), c.shows.end(), true)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialCountTest,
    ::testing::Values(InterstitialCase{nullptr, 1, {true, true, true}},
                      InterstitialCase{nullptr, 3, {false, false, true, false, false, true}},
                      InterstitialCase{"2", 5, {false, true, false, true}},
                      InterstitialCase{"1", 4, {true, true}},
                      InterstitialCase{"0", 2, {false, true}},
                      InterstitialCase{"-3", 2, {false, true}},
                      InterstitialCase{"abc", 2, {false, true}},
                      InterstitialCase{"", 3, {false, false, true}}),
    [](const auto& info) {
      return caseName(info.index, std::string(info.param.param ? info.param.param : "none") + "_n" + std::to_string(info.param.n));
    });

TEST_F(ZorvaneAdTest, TheCountNeverPassesTheLimitWhenNoShowComes) {
  // The limit of 20000 is never reached in 10005 requests, so nothing resets the count and only
  // its cap can keep it at 9999 or below.
  for (int i = 0; i < 10005; ++i) EXPECT_FALSE(ZorvaneAd::showInterstitial(20000));
  EXPECT_LE(ZorvaneAd::interstitialCount(), 9999);
  EXPECT_EQ(callsOf("showInterstitialStatic"), 0);
}

TEST_F(ZorvaneAdTest, AVideoAsksTheHostWithItsFlagAndTheCallbackHearsTheResultOnce) {
  std::vector<int> results;
  ZorvaneAd::playVideo(1, [&](int code) { results.push_back(code); });
  const auto calls = TestingHost::instance().takeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "showVideoStatic");
  EXPECT_EQ(calls[0].args, (platform::HostArgs{1}));
  EXPECT_TRUE(results.empty());  // the host answers later, like a real video
  runFrames(2);
  EXPECT_EQ(results, std::vector<int>{0});
  // The first answer used up the callback, so this one finds nobody to pay.
  ZorvaneAd::afterVideo(0);  // a stray second answer pays nothing
  EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(ZorvaneAdTest, AVideoClosedEarlyReportsItsCode) {
  answer("video 1");
  // The start value is no code the test expects, so a callback that never ran would be noticed.
  int result = -100;
  ZorvaneAd::playVideo(0, [&](int code) { result = code; });
  runFrames(1);
  EXPECT_EQ(result, 1);
}

TEST_F(ZorvaneAdTest, ANewVideoReplacesTheWaitingCallback) {
  int first = 0, second = 0;
  ZorvaneAd::playVideo(0, [&](int) { ++first; });
  // Only one callback can wait. Two frames leave room for answers to both requests, yet the second
  // callback runs once and the first not at all.
  ZorvaneAd::playVideo(0, [&](int) { ++second; });
  runFrames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(ZorvaneAdTest, WithoutAVideoHostTheCallbackHearsNotWatchedAtOnce) {
  answer("missing showVideoStatic");
  int result = 0;
  bool called = false;
  ZorvaneAd::playVideo(0, [&](int code) { called = true; result = code; });
  // No frame has run: the callback was called inside playVideo, with a code other than 0, the code
  // of a watched video.
  EXPECT_TRUE(called);
  EXPECT_NE(result, 0);
  EXPECT_FALSE(ZorvaneAd::hasPendingVideo());
}

TEST_F(ZorvaneAdTest, BannerOffsetsComeFromTheHostAndAreZeroWithoutOne) {
  for (const char* key : {"ShuDuAdOffset", "tetris_free", "pjlbx_free"}) EXPECT_EQ(ZorvaneAd::getAdBannerOffset(key), 0);
  answer("getBannerOffsetStatic 96");
  EXPECT_EQ(ZorvaneAd::getAdBannerOffset("tetris_free"), 96);
  const auto calls = TestingHost::instance().takeCalls();
  ASSERT_FALSE(calls.empty());
  // Earlier offset queries are in the record too, so only the last call is compared; it must carry
  // the key unchanged.
  EXPECT_EQ(calls.back().args, (platform::HostArgs{std::string("tetris_free")}));
  answer("missing getBannerOffsetStatic");
  EXPECT_EQ(ZorvaneAd::getAdBannerOffset("tetris_free"), 0);
}

TEST_F(ZorvaneAdTest, BannerCallsReachTheHost) {
  ZorvaneAd::showBanner(1);
  ZorvaneAd::hideBanner();
  const auto calls = TestingHost::instance().takeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "showBannerStatic");
  EXPECT_EQ(calls[0].args, (platform::HostArgs{1}));
  EXPECT_EQ(calls[1].method, "hideBannerStatic");
}

}  // namespace
