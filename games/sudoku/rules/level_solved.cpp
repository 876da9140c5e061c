/*
 * Records a win in a fixed order: best time, then the following level as current and open, then
 * the daily task credit for numbered levels.
 */
#include "games/sudoku/rules/level_solved.h"

#include "games/sudoku/rules/daily_tasks.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

SolvedOutcome RecordSolvedLevel(CUserDefaultCfg& cfg, TimeStores times, IKeyValueStore& config,
                                int mode, int difficulty, int level, int hurdleType,
                                int usedSeconds) {
  SolvedOutcome out;
  // Replaced before any store is touched, so all random wins of a mode share one best time.
  if (hurdleType == kRandomPuzzle) {
    difficulty = kRandomDifficulty;
    level = kRandomLevel;
  }
  out.usedSeconds = usedSeconds;
  out.bestSeconds = WriteBestTime(times, mode, difficulty, level, usedSeconds);
  out.next = LimitMaxFinish(mode, difficulty, level);
  cfg.SetCurHurdle(mode, difficulty, out.next);
  cfg.SetFinish(mode, difficulty, out.next);
  if (hurdleType != kRandomPuzzle) {
    // A numbered level leads to 1 only by wrapping; random level 0 always leads to 1, so it must
    // stay out of this test.
    out.allLevelsDone = out.next == 1;
    CreditTaskLevel(config, mode, difficulty, level);
  }
  return out;
}

}  // namespace shudu
