/*
 * Reads a pack's installed flag from the key-value store, where a missing key counts as 0, and
 * answers the other two questions with constants.
 */
#include "games/sudoku/select/later_services_standin.h"

#include "games/sudoku/rules/sudoku_services.h"

namespace shudu {

int LevelPackInstalledStandIn(const std::string& updateName) {
  return Services().keyValues->GetInt(updateName + "_updateGetData", 0);
}

int CheckHasNewLevelsStandIn(const std::string& /*updateName*/, const std::string& /*version*/) { return 0; }

bool NeedReputationStandIn() { return false; }

}  // namespace shudu
