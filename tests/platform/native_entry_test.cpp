/*
 * Checks the entry points the platform calls into the game: gold changes, the back key and the
 * video button's status. Gold goes to the stored balance until a bridge is set, and from then on
 * to the bridge alone.
 */
#include "platform/native_entry.h"

#include "host_fixture.h"
#include "platform/zorvane_ad.h"
#include "stage/input.h"
#include "stage/scene.h"

namespace {

class NativeEntryTest : public HostTest {
 protected:
  // The bridge is global and a test's bridge refers to its local variables, so it is emptied
  // before they can be used again from a later test.
  void TearDown() override {
    platform::setGoldBridge({});
    HostTest::TearDown();
  }
};

// 100 - 150 would fall below zero, so it is refused and the balance stays 100. Going down to
// exactly 0 is allowed, and a change of 0 succeeds.
TEST_F(NativeEntryTest, BeforeTheProfileIsUpGoldChangesWorkOnTheStoredBalance) {
  kv().setInt("User_Gold", 100);
  EXPECT_FALSE(platform::nativeChangeUserGold(-150));
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 100);
  EXPECT_TRUE(platform::nativeChangeUserGold(-100));
  EXPECT_EQ(kv().getInt("User_Gold"), 0);
  EXPECT_TRUE(platform::nativeChangeUserGold(250));
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 250);
  EXPECT_TRUE(platform::nativeChangeUserGold(0));
  EXPECT_EQ(kv().getInt("User_Gold"), 250);
}

TEST_F(NativeEntryTest, OnceInstalledTheProfileAnswersTheGoldCalls) {
  int balance = 40;
  platform::setGoldBridge({[&](int d) {
                             if (balance + d < 0) return false;
                             balance += d;
                             return true;
                           },
                           [&] { return balance; }});
  EXPECT_TRUE(platform::nativeChangeUserGold(60));
  EXPECT_EQ(platform::nativeGetTotalUserGold(), 100);
  // 40 + 60 = 100 was kept by the bridge; the store never received the key.
  EXPECT_FALSE(kv().has("User_Gold"));
}

TEST_F(NativeEntryTest, TheBackKeyReachesTheRunningScene) {
  auto* scene = stage::Scene::create();
  int backs = 0;
  stage::listenKeys(scene)->onReleased = [&](stage::Key k) {
    if (k == stage::Key::Back) ++backs;
  };
  stage::Director::instance().runWithScene(scene);
  runFrames(1);
  platform::nativeBackKeyBoard();
  EXPECT_EQ(backs, 1);
}

// 7 and -1 leave the earlier 2 in place; they are neither stored nor clamped to the nearest
// status.
TEST_F(NativeEntryTest, AVideoButtonStatusOutsideTheThreeIsIgnored) {
  platform::nativeSetVideoButtonStatus(2);
  platform::nativeSetVideoButtonStatus(7);
  platform::nativeSetVideoButtonStatus(-1);
  EXPECT_EQ(ZorvaneAd::videoButtonStatus(), 2);
  platform::nativeSetVideoButtonStatus(0);
  EXPECT_EQ(ZorvaneAd::videoButtonStatus(), 0);
}

}  // namespace
