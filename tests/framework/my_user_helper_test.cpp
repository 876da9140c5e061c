/*
 * Checks the player's stored profile: gold with its spent and earned counters, switches, times,
 * share texts and the rating prompt. Gold is changed by three routes, the profile, the raw
 * UserHelper and the host's native calls, and all of them work on the same User_Gold entry, so the
 * tests compare what each route sees with the number in the store. That number is either the
 * balance itself or, once scrambled, the balance plus an offset from the settings. A new profile
 * after init(), often on a reopened store, plays the part of the next start of the game.
 */
#include "framework/my_user_helper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>

#include "framework/file_rd.h"
#include "platform/native_entry.h"
#include "platform/settings.h"
#include "profile_fixture.h"
#include "record_bytes.h"
#include "util/app_clock.h"

namespace {

using ns_common::MyUserHelper;

// Adds a fixed clock to the profile directory fixture, so that login times and the share date can
// be compared exactly, and keeps the settings so that tests may change the gold offset.
class Profile : public ProfileDirTest {
 protected:
  void SetUp() override {
    ProfileDirTest::SetUp();
    saved_ = platform::settings();
    appclock::enableSimulated(1717243200);  // 2024-06-01 12:00 UTC
  }
  void TearDown() override {
    // The gold bridge and the settings belong to the whole process, so they are put back here;
    // otherwise the next test would run with this one's.
    platform::setGoldBridge({});
    platform::setSettings(saved_);
    ProfileDirTest::TearDown();
  }
  // A missing key reads as -999999, so it cannot be mistaken for a stored 0.
  static int stored(const char* key) { return store().getInt(key, -999999); }
  static int offset() { return MyUserHelper::goldOffset(); }

  // The scrambling flag goes together with the numbers: left behind, it would make the next
  // profile start out scrambled.
  static void ClearGold() {
    for (const char* key : {"User_Gold", "TagUsedGoldCount", "TagGetGoldCount", "user_gold_encrypt"}) store().remove(key);
  }

  platform::Settings saved_;
};

TEST_F(Profile, AFreshStoreGivesTheDefaults) {
  MyUserHelper profile;
  ASSERT_TRUE(profile.init());
  EXPECT_EQ(profile.GetMusicSwitch(), 1);
  EXPECT_EQ(profile.GetSoundSwitch(), 1);
  EXPECT_EQ(profile.GetShareCount(), 0);
  EXPECT_EQ(profile.GetUnclaimed(), 0);
  EXPECT_EQ(profile.GetFirstLoginTime(), 1717243200);
  EXPECT_EQ(profile.GetLastLoginTime(), 1717243200);
  EXPECT_EQ(profile.GetGainLoginRewardTime(), 0);
  EXPECT_EQ(profile.getParamUpdateDay(), 0);
  EXPECT_EQ(profile.getCheckShareConfigTime(), 0);
  EXPECT_EQ(profile.getTotalUserGold(), 0);
  // Preset to -1 so that the zeros below prove both outputs were written.
  int spent = -1, earned = -1;
  EXPECT_EQ(profile.getUserCurrentGold(spent, earned), 0);
  EXPECT_EQ(spent, 0);
  EXPECT_EQ(earned, 0);
  EXPECT_FALSE(profile.isGoldScrambled());
  std::string s = "x";
  profile.getWeixinName(s);
  EXPECT_EQ(s, "");
  // Reading wrote nothing.
  EXPECT_FALSE(store().has("TagMusic"));
  EXPECT_FALSE(store().has("TagFirstLoginTime"));
  EXPECT_FALSE(store().has("User_Gold"));
}

TEST_F(Profile, TheFirstGiftAndTheNextStart) {
  {
    MyUserHelper profile;
    profile.init();
    EXPECT_TRUE(profile.changeUserGold(300));
    EXPECT_EQ(profile.getTotalUserGold(), 300);
    int spent = -1, earned = -1;
    profile.getUserCurrentGold(spent, earned);
    EXPECT_EQ(spent, 0);
    EXPECT_EQ(earned, 300);
    EXPECT_EQ(stored("User_Gold"), 300);
    EXPECT_EQ(stored("TagUsedGoldCount"), 0);
    EXPECT_EQ(stored("TagGetGoldCount"), 300);
  }
  // Everything read from here on has to come from what the first profile left in the store.
  reopenStore();
  MyUserHelper next;
  next.init();
  EXPECT_EQ(next.getTotalUserGold(), 300);
  int spent = -1, earned = -1;
  next.getUserCurrentGold(spent, earned);
  EXPECT_EQ(spent, 300);  // a stored 0 starts the spent counter at the balance
  EXPECT_EQ(earned, 300);
}

TEST_F(Profile, ChangesMoveTheRightCounters) {
  MyUserHelper profile;
  profile.init();
  profile.changeUserGold(300);
  // The keys are removed behind the profile's back; the change by 0 must bring all three back from
  // the values the profile holds itself.
  store().remove("User_Gold");
  store().remove("TagUsedGoldCount");
  store().remove("TagGetGoldCount");
  EXPECT_TRUE(profile.changeUserGold(0));  // no field changes, but all three keys are written
  EXPECT_EQ(stored("User_Gold"), 300);
  EXPECT_EQ(stored("TagUsedGoldCount"), 0);
  EXPECT_EQ(stored("TagGetGoldCount"), 300);

  EXPECT_TRUE(profile.changeUserGold(-30));
  EXPECT_EQ(profile.getTotalUserGold(), 270);
  int spent = 0, earned = 0;
  profile.getUserCurrentGold(spent, earned);
  EXPECT_EQ(spent, 30);
  EXPECT_EQ(earned, 300);
  // The profile does not refuse going below zero: callers check the balance first.
  EXPECT_TRUE(profile.changeUserGold(-500));
  EXPECT_EQ(profile.getTotalUserGold(), -230);
  EXPECT_EQ(stored("User_Gold"), -230);

  profile.setTotalUserGold(1000);
  EXPECT_EQ(profile.getTotalUserGold(), 1000);
  profile.getUserCurrentGold(spent, earned);
  EXPECT_EQ(spent, 530);  // counters untouched by a set
  EXPECT_EQ(earned, 300);
}

TEST_F(Profile, ScrambledGoldHandsOutTrueValuesAndStoresTheOffsetForm) {
  platform::Settings s = platform::settings();
  // Set before the profile is made. With this offset a true balance of 280 is stored as 8057.
  s.goldOffset = 7777;
  platform::setSettings(s);
  MyUserHelper profile;
  profile.init();
  profile.changeUserGold(300);
  profile.changeUserGold(-20);
  // Switching on rewrites all three stored numbers at once, while the getters go on giving true
  // values.
  profile.setEncryptUserGold(true);
  EXPECT_TRUE(profile.isGoldScrambled());
  EXPECT_TRUE(store().getBool("user_gold_encrypt", false));
  EXPECT_EQ(profile.getTotalUserGold(), 280);
  EXPECT_EQ(stored("User_Gold"), 280 + 7777);
  EXPECT_EQ(stored("TagUsedGoldCount"), 20 + 7777);
  EXPECT_EQ(stored("TagGetGoldCount"), 300 + 7777);

  // Adding the offset again would store 15834 instead of 8057. Switching off afterwards has no
  // effect either: once scrambled, the gold stays so.
  profile.setEncryptUserGold(true);  // a second time changes nothing
  profile.setEncryptUserGold(false);
  EXPECT_EQ(stored("User_Gold"), 280 + 7777);
  EXPECT_TRUE(profile.isGoldScrambled());

  profile.setTotalUserGold(100);
  EXPECT_EQ(profile.getTotalUserGold(), 100);
  EXPECT_EQ(stored("User_Gold"), 100 + 7777);
  profile.changeUserGold(50);
  EXPECT_EQ(profile.getTotalUserGold(), 150);
  int spent = 0, earned = 0;
  profile.getUserCurrentGold(spent, earned);
  EXPECT_EQ(spent, 20);
  EXPECT_EQ(earned, 350);
  EXPECT_EQ(stored("TagGetGoldCount"), 350 + 7777);

  reopenStore();
  // The flag has to be read along with the numbers, or the offset would be taken for gold.
  MyUserHelper next;
  next.init();
  EXPECT_TRUE(next.isGoldScrambled());
  EXPECT_EQ(next.getTotalUserGold(), 150);
  next.getUserCurrentGold(spent, earned);
  EXPECT_EQ(spent, 20);
  EXPECT_EQ(earned, 350);
}

TEST_F(Profile, WithoutScramblingTheStoreHoldsPlainNumbers) {
  MyUserHelper profile;
  profile.init();
  profile.changeUserGold(120);
  // Switching off what was never on must not leave a flag in the store.
  profile.setEncryptUserGold(false);
  EXPECT_FALSE(profile.isGoldScrambled());
  EXPECT_EQ(stored("User_Gold"), 120);
  EXPECT_FALSE(store().has("user_gold_encrypt"));
}

// Sums at the ends of an int stop there, in the plain and in the scrambled stored form (whose
// stored value carries the offset, so its true value stops that much earlier).
TEST_F(Profile, GoldSumsSaturateInsteadOfWrapping) {
  platform::Settings s = platform::settings();
  s.goldOffset = 7777;
  platform::setSettings(s);
  struct Case {
    bool scrambled;
    int start;
    int delta;
    int balance;  // true balance after the change
    int spent;
    int earned;
  };
  // The largest true balance whose stored form still fits an int once 7777 is added.
  const int top = INT_MAX, topScrambled = INT_MAX - 7777;
  // Balance and counters stop separately: in the first case the balance can only rise by 10, yet
  // the full 100 counts as earned. A change of INT_MIN has no positive counterpart in an int, so
  // the spent counter stops at its top. At the bottom the offset costs nothing: INT_MIN is stored
  // as INT_MIN + 7777.
  const Case cases[] = {
      {false, top - 10, 100, top, 0, 100},
      {false, top, top, top, 0, top},
      {false, INT_MIN + 5, -100, INT_MIN, 100, 0},
      {false, 0, INT_MIN, INT_MIN, top, 0},
      {true, topScrambled - 10, 100, topScrambled, 0, 100},
      {true, 1000, top, topScrambled, 0, topScrambled},
      {true, 0, INT_MIN, INT_MIN, topScrambled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scrambled " << c.scrambled << " start " << c.start << " delta " << c.delta);
    ClearGold();
    MyUserHelper profile;
    profile.init();
    if (c.scrambled) profile.setEncryptUserGold(true);
    // Setting the start leaves the cleared counters at 0, so spent and earned below come from the
    // change alone.
    profile.setTotalUserGold(c.start);
    EXPECT_TRUE(profile.changeUserGold(c.delta));
    EXPECT_EQ(profile.getTotalUserGold(), c.balance);
    int spent = 0, earned = 0;
    profile.getUserCurrentGold(spent, earned);
    EXPECT_EQ(spent, c.spent);
    EXPECT_EQ(earned, c.earned);
    // Added and compared in 64 bits, so the expected sum itself cannot overflow.
    EXPECT_EQ(int64_t(stored("User_Gold")), int64_t(c.balance) + (c.scrambled ? 7777 : 0));
  }
  // Setting a balance past the top, the host's raw gain and the unclaimed gold saturate too.
  ClearGold();
  MyUserHelper profile;
  profile.init();
  profile.setEncryptUserGold(true);
  profile.setTotalUserGold(top);
  EXPECT_EQ(profile.getTotalUserGold(), topScrambled);
  EXPECT_EQ(stored("User_Gold"), top);
  // The raw helper adds to the stored number without regard to the offset: 3 below the top, a gain
  // of 50 stops at the top and 47 are dropped.
  store().setInt("User_Gold", top - 3);
  EXPECT_TRUE(UserHelper::getInstance()->changeUserGold(50));
  EXPECT_EQ(stored("User_Gold"), top);
  profile.SetUnclaimed(top - 1);
  profile.ChangeUnclaimed(10);
  EXPECT_EQ(profile.GetUnclaimed(), top);
  profile.SetUnclaimed(INT_MIN + 1);
  profile.ChangeUnclaimed(-10);
  EXPECT_EQ(profile.GetUnclaimed(), INT_MIN);
}

TEST_F(Profile, TheRawBalanceRefusesASpendAboveIt) {
  store().setInt("User_Gold", 40);
  UserHelper* raw = UserHelper::getInstance();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw, UserHelper::getInstance());
  EXPECT_EQ(raw->getTotalUserGold(), 40);
  EXPECT_TRUE(raw->changeUserGold(0));
  // Unlike the profile, the raw helper refuses to go below zero and leaves the 40 as it was;
  // spending exactly 40 is allowed.
  EXPECT_FALSE(raw->changeUserGold(-41));
  EXPECT_EQ(stored("User_Gold"), 40);
  EXPECT_TRUE(raw->changeUserGold(-40));
  EXPECT_EQ(stored("User_Gold"), 0);
  EXPECT_TRUE(raw->changeUserGold(25));
  EXPECT_EQ(raw->getTotalUserGold(), 25);
  raw->setTotalUserGold(9);
  EXPECT_EQ(stored("User_Gold"), 9);
  EXPECT_EQ(raw->getUserSaveData(), &store());
  // Create hands over an object that the caller must delete, while getInstance keeps giving the
  // same shared one.
  std::unique_ptr<UserHelper> made(UserHelper::Create());
  EXPECT_NE(made, nullptr);
}

TEST_F(Profile, AHostChangeIsNeverOverwrittenByTheNextProfileChange) {
  MyUserHelper profile;
  profile.init();
  profile.changeUserGold(100);
  // The native gold calls work through this bridge, so it has to be in place before the host's
  // first change.
  MyUserHelper::installHostGoldBridge();
  // The host pays 50 (a reward it granted itself) and later takes 20.
  EXPECT_TRUE(platform::nativeChangeUserGold(50));
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 150);
  EXPECT_EQ(profile.getTotalUserGold(), 150);
  EXPECT_FALSE(platform::nativeChangeUserGold(-1000));  // the host's spends are checked
  EXPECT_EQ(profile.getTotalUserGold(), 150);
  EXPECT_TRUE(platform::nativeChangeUserGold(-20));
  // The game then spends 30 through the profile.
  profile.changeUserGold(-30);
  // 100 + 50 - 20 - 30 = 100. The profile must start from the balance in the store: counting from
  // the 100 it last wrote itself, it would store 70 and lose the host's changes.
  EXPECT_EQ(profile.getTotalUserGold(), 100);
  EXPECT_EQ(stored("User_Gold"), 100);
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 100);
}

// With scrambling on the store holds the balance plus the offset; the host still sees and spends
// the balance itself, and a spend above it is refused.
TEST_F(Profile, TheHostSeesAndSpendsTheTrueBalanceWhenGoldIsScrambled) {
  MyUserHelper profile;
  profile.init();
  profile.changeUserGold(100);
  profile.setEncryptUserGold(true);
  MyUserHelper::installHostGoldBridge();
  ASSERT_EQ(stored("User_Gold"), 100 + offset());
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 100);
  // The check has to use the true balance of 100; measured against the stored number, the offset
  // would count as gold that can be spent.
  EXPECT_FALSE(platform::nativeChangeUserGold(-101));
  EXPECT_EQ(profile.getTotalUserGold(), 100);
  EXPECT_TRUE(platform::nativeChangeUserGold(-100));
  EXPECT_EQ(profile.getTotalUserGold(), 0);
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 0);
  // At a true balance of 0 the store still holds the offset, and even a spend of 1 must be
  // refused.
  EXPECT_FALSE(platform::nativeChangeUserGold(-1));
  EXPECT_TRUE(platform::nativeChangeUserGold(40));
  EXPECT_EQ(profile.getTotalUserGold(), 40);
  EXPECT_EQ(stored("User_Gold"), 40 + offset());
  // The next start finds the same: the flag is stored with the balance.
  MyUserHelper next;
  next.init();
  // The bridge is installed again after the new profile has read the flag, so the host's answers
  // rest on the state found at the start.
  MyUserHelper::installHostGoldBridge();
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 40);
  EXPECT_FALSE(platform::nativeChangeUserGold(-41));
}

TEST_F(Profile, HostAndGameChangingGoldAtOnceLoseNoChange) {
  MyUserHelper profile;
  profile.init();
  profile.changeUserGold(100000);
  // The 500 gains and 500 spends cancel out only if reading, adding and storing happen as one step
  // shared by both helpers. If one thread stored a sum based on an old balance, the other's change
  // would be lost and the total would differ from 100000.
  std::thread host([] {
    for (int i = 0; i < 500; ++i) UserHelper::getInstance()->changeUserGold(1);
  });
  for (int i = 0; i < 500; ++i) profile.changeUserGold(-1);
  host.join();
  EXPECT_EQ(profile.getTotalUserGold(), 100000);
  EXPECT_EQ(stored("User_Gold"), 100000);
}

TEST_F(Profile, SimpleValuesAreStoredAndComeBack) {
  {
    MyUserHelper profile;
    profile.init();
    profile.SetMusicSwitch(0);
    profile.SetSoundSwitch(0);
    profile.SetShareCount(4);
    // 10 + 15 - 5 = 20: the set replaces the value and the changes add to it.
    profile.SetUnclaimed(10);
    profile.ChangeUnclaimed(15);
    profile.ChangeUnclaimed(-5);
    profile.SetFirstLoginTime(1000);
    profile.SetLastLoginTime(2000);
    profile.SetGainLoginRewardTime(3000);
    profile.setParamUpdateDay(12);
    profile.setCheckShareConfigTime(31);
    profile.setWeixinName("name");
    profile.setGameCenterVersion("v2");
    profile.setGameCenterOrder("order");
    profile.setGamePackage("pkg");
    EXPECT_EQ(profile.GetUnclaimed(), 20);
  }
  reopenStore();
  // Ties each setter to the key it is stored under. These keys are the saved format: renaming one
  // in the profile would make existing saves lose that value.
  struct Case {
    const char* key;
    int value;
  } keys[] = {{"TagMusic", 0},           {"TagSound", 0},          {"TagShareCount", 4},
              {"TagUnclaimed", 20},      {"TagFirstLoginTime", 1000}, {"TagLastLoginTime", 2000},
              {"TagGainLoginRewardTime", 3000}, {"TagParamUpdateDay", 12}, {"kvl_shareconfigtime", 31}};
  for (const Case& c : keys) EXPECT_EQ(stored(c.key), c.value) << c.key;
  EXPECT_EQ(store().getString("TagWeixinName"), "name");
  EXPECT_EQ(store().getString("TagGameVersion"), "v2");
  EXPECT_EQ(store().getString("TagGameOrder"), "order");
  EXPECT_EQ(store().getString("TagPackageName"), "pkg");

  MyUserHelper next;
  next.init();
  EXPECT_EQ(next.GetMusicSwitch(), 0);
  EXPECT_EQ(next.GetSoundSwitch(), 0);
  EXPECT_EQ(next.GetShareCount(), 4);
  EXPECT_EQ(next.GetUnclaimed(), 20);
  EXPECT_EQ(next.GetFirstLoginTime(), 1000);
  EXPECT_EQ(next.GetLastLoginTime(), 2000);
  EXPECT_EQ(next.GetGainLoginRewardTime(), 3000);
  EXPECT_EQ(next.getParamUpdateDay(), 12);
  EXPECT_EQ(next.getCheckShareConfigTime(), 31);
  // One string serves all three getters, so each of them must replace the old text and not append
  // to it.
  std::string s;
  next.getGameCenterOrder(s);
  EXPECT_EQ(s, "order");
  next.getGamePackage(s);
  EXPECT_EQ(s, "pkg");
  next.getGameCenterVersion(s);
  EXPECT_EQ(s, "v2");
}

TEST_F(Profile, ShareTextsComeFromTheAcceptedConfiguration) {
  // POSIX zone offsets count westwards, so CST-8 lies eight hours ahead of UTC and the simulated
  // noon becomes 20:00. tzset makes the process take up the change.
  setenv("TZ", "CST-8", 1);
  tzset();
  // The second address is a number on purpose: the text as a whole is accepted, but that entry
  // must read as empty.
  const std::string config =
      "{\"kvl_shareurl1\":\"https://example.org/a\",\"kvl_sharecontent1\":\"Play with me\","
      "\"kvl_shareurl2\":7}";
  {
    MyUserHelper profile;
    profile.init();
    EXPECT_EQ(profile.getShareUrl(1), "");
    EXPECT_EQ(profile.getShareContent(1), "");
    profile.setCheckShareConfig(config.c_str(), static_cast<int>(config.size()));
    EXPECT_EQ(profile.getShareUrl(1), "https://example.org/a");
    EXPECT_EQ(profile.getShareContent(1), "Play with me");
    EXPECT_EQ(profile.getShareUrl(2), "");  // not a string
    EXPECT_EQ(profile.getShareContent(3), "");
    // The whole local date (2024-06-01 20:00 local): a day of the month alone would make
    // 2024-07-01 look like the same day.
    EXPECT_EQ(profile.getCheckShareConfigTime(), 20240601);
    EXPECT_EQ(stored("kvl_shareconfigtime"), 20240601);

    // Text that is not a JSON object leaves the old configuration in place.
    const char* bad[] = {"[1,2]", "{\"kvl_shareurl1\":", "\"text\"", "not json"};
    for (const char* b : bad) profile.setCheckShareConfig(b, static_cast<int>(std::strlen(b)));
    // Empty text and a null pointer that claims five characters must also change nothing, so the
    // pointer has to be checked before the length is believed.
    profile.setCheckShareConfig("", 0);
    profile.setCheckShareConfig(nullptr, 5);
    EXPECT_EQ(profile.getShareUrl(1), "https://example.org/a");
  }
  // It was kept on file, plain, and the next start reads it back.
  record_bytes::Parsed onFile =
      record_bytes::parse(fileBytes("kvl-shareconfig.data"), static_cast<unsigned char>(platform::settings().recordKeyByte));
  ASSERT_TRUE(onFile.ok);
  // The payload is compared byte for byte: the text is kept as it was received, not written out
  // anew from the parsed values.
  EXPECT_FALSE(onFile.scrambled);
  EXPECT_EQ(onFile.payload, config);
  reopenStore();
  MyUserHelper next;
  next.init();
  EXPECT_EQ(next.getShareContent(1), "Play with me");
  unsetenv("TZ");
  tzset();
}

TEST_F(Profile, ADamagedShareFileLeavesNoShareTexts) {
  std::string bytes = record_bytes::build("{\"kvl_shareurl1\":\"u\"}", false, 0);
  // The length stays the same, so the damage can only be noticed from the contents. init() must
  // cope with such a file and leave the texts empty.
  bytes[bytes.size() - 1] = 'x';
  writeFileBytes("kvl-shareconfig.data", bytes);
  MyUserHelper profile;
  profile.init();
  EXPECT_EQ(profile.getShareUrl(1), "");
}

TEST_F(Profile, ReadersSeeEitherTheOldOrTheNewShareConfiguration) {
  MyUserHelper profile;
  profile.init();
  auto configFor = [](int v) {
    return "{\"kvl_shareurl1\":\"u" + std::to_string(v) + "\",\"kvl_sharecontent1\":\"c" + std::to_string(v) + "\"}";
  };
  const std::string first = configFor(0);
  // Set before the worker starts, so an empty address seen by the reading loop is never a
  // legitimate answer.
  profile.setCheckShareConfig(first.c_str(), static_cast<int>(first.size()));
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int v = 1; v <= 300; ++v) {
      const std::string c = configFor(v);
      profile.setCheckShareConfig(c.c_str(), static_cast<int>(c.size()));
      (void)profile.getCheckShareConfigTime();
    }
    done = true;
  });
  int bad = 0;
  while (!done.load()) {
    // Only the address is checked while the worker runs: address and content come from separate
    // calls, so a new configuration may arrive between the two.
    const std::string url = profile.getShareUrl(1);
    if (url.size() < 2 || url[0] != 'u') ++bad;
  }
  worker.join();
  EXPECT_EQ(bad, 0);
  // After the join no writer is left, so the last configuration must be the one in place.
  EXPECT_EQ(profile.getShareUrl(1), "u300");
  EXPECT_EQ(profile.getShareContent(1), "c300");
}

TEST_F(Profile, TheRatingPromptFollowsItsRules) {
  MyUserHelper profile;
  profile.init();
  EXPECT_FALSE(profile.needShowReputation());  // no rules yet: no prompt
  EXPECT_TRUE(profile.isLimitReputation());
  // The query belongs to the class and not to this profile, so it is emptied again at the end;
  // otherwise later tests would inherit its answer.
  MyUserHelper::setReputationQuery([] { return true; });
  EXPECT_TRUE(profile.needShowReputation());
  EXPECT_FALSE(profile.isLimitReputation());
  MyUserHelper::setReputationQuery({});
}

TEST_F(Profile, TheAppProfileIsOneInstanceAndAnswersTheHost) {
  store().setInt("User_Gold", 77);
  MyUserHelper* app = MyUserHelper::getInstance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app, MyUserHelper::getInstance());
  EXPECT_EQ(app->getTotalUserGold(), 77);
  EXPECT_TRUE(app->init());  // later calls answer at once
  // The test installs no bridge itself: getting the app profile must be enough for the host's gain
  // to arrive, 77 + 3 = 80.
  EXPECT_TRUE(platform::nativeChangeUserGold(3));
  EXPECT_EQ(app->getTotalUserGold(), 80);
}

}  // namespace
