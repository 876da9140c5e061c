#pragma once
// The player's profile: sound and music switches, login times, share counter, unclaimed gold,
// the gold balance with its spent and earned counters, a few host strings, and the share texts
// sent by the parameter server.
//
// Every value lives in the engine's key-value store; numbers are cached at start and each
// setter writes through. Gold may be kept in a scrambled stored form (the true value plus a
// fixed offset); the getters always hand out true values.
//
// Threads: the profile belongs to the main thread, with these exceptions, which are safe:
// the host may change the balance at any time (through UserHelper, see user_helper.h); the
// online-parameter worker may call setCheckShareConfig, setCheckShareConfigTime and
// getCheckShareConfigTime while the main thread reads getShareUrl / getShareContent, which always
// see either the whole old or the whole new share configuration.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "framework/user_helper.h"

class CFileRD;

namespace ns_common {

class MyUserHelper : public UserHelper {
 public:
  // The app's profile, built (and init() run) on first use, thread-safe; destroyed at exit.
  static MyUserHelper* getInstance();

  // A profile over the current store. The app uses getInstance(); a separate instance is what a
  // new start of the app sees (tests build one after closing and reopening the store).
  MyUserHelper();
  ~MyUserHelper() override;

  // Loads every value from the store; later calls return true at once.
  bool init() override;

  bool changeUserGold(int delta) override;  // always true; does not refuse a negative balance
  int getTotalUserGold() override;
  void setTotalUserGold(int value) override;  // the spent and earned counters are not touched

  virtual int GetMusicSwitch();
  virtual int GetSoundSwitch();
  virtual int GetShareCount();
  virtual int GetUnclaimed();
  virtual int GetFirstLoginTime();
  virtual int GetLastLoginTime();
  virtual int GetGainLoginRewardTime();
  virtual int getParamUpdateDay();
  virtual void SetMusicSwitch(int on);
  virtual void SetSoundSwitch(int on);
  virtual void SetShareCount(int count);
  virtual void SetUnclaimed(int gold);
  virtual void ChangeUnclaimed(int delta);
  virtual void SetFirstLoginTime(int seconds);
  virtual void SetLastLoginTime(int seconds);
  virtual void SetGainLoginRewardTime(int seconds);
  // Switches the scrambled stored form on, once and for good; false does nothing.
  virtual void setEncryptUserGold(bool on);
  // The cumulative spent and earned gold (true values); returns 0.
  virtual int getUserCurrentGold(int& spent, int& earned);
  virtual void setParamUpdateDay(int day);  // flushes the store
  virtual void setWeixinName(const std::string& value);
  virtual void getWeixinName(std::string& out);
  virtual void setGameCenterVersion(const std::string& value);
  virtual void getGameCenterVersion(std::string& out);
  virtual void setGameCenterOrder(const std::string& value);
  virtual void getGameCenterOrder(std::string& out);
  virtual void setGamePackage(const std::string& value);
  virtual void getGamePackage(std::string& out);
  // Whether a rating prompt may be shown now (see setReputationQuery); isLimitReputation() is
  // the negation.
  virtual bool needShowReputation();
  bool isLimitReputation();
  // The local date (YYYYMMDD, framework/local_date.h) of the last accepted share configuration;
  // older stores hold a day of the month, which never counts as today. The setter flushes.
  virtual void setCheckShareConfigTime(int day);
  virtual int getCheckShareConfigTime();
  // Takes a new share configuration (a JSON object of strings "kvl_shareurl<n>" and
  // "kvl_sharecontent<n>"). Text that is not a JSON object is ignored and the old configuration
  // stays in memory and on file. Otherwise it is queued for "kvl-shareconfig.data", replaces the
  // live configuration, and today's date is stored as the check day.
  virtual void setCheckShareConfig(const char* text, int length);
  // "kvl_sharecontent<n>" / "kvl_shareurl<n>" of the share configuration, "" when absent.
  virtual std::string getShareContent(int n);
  virtual std::string getShareUrl(int n);

  // Whether the gold values are kept scrambled.
  bool isGoldScrambled() const;

  // The fixed offset of the scrambled gold form: the setting "gold_offset" (platform/settings.h),
  // the same for every install.
  static int goldOffset();

  // Points the host's gold entry points (platform/native_entry.h) at UserHelper, with the true
  // balance in and out whether or not gold is stored scrambled; getInstance() does it when it
  // builds the profile.
  static void installHostGoldBridge();

  // What needShowReputation() asks (the rating-prompt rules); until set, no prompt is due.
  static void setReputationQuery(std::function<bool()> query);

  // The share configuration's file in the writable directory.
  static constexpr const char* kShareConfigFile = "kvl-shareconfig.data";

 private:
  struct ShareConfig;
  std::shared_ptr<const ShareConfig> shareConfig() const;
  std::string shareMember(const char* prefix, int n);
  int offsetInForce() const;  // the offset while scrambled, else 0
  void storeGoldFields();     // with the gold lock held

  bool inited_ = false;
  int music_ = 1;
  int sound_ = 1;
  int shareCount_ = 0;
  int unclaimed_ = 0;
  int firstLogin_ = 0;
  int lastLogin_ = 0;
  int loginReward_ = 0;
  // Gold fields in stored form, guarded by UserHelper::goldLock().
  int balance_ = 0;
  int spent_ = 0;
  int earned_ = 0;
  int paramUpdateDay_ = 0;
  std::atomic<bool> scrambled_{false};
  std::atomic<int> shareConfigDay_{0};
  std::unique_ptr<CFileRD> shareConfigFile_;
  mutable std::mutex shareConfigMutex_;
  std::shared_ptr<const ShareConfig> shareConfig_;
};

}  // namespace ns_common
