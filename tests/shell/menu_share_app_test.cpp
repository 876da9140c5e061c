// The share action: which text goes to the host for a menu share and for a score.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_host.h"
#include "platform/settings.h"
#include "shell/share_app.h"
#include "shell/share_content.h"

using namespace platform::host;

namespace {

class ShareAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menutest::store();
    // With share mode 1 the share goes to the host's kShareApp, where its call can be read back.
    host.answer(kGameActHelper, method::kGetShareMode, 1);
    host.accept(kGameActHelper, method::kShareApp);
  }
  // The share texts are loaded for the current locale, so initShareContent has to run after the
  // locale is set.
  void useLocale(const char* locale) {
    host.setLocale(locale);
    initShareContent();
  }
  // Title (the text the menu chose) and message (that text and the share link) of the one share
  // handed to the host.
  std::pair<std::string, std::string> sharedText() {
    auto shares = host.callsOf(method::kShareApp);
    EXPECT_EQ(shares.size(), 1u);
    // EXPECT_EQ does not stop the function, so this guard keeps the indexing below within bounds
    // when no share was made.
    if (shares.empty() || shares[0].args.size() < 2) return {};
    return {platform::hostValueToString(shares[0].args[0]), platform::hostValueToString(shares[0].args[1])};
  }
  menutest::TestHost host;
};

TEST_F(ShareAppTest, AMenuShareWithoutOnlineTextSharesTheLanguagesDefaultText) {
  struct Case {
    const char* locale;
    const char* start;
  } cases[] = {{"zh_CN", "这个游戏可以让博士头疼"}, {"ja_JP", "このゲームは博士に悩ませ"},
               {"en_GB", "Come to play Sudoku together"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // sharedText expects exactly one share, so those of the previous language are dropped first.
    host.forgetCalls();
    useLocale(c.locale);
    // -1 stands for a share without a score, and from 0 upwards the number is a score.
    shareApp(-1);
    auto [title, text] = sharedText();
    EXPECT_EQ(title, std::string(Ln_Share_Content));
    EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
    const std::string link = platform::settings().downloadLink;
    // Compares the tail of the message, as long as the link, so the link must come last.
    EXPECT_EQ(text.substr(text.size() - link.size()), link);
  }
}

TEST_F(ShareAppTest, AMenuShareTakesTheOnlineTextOfTheLanguage) {
  // The key is the language's prefix and a number: 1 for the menu text, 2 for the score text. The
  // English entry is there to show that it is not taken for Japanese.
  host.setOnlineParams({{"JaShare1", "オンラインの文"}, {"EnShare1", "online text"}});
  useLocale("ja_JP");
  shareApp(-1);
  EXPECT_EQ(sharedText().first, "オンラインの文");
}

TEST_F(ShareAppTest, AScoreShareReplacesOnlyTheFirstPlaceholder) {
  host.setOnlineParams({{"EnShare2", "I scored {0}! Can you beat {0}?"}});
  useLocale("en_US");
  shareApp(1234);
  EXPECT_EQ(sharedText().first, "I scored 1234! Can you beat {0}?");
}

TEST_F(ShareAppTest, AScoreShareWithoutOnlineTextSharesTheSecondDefault) {
  useLocale("zh_CN");
  // 0 is a real score, so the second text is used and not the menu's.
  shareApp(0);
  EXPECT_EQ(sharedText().first, std::string(Ln_Share_Content_2));
}

TEST_F(ShareAppTest, AnEmptyOnlineTextCountsAsMissing) {
  host.setOnlineParams({{"ZhShare2", ""}});
  // Traditional Chinese reads the same ZhShare2 key, and its empty value gives way to the built-in
  // text.
  useLocale("zh_TW");
  EXPECT_EQ(shell::shareTextForScore(7), std::string(Ln_Share_Content_2));
}

}  // namespace
