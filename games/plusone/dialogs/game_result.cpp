/*
 * Turns a final score into a GameResult: it sends the best value and a rank question to the
 * rankings, then pays the gold. Each call pays again, as nothing here remembers an earlier one.
 */
#include "games/plusone/dialogs/game_result.h"

#include <algorithm>
#include <cstdio>

#include "framework/my_user_helper.h"
#include "framework/ranking/game_base_info.h"
#include "games/plusone/rules/addone_mode.h"
#include "games/plusone/rules/game_items.h"
#include "stage/data/kv_store.h"

namespace plusone {

GameResult RecordGameResult(int finalScore) {
  GameResult result;
  // A negative score counts as 0 in the rankings and for the gold.
  result.score = std::max(0, finalScore);
  // The stored best is read back as a score: never below zero, never below this game's.
  const int stored = stage::KeyValueStore::instance().getInt(N2048_CurGameSet.bestScoreKey, result.score);
  result.best = std::max(stored, 0);

  ns_common::_best_value entry;
  entry.mode = N2048_CurGameSet.rankMode;
  entry.value = std::max(result.best, result.score);
  snprintf(entry.name, sizeof(entry.name), "%s", "rank");
  ns_common::CGameBaseInfo::SendCmdForSetBestValue(&entry, 1);
  int request = 0;
  // Only a return of 0 keeps the request number. Otherwise rankRequest stays empty and the result
  // screen has no answer to wait for.
  if (ns_common::CGameBaseInfo::SendCmdForGetScoreRank(N2048_CurGameSet.rankMode, 0, result.score, '1', "rank",
                                                       &request) == 0)
    result.rankRequest = request;

  result.gold = RewardGold(N2048_CurGameSet.mode, result.score);
  if (result.gold >= 1) ns_common::MyUserHelper::getInstance()->changeUserGold(result.gold);
  return result;
}

}  // namespace plusone
