#include "games/sudoku/game/reputation_prompt_standin.h"

namespace shudu {

bool ShowReputationPromptStandIn(stage::Node* /*parent*/, int /*kind*/, int /*times*/) { return false; }

}  // namespace shudu
