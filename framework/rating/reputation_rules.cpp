/*
 * Settles the rating mode at start-up and decides, request by request, whether to prompt.
 * KVL_SynReputationOnlineConfig sets a default mode, then starts two threads: one stores the
 * player's region, the other waits for it and refines the mode from online texts.
 * KVL_ShowReputation2 works with whatever mode holds at that moment and with counters in the
 * key-value store. KVL_StopReputationSync joins both threads, after which a new start is possible.
 */
#include "framework/rating/reputation_rules.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/my_user_helper.h"
#include "framework/online/http_fetch.h"
#include "framework/online/online_param_value.h"
#include "framework/rating/comment_rules.h"
#include "framework/rating/game_reputation_layer.h"
#include "platform/settings.h"
#include "platform/zorvane_common.h"
#include "stage/data/kv_store.h"
#include "util/app_clock.h"
#include "util/log.h"
#include "util/pub_string.h"
#include "util/pub_time.h"

namespace ns_common {

namespace zc = zorvane::common;

namespace {
constexpr const char* kTag = "reputation";
constexpr const char* kUserArea = "KVL_USER_AREA";
constexpr const char* kRuleVersionKey = "KVL_COMMENT_RULE_VER";
constexpr int kRuleVersion = 20171026;
constexpr int kRegionWaitSeconds = 10;

stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }

// What the threads need, read on the main thread before they start.
struct Facts {
  std::string package, channel, version, regionUrl;
  bool google = false, limited = false, hidden = false;
  int64_t firstPlay = 0;
};

class Sync {
 public:
  static Sync& instance() {
    static Sync s;
    return s;
  }

  void start(const Facts& facts) {
    std::lock_guard<std::mutex> guard(startLock_);
    if (started_) return;
    started_ = true;
    stopping_.store(false);
    // Copied before the threads exist, so they can read facts_ without a lock.
    facts_ = facts;
    regionDone_.store(false);
    ruleDone_.store(false);
    region_ = std::thread([this] { regionThread(); });
    rule_ = std::thread([this] { ruleThread(); });
  }

  // The flag is set under waitLock_ so that a waiter between its check and its wait cannot miss
  // it. The region thread does not look at the flag, so the join lasts until its fetch returns.
  void stop() {
    std::lock_guard<std::mutex> guard(startLock_);
    {
      std::lock_guard<std::mutex> w(waitLock_);
      stopping_.store(true);
      wake_.notify_all();
    }
    if (region_.joinable()) region_.join();
    if (rule_.joinable()) rule_.join();
    started_ = false;
  }

  bool done() const { return regionDone_.load() && ruleDone_.load(); }

  ~Sync() { stop(); }

 private:
  void regionThread() {
    const HttpAnswer a = httpFetch(facts_.regionUrl, "region");
    if (a.code == 200) {
      const std::string text = PUB_GBKToUTF8(a.body.c_str());
      // A text of one byte or less is not taken as a region, and an unchanged one is not written
      // again.
      if (text.size() > 1 && text != kv().getString(kUserArea)) {
        kv().setString(kUserArea, text);
        kv().flush();
      }
    }
    std::lock_guard<std::mutex> w(waitLock_);
    // Set after a failed fetch too, or the rule thread would sit out the full wait.
    regionDone_.store(true);
    wake_.notify_all();
  }

  // False when stopping.
  bool waitForRegion() {
    std::unique_lock<std::mutex> w(waitLock_);
    for (int second = 0; second < kRegionWaitSeconds; ++second) {
      if (stopping_.load()) return false;
      // A region kept from an earlier run is enough to go on at once. Without one the wait lasts
      // at most ten rounds of a second; then the rules run with no region, which applyRules treats
      // as overseas.
      if (regionDone_.load() || !kv().getString(kUserArea).empty()) return true;
      wake_.wait_for(w, std::chrono::seconds(1), [&] { return stopping_.load() || regionDone_.load(); });
    }
    return !stopping_.load();
  }

  void ruleThread() {
    if (waitForRegion()) applyRules();
    ruleDone_.store(true);
  }

  // The order matters: AdrCommentSet2 is read last and replaces a mode set by the texts before it.
  void applyRules() {
    const std::string region = kv().getString(kUserArea);
    const bool overseas = region.empty() || region.find(kOverseasRegion) != std::string::npos;
    std::string value;
    if (facts_.google) {
      if (GetOnlineParamValue2(facts_.package, "GooCommentSet", value)) {
        const int dayOfPlay = PUB_TimeIntervalDay(facts_.firstPlay, appclock::nowSeconds()) + 1;
        if (auto m = gooCommentMode(value, facts_.version, overseas, dayOfPlay)) zc::setCommentMode(*m);
      }
    } else if (facts_.limited || facts_.hidden) {
      if (GetOnlineParamValue2(facts_.package, "AdrCommentLimit", value) &&
          adrCommentLimitAllowsReward(value, facts_.channel, region))
        zc::setCommentMode(2);
    }
    if (stopping_.load()) return;
    if (GetOnlineParamValue2(facts_.package, "AdrCommentSet2", value)) {
      const auto m = adrCommentSetMode(value, facts_.channel, facts_.version);
      if (m) zc::setCommentMode(*m);
      // -1 records that the text was fetched but gave no mode for this channel and version.
      kv().setInt("KVL_Reputation_" + facts_.version, m ? *m : -1);
      kv().flush();
    }
    TLOGD(kTag, "rating mode %d", zc::getCommentMode());
  }

  std::mutex startLock_;
  bool started_ = false;
  Facts facts_;
  std::thread region_, rule_;
  std::mutex waitLock_;
  std::condition_variable wake_;
  std::atomic<bool> stopping_{false}, regionDone_{false}, ruleDone_{false};
};
}  // namespace

void KVL_SynReputationOnlineConfig() {
  if (kv().getInt(kRuleVersionKey, 0) < 1) kv().setInt(kRuleVersionKey, kRuleVersion);
  Facts f;
  f.google = platform::settings().googleEdition;
  f.limited = zc::isLimitComment();
  f.hidden = zc::isHiddenComment();
  // Hidden wins over limited, and limited over the edition: a build that is not the Google edition
  // starts at 2, drops to 1 when limited and to 0 when hidden. This is set before the threads
  // start, so their finding can replace it.
  int mode = f.google ? 1 : 2;
  if (f.limited) mode = 1;
  if (f.hidden) mode = 0;
  zc::setCommentMode(mode);
  MyUserHelper::setReputationQuery(&GameReputationLayer::needReputation);

  f.package = zc::getAppPkgName();
  f.channel = zc::getAppChannel();
  f.version = zc::getVersionName();
  f.regionUrl = platform::settings().regionServer + "/kvl/getMyArea.do?format";
  f.firstPlay = kv().getInt("user_firstPlayTime", 0);
  Sync::instance().start(f);
}

void KVL_StopReputationSync() { Sync::instance().stop(); }

bool KVL_ReputationSyncDone() { return Sync::instance().done(); }

// Counts the request before any check, so refused requests add up too. With requests at 3, the
// first two calls give 0 and the third goes on; if a later check refuses it, the count stays and
// the next call tries again. The count restarts only when a prompt is granted.
int KVL_ShowReputation2(int requests, int maxPrompts) {
  const int asked = kv().getInt("reputation_req_times", 0) + 1;
  kv().setInt("reputation_req_times", asked);
  const int mode = zc::getCommentMode();
  if (mode == 0 || kv().getInt("KVL_COMMENT_FEEDBACK", 0) == 1) return 0;
  if (asked < requests) return 0;
  // A kPromptLimit of 1 or more overrides the caller's maxPrompts.
  const int limit = kPromptLimit >= 1 ? kPromptLimit : maxPrompts;
  const int shown = kv().getInt("reputation_times", 0);
  if (shown >= limit) return 0;
  const int64_t now = appclock::nowSeconds();
  // At least a day must have passed: 86400 seconds after the last prompt is still refused, 86401
  // passes. With no prompt so far the stored time reads as 0, which passes.
  if (now - kv().getInt("reputation_time", 0) <= 86400) return 0;
  if (kv().getInt("user_commentCount", 0) >= 1) return 0;
  kv().setInt("reputation_time", static_cast<int>(now));
  kv().setInt("reputation_times", shown + 1);
  kv().setInt("reputation_req_times", 0);
  kv().flush();
  return mode;
}

int KVL_ShowReputation(int requests, int maxPrompts) {
  const int r = KVL_ShowReputation2(requests, maxPrompts);
  return r < 0 ? 0 : r;
}

}  // namespace ns_common
