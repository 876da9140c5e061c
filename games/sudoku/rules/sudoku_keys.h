#pragma once
// Names of every stored value of the Sudoku game. They are a stored format (players' devices hold
// them), so they never change.
#include <string>

namespace shudu {

// Engine key-value store.
extern const char* const kKeyMode;          // "TagSoduMode": the chosen mode
extern const char* const kKeyHintCount;     // "tag_shudu_tishi_count": hints left, default 3
extern const char* const kKeyEnterBackTick; // "EnterBackTickTag"
constexpr int kDefaultHintCount = 3;

std::string KeyDifficulty(int mode);                              // "SudoTag_%d"
std::string KeyOpenCount(int mode, int difficulty);               // "SudoTag_%d_%d"
std::string KeyCurrentLevel(int mode, int difficulty);            // "SudoCur_%d_%d"
std::string KeyBestTime(int mode, int difficulty, int level);     // "HisTm_%d_%d_%d"
std::string KeyRunningTime(int mode, int difficulty, int level);  // "CurTm_%d_%d_%d"
std::string KeyTipShown(int button);                              // "Shudu_Tip_%d"
// The bool key of a mode's first-visit guide: "sodu_guide_4", "_6", "_9", "_x", "_p".
std::string KeyGuideSeen(int mode);

// "ShuduCfg.dat".
extern const char* const kConfigFile;       // "ShuduCfg.dat"
extern const char* const kKeyCheckErr;      // "Shudu_Tag_CheckErr": 1 conflicts are marked
extern const char* const kKeyWriteStatus;   // "Shudu_Tag_WriteStatus": 0 digits, 1 notes
extern const char* const kKeyTaskTime;      // "Shudu_Time": time of the last daily task draw
std::string KeyTaskLevel(int mode, int difficulty, int task);       // "%d_%d_%d"
std::string KeyTaskFinished(int mode, int difficulty, int level);   // "finish_%d_%d_%d"
std::string KeyTaskRewardClaimed(int mode, int difficulty);         // "lingqu_%d_%d"

// "ShuduHisTm.dat" holds the best times under KeyBestTime.
extern const char* const kBestTimeFile;     // "ShuduHisTm.dat"

}  // namespace shudu
