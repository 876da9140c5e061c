/*
 * Draws each day's tasks, records which of them are solved and pays out their hints. The functions
 * keep no state of their own: the draw time, task levels, done marks and claimed marks are in
 * config, while the hint count is in keyValues. A draw fills the task slots, CreditTaskLevel marks
 * solved ones, and ClaimTaskReward pays once AllTasksDone holds.
 */
#include "games/sudoku/rules/daily_tasks.h"

#include <algorithm>

#include "games/sudoku/rules/hints.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/sudoku_keys.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "util/pub_random.h"
#include "util/pub_time.h"

namespace shudu {

namespace {
constexpr int kTaskMode = kMode9;
// Levels 1 to 9 can be drawn even when fewer are open.
constexpr int kAlwaysOpen = 9;
}  // namespace

int TaskCountOf(int difficulty) {
  static const int counts[] = {3, 2, 1};
  return difficulty >= 0 && difficulty < kTaskDifficulties ? counts[difficulty] : 0;
}

int TaskRewardOf(int difficulty) {
  static const int rewards[] = {3, 5, 8};
  return difficulty >= 0 && difficulty < kTaskDifficulties ? rewards[difficulty] : 0;
}

RandomRange DefaultRandomRange() {
  return [](int low, int high) { return PUB_GetRandWithRange(low, high); };
}

bool DrawDailyTasksIfDue(IKeyValueStore& config, CUserDefaultCfg& cfg, int64_t now,
                         const RandomRange& random) {
  // 0 means that no draw was made yet. Any day difference other than zero, even a negative one,
  // leads to a new draw.
  const int last = config.GetInt(kKeyTaskTime, 0);
  if (last != 0 && PUB_TimeIntervalDay(last, now) == 0) return false;
  config.SetInt(kKeyTaskTime, static_cast<int>(now));
  for (int d = 0; d < kTaskDifficulties; ++d)
    DrawTasksFor(config, d, cfg.GetFinish(kTaskMode, d), random);
  config.Flush();
  return true;
}

void DrawTasksFor(IKeyValueStore& config, int difficulty, int openCount,
                  const RandomRange& random) {
  const int tasks = TaskCountOf(difficulty);
  if (tasks == 0) return;
  // t + 1 distinct levels of 1..m, each set equally likely, as the first t + 1 of a shuffle of
  // the whole range would be, but drawn one by one (Floyd's method): a damaged open count of
  // billions costs the same few draws.
  // Never a level that no list holds.
  const int total = TotalLevelCount(kTaskMode, difficulty, g_vctUpdateCount);
  // An open count of 4 gives 9; with 500 levels in total, an open count of 2000 gives 500.
  const int m = std::max(std::min(openCount, total), kAlwaysOpen);
  const int drawn = std::min(tasks + 1, m);
  std::vector<int> levels;
  // For 3 tasks and m = 9, j runs 6, 7, 8, 9. If random gives 4, 4, 8, 2, the second 4 is taken
  // already and becomes 7, so the levels are 4, 7, 8, 2. Earlier picks are all below the current
  // j, so j is always free as the replacement.
  for (int i = drawn - 1; i >= 0; --i) {
    const int j = m - i;  // never stepped past m, which may be the largest int
    // The generator comes from the caller; a number above j could collide with a later
    // replacement.
    const int r = std::clamp(random(1, j), 1, j);
    levels.push_back(std::find(levels.begin(), levels.end(), r) == levels.end() ? r : j);
  }
  // The tasks are the lowest levels drawn, in ascending order; the highest is dropped. From 4, 7,
  // 8, 2 the tasks are 2, 4 and 7.
  std::sort(levels.begin(), levels.end());
  for (int k = 0; k < tasks; ++k) {
    config.SetInt(KeyTaskLevel(kTaskMode, difficulty, k), levels[k]);
    // Done marks are stored by level, not by slot, so one left from an earlier day would make the
    // new task count as solved.
    config.SetInt(KeyTaskFinished(kTaskMode, difficulty, levels[k]), 0);
  }
  config.SetInt(KeyTaskRewardClaimed(kTaskMode, difficulty), 0);
}

std::vector<int> TaskLevels(IKeyValueStore& config, int difficulty) {
  std::vector<int> levels;
  // A stored level that no list holds is no task (0): it could neither be shown nor played.
  const int total = TotalLevelCount(kTaskMode, difficulty, g_vctUpdateCount);
  for (int k = 0; k < TaskCountOf(difficulty); ++k) {
    const int level = config.GetInt(KeyTaskLevel(kTaskMode, difficulty, k), 0);
    levels.push_back(level >= 1 && level <= total ? level : 0);
  }
  return levels;
}

bool IsTaskLevelDone(IKeyValueStore& config, int difficulty, int level) {
  return config.GetInt(KeyTaskFinished(kTaskMode, difficulty, level), 0) == 1;
}

bool AllTasksDone(IKeyValueStore& config, int difficulty) {
  const auto levels = TaskLevels(config, difficulty);
  // An unknown difficulty has no tasks; without this check the loop would find nothing undone and
  // report success.
  if (levels.empty()) return false;
  for (int level : levels)
    if (level <= 0 || !IsTaskLevelDone(config, difficulty, level)) return false;
  return true;
}

bool TaskRewardClaimed(IKeyValueStore& config, int difficulty) {
  return config.GetInt(KeyTaskRewardClaimed(kTaskMode, difficulty), 0) == 1;
}

int FirstUndoneTaskLevel(IKeyValueStore& config, int difficulty) {
  for (int level : TaskLevels(config, difficulty))
    if (level > 0 && !IsTaskLevelDone(config, difficulty, level)) return level;
  return 0;
}

bool TaskBoxVisible(IKeyValueStore& config) {
  for (int d = 0; d < kTaskDifficulties; ++d)
    if (AllTasksDone(config, d) && !TaskRewardClaimed(config, d)) return true;
  return false;
}

int ClaimTaskReward(IKeyValueStore& config, IKeyValueStore& keyValues, int difficulty) {
  if (!AllTasksDone(config, difficulty) || TaskRewardClaimed(config, difficulty)) return 0;
  // The claim is stored and flushed before the hints are added, so an interruption in between
  // cannot lead to a second payout.
  config.SetInt(KeyTaskRewardClaimed(kTaskMode, difficulty), 1);
  config.Flush();
  const int reward = TaskRewardOf(difficulty);
  keyValues.SetInt(kKeyHintCount, AddHints(GetHintCount(keyValues), reward));
  keyValues.Flush();
  return reward;
}

void CreditTaskLevel(IKeyValueStore& config, int mode, int difficulty, int level) {
  if (mode != kTaskMode) return;
  bool changed = false;
  for (int k = 0; k < TaskCountOf(difficulty); ++k) {
    if (config.GetInt(KeyTaskLevel(mode, difficulty, k), 0) != level) continue;
    const std::string key = KeyTaskFinished(mode, difficulty, level);
    // Solving a task level again writes nothing and needs no flush.
    if (config.GetInt(key, 0) == 0) {
      config.SetInt(key, 1);
      changed = true;
    }
  }
  if (changed) config.Flush();
}

}  // namespace shudu
