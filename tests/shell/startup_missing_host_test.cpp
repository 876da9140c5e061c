// A host without its start call: the player is told in the system language and the app ends.
#include "shell/language.h"
#include "stage/application.h"
#include "startup_fixture.h"

namespace {

struct MissingCase {
  const char* locale;
  const char* toast;
};

class StartupMissingHostTest : public StartupTest, public ::testing::WithParamInterface<MissingCase> {
 protected:
  std::string locale() const override { return GetParam().locale; }
};

TEST_P(StartupMissingHostTest, TheStartErrorToastIsShownAndTheAppEndsWithoutCounting) {
  ASSERT_TRUE(host().setAnswer("missing initGame"));
  EXPECT_FALSE(shell::runStartup());
  EXPECT_EQ(host().lastToast(), GetParam().toast);
  EXPECT_TRUE(stage::Application::instance().quitting());
  EXPECT_EQ(kv().getInt("user_playTimes"), 0);
  EXPECT_EQ(kv().getInt("user_firstPlayTime"), 0);
  EXPECT_FALSE(zorvane::common::isAppInited());
  // The rest of the start still ran until the engine stops.
  EXPECT_EQ(stage::FileUtils::instance().searchPaths(), asSearched(shell::searchPathsForVariant(shell::getLanguageVariant())));
  EXPECT_NE(stage::Director::instance().runningScene(), nullptr);
}

// Only simplified Chinese as the system language reads the Chinese text; traditional Chinese
// and every other language read the English one.
INSTANTIATE_TEST_SUITE_P(Cases, StartupMissingHostTest,
                         ::testing::Values(MissingCase{"en_US", "Game Start Error"}, MissingCase{"zh_CN", "游戏初始化错误"},
                                           MissingCase{"zh_SG", "游戏初始化错误"}, MissingCase{"zh_TW", "Game Start Error"},
                                           MissingCase{"ja_JP", "Game Start Error"}),
                         [](const auto& info) { return caseName(info.param.locale); });

}  // namespace
