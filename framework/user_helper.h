#pragma once
// The raw gold balance, as the host sees it.
//
// The host application changes and reads the balance through the base instance
// (`UserHelper::getInstance()`), which works on the stored key "User_Gold" directly. The app
// itself uses `ns_common::MyUserHelper` (my_user_helper.h), which caches the profile; whenever
// the base instance stores a new balance, the cached profile follows, so the next change made by
// the app never overwrites a change made by the host.
//
// Thread safety: every balance read-modify-write runs under one process-wide gold lock, so the
// host may call from its own thread while the game runs on the main thread.
#include <functional>
#include <mutex>

namespace stage {
class KeyValueStore;
}

class UserHelper {
 public:
  virtual ~UserHelper();

  // The plain base instance, made on the first call (thread-safe) and kept until exit.
  static UserHelper* getInstance();
  // A new base instance after a successful init(); null when init() fails. The caller owns it.
  static UserHelper* Create();

  virtual bool init();
  // The engine's key-value store that holds the profile.
  virtual stage::KeyValueStore* getUserSaveData();
  // Adds delta to the stored balance. Delta 0 answers true at once; a spend larger than the
  // stored balance answers false and changes nothing.
  virtual bool changeUserGold(int delta);
  // The stored balance ("User_Gold", default 0).
  virtual int getTotalUserGold();
  // Stores the balance.
  virtual void setTotalUserGold(int value);

  // The key of the stored balance.
  static constexpr const char* kGoldKey = "User_Gold";

  // Someone that keeps a copy of the stored balance: told the new stored value (raw form) each
  // time a balance is stored through this class. Called with the gold lock held; an empty
  // function stops the notices.
  using BalanceFollower = std::function<void(int storedBalance)>;
  static void setBalanceFollower(BalanceFollower follower);

  // The lock taken around every read-modify-write of the gold values (recursive).
  static std::recursive_mutex& goldLock();

 protected:
  UserHelper() = default;
  // Writes the stored balance and tells the follower.
  void storeBalance(int storedBalance);

  static UserHelper* m_userHelper;
};
