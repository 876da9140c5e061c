#pragma once
// Level progress: the level that follows a solved one, the level counts that downloaded packs
// add, opening every level, and merging an installed pack.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "games/sudoku/rules/storage_interfaces.h"
#include "games/sudoku/rules/user_default_cfg.h"

namespace shudu {

struct UpdateCount {
  int32_t mode = 0;
  int32_t difficulty = 0;
  int32_t count = 0;
  friend bool operator==(const UpdateCount&, const UpdateCount&) = default;
};

// Counts a pack may add to one mode and difficulty; others are ignored as damaged.
constexpr int kMaxUpdateCount = 10000;

// The added counts of the process, rebuilt from "UpdateCount.json" by InitByUpdate.
extern std::vector<UpdateCount> g_vctUpdateCount;

// The level after a solved one: level + 1 below the built-in count of the mode and difficulty,
// else 1 (the numbering wraps). Downloaded levels do not extend this.
int LimitMaxFinish(int mode, int difficulty, int level);

// "UpdateCount.json": a JSON array whose first element is ignored and whose every further element
// is [mode, difficulty, count]. Elements of another shape and counts outside 0..10000 are passed
// over; a text that is not a JSON array gives nothing.
std::vector<UpdateCount> ParseUpdateCount(std::string_view jsonText);

// The count of the first entry of that mode and difficulty; 0 when none.
int CalcUpdateCount(int mode, int difficulty, const std::vector<UpdateCount>& list);
// The built-in count plus the downloaded count.
int TotalLevelCount(int mode, int difficulty, const std::vector<UpdateCount>& list);

// Opens every level of every numbered mode and difficulty.
void SetHurdleStatusBy(CUserDefaultCfg& cfg, const std::vector<UpdateCount>& list);
void SetHurdleStatusBy();  // the process's progress and counts

// How many of the levels an entry announces the pack really holds: the run of levels after the
// built-in ones whose level file and answer file both are in the packs folder, up to the count.
int ClampToPack(ILevelFileSource& source, const UpdateCount& entry);

// Merges an installed pack: when "UpdateCount.json" exists in the packs folder, the list is
// replaced by its counts, each clamped to what the pack holds, and, unless a rating prompt is still
// pending, every level is opened.
// Returns whether the file was found.
bool InitByUpdate(ILevelFileSource& source, const std::function<bool()>& needReputation,
                  CUserDefaultCfg& cfg, std::vector<UpdateCount>& list);

// When the level list opens: hasDownLoadLevels is the level-update checker's answer for
// "shudu_update" (1 a pack has been installed, 0 not). Logs "down success" and merges the pack,
// or logs "use local".
void CheckUpdate(int hasDownLoadLevels, ILevelFileSource& source,
                 const std::function<bool()>& needReputation, CUserDefaultCfg& cfg,
                 std::vector<UpdateCount>& list);

}  // namespace shudu
