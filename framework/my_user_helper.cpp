/*
 * Keeps the player's values in memory and writes them through to the key-value store. init() fills
 * the cached numbers, registers the profile so that balances stored elsewhere reach it, and loads
 * the saved share configuration. The gold fields hold the stored form, so the gold methods take
 * the recursive gold lock and convert between stored and true values in 64-bit arithmetic. The
 * host's bridge does the same conversion on the base class, without needing a profile. Share
 * configurations are snapshots swapped under their own mutex, so a reader keeps the one it took.
 */
#include "framework/my_user_helper.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "framework/file_rd.h"
#include "framework/local_date.h"
#include "platform/native_entry.h"
#include "platform/settings.h"
#include "stage/data/kv_store.h"
#include "util/app_clock.h"
#include "util/log.h"
#include "util/pub_string.h"
#include "util/pub_time.h"
#include "util/json_reader.h"

namespace ns_common {

namespace {

constexpr const char* kTag = "MyUserHelper";

// Gold sums stop at the ends of an int instead of wrapping round to the other sign.
int Saturated(int64_t sum) { return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)); }

// A true value whose stored form (value + offset) still fits an int.
int64_t StorableTrue(int64_t value, int64_t offset) {
  // With an offset of 1000 the range is INT_MIN to INT_MAX - 1000; with -1000 it is INT_MIN + 1000
  // to INT_MAX. Both the value and its stored form then fit an int, so callers can add the offset
  // and narrow the sum without losing bits.
  return std::clamp<int64_t>(value, std::max<int64_t>(INT_MIN, INT_MIN - offset),
                             std::min<int64_t>(INT_MAX, INT_MAX - offset));
}

constexpr const char* kMusicKey = "TagMusic";
constexpr const char* kSoundKey = "TagSound";
constexpr const char* kShareCountKey = "TagShareCount";
constexpr const char* kUnclaimedKey = "TagUnclaimed";
constexpr const char* kFirstLoginKey = "TagFirstLoginTime";
constexpr const char* kLastLoginKey = "TagLastLoginTime";
constexpr const char* kLoginRewardKey = "TagGainLoginRewardTime";
constexpr const char* kSpentKey = "TagUsedGoldCount";
constexpr const char* kEarnedKey = "TagGetGoldCount";
constexpr const char* kParamUpdateDayKey = "TagParamUpdateDay";
constexpr const char* kScrambledKey = "user_gold_encrypt";
constexpr const char* kShareConfigDayKey = "kvl_shareconfigtime";
constexpr const char* kWeixinNameKey = "TagWeixinName";
constexpr const char* kGameVersionKey = "TagGameVersion";
constexpr const char* kGameOrderKey = "TagGameOrder";
constexpr const char* kPackageNameKey = "TagPackageName";

// Every started profile: each one's cached balance follows the stored one. Under the gold lock.
// Never destroyed: the app's profile leaves it at exit, after function statics made later are gone.
std::vector<MyUserHelper*>& followers() {
  static auto* list = new std::vector<MyUserHelper*>();
  return *list;
}

// Not recursive, so code holding it must not call setReputationQuery() or needShowReputation().
std::mutex& reputationLock() {
  static std::mutex lock;
  return lock;
}

std::function<bool()>& reputationQuery() {
  static std::function<bool()> query;
  return query;
}

}  // namespace

// An immutable parsed share configuration; replaced whole, never changed in place.
struct MyUserHelper::ShareConfig {
  rapidjson::Document document;
};

// The outer static makes init() and the bridge part of the guarded initialisation, so a second
// thread waits until the profile is loaded; the inner static alone would cover only the
// constructor. Nothing run from here may call MyUserHelper::getInstance() again, because
// re-entering a static's initialisation is undefined behaviour.
MyUserHelper* MyUserHelper::getInstance() {
  static MyUserHelper& instance = []() -> MyUserHelper& {
    static MyUserHelper profile;
    profile.init();
    installHostGoldBridge();
    return profile;
  }();
  return &instance;
}

namespace {
// The offset the stored balance carries now: the flag is stored when scrambling is switched on,
// so the host's entry points need no profile instance to read the true balance.
int storedOffset() {
  return UserHelper::getInstance()->getUserSaveData()->getBool(kScrambledKey, false) ? MyUserHelper::goldOffset() : 0;
}
}  // namespace

void MyUserHelper::installHostGoldBridge() {
  // The host works on the true balance, never on the stored form: it sees the balance, and a
  // spend above it is refused even where the stored form (balance plus offset) would cover it.
  auto change = [](int delta) {
    std::lock_guard<std::recursive_mutex> lock(goldLock());
    UserHelper* base = UserHelper::getInstance();
    // With an offset of 1000 and a stored 1050 the balance is 50: a delta of -60 gives -10 and is
    // refused, although 1050 - 60 is still positive. The lock spans the check and the change, so
    // no other holder can spend the same gold in between.
    const int64_t balance = static_cast<int64_t>(base->getTotalUserGold()) - storedOffset();
    if (delta < 0 && balance + delta < 0) return false;
    return base->changeUserGold(delta);
  };
  auto total = [] {
    std::lock_guard<std::recursive_mutex> lock(goldLock());
    return Saturated(static_cast<int64_t>(UserHelper::getInstance()->getTotalUserGold()) - storedOffset());
  };
  platform::setGoldBridge({change, total});
}

MyUserHelper::MyUserHelper() = default;

MyUserHelper::~MyUserHelper() {
  {
    // The profile leaves the list before its members go, so the balance follower cannot write into
    // a destroyed object.
    std::lock_guard<std::recursive_mutex> lock(goldLock());
    auto& list = followers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  shareConfigFile_.reset();  // writes a share configuration still queued
}

int MyUserHelper::goldOffset() { return platform::settings().goldOffset; }

int MyUserHelper::offsetInForce() const { return scrambled_.load() ? goldOffset() : 0; }

bool MyUserHelper::isGoldScrambled() const { return scrambled_.load(); }

bool MyUserHelper::init() {
  if (inited_) return true;
  stage::KeyValueStore* store = getUserSaveData();
  const int now = static_cast<int>(PUB_GetCurrentTime());

  music_ = store->getInt(kMusicKey, 1);
  sound_ = store->getInt(kSoundKey, 1);
  shareCount_ = store->getInt(kShareCountKey, 0);
  unclaimed_ = store->getInt(kUnclaimedKey, 0);
  // A missing login time reads as the current time. It is only cached here; init() does not store
  // it, so it lasts beyond this run only if the setter is called.
  firstLogin_ = store->getInt(kFirstLoginKey, now);
  lastLogin_ = store->getInt(kLastLoginKey, now);
  loginReward_ = store->getInt(kLoginRewardKey, 0);
  {
    std::lock_guard<std::recursive_mutex> lock(goldLock());
    // Stored forms are copied as they are, and the getters take the offset off. Loading and
    // registering under one lock leaves no gap in which a balance changed through the host's
    // bridge could be missed.
    balance_ = UserHelper::getInstance()->getTotalUserGold();
    spent_ = store->getInt(kSpentKey, 0);
    if (spent_ == 0) spent_ = balance_;
    earned_ = store->getInt(kEarnedKey, 0);
    // From now on a balance stored by anyone (the host) is the balance we hold.
    if (followers().empty()) {
      // One follower serves the whole list, so it is installed only when the list is empty; later
      // profiles just join the list.
      setBalanceFollower([](int stored) {
        for (MyUserHelper* profile : followers()) profile->balance_ = stored;
      });
    }
    followers().push_back(this);
  }
  paramUpdateDay_ = store->getInt(kParamUpdateDayKey, 0);

  inited_ = true;
  // No offset is added to the fields here: with the flag set, a stored 1050 already contains the
  // offset of 1000 and reads back as 50.
  scrambled_.store(store->getBool(kScrambledKey, false));
  shareConfigDay_.store(store->getInt(kShareConfigDayKey, 0));

  shareConfigFile_ = std::make_unique<CFileRD>(kShareConfigFile);
  std::string text;
  // A missing, empty or unreadable file leaves shareConfig_ null and init() still succeeds. The
  // share texts are then empty until setCheckShareConfig() accepts a configuration.
  if (shareConfigFile_->Read(text) && !text.empty()) {
    auto config = std::make_shared<ShareConfig>();
    if (!jsonread::parse(text, config->document) || !config->document.IsObject()) {
      TLOGW(kTag, "the stored share configuration is not a JSON object");
    } else {
      std::lock_guard<std::mutex> lock(shareConfigMutex_);
      shareConfig_ = std::move(config);
    }
  }
  return true;
}

// ---- gold -------------------------------------------------------------------------------------

void MyUserHelper::storeGoldFields() {
  stage::KeyValueStore* store = getUserSaveData();
  // The qualified call runs the base version. An unqualified one would reach the override, which
  // takes a true value and would add the offset a second time, turning a stored 1050 into 2050.
  UserHelper::setTotalUserGold(balance_);
  store->setInt(kSpentKey, spent_);
  store->setInt(kEarnedKey, earned_);
}

// Takes the offset off all three fields, applies the delta, and puts the offset back. With an
// offset of 1000 and true values of 50 balance, 200 spent and 250 earned, a delta of -60 gives
// -10, 260 and 250, stored as 990, 1260 and 1250. Each field is clamped on its own, so at the ends
// of the range the three may no longer add up.
bool MyUserHelper::changeUserGold(int delta) {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  const int64_t offset = offsetInForce();
  int64_t balance = int64_t(balance_) - offset;
  int64_t spent = int64_t(spent_) - offset;
  int64_t earned = int64_t(earned_) - offset;
  balance += delta;
  if (delta <= 0) spent -= delta;
  else earned += delta;
  balance_ = int(StorableTrue(balance, offset) + offset);
  spent_ = int(StorableTrue(spent, offset) + offset);
  earned_ = int(StorableTrue(earned, offset) + offset);
  storeGoldFields();
  return true;
}

int MyUserHelper::getTotalUserGold() {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  return Saturated(int64_t(balance_) - offsetInForce());
}

// Takes a true value; one too large for the stored form is clamped, so the getter may return less
// than was set.
void MyUserHelper::setTotalUserGold(int value) {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  const int64_t offset = offsetInForce();
  balance_ = int(StorableTrue(value, offset) + offset);
  UserHelper::setTotalUserGold(balance_);
}

int MyUserHelper::getUserCurrentGold(int& spent, int& earned) {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  const int offset = offsetInForce();
  spent = Saturated(int64_t(spent_) - offset);
  earned = Saturated(int64_t(earned_) - offset);
  return 0;
}

// Converts the three fields to the stored form in one step under the gold lock, so other gold
// methods see the flag and the fields change together. With an offset of 1000 a balance of 50
// becomes 1050 and still reads as 50.
void MyUserHelper::setEncryptUserGold(bool on) {
  std::lock_guard<std::recursive_mutex> lock(goldLock());
  // A repeated call must stop here: adding the offset again would make 1050 into 2050, which would
  // read as 1050 gold.
  if (!on || scrambled_.load()) return;
  scrambled_.store(true);
  getUserSaveData()->setBool(kScrambledKey, true);
  const int offset = goldOffset();
  balance_ = Saturated(int64_t(balance_) + offset);
  spent_ = Saturated(int64_t(spent_) + offset);
  earned_ = Saturated(int64_t(earned_) + offset);
  storeGoldFields();
}

// ---- simple values ----------------------------------------------------------------------------

int MyUserHelper::GetMusicSwitch() { return music_; }
int MyUserHelper::GetSoundSwitch() { return sound_; }
int MyUserHelper::GetShareCount() { return shareCount_; }
int MyUserHelper::GetUnclaimed() { return unclaimed_; }
int MyUserHelper::GetFirstLoginTime() { return firstLogin_; }
int MyUserHelper::GetLastLoginTime() { return lastLogin_; }
int MyUserHelper::GetGainLoginRewardTime() { return loginReward_; }
int MyUserHelper::getParamUpdateDay() { return paramUpdateDay_; }

void MyUserHelper::SetMusicSwitch(int on) {
  music_ = on;
  getUserSaveData()->setInt(kMusicKey, on);
}

void MyUserHelper::SetSoundSwitch(int on) {
  sound_ = on;
  getUserSaveData()->setInt(kSoundKey, on);
}

void MyUserHelper::SetShareCount(int count) {
  shareCount_ = count;
  getUserSaveData()->setInt(kShareCountKey, count);
}

void MyUserHelper::SetUnclaimed(int gold) {
  unclaimed_ = gold;
  getUserSaveData()->setInt(kUnclaimedKey, gold);
}

// The sum is formed in 64 bits and clamped: INT_MAX - 5 plus 10 gives INT_MAX, not a negative
// amount.
void MyUserHelper::ChangeUnclaimed(int delta) { SetUnclaimed(Saturated(int64_t(unclaimed_) + delta)); }

void MyUserHelper::SetFirstLoginTime(int seconds) {
  firstLogin_ = seconds;
  getUserSaveData()->setInt(kFirstLoginKey, seconds);
}

void MyUserHelper::SetLastLoginTime(int seconds) {
  lastLogin_ = seconds;
  getUserSaveData()->setInt(kLastLoginKey, seconds);
}

void MyUserHelper::SetGainLoginRewardTime(int seconds) {
  loginReward_ = seconds;
  getUserSaveData()->setInt(kLoginRewardKey, seconds);
}

void MyUserHelper::setParamUpdateDay(int day) {
  paramUpdateDay_ = day;
  getUserSaveData()->setInt(kParamUpdateDayKey, day);
  getUserSaveData()->flush();
}

// The host strings have no cached copy: each getter reads the store and gives an empty string when
// the key is absent.
void MyUserHelper::setWeixinName(const std::string& value) { getUserSaveData()->setString(kWeixinNameKey, value); }
void MyUserHelper::getWeixinName(std::string& out) { out = getUserSaveData()->getString(kWeixinNameKey, ""); }
void MyUserHelper::setGameCenterVersion(const std::string& value) {
  getUserSaveData()->setString(kGameVersionKey, value);
}
void MyUserHelper::getGameCenterVersion(std::string& out) { out = getUserSaveData()->getString(kGameVersionKey, ""); }
void MyUserHelper::setGameCenterOrder(const std::string& value) { getUserSaveData()->setString(kGameOrderKey, value); }
void MyUserHelper::getGameCenterOrder(std::string& out) { out = getUserSaveData()->getString(kGameOrderKey, ""); }
void MyUserHelper::setGamePackage(const std::string& value) { getUserSaveData()->setString(kPackageNameKey, value); }
void MyUserHelper::getGamePackage(std::string& out) { out = getUserSaveData()->getString(kPackageNameKey, ""); }

// ---- rating prompts ---------------------------------------------------------------------------

void MyUserHelper::setReputationQuery(std::function<bool()> query) {
  std::lock_guard<std::mutex> lock(reputationLock());
  reputationQuery() = std::move(query);
}

bool MyUserHelper::needShowReputation() {
  std::function<bool()> query;
  {
    std::lock_guard<std::mutex> lock(reputationLock());
    // The query is copied under the lock and called after its release, so it may take its time or
    // even replace itself through setReputationQuery() without deadlock. With no query set the
    // answer is false, and isLimitReputation() is true.
    query = reputationQuery();
  }
  return query ? query() : false;
}

bool MyUserHelper::isLimitReputation() { return !needShowReputation(); }

// ---- share texts ------------------------------------------------------------------------------

void MyUserHelper::setCheckShareConfigTime(int day) {
  // The day is atomic because the worker compares it with today's date to decide whether to fetch
  // again.
  shareConfigDay_.store(day);
  getUserSaveData()->setInt(kShareConfigDayKey, day);
  getUserSaveData()->flush();
}

int MyUserHelper::getCheckShareConfigTime() { return shareConfigDay_.load(); }

void MyUserHelper::setCheckShareConfig(const char* text, int length) {
  if (text == nullptr || length < 1) return;
  auto config = std::make_shared<ShareConfig>();
  // The text is parsed whole before anything changes, so a refused one leaves memory, file and
  // check day alone. The length bounds the view, so the text needs no terminating null.
  if (!jsonread::parse(std::string_view(text, static_cast<size_t>(length)), config->document) ||
      !config->document.IsObject()) {
    TLOGW(kTag, "ignored a share configuration that is not a JSON object");
    return;
  }
  // The file object exists only after init(); before that the configuration is taken into memory
  // but not written to the file.
  if (shareConfigFile_) shareConfigFile_->Write_v2(text, length, false);
  {
    // The lock covers only the pointer swap, so readers do not wait for parsing. A reader still
    // holding the old snapshot keeps it alive until it lets go.
    std::lock_guard<std::mutex> lock(shareConfigMutex_);
    shareConfig_ = std::move(config);
  }
  // The whole local date: a day of the month alone would take the same day of a later month for
  // today and skip that day's fetch.
  setCheckShareConfigTime(localDateStamp(PUB_GetCurrentTime()));
}

std::shared_ptr<const MyUserHelper::ShareConfig> MyUserHelper::shareConfig() const {
  std::lock_guard<std::mutex> lock(shareConfigMutex_);
  return shareConfig_;
}

std::string MyUserHelper::shareMember(const char* prefix, int n) {
  // This copy of the pointer must outlive the lookup, because the iterator points into the
  // document and the worker may swap the configuration meanwhile.
  std::shared_ptr<const ShareConfig> config = shareConfig();
  if (!config || !config->document.IsObject()) return "";
  // Prefix "kvl_shareurl" and 1 give the member "kvl_shareurl1". A missing member and one that is
  // not a string both yield an empty text.
  const std::string name = PUB_strformat("%s%d", prefix, n);
  auto it = config->document.FindMember(name.c_str());
  if (it == config->document.MemberEnd() || !it->value.IsString()) return "";
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::string MyUserHelper::getShareContent(int n) { return shareMember("kvl_sharecontent", n); }
std::string MyUserHelper::getShareUrl(int n) { return shareMember("kvl_shareurl", n); }

}  // namespace ns_common
