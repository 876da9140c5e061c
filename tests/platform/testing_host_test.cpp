/*
 * Checks the host used for testing, which records every call the game makes and answers with
 * values a test can change. Answers are set as lines of text, straight from code, through the
 * driver's "answer" command, or from an environment variable read at installation. The recorded
 * calls can be taken as objects or listed as JSON through the driver's "host" command. The host is
 * a single global object, so each test installs it afresh and takes it down again.
 */
#include "platform/testing/testing_host.h"

#include <cstdlib>

#include "case_name.h"
#include "host_fixture.h"
#include "platform/host_classes.h"
#include "platform/zorvane_common.h"
#include "stage/driver/driver.h"

namespace zc = zorvane::common;
using platform::TestingHost;

namespace {

class TestingHostTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Cleared before the installation, which reads it; a value from the surrounding shell would
    // otherwise change the answers.
    unsetenv("TESSERA_HOST_ANSWERS");
    TestingHost::instance().install("zh_CN");
  }
  // The variable and the driver commands belong to the whole process and would live on into later
  // tests. The host is uninstalled before the base fixture clears the registry.
  void TearDown() override {
    unsetenv("TESSERA_HOST_ANSWERS");
    stage::Driver::removeCommand("host");
    stage::Driver::removeCommand("answer");
    TestingHost::instance().uninstall();
    HostTest::TearDown();
  }
  static TestingHost& host() { return TestingHost::instance(); }
};

// Setting an answer is not itself a call, so just the toast and initGame are recorded, in that
// order. takeCalls hands over what came since the last take, so the second take is empty, while
// allCalls still holds both.
TEST_F(TestingHostTest, EveryCallIsRecordedWithItsArgumentsEvenWhenUnreachable) {
  zc::showToast("金币不足");
  ASSERT_TRUE(host().setAnswer("missing initGame"));
  EXPECT_FALSE(CKvlJniHelper::getInstance().callStaticVoidMethod(platform::host::kMainActivity, "initGame"));
  const auto calls = host().takeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].cls, platform::host::kMainActivity);
  EXPECT_EQ(calls[0].method, "showHintStatic");
  EXPECT_EQ(calls[0].args, (platform::HostArgs{std::string("金币不足")}));
  EXPECT_EQ(calls[1].method, "initGame");
  EXPECT_EQ(host().lastToast(), "金币不足");
  EXPECT_TRUE(host().takeCalls().empty());
  EXPECT_EQ(host().allCalls().size(), 2u);
}

TEST_F(TestingHostTest, APresentAnswerUndoesAMissingOne) {
  ASSERT_TRUE(host().setAnswer("missing isShowVideoStatic"));
  EXPECT_FALSE(CKvlJniHelper::getInstance().hasMethod(platform::host::kAdsManager, "isShowVideoStatic"));
  ASSERT_TRUE(host().setAnswer("present isShowVideoStatic"));
  EXPECT_TRUE(CKvlJniHelper::getInstance().callStaticBoolMethod(platform::host::kAdsManager, "isShowVideoStatic"));
}

TEST_F(TestingHostTest, TheLocaleGivenAtInstallIsReported) {
  EXPECT_EQ(zc::getLocale(), "zh_CN");
  EXPECT_EQ(zc::getSystemLanguage(), 1);
}

struct BadAnswer {
  const char* line;
};
class TestingHostBadAnswerTest : public TestingHostTest, public ::testing::WithParamInterface<BadAnswer> {};

// The reason is written only through the optional second argument; it must not be empty, so that
// whoever typed the line can be told what was wrong.
TEST_P(TestingHostBadAnswerTest, AnAnswerItCannotUseIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(host().setAnswer(GetParam().line, &error)) << GetParam().line;
  EXPECT_FALSE(error.empty());
}

// Refused are an empty line, a name without its value, unknown names, and values that do not suit
// the method, such as "maybe" for a yes or no and "two" for a number.
INSTANTIATE_TEST_SUITE_P(Cases, TestingHostBadAnswerTest,
                         ::testing::Values(BadAnswer{""}, BadAnswer{"video"}, BadAnswer{"video x"},
                                           BadAnswer{"share 5"}, BadAnswer{"missing"}, BadAnswer{"teleport 1"},
                                           BadAnswer{"showHintStatic hello"}, BadAnswer{"isVideoReadyStatic maybe"},
                                           BadAnswer{"getShareMode two"}),
                         [](const auto& info) { return caseName(info.index, info.param.line); });

// Quotes and line breaks in arguments are escaped, and the number 3 stays a number without quotes.
TEST_F(TestingHostTest, CallsAreListedAsJson) {
  zc::showToast("say \"hi\"\n");
  zc::onEvent("show_video", "over", 3);
  const std::string json = TestingHost::callsToJson(host().takeCalls());
  EXPECT_EQ(json,
            "[{\"class\":\"com/zorvane/game/GameActivity\",\"method\":\"showHintStatic\",\"args\":[\"say \\\"hi\\\"\\n\"]},"
            "{\"class\":\"com/zorvane/common/BaseActivityHelper\",\"method\":\"onEvent\",\"args\":[\"show_video\",\"over\",3]}]");
}

TEST_F(TestingHostTest, TheDriverCommandsAnswerAndList) {
  host().registerDriverCommands();
  // Empties the list, so that the "host" command below shows only the calls made from here on.
  host().takeCalls();
  bool quit = false;
  auto r = stage::Driver::execute("answer getAppChannelStatic google", quit);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(zc::getAppChannel(), "google");
  r = stage::Driver::execute("answer warp 9", quit);
  EXPECT_FALSE(r.ok);
  r = stage::Driver::execute("host", quit);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.json,
            "{\"calls\":[{\"class\":\"com/zorvane/common/UserApp\",\"method\":\"getAppChannelStatic\",\"args\":[]}]}");
  // Listing takes the calls as well, so asking again gives an empty list.
  r = stage::Driver::execute("host", quit);
  EXPECT_EQ(r.json, "{\"calls\":[]}");
}

TEST_F(TestingHostTest, AnswersFromTheEnvironmentApplyBeforeTheAppStarts) {
  // Answers are split at semicolons and the blanks around them dropped: the channel becomes
  // "google" without the space after it. The unusable last one is named in the log and does not
  // keep the others from applying.
  setenv("TESSERA_HOST_ANSWERS", "missing initGame; getAppChannelStatic google ;bogus", 1);
  // The fixture has installed the host once already with the variable unset; only this second
  // installation reads it.
  host().install("en_US");
  EXPECT_FALSE(CKvlJniHelper::getInstance().hasMethod(platform::host::kMainActivity, "initGame"));
  EXPECT_EQ(zc::getAppChannel(), "google");
  EXPECT_NE(logText().find("bogus"), std::string::npos);
}

// The reset undoes both kinds of change: the missing method can be reached again and the share
// mode goes from 2 back to 1.
TEST_F(TestingHostTest, ResettingAnswersBringsBackTheDefaults) {
  ASSERT_TRUE(host().setAnswer("missing initGame"));
  ASSERT_TRUE(host().setAnswer("getShareMode 2"));
  host().resetAnswers();
  EXPECT_TRUE(CKvlJniHelper::getInstance().hasMethod(platform::host::kMainActivity, "initGame"));
  EXPECT_EQ(zc::getShareMode(), 1);
}

}  // namespace
