#pragma once
// Stand-ins for the services the level list calls that the app does not have yet: the level-pack
// checker and the rating prompt's question whether a locked level should ask for a rating. Each
// answers as the real service does when nothing is configured: no new pack is looked for, and
// nothing is asked. A pack already installed is reported from the stored flag the level-pack
// service keeps, so a pack placed in the writable directory is merged as it will be then.
#include <string>

namespace shudu {

// Whether a level pack of that update name is installed: the stored integer
// updateName + "_updateGetData" (1 installed, 0 not).
int LevelPackInstalledStandIn(const std::string& updateName);
// Starts the background check for a new pack; answers 0 ("no update").
int CheckHasNewLevelsStandIn(const std::string& updateName, const std::string& version);
// Whether a locked level asks for a rating instead.
bool NeedReputationStandIn();

}  // namespace shudu
