// The ranking worker and its front end over a recording command manager.
#include "framework/ranking/net_oper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "framework/ranking/game_base_info.h"
#include "framework/ranking/net_best_value_db.h"
#include "tests/framework/profile_fixture.h"
#include "tests/framework/ranking/fake_cmd_manager.h"

namespace {

using ns_common::CGameBaseInfo;
using ns_common::CNetOper;

// Copies at most one byte less than the field holds, so a longer name is cut.
ns_common::_best_value entry(int mode, int level, int value, const char* name, char pref) {
  ns_common::_best_value e;
  e.mode = mode;
  e.level = level;
  e.value = value;
  std::strncpy(e.name, name, sizeof e.name - 1);
  e.pref = pref;
  return e;
}

class NetOperTest : public ProfileDirTest {
 protected:
  void SetUp() override {
    ProfileDirTest::SetUp();
    CGameBaseInfo::Reset();
  }
  void TearDown() override {
    // Reset comes first, while the store is still open, the directory exists and fake_ is alive.
    CGameBaseInfo::Reset();
    ProfileDirTest::TearDown();
  }
  // Starts the front end with the fake; `registered` pretends an earlier run stored an id.
  void start(int registered = 0) {
    // Must be stored before Start for the id to pass as one from an earlier run. With 0 the key
    // stays unset and the start registers.
    if (registered) store().setInt("GameFlag", registered);
    ASSERT_TRUE(CNetOper::GetInstance()->Start(&fake_));
    // The 30 comes back as the first part of the keys sent to the service, as in "30_3_0_free".
    CGameBaseInfo::Start("", 6600, 30);
  }
  // Waits until the worker has nothing left, with limits generous enough for a loaded machine.
  void settle() {
    // At most about ten seconds a loop. Running out of time is not reported here; the expectations
    // after it show it.
    for (int i = 0; i < 5000 && !CNetOper::GetInstance()->idle(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Looks again after a short pause, so that work taken up just after the first idle answer is
    // waited for too.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = 0; i < 5000 && !CNetOper::GetInstance()->idle(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  testrank::FakeCmdManager fake_;
};

TEST_F(NetOperTest, FirstSubmissionRegistersFirstThenGoesOnWithTheNewId) {
  fake_.createDelay = std::chrono::milliseconds(300);  // the requests below come while it runs
  start();
  const auto e = entry(3, 0, 120, "free", '1');
  // Here -1 does not mean lost: the submission waits for the id and goes out as "points" below,
  // while the rank request leaves no trace.
  EXPECT_EQ(CGameBaseInfo::SendCmdForSetBestValue(&e, 1), -1);
  int request = 0;
  EXPECT_EQ(CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 120, '1', "free", &request), -1) << "never sent unregistered";
  settle();
  const auto calls = fake_.calls();
  ASSERT_EQ(fake_.names(), (std::vector<std::string>{"create", "points"}));
  EXPECT_EQ(calls[1].userId, 41);
  // 30 from Start, then mode 3, level 0 and the name.
  EXPECT_EQ(calls[1].entries[0].key, "30_3_0_free");
  EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 41);
  EXPECT_EQ(store().getInt("GameFlag"), 41);
}

TEST_F(NetOperTest, EveryKindQueuedBeforeRegistrationWaitsForOneRegistration) {
  start();
  const auto e = entry(3, 0, 10, "free", '1');
  CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  CGameBaseInfo::SendCmdForGetMyPostion(3, 0, "free");
  CGameBaseInfo::SendCmdForSetDareValue(&e, 1);
  CGameBaseInfo::SendCmdForGetTotalRank(3, 0, 10, "free");
  settle();
  // The order is that of the queueing. The dare value also arrives as "points", the total rank as
  // "multi".
  EXPECT_EQ(fake_.names(), (std::vector<std::string>{"create", "points", "position", "points", "multi"}));
  for (const auto& c : fake_.calls()) {
    if (c.what != "create") {
      EXPECT_EQ(c.userId, 41) << c.what;
    }
  }
  // The fake adds one row to each "position" and "multi" answer.
  EXPECT_EQ(CNetOper::GetInstance()->TakeMyPosition().size(), 1u);
  EXPECT_EQ(CNetOper::GetInstance()->TakeRanks().size(), 1u);
}

TEST_F(NetOperTest, AFailedRegistrationDropsTheWaitingAndTheNextRequestRegistersAgain) {
  fake_.newId = 0;
  start();
  // Without this wait the submission below could join the registration still running, and only one
  // "create" would be seen.
  settle();  // the registration of the start fails
  const auto e = entry(3, 0, 10, "free", '1');
  CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  settle();
  EXPECT_EQ(fake_.names(), (std::vector<std::string>{"create", "create"})) << "the waiting submission is dropped";
  fake_.newId = 9;
  CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  settle();
  // The third "create" brings id 9. A single "points" follows, so the submission dropped before
  // does not come back.
  EXPECT_EQ(fake_.names(), (std::vector<std::string>{"create", "create", "create", "points"}));
}

// Of the five sends, 120 for "high", then 120 and 90 for "low" reach the service, so calls[2] is
// the 90. The skipped ones return 0 as well: it says only that the request was taken.
TEST_F(NetOperTest, OnlyBetterValuesAreSentAndRecordedAfterTheServiceAccepts) {
  start(7);
  auto send = [](int value, char pref, const char* name) {
    const auto e = entry(1, 2, value, name, pref);
    return CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  };
  ASSERT_EQ(send(120, '1', "high"), 0);
  ASSERT_EQ(send(120, '1', "high"), 0);
  ASSERT_EQ(send(120, '0', "low"), 0);
  ASSERT_EQ(send(90, '0', "low"), 0);
  ASSERT_EQ(send(100, '0', "low"), 0);
  settle();
  const auto calls = fake_.calls();
  ASSERT_EQ(calls.size(), 3u) << "120 twice for a '1' key goes once; 100 after 90 for a '0' key not at all";
  EXPECT_EQ(calls[2].entries[0].value, 90);

  ns_common::NetBestValueDb db;
  ASSERT_TRUE(db.open(pathOf("NetBestValue.db")));
  ns_common::NetBestValueDb::Row row;
  // The record's key is mode, level and name, without the 30 that leads the key sent to the
  // service.
  ASSERT_EQ(db.find("1_2_low", &row), ns_common::NetBestValueDb::Lookup::Found);
  EXPECT_EQ(row.bestValue, 90);
  EXPECT_EQ(row.prop, '0');
}

// The first send is refused with 3 and not recorded, so the second goes out; that one is recorded,
// so the third is held back. One "points" would mean the refusal was recorded, three that the
// success was not.
TEST_F(NetOperTest, AServiceFailureLeavesTheRecordSoTheValueGoesAgain) {
  start(7);
  fake_.setPointsCode = 3;
  const auto e = entry(1, 1, 50, "k", '1');
  CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  settle();
  fake_.setPointsCode = 0;
  CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  settle();
  EXPECT_EQ(fake_.names(), (std::vector<std::string>{"points", "points"}));
}

// The name holds both kinds of quote and a semicolon; finding the row by the very same text shows
// that none of it was changed or cut.
TEST_F(NetOperTest, NamesWithQuotesAreStoredAsWritten) {
  start(7);
  const char* name = "it's \"x\"; drop";
  const auto e = entry(1, 1, 5, name, '1');
  CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
  settle();
  ns_common::NetBestValueDb db;
  ASSERT_TRUE(db.open(pathOf("NetBestValue.db")));
  ns_common::NetBestValueDb::Row row;
  EXPECT_EQ(db.find(std::string("1_1_") + name, &row), ns_common::NetBestValueDb::Lookup::Found);
  EXPECT_EQ(row.bestValue, 5);
}

TEST_F(NetOperTest, MoreThanSixteenEntriesAreRefusedWhole) {
  start(7);
  std::vector<ns_common::_best_value> many;
  // Each entry has a level of its own and so its own key; none can be held back as no better than
  // another.
  for (int i = 0; i < 17; ++i) many.push_back(entry(1, i, 5, "k", '1'));
  EXPECT_EQ(CGameBaseInfo::SendCmdForSetBestValue(many.data(), 17), -1);
  EXPECT_EQ(CGameBaseInfo::SendCmdForSetBestValue(many.data(), 16), 0);
  settle();
  ASSERT_EQ(fake_.calls().size(), 1u) << "seventeen entries are not cut to sixteen: nothing is sent for them";
  EXPECT_EQ(fake_.calls()[0].entries.size(), 16u);
}

TEST_F(NetOperTest, AScoreRankAnswerGoesOnlyToTheRequestThatAskedForIt) {
  start(7);
  int first = 0, second = 0;
  ASSERT_EQ(CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 100, '1', "free", &first), 0);
  // The first answer is in before the second request is made, so the test also shows that a later
  // request does not push it out.
  settle();
  ASSERT_EQ(CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 200, '1', "free", &second), 0);
  EXPECT_NE(first, second);
  settle();
  auto a = CGameBaseInfo::TakeScoreRank(second);
  ASSERT_TRUE(a);
  // The fake answers 3, 5, 2: 5 of 10 is 50 percent.
  EXPECT_EQ(ns_common::beatenPercent(*a), 50);
  EXPECT_FALSE(CGameBaseInfo::TakeScoreRank(second)) << "taken once";
  EXPECT_TRUE(CGameBaseInfo::TakeScoreRank(first));
  EXPECT_FALSE(CGameBaseInfo::TakeScoreRank(12345));
}

TEST_F(NetOperTest, RenameSendsThirtyOneCharactersAndSavesThem) {
  start(7);
  CGameBaseInfo::SendCmdForModifyName(std::string(40, 'n'));
  settle();
  ASSERT_EQ(fake_.names(), (std::vector<std::string>{"rename"}));
  // The fake keeps the name it was sent in key; the name saved on this side is cut to the same 31.
  EXPECT_EQ(fake_.calls()[0].key, std::string(31, 'n'));
  EXPECT_EQ(CGameBaseInfo::GetGameUserName(), std::string(31, 'n'));
}

TEST_F(NetOperTest, ASlowCustomSendNeverHoldsUpWhoeverQueues) {
  start(7);
  fake_.holdCustomSends();
  // A failed ASSERT leaves the test early; this destructor still opens the gate before TearDown
  // runs. Opening it twice does no harm.
  struct Release {
    testrank::FakeCmdManager& fake;
    ~Release() { fake.releaseCustomSends(); }  // the worker must be free to stop at the end
  } release{fake_};
  const char data[4] = {1, 2, 3, 4};
  CNetOper::GetInstance()->setCustomData(data, 4, 200);
  // The fake records before it waits at the gate, so the first name seen proves that the worker is
  // held.
  for (int i = 0; i < 5000 && fake_.names().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(fake_.names(), std::vector<std::string>{"custom"});
  // The worker stays inside that send until it is let go; queueing meanwhile must return.
  auto queueing = std::async(std::launch::async, [&] {
    const auto e = entry(1, 1, 5, "k", '1');
    CGameBaseInfo::SendCmdForSetBestValue(&e, 1);
    CNetOper::GetInstance()->setCustomData(data, 4, 200);
  });
  // An EXPECT, not an ASSERT: on failure the test goes on to the release below, which lets the
  // blocked thread finish.
  EXPECT_EQ(queueing.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "queueing waited for the send";
  EXPECT_EQ(fake_.names(), std::vector<std::string>{"custom"}) << "the worker was still in the first send";
  fake_.releaseCustomSends();
  // Everything must be queued before settle looks for an idle worker.
  queueing.wait();
  settle();
}

// The result is the middle count as a share of all three, rounded down: 7 of 7 is 100, 0 of 1 is
// 0. Counts that add up to zero, or a negative one, give no value, which is not the same as 0. In
// the last case the sum, 4000000001, does not fit in 32 bits, and the share just under 50 gives
// 49.
TEST(BeatenPercent, CountsGiveTheShareOrNothing) {
  struct Case { int a, b, c; std::optional<int> want; } cases[] = {
      {3, 5, 2, 50}, {0, 0, 0, std::nullopt}, {0, 7, 0, 100}, {1, 0, 0, 0}, {-1, 5, 0, std::nullopt},
      {1, 2000000000, 2000000000, 49}};
  for (const auto& c : cases) {
    ns_common::SRankResult r{{c.a, c.b, c.c}};
    EXPECT_EQ(ns_common::beatenPercent(r), c.want) << c.a << " " << c.b << " " << c.c;
  }
}

}  // namespace
