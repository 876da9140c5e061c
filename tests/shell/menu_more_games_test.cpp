// Which menu the player gets: every game, or only the Sudoku sizes.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_host.h"
#include "shell/more_hidden_game.h"
#include "stage/data/kv_store.h"
#include "util/app_clock.h"

namespace {

constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

class MoreGamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opens the shared store first, since the values below are written to it.
    menutest::store();
    appclock::enableSimulated(kNow);
    // The version is part of the key under which the rating mode is stored, so "2.5" here goes
    // with KVL_Reputation_2.5 below.
    host.setVersion("2.5");
    auto& kv = stage::KeyValueStore::instance();
    // The store lasts for the whole test binary, so a mode left by another test has to go.
    kv.remove("KVL_Reputation_2.5");
    // The first start is set to the simulated now, so moving the clock by n seconds makes the
    // player n seconds old.
    kv.setInt("user_firstPlayTime", static_cast<int>(kNow));
  }
  menutest::TestHost host;
};

TEST_F(MoreGamesTest, Channel360ShowsEveryGameOnlyOnceTheRatingSettingsChoseMode2) {
  host.setChannel("360");
  host.setVerType("");
  EXPECT_FALSE(PUB_ShowMoreHiddenGame()) << "no stored value";
  auto& kv = stage::KeyValueStore::instance();
  for (int mode : {-1, 0, 1}) {
    kv.setInt("KVL_Reputation_2.5", mode);
    EXPECT_FALSE(PUB_ShowMoreHiddenGame()) << mode;
  }
  kv.setInt("KVL_Reputation_2.5", 2);
  EXPECT_TRUE(PUB_ShowMoreHiddenGame());
  // The old version holds 2 and the current one 1. Reading the wrong key would give true.
  kv.setInt("KVL_Reputation_2.4", 2);
  kv.setInt("KVL_Reputation_2.5", 1);
  EXPECT_FALSE(PUB_ShowMoreHiddenGame()) << "another version's choice does not count";
}

TEST_F(MoreGamesTest, OtherChannelsFollowTheVersionType) {
  // The markers count anywhere in the type. HIDDEN_MORE_GAME0 still hides the games after ten
  // days, while HIDDEN_MORE_GAME hides them for the first day only: 86399 seconds is still hidden,
  // 86400 is not.
  host.setChannel("desktop");
  struct Case {
    const char* type;
    int64_t sinceFirstStart;
    bool all;
  } cases[] = {
      {"", 0, true},
      {"PLAIN", 0, true},
      {"HIDDEN_MORE_GAME0", 0, false},
      {"A_HIDDEN_MORE_GAME0_B", 10 * 86400, false},
      {"HIDDEN_MORE_GAME", 0, false},
      {"HIDDEN_MORE_GAME", 86399, false},
      {"HIDDEN_MORE_GAME", 86400, true},
      {"NO_COMMENT_REWARD|HIDDEN_MORE_GAME", 3 * 86400, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " after " + std::to_string(c.sinceFirstStart));
    host.setVerType(c.type);
    appclock::setWall(kNow + c.sinceFirstStart);
    EXPECT_EQ(PUB_ShowMoreHiddenGame(), c.all);
  }
}

TEST_F(MoreGamesTest, AHostThatCannotAnswerGetsEveryGame) {
  // Neither channel nor version type has an answer here, and the result is the full menu.
  EXPECT_TRUE(PUB_ShowMoreHiddenGame());
}

}  // namespace
