/*
 * Keeps the gold balance as one integer in the key-value store and reads it there on each call,
 * with no copy of its own. Changes and plain sets both end in storeBalance, which writes and then
 * tells the follower under the gold lock. That lock is recursive because changeUserGold already
 * holds it when storeBalance takes it again.
 */
#include "framework/user_helper.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "stage/data/kv_store.h"

UserHelper* UserHelper::m_userHelper = nullptr;

namespace {

// These two are never destroyed, so that profiles destroyed at exit can still use them.
UserHelper::BalanceFollower& follower() {
  static auto* f = new UserHelper::BalanceFollower();
  return *f;
}

}  // namespace

UserHelper::~UserHelper() = default;

std::recursive_mutex& UserHelper::goldLock() {
  static auto* lock = new std::recursive_mutex();
  return *lock;
}

UserHelper* UserHelper::getInstance() {
  static std::once_flag once;
  std::call_once(once, [] { m_userHelper = Create(); });
  return m_userHelper;
}

UserHelper* UserHelper::Create() {
  auto* helper = new UserHelper();
  if (!helper->init()) {
    delete helper;
    return nullptr;
  }
  return helper;
}

bool UserHelper::init() { return true; }

stage::KeyValueStore* UserHelper::getUserSaveData() { return &stage::KeyValueStore::instance(); }

void UserHelper::setBalanceFollower(BalanceFollower f) {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  follower() = std::move(f);
}

void UserHelper::storeBalance(int storedBalance) {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  getUserSaveData()->setInt(kGoldKey, storedBalance);
  if (follower()) follower()(storedBalance);
}

bool UserHelper::changeUserGold(int delta) {
  if (delta == 0) return true;
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  // Summed in 64 bits so the clamp below sees the true value: 2,000,000,000 + 500,000,000 does not
  // fit an int and is stored as 2,147,483,647.
  const int64_t sum = static_cast<int64_t>(getUserSaveData()->getInt(kGoldKey, 0)) + delta;
  // Refuses spends alone: 50 with -80 gives -30, so the balance stays 50, while a gain on a
  // negative balance goes through even if the sum is still below zero.
  if (delta < 0 && sum < 0) return false;
  // A gain past the largest int keeps the largest int rather than being lost or wrapping.
  storeBalance(static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
  return true;
}

int UserHelper::getTotalUserGold() {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  return getUserSaveData()->getInt(kGoldKey, 0);
}

void UserHelper::setTotalUserGold(int value) { storeBalance(value); }
