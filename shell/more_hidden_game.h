#pragma once
// Whether the start menu offers every game (the six-game menu) or only the Sudoku sizes (the plain
// menu). Some store channels want the plain menu until their review is through, or until the
// player has come back on a later day.
//
// Channel "360": every game only once the rating settings chose mode 2 for this version (the int
// key "KVL_Reputation_" + version). Other channels follow the host's version type: none, or a
// text without a marker, gives every game; "HIDDEN_MORE_GAME0" never; "HIDDEN_MORE_GAME" once a
// whole day (86400 s) has passed since the first start ("user_firstPlayTime").
bool PUB_ShowMoreHiddenGame();
