#pragma once
// The online-parameter worker: once a day it fetches the share configuration (handed to the
// profile store) and the cross-promotion lists with their pictures, after asking the server's
// clock. The start menu's promotion button reads the lists on the main thread.
//
// Lists travel from the worker to the main thread as immutable snapshots swapped under the lock,
// so a reader sees a whole old or a whole new list, never a half-replaced one. A list's cache
// file ("adsinfo<n>.txt") and the day of the last complete download ("moreadsupdatetime.txt")
// are written only once everything they stand for has arrived.
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/online/ads_list.h"
#include "framework/online/http_fetch.h"
#include "framework/online/online_param_value.h"

namespace ns_common {

inline constexpr int kAdsPositions = 20;
inline constexpr int kAdsCacheFormat = 3;  // "CODE_ADSCONFIG"
inline constexpr int kAdsGameId = 30;      // this app's game id on the servers

class KvlCommonParamGet {
 public:
  static KvlCommonParamGet* getInstance();
  // Stops the worker (run flag cleared, thread joined) and deletes the instance.
  static void destroy();

  // Main thread, once at start-up: reads the more-ads switch, resets the cache when its format
  // is not the current one, loads the cached lists and starts the worker.
  void init();

  // List index = position - 1. Advances the shown record of an open list; -1 when closed.
  int setShowAdsNext(int listIndex);
  // The picture of the shown record: the writable directory plus "picads<position>_<record>_s.png";
  // -1 when the list is closed, has no record to show or the picture is not there.
  int getShowAdsPicPath(int listIndex, std::string& path);
  // The target of the shown record and how it opens (ads_target.h); -1 when the list is closed.
  int getShowAdsURLPath(int listIndex, std::string& target);
  // Advances the shared index of the list walk.
  void setShowNext();
  int showNextIndex() const;

  // The more-ads switch ("KVL_MoreAdsOpen" + version, default 1).
  int moreAdsSwitch() const { return moreAds_; }
  // The list of a position (1..20) as the main thread sees it; null while it is closed.
  std::shared_ptr<const AdsList> list(int position) const;
  int pictureCount(int position) const;
  std::optional<ServerTimeRecord> serverTime() const;

  // The worker's rhythm. The defaults are the app's; tests shorten them before init().
  struct Rhythm {
    int cycleMs = 5000;        // one cycle
    int cyclesPerPass = 120;   // a pass at the first cycle and then every this many
    int timeAttempts = 101;    // server clock requests per pass
    int timeRetryMs = 3000;
    int spreadSteps = 200;     // in the hour after midnight: up to this many cycles' wait first
    // Passes come by themselves. Under the simulated clock (headless runs) they come only when
    // asked for (requestPass), so no test reaches a server it did not start.
    bool autoPasses = true;
  };
  void setRhythm(const Rhythm& r);
  // Makes the next cycle a pass (the driver's "online-pass"); passes() counts finished passes.
  void requestPass();
  int passes() const { return passes_.load(); }
  // Waits (real time) until at least n passes finished; false on time-out.
  bool waitForPasses(int n, int timeoutMs);
  // Passes in a row that reached no server at all.
  int failedPassesInARow() const { return failedPasses_.load(); }
  // The cycles from one pass to the next that comes by itself: cyclesPerPass, doubled for each
  // pass in a row that reached no server, at most 32 times (about five hours at the app's
  // rhythm), so an install without its service asks it a few times a day, not every ten minutes.
  static int cyclesToNextPass(int failedPasses, int cyclesPerPass);

  // Cache and day files in the writable directory.
  static std::string cacheFileName(int position);      // "adsinfo<n>.txt"
  static std::string pictureFileName(int position, int record);  // "picads<n>_<record>_s.png"
  static constexpr const char* kUpdateDayFile = "moreadsupdatetime.txt";

 private:
  KvlCommonParamGet() = default;
  ~KvlCommonParamGet();

  struct AppFacts {
    std::string package, channel, version, language, deviceId;
    std::string shareServer, adsServer, timeServer;
    int timePort = 0;
  };
  struct Fetched;

  void workerLoop();
  bool sleepCycles(int cycles);  // false when stopping
  // One pass; whether any server answered.
  bool pass();
  // httpFetch, noting that a server answered.
  HttpAnswer fetch(const std::string& url, const std::string& tag);
  void fetchServerTime();
  void fetchShareConfig();
  void fetchAdsLists();
  bool fetchList(int position, Fetched& out);
  void fetchPictures(int position, const AdsList& list, bool onlyMissing);
  void publish(int position, std::shared_ptr<const AdsList> list);
  int readUpdateDay() const;
  std::string listTag(int position) const;
  std::string listUrl(int position, const std::string& tag) const;

  AppFacts facts_;
  int moreAds_ = 1;
  Rhythm rhythm_;

  mutable std::mutex lock_;  // guards lists_, shown_, showNext_, serverTime_
  std::array<std::shared_ptr<const AdsList>, kAdsPositions> lists_{};
  std::array<int, kAdsPositions> shown_{};  // index into each list's order
  int showNext_ = 0;
  std::optional<ServerTimeRecord> serverTime_;
  int64_t serverTimeTick_ = 0;
  std::array<std::atomic<int>, kAdsPositions> pictures_{};

  std::mutex wakeLock_;
  std::condition_variable wake_;
  bool passRequested_ = false;
  std::atomic<bool> running_{false};
  std::atomic<int> passes_{0};
  std::atomic<int> failedPasses_{0};
  bool answered_ = false;  // the worker's own: a server answered during this pass
  std::condition_variable passDone_;
  std::thread worker_;
};

}  // namespace ns_common
