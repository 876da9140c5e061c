#pragma once
// Best and running times of a level, in whole seconds. The best time is read from three places
// (the key-value store, which older versions wrote, "ShuduHisTm.dat" and the progress backup) and
// written to the last two; the running time lives in the backup only.
#include "games/sudoku/rules/hurdle_tick.h"
#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

// The longest time a level keeps (99:59:59): a stored time above it reads as this, one of 0 or
// below reads as none, so a damaged value neither shows a negative clock nor blocks a new best.
inline constexpr int kMaxPlaySeconds = 100 * 3600 - 1;
// A stored time read back: 0 (none) for 0 or less, at most kMaxPlaySeconds.
int StoredSeconds(int stored);

struct TimeStores {
  IKeyValueStore& keyValues;  // the engine's key-value store
  IKeyValueStore& bestTimes;  // "ShuduHisTm.dat"
  HurdleTickBook& backup;
};
// Over the installed stores of the process.
TimeStores ProcessTimeStores();

// 0 when the level has no best time.
int ReadBestTime(TimeStores stores, int mode, int difficulty, int level);
// On success: stores usedSeconds when there is no best time yet or it is not above the best.
// Returns the best time after the write.
int WriteBestTime(TimeStores stores, int mode, int difficulty, int level, int usedSeconds);
// The larger of the store's "CurTm_" value and the backup's.
int ReadRunningTime(TimeStores stores, int mode, int difficulty, int level);
// Each time the displayed second changes.
void WriteRunningTime(TimeStores stores, int mode, int difficulty, int level, int seconds);

}  // namespace shudu
