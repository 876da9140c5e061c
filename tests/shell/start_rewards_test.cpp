// The rewards of the start menu end to end: the video button, the share button and the share
// action with a score, with what the host is asked and what the player is paid and told.
#include "start_app_session.h"

#include <algorithm>

namespace {

using menutest::AppSession;
using menutest::SessionOptions;

// One language of the player and the exact toast expected in it.
struct VideoCase {
  const char* locale;
  const char* toast;
};

class VideoButton : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoButton, AWatchedVideoPaysOneHundredWithOneToastInThePlayersLanguage) {
  SessionOptions o;
  o.locale = GetParam().locale;
  AppSession app(o);
  // Read after start-up, so gold given during the launch is already part of the starting balance.
  const int before = app.gold();
  // Discards the start-up calls; otherwise their toasts would count in the comparison below.
  app.hostCalls();
  auto video = app.find("VideoBtn");
  ASSERT_TRUE(video.IsObject());
  app.cmd("tap " + std::to_string(video["x"].GetFloat()) + " " + std::to_string(video["y"].GetFloat()));
  app.cmd("frames 3");
  EXPECT_EQ(app.gold(), before + 100);
  auto calls = app.hostCalls();
  auto methods = AppSession::methods(calls);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "showVideoStatic"), 1);
  EXPECT_EQ(AppSession::toasts(calls), std::vector<std::string>{GetParam().toast});
  // Follows the show_video event: the last one decides, and its second argument must be "over".
  bool event = false;
  for (const auto& c : calls)
    if (c.method == "onEvent" && c.args.size() >= 2 && platform::hostValueToString(c.args[0]) == "show_video")
      event = platform::hostValueToString(c.args[1]) == "over";
  EXPECT_TRUE(event);
}

// Both Chinese locales expect the same text, and Spanish, which has no text of its own here,
// expects the English one.
INSTANTIATE_TEST_SUITE_P(Languages, VideoButton,
                         ::testing::Values(VideoCase{"en_US", "Get 100 Golds"}, VideoCase{"zh_CN", "得到100金币"},
                                           VideoCase{"zh_TW", "得到100金币"}, VideoCase{"ja_JP", "得100金貨"},
                                           VideoCase{"es_MX", "Get 100 Golds"}));

TEST(MenuRewards, AVideoClosedEarlyPaysNothing) {
  SessionOptions o;
  // This answer makes the host report the video as not watched to its end, which must leave both
  // the balance and the toasts untouched.
  o.answers = {"video 1"};
  AppSession app(o);
  const int before = app.gold();
  app.hostCalls();
  auto video = app.find("VideoBtn");
  ASSERT_TRUE(video.IsObject());
  app.cmd("tap " + std::to_string(video["x"].GetFloat()) + " " + std::to_string(video["y"].GetFloat()));
  app.cmd("frames 3");
  EXPECT_EQ(app.gold(), before);
  EXPECT_TRUE(AppSession::toasts(app.hostCalls()).empty());
}

TEST(MenuRewards, TwoSharesWithinADayPayTwentyOnce) {
  AppSession app;
  const int before = app.gold();
  app.hostCalls();
  ASSERT_TRUE(app.tapPicture("StartScene/Share.png"));
  app.cmd("frames 2");
  auto calls = app.hostCalls();
  auto methods = AppSession::methods(calls);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "shareApp"), 1);
  EXPECT_EQ(app.gold(), before) << "paid once the share screen has surely closed";
  // The reward is due between 19 and 21 seconds after the share. The first skip stops just short
  // of it and the second passes it.
  app.skip(19);
  EXPECT_EQ(app.gold(), before);
  app.skip(2);
  EXPECT_EQ(app.gold(), before + 20);
  // Reading the toasts also empties the call list, so the later check for no toast sees the second
  // share alone.
  EXPECT_EQ(AppSession::toasts(app.hostCalls()), std::vector<std::string>{"Daily share get 20 golds"});

  app.skip(60);
  ASSERT_TRUE(app.tapPicture("StartScene/Share.png"));
  // The same wait that let the first share be paid, so an unpaid second share is refused and not
  // just late.
  app.skip(21);
  EXPECT_EQ(app.gold(), before + 20) << "a share a minute later pays nothing";
  EXPECT_TRUE(AppSession::toasts(app.hostCalls()).empty());

  // A day and a quarter of an hour of play later.
  app.skip(86400 + 900);
  ASSERT_TRUE(app.tapPicture("StartScene/Share.png"));
  app.skip(21);
  EXPECT_EQ(app.gold(), before + 40) << "the next day pays again";
}

TEST(MenuRewards, ACancelledShareLogsAndPaysNothing) {
  SessionOptions o;
  o.answers = {"share 3"};
  AppSession app(o);
  const int before = app.gold();
  ASSERT_TRUE(app.tapPicture("StartScene/Share.png"));
  // Waits past the moment at which a completed share would have been paid.
  app.skip(21);
  EXPECT_EQ(app.gold(), before);
}

TEST(MenuRewards, AScoreShareReplacesOnlyTheFirstPlaceholder) {
  SessionOptions o;
  // Sets the share text for this session with the placeholder twice. A score of 1234 goes into the
  // first, and the second must come through unchanged.
  o.answers = {"param EnShare2 My score: {0}, beat {0}!"};
  AppSession app(o);
  app.hostCalls();
  app.cmd("shareapp 1234");
  std::string shared;
  for (const auto& c : app.hostCalls())
    if (c.method == "shareApp" && c.args.size() >= 2) shared = platform::hostValueToString(c.args[0]);
  EXPECT_EQ(shared, "My score: 1234, beat {0}!");  // the title; the message adds the share link
}

TEST(MenuRewards, TheMenusShareSendsTheDefaultTextOfTheLanguage) {
  SessionOptions o;
  o.locale = "ja_JP";
  AppSession app(o);
  app.hostCalls();
  ASSERT_TRUE(app.tapPicture("StartScene/Share.png"));
  std::string title, text;
  for (const auto& c : app.hostCalls())
    if (c.method == "shareApp" && c.args.size() >= 2) {
      title = platform::hostValueToString(c.args[0]);
      text = platform::hostValueToString(c.args[1]);
    }
  // The message is the text before its link, a blank, then the link.
  const size_t link = title.find("http");
  // Must stop the test here: without a link the position is npos, and substr would throw.
  ASSERT_NE(link, std::string::npos);
  EXPECT_EQ(text, title.substr(0, link) + " " + title.substr(link));
  // Searching backwards from position 0 can match at the very start alone, so this checks that the
  // text begins with the Japanese words.
  EXPECT_EQ(text.rfind("このゲームは博士に悩ませ", 0), 0u) << text;
}

}  // namespace
