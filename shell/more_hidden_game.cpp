/*
 * Chooses between the two menus, asking the store channel first and the version type only for
 * channels other than "360".
 */
#include "shell/more_hidden_game.h"

#include <cstdint>
#include <string>

#include "platform/zorvane_common.h"
#include "stage/data/kv_store.h"
#include "util/app_clock.h"

namespace {
constexpr int64_t kOneDaySeconds = 86400;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool aWholeDaySinceFirstStart() {
  const int64_t first = stage::KeyValueStore::instance().getInt("user_firstPlayTime", 0);
  // No recorded first start means this is it: the day has not passed yet.
  if (first <= 0) return false;
  // With a first start at 1000, this turns true at 87400.
  return appclock::nowSeconds() - first >= kOneDaySeconds;
}
}  // namespace

bool PUB_ShowMoreHiddenGame() {
  if (zorvane::common::getAppChannel() == "360") {
    const std::string key = "KVL_Reputation_" + zorvane::common::getVersionName();
    // A version without a stored mode reads as -1 and gets the plain menu.
    return stage::KeyValueStore::instance().getInt(key, -1) == 2;
  }
  const std::string type = zorvane::common::getAppVerType();
  if (type.empty()) return true;
  // Must come before the shorter marker, which this text also contains; swapped, "never" would
  // become "after a day".
  if (contains(type, "HIDDEN_MORE_GAME0")) return false;
  if (contains(type, "HIDDEN_MORE_GAME")) return aWholeDaySinceFirstStart();
  return true;
}
