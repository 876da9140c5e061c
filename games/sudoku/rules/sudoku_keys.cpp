/*
 * Holds the fixed storage names and builds the numbered ones by writing mode, difficulty, level or
 * another number in decimal into a pattern. The functions keep no state and, apart from
 * KeyGuideSeen, do not check their arguments, so code that writes a value and code that reads it
 * must pass the same numbers in the same order.
 */
#include "games/sudoku/rules/sudoku_keys.h"

#include "util/pub_string.h"

namespace shudu {

const char* const kKeyMode = "TagSoduMode";
const char* const kKeyHintCount = "tag_shudu_tishi_count";
const char* const kKeyEnterBackTick = "EnterBackTickTag";
const char* const kConfigFile = "ShuduCfg.dat";
const char* const kKeyCheckErr = "Shudu_Tag_CheckErr";
const char* const kKeyWriteStatus = "Shudu_Tag_WriteStatus";
const char* const kKeyTaskTime = "Shudu_Time";
const char* const kBestTimeFile = "ShuduHisTm.dat";

std::string KeyDifficulty(int mode) { return PUB_strformat("SudoTag_%d", mode); }
// Shares its prefix with KeyDifficulty; the second number tells them apart, SudoTag_2 against
// SudoTag_2_1.
std::string KeyOpenCount(int mode, int difficulty) {
  return PUB_strformat("SudoTag_%d_%d", mode, difficulty);
}
std::string KeyCurrentLevel(int mode, int difficulty) {
  return PUB_strformat("SudoCur_%d_%d", mode, difficulty);
}
std::string KeyBestTime(int mode, int difficulty, int level) {
  return PUB_strformat("HisTm_%d_%d_%d", mode, difficulty, level);
}
std::string KeyRunningTime(int mode, int difficulty, int level) {
  return PUB_strformat("CurTm_%d_%d_%d", mode, difficulty, level);
}
std::string KeyTipShown(int button) { return PUB_strformat("Shudu_Tip_%d", button); }

std::string KeyGuideSeen(int mode) {
  // Indexed by mode, so the order must follow the mode numbers: 3 gives the x name. A mode outside
  // 0..4 yields an empty string.
  static const char* const names[] = {"sodu_guide_4", "sodu_guide_6", "sodu_guide_9",
                                      "sodu_guide_x", "sodu_guide_p"};
  return mode >= 0 && mode < 5 ? names[mode] : "";
}

std::string KeyTaskLevel(int mode, int difficulty, int task) {
  return PUB_strformat("%d_%d_%d", mode, difficulty, task);
}
std::string KeyTaskFinished(int mode, int difficulty, int level) {
  return PUB_strformat("finish_%d_%d_%d", mode, difficulty, level);
}
std::string KeyTaskRewardClaimed(int mode, int difficulty) {
  return PUB_strformat("lingqu_%d_%d", mode, difficulty);
}

}  // namespace shudu
