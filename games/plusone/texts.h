#pragma once
// The texts of the number games, from "N2048Content.xml" in the language's folders. Each global
// holds the text of the key of the same name; until the table is loaded, and for a key the file
// lacks, it is "" (never null). Loading also gives the item records their names, descriptions
// and notes. Main thread only.

namespace plusone {

extern const char* N2048_Ln_ScoreStr;
extern const char* N2048_Ln_BestScoreStr;
extern const char* N2048_Ln_StartGameStr;
extern const char* N2048_Ln_ShareStr;
extern const char* N2048_Ln_ReStartStr;
extern const char* N2048_Ln_RetrunListStr;
extern const char* N2048_Ln_AgainSure;
extern const char* N2048_Ln_ChallangeHighScroe;
extern const char* N2048_Ln_SureStr;
extern const char* N2048_Ln_CancleStr;
extern const char* N2048_Ln_TipFinish;
extern const char* N2048_Ln_ItemFree;
extern const char* N2048_Ln_ItemPrice;
extern const char* N2048_Ln_RewardGold;
extern const char* N2048_Ln_NoRewardGold;
extern const char* N2048_Ln_NoGold;
extern const char* N2048_Ln_StartUse;
extern const char* N2048_Ln_CantUseOnStart;
extern const char* N2048_Ln_CantUseRepeat;
extern const char* N2048_Ln_CantUseHalf;
extern const char* N2048_Ln_CantUseGameItem;
extern const char* N2048_Ln_BeyondTimes;
extern const char* N2048_Ln_Line_ScoreHint;
extern const char* N2048_Ln_Line_StartHint;
extern const char* N2048_Ln_Line_OverHint;
extern const char* N2048_Ln_LineUp_ScoreHint;
extern const char* N2048_Ln_LineUp_StartHint;
extern const char* N2048_Ln_LineUp_OverHint;
extern const char* N2048_Ln_Pop_ScoreHint;
extern const char* N2048_Ln_Pop_StartHint;
extern const char* N2048_Ln_Pop_OverHint;
extern const char* N2048_Ln_ThisTimeScoreStr;
extern const char* N2048_Ln_NoBlockHammer;
extern const char* N2048_Ln_BeatCountStr;

// Loads the table the first time it is called and does nothing after that: the texts live as
// long as the process, and a scene made a hundred times must not copy them a hundred times.
// Answers whether the table has been loaded (false while the file cannot be found).
bool N2048_initAppLangDict();
// How many texts the table holds copies of (for the memory check of repeated visits).
int N2048_textCopyCount();

}  // namespace plusone
