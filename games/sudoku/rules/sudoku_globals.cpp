/*
 * Defines the shared state, starting at numbered level 1 with no time played.
 */
#include "games/sudoku/rules/sudoku_globals.h"

namespace shudu {

int g_iHurdleId = 1;
int g_iHurdleType = 0;
float g_fUsedTm = 0.0f;

}  // namespace shudu
