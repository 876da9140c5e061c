/*
 * Turns game happenings into analytics events through the host's onEvent and onEventDuration. The
 * play-time pair shares one locked depth and start tick for the whole process, so starts and stops
 * may nest and come from different threads. The two daily functions keep their previous value in
 * the key-value store and compare the next call with it, while the label builders turn raw numbers
 * into a few fixed buckets.
 */
#include "framework/stat_counters.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/zorvane_common.h"
#include "stage/data/kv_store.h"
#include "util/pub_string.h"
#include "util/pub_time.h"

namespace {

constexpr const char* kLastGoldCountKey = "Stat_LastGetGoldCount";
constexpr const char* kLastDayKey = "Stat_LastDay";

struct PlayTime {
  std::mutex lock;
  int depth = 0;
  uint64_t startTick = 0;
};

PlayTime& playTime() {
  static PlayTime p;
  return p;
}

void sendLabelled(const char* id, const char* label) {
  if (label == nullptr) zorvane::common::onEvent(id);
  else zorvane::common::onEvent(id, label);
}

}  // namespace

void Stat_GameStartTimes(const char* label) { sendLabelled("starttimes", label); }
void Stat_GameOverTimes(const char* label) { sendLabelled("overtimes", label); }
void Stat_GameItemUseTimes(const char* label) { sendLabelled("buy_gameitem", label); }

void Stat_GameCustom(const char* eventId, const char* label) {
  if (eventId == nullptr || label == nullptr) return;
  zorvane::common::onEvent(eventId, label);
}

void Stat_GameStartTime() {
  PlayTime& p = playTime();
  std::lock_guard<std::mutex> lock(p.lock);
  if (p.depth == 0) p.startTick = PUB_GetTickCount();
  ++p.depth;
}

// Inner stops only lower the depth; the one that brings it back to 0 measures. The event goes out
// after the lock is released, so the analytics call never holds up another start or stop.
void Stat_GameStopTime(const char* label) {
  PlayTime& p = playTime();
  uint64_t elapsed = 0;
  {
    std::lock_guard<std::mutex> lock(p.lock);
    if (p.depth > 0) --p.depth;
    if (p.depth != 0 || p.startTick == 0) return;
    elapsed = PUB_GetTickCount() - p.startTick;
    p.startTick = 0;
  }
  zorvane::common::onEventDuration("playtime", label != nullptr ? label : "", static_cast<int64_t>(elapsed));
}

void Stat_resetAll() {
  PlayTime& p = playTime();
  std::lock_guard<std::mutex> lock(p.lock);
  p.depth = 0;
}

// The percentage is truncated and its sign dropped, then placed in a bucket that starts at 1:
// spending 25 of 200 gives 12, (12 - 1) / 10 * 10 + 1 = 11, so "11-20". Exactly 100 still lands in
// "91-100", and anything under one percent, or a total of 0 or less, is "0".
std::string Stat_CostGoldLabel(int spent, int total) {
  long long percent = 0;
  if (total > 0) percent = std::llabs(static_cast<long long>(spent) * 100 / total);
  if (percent == 0) return PUB_strformat("%d", 0);
  if (percent > 100) return PUB_strformat("%d+", 100);
  const int low = static_cast<int>((percent - 1) / 10 * 10 + 1);
  return PUB_strformat("%d-%d", low, low + 9);
}

// Integer division finds the bucket's lower end: 130 / 60 * 60 = 120, so "120-179".
std::string Stat_GoldGainLabel(int gained) {
  if (gained < 0) gained = 0;
  const int low = gained / 60 * 60;
  return PUB_strformat("%d-%d", low, low + 59);
}

void Stat_CostGoldPerByDay(int spent, int total) {
  zorvane::common::onEvent("costgoldper_day", Stat_CostGoldLabel(spent, total));
}

void Stat_GetGoldNumByDay(int count) {
  stage::KeyValueStore& store = stage::KeyValueStore::instance();
  const int last = store.getInt(kLastGoldCountKey, 0);
  store.setInt(kLastGoldCountKey, count);
  long long gained = static_cast<long long>(count) - last;
  // A count below the kept one means the counter started again (a new profile): everything it
  // holds was gained since.
  if (gained < 0) gained = count > 0 ? count : 0;
  if (gained > 2147483647LL) gained = 2147483647LL;
  zorvane::common::onEvent("getgold_day", Stat_GoldGainLabel(static_cast<int>(gained)));
}

int Stat_ByDay() {
  stage::KeyValueStore& store = stage::KeyValueStore::instance();
  const int64_t now = PUB_GetCurrentTime();
  const int last = store.getInt(kLastDayKey, 0);
  if (last <= 0) {
    store.setInt(kLastDayKey, static_cast<int>(now));
    return 0;
  }
  // Only a positive day difference moves the kept time forward; otherwise it stays, and later
  // calls still measure from it.
  if (PUB_TimeIntervalDay(last, now) > 0) {
    store.setInt(kLastDayKey, static_cast<int>(now));
    return 1;
  }
  return 0;
}
