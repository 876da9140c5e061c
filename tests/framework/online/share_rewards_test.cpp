// Shares by the host's share mode with the server's share configuration, and the daily share
// reward across a restart of the app.
#include <gtest/gtest.h>

#include "framework/my_user_helper.h"
#include "framework/online/kvl_common_param_get.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "platform/zorvane_common.h"
#include "tests/framework/profile_fixture.h"
#include "util/app_clock.h"

namespace {

namespace zc = zorvane::common;
using platform::TestingHost;

constexpr int64_t kStart = 1767268800;  // 2026-01-01 12:00 UTC

class ShareTest : public ProfileDirTest {
 protected:
  void SetUp() override {
    ProfileDirTest::SetUp();
    appclock::enableSimulated(kStart);
    TestingHost::instance().install();
    TestingHost::instance().takeCalls();
  }
  void TearDown() override {
    TestingHost::instance().uninstall();
    platform::setSettings(platform::Settings{});
    zc::setShareConfigSource(nullptr);
    ProfileDirTest::TearDown();
  }
  void answer(const std::string& line) { ASSERT_TRUE(TestingHost::instance().setAnswer(line)); }
  // The arguments of the one call of method since the last look.
  std::vector<std::string> argsOf(const std::string& method) {
    std::vector<std::string> out;
    for (const auto& c : TestingHost::instance().takeCalls())
      if (c.method == method)
        for (const auto& a : c.args)
          out.push_back(std::holds_alternative<int>(a) ? std::to_string(std::get<int>(a)) : platform::hostValueToString(a));
    return out;
  }
  void versionType(const std::string& type) {
    platform::Settings s = platform::settings();
    s.versionType = type;
    platform::setSettings(s);
  }
};

TEST(ShareMessage, TextAndLinkByTheirSources) {
  struct Case {
    const char *caller, *config, *configLink, *host;
    bool noUrl;
    const char *text, *link;
  } cases[] = {
      {"caller", "", "", "https://h/", false, "caller", "https://h/"},
      {"caller", "server text", "https://s/", "https://h/", false, "server text", "https://s/"},
      // A link inside the text is taken when no other is there, and cut from the text.
      {"Play now: http://t.example/x", "", "", "", false, "Play now:", "http://t.example/x"},
      {"Play now http://t/ 下载地址", "", "https://s/", "", false, "Play now", "https://s/"},
      {"好玩的数独下载地址：", "", "", "https://h/", false, "好玩的数独", "https://h/"},
      {"caller", "", "https://s/", "", true, "caller", ""},
      // Only web addresses: a link of another scheme from the server or the host is left out.
      {"caller", "", "javascript:alert(1)", "https://h/", false, "caller", "https://h/"},
      {"caller", "", "JavaScript:alert(1)", "", false, "caller", ""},
      {"caller", "", "file:///etc/passwd", "intent://x", false, "caller", ""},
      {"caller", "", "https://s/\r\nX: y", "", false, "caller", ""},
      {"see httpx:evil", "", "", "", false, "see", ""},
      {"caller", "", "HTTPS://S.EXAMPLE/", "", false, "caller", "HTTPS://S.EXAMPLE/"},
  };
  for (const auto& c : cases) {
    const auto m = zc::composeShareMessage(c.caller, c.config, c.configLink, c.host, c.noUrl);
    EXPECT_EQ(m.text, c.text) << c.caller;
    EXPECT_EQ(m.link, c.link) << c.caller;
    EXPECT_EQ(m.message, m.link.empty() ? m.text : m.text + " " + m.link);
  }
}

TEST_F(ShareTest, TheShareConfigurationOfTheServerGoesIntoEveryShareMode) {
  const std::string config = R"({"kvl_sharecontent1": "Server text", "kvl_shareurl1": "https://s.example/"})";
  ns_common::MyUserHelper::getInstance()->setCheckShareConfig(config.c_str(), int(config.size()));
  // The worker's start installs the profile store as the source of share texts.
  auto* worker = ns_common::KvlCommonParamGet::getInstance();
  ns_common::KvlCommonParamGet::Rhythm r;
  r.autoPasses = false;
  worker->setRhythm(r);
  worker->init();

  zc::shareApp("Title", "caller text", nullptr, stage::Vec2());
  EXPECT_EQ(argsOf("shareApp").at(1), "Server text https://s.example/");
  answer("getShareMode 2");
  zc::shareApp("Title", "caller text", nullptr, stage::Vec2());
  const auto sys = argsOf("shareAppBySys");
  ASSERT_EQ(sys.size(), 3u);
  EXPECT_EQ(sys[0], "Server text");
  EXPECT_EQ(sys[2], "https://s.example/");
  ns_common::KvlCommonParamGet::destroy();
}

TEST_F(ShareTest, WithoutAShareModeTheShareKitSharesOrExplainsWhyNot) {
  answer("getShareMode 0");
  const std::string longText = "A very long share text about puzzles and more http://t.example/";
  zc::shareApp("t", longText, nullptr, stage::Vec2());
  const auto menu = argsOf("showShareMenu");
  ASSERT_EQ(menu.size(), 5u);
  EXPECT_EQ(menu[0], longText.substr(0, 30));  // cut after 30 characters, before the link
  EXPECT_EQ(menu[1], longText);
  EXPECT_EQ(menu[2], platform::settings().shareUrl);
  EXPECT_EQ(menu[4], "0");

  versionType("NO_SHAREURL");
  zc::shareApp("t", "short", nullptr, stage::Vec2());
  const auto direct = argsOf("shareToPlatform");
  ASSERT_FALSE(direct.empty());
  EXPECT_EQ(direct[0], "22");

  platform::Settings s = platform::settings();
  s.shareUrl = "";
  platform::setSettings(s);
  int state = 0;
  zc::shareApp("t", "no link at all", [&](int, int st) { state = st; }, stage::Vec2());
  EXPECT_EQ(state, 2);
  EXPECT_EQ(TestingHost::instance().lastToast(), "分享内容中没有包含分享链接，请修改");
  EXPECT_TRUE(argsOf("showShareMenu").empty());
}

TEST_F(ShareTest, TheTenMinuteWindowHoldsAcrossARestart) {
  answer("getShareMode 3");  // the reward at once
  int paid = 0;
  auto reward = [&] { ++paid; };
  appclock::advanceMillis(899000);  // a long first run: the tick is far along
  EXPECT_TRUE(zc::checkShare(reward, 0));
  EXPECT_EQ(paid, 1);
  // The app starts again five minutes later: its tick starts low again, the wall clock does not.
  appclock::enableSimulated(kStart + 899 + 300);
  EXPECT_FALSE(zc::checkShare(reward, 0)) << "only five minutes since the rewarded share";
  EXPECT_EQ(paid, 1);
  appclock::advanceMillis(301000);
  EXPECT_TRUE(zc::checkShare(reward, 0));
  EXPECT_EQ(paid, 2);
}

TEST_F(ShareTest, AShareRecordedByAnOlderBuildStillCountsByItsTick) {
  answer("getShareMode 3");
  store().setString("user_lastShareDate", "2026-01-01 11:00:00");
  store().setInt("user_lastShareTime", 500);  // tick only, no wall-clock time beside it
  int paid = 0;
  EXPECT_FALSE(zc::checkShare([&] { ++paid; }, 0)) << "the tick says half a second ago";
  appclock::advanceMillis(600001);
  EXPECT_TRUE(zc::checkShare([&] { ++paid; }, 0));
  EXPECT_EQ(paid, 1);
}

}  // namespace
