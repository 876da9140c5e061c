#pragma once
// The player's switches of the Sudoku game: conflict marks, digits or notes, and the first-use
// explanations of the tools.
#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

// "Shudu_Tag_CheckErr" of "ShuduCfg.dat": marks shown unless it reads 0 (default 1).
bool ReadCheckErr(IKeyValueStore& config);
// The pause dialog's switch: stores the other value and returns the new state.
bool ToggleCheckErr(IKeyValueStore& config);

// The write status a board starts with: the 9x9, X and P boards always start with digits and
// store that; the 4x4 and 6x6 boards take the stored value (default digits).
int InitialWriteStatus(int mode, IKeyValueStore& config);
// The write button: toggles, stores and returns the new status.
int ToggleWriteStatus(IKeyValueStore& config, int current);

// Explanation n (0 undo, 1 redo, 2 flag, 3 clear, 4 write switch) is shown unless
// "Shudu_Tip_%d" reads 1.
bool NeedShowTip(IKeyValueStore& keyValues, int n);
// The explanation's confirm: stores the tick box state (1 ticked, never shown again).
void StoreTipChoice(IKeyValueStore& keyValues, int n, bool ticked);

// The first-visit guide of a mode (bool key).
bool GuideSeen(IKeyValueStore& keyValues, int mode);
void SetGuideSeen(IKeyValueStore& keyValues, int mode);

}  // namespace shudu
