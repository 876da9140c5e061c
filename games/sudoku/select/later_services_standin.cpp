#include "games/sudoku/select/later_services_standin.h"

namespace shudu {

int LevelPackInstalledStandIn(const std::string& /*updateName*/) { return 0; }

int CheckHasNewLevelsStandIn(const std::string& /*updateName*/, const std::string& /*version*/) { return 0; }

bool NeedReputationStandIn() { return false; }

}  // namespace shudu
