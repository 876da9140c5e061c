// The rating visit and share reward bookkeeping, all in the key-value store.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/zorvane_common.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "util/app_clock.h"
#include "util/pub_time.h"

namespace zorvane::common {

namespace {
constexpr const char* kLastComment = "user_lastComment";
constexpr const char* kCommentCount = "user_commentCount";
constexpr const char* kCommentFlag = "user_commentFlag";
constexpr const char* kLastShareDate = "user_lastShareDate";
constexpr const char* kLastShareTime = "user_lastShareTime";
// The wall-clock milliseconds of the last rewarded share, beside the tick: a tick starts again
// with every run, so only the wall clock compares across a restart.
constexpr const char* kLastShareWall = "user_lastShareWallMs";
constexpr const char* kRewardMark = "REWARD";
constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";
constexpr const char* kTimeScan = "%d-%d-%d %d:%d:%d";
// Two rewarded shares need at least this much play between them, whatever the calendar says.
constexpr int64_t kShareTickWindowMs = 600000;
constexpr float kShareRewardDelay = 20.f;

std::atomic<int> g_commentMode{1};

stage::KeyValueStore& kv() { return stage::KeyValueStore::instance(); }

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The tick kept in an int key. Ticks are only comparable within one run of the device, so a stored
// tick that lies ahead of now (a restart) counts as long ago.
int tickForStore() { return static_cast<int>(PUB_GetTickCount() & 0x7fffffff); }
bool tickWindowOver(int stored) {
  const int64_t diff = static_cast<int64_t>(tickForStore()) - stored;
  return diff < 0 || diff > kShareTickWindowMs;
}

// Whether ten minutes of play lie behind the last rewarded share: by the wall clock when it was
// recorded, else (a share recorded by an older build) by the tick as before.
bool shareWindowOver() {
  const std::string wall = kv().getString(kLastShareWall);
  if (!wall.empty()) {
    const int64_t diff = appclock::nowMillis() - std::strtoll(wall.c_str(), nullptr, 10);
    return diff < 0 || diff > kShareTickWindowMs;
  }
  return tickWindowOver(kv().getInt(kLastShareTime, 0));
}

int64_t storedTime(const std::string& text) { return PUB_StrToTm(text.c_str(), kTimeScan); }

int shareTimerTarget;
}  // namespace

int getCommentMode() { return g_commentMode.load(); }
void setCommentMode(int mode) { g_commentMode.store(mode); }

void afterComment() {
  if (kv().getString(kLastComment).empty())
    kv().setString(kLastComment, PUB_TmToStr(appclock::nowSeconds(), kTimeFormat));
  kv().setInt(kCommentCount, kv().getInt(kCommentCount, 0) + 1);
  kv().setInt(kCommentFlag, getCommentMode());
  kv().flush();
}

bool checkComment(const std::function<void()>& reward, int minSeconds) {
  const std::string last = kv().getString(kLastComment);
  if (last.empty() || last == kRewardMark) return false;
  const int64_t visit = storedTime(last);
  if (visit <= 0) return false;
  if (appclock::nowSeconds() - visit < minSeconds) return false;
  const bool pay = kv().getInt(kCommentFlag, 0) == 2;
  // Marked before paying, so a reward that opens a screen which checks again cannot pay twice.
  kv().setString(kLastComment, kRewardMark);
  kv().flush();
  if (pay && reward) reward();
  return pay;
}

bool isRewardComment() { return kv().getString(kLastComment) == kRewardMark; }

bool isLimitComment() { return contains(getAppVerType(), "NO_COMMENT_REWARD"); }

bool isHiddenComment() {
  const std::string type = getAppVerType();
  if (!contains(type, "HIDDEN_COMMENT")) return false;
  int limit = contains(type, "HIDDEN_COMMENT2") ? 2 : 1;
  if (contains(type, "HIDDEN_COMMENT6")) limit = 6;
  if (contains(type, "HIDDEN_COMMENT0")) limit = 999;
  const int64_t first = kv().getInt("user_firstPlayTime", 0);
  return PUB_TimeIntervalDay(first, appclock::nowSeconds()) < limit;
}

bool isRewardShare(int minSeconds) {
  const std::string last = kv().getString(kLastShareDate);
  if (last.empty()) return false;
  const int64_t when = storedTime(last);
  const bool recent = when > 0 && appclock::nowSeconds() - when < minSeconds;
  return recent || !shareWindowOver();
}

bool checkShare(const std::function<void()>& reward, int minSeconds) {
  if (isRewardShare(minSeconds)) return false;
  const int mode = getShareMode();
  if (mode == 1 || mode == 2) {
    // The host's share screen is still up; the reward waits until it has surely closed, and runs
    // on the main thread since it changes the profile.
    std::function<void()> later = reward;
    stage::Director::instance().scheduler().scheduleOnce(
        &shareTimerTarget, "share_reward", [later](float) { if (later) later(); }, kShareRewardDelay,
        false);
  } else if (reward) {
    reward();
  }
  kv().setString(kLastShareDate, PUB_TmToStr(appclock::nowSeconds(), kTimeFormat));
  kv().setInt(kLastShareTime, tickForStore());
  kv().setString(kLastShareWall, std::to_string(appclock::nowMillis()));
  kv().flush();
  return true;
}

}  // namespace zorvane::common
