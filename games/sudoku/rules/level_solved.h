#pragma once
// What a solved board changes in the player's progress, and which dialog follows.
#include "games/sudoku/rules/play_times.h"
#include "games/sudoku/rules/storage_interfaces.h"
#include "games/sudoku/rules/user_default_cfg.h"

namespace shudu {

// `g_iHurdleType`: what the board being played is.
enum HurdleType : int { kNumberedLevel = 0, kRandomPuzzle = 1 };

struct SolvedOutcome {
  int next = 1;               // the level that follows (now the current one)
  bool allLevelsDone = false; // the last level of the difficulty: the all-done dialog
  int usedSeconds = 0;
  int bestSeconds = 0;        // after this game
};

// Stores the best time, moves the current and open level to the next one, credits the daily
// tasks (9x9 only) and tells which dialog to show. A random puzzle is recorded as difficulty 1,
// level 0 and always gets the level-solved dialog; its save file is then to be emptied by the
// caller so the next visit offers a new puzzle.
SolvedOutcome RecordSolvedLevel(CUserDefaultCfg& cfg, TimeStores times, IKeyValueStore& config,
                                int mode, int difficulty, int level, int hurdleType,
                                int usedSeconds);

}  // namespace shudu
