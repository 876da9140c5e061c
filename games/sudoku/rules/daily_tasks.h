#pragma once
// The daily tasks of the 9x9 level list: each calendar day a few open levels per difficulty (3
// beginner, 2 intermediate, 1 master) to solve, rewarded with 3, 5 or 8 hints once all are done.
// Everything lives in "ShuduCfg.dat".
#include <cstdint>
#include <functional>
#include <vector>

#include "games/sudoku/rules/storage_interfaces.h"
#include "games/sudoku/rules/user_default_cfg.h"

namespace shudu {

constexpr int kTaskDifficulties = 3;
int TaskCountOf(int difficulty);   // 3, 2, 1; 0 for others
int TaskRewardOf(int difficulty);  // 3, 5, 8; 0 for others

// A number from low to high, both included.
using RandomRange = std::function<int(int low, int high)>;
// PUB_GetRandWithRange.
RandomRange DefaultRandomRange();

// When no draw was made yet or the last one lies on another calendar day than now: stores now as
// the draw time and draws new tasks for every difficulty from its open levels (at least 1..9);
// unclaimed rewards of the old tasks are lost. Returns whether it drew.
bool DrawDailyTasksIfDue(IKeyValueStore& config, CUserDefaultCfg& cfg, int64_t now,
                         const RandomRange& random);
// One draw for one difficulty from the levels 1..max(openCount, 9): t + 1 distinct levels, every
// set equally likely, sorted; the first t are the tasks.
void DrawTasksFor(IKeyValueStore& config, int difficulty, int openCount, const RandomRange& random);

// The task levels of a difficulty, in ascending order (0 where none was drawn yet).
std::vector<int> TaskLevels(IKeyValueStore& config, int difficulty);
bool IsTaskLevelDone(IKeyValueStore& config, int difficulty, int level);
bool AllTasksDone(IKeyValueStore& config, int difficulty);
bool TaskRewardClaimed(IKeyValueStore& config, int difficulty);
// The first task level not yet done; 0 when all are done.
int FirstUndoneTaskLevel(IKeyValueStore& config, int difficulty);
// The box animation is shown while some difficulty has all its tasks done and unclaimed.
bool TaskBoxVisible(IKeyValueStore& config);
// Claims the reward when all tasks are done and it was not claimed: marks it claimed and adds
// the hints. Returns the hints added (0 when nothing could be claimed).
int ClaimTaskReward(IKeyValueStore& config, IKeyValueStore& keyValues, int difficulty);
// A solved 9x9 level counts for every task of its difficulty that names it.
void CreditTaskLevel(IKeyValueStore& config, int mode, int difficulty, int level);

}  // namespace shudu
