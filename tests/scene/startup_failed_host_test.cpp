// A host without its start call: the start-error toast in the system language, and the app ends
// by itself without counting the start.
#include "startup_session.h"

namespace {

using startup_test::DriverSession;

struct FailedCase {
  const char* locale;
  const char* toast;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailedCase& c, std::ostream* os) { *os << c.locale; }

class StartupFailedHost : public ::testing::TestWithParam<FailedCase> {};

TEST_P(StartupFailedHost, TheToastIsShownAndTheAppEndsWithoutCounting) {
  {
    DriverSession session;
    SKIP_UNLESS_APP_RUNS(session);
  }
  std::string dataDir;
  {
    startup_test::EarlyAnswers answers("missing initGame");
    DriverSession app({"--locale", GetParam().locale});
    app.keepDataDir();
    dataDir = app.dataDir();
    // The app is ending: no command is answered any more.
    EXPECT_EQ(app.sendRaw("frames 1"), "");
    EXPECT_GE(app.finish(), 0);  // ended on its own, not killed
  }
  const std::string log = startup_test::fileText(dataDir + "/tessera.log");
  EXPECT_NE(log.find(std::string("toast: ") + GetParam().toast), std::string::npos) << log;

  // The next start with a working host is the first one counted.
  {
    DriverSession next({"--locale", GetParam().locale}, dataDir);
    auto plays = next.send("kv user_playTimes");
    ASSERT_TRUE(plays["ok"].GetBool());
    EXPECT_EQ(plays["value"].GetInt(), 1);
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupFailedHost,
                         ::testing::Values(FailedCase{"en_US", "Game Start Error"}, FailedCase{"zh_CN", "游戏初始化错误"},
                                           FailedCase{"ja_JP", "Game Start Error"}),
                         [](const auto& info) { return std::string(info.param.locale); });

}  // namespace
