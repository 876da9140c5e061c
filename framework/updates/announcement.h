#pragma once
// The announcement file of a level pack ("game_levels_update.txt"): key=value text from the
// server with "version=<v>;" and "filename=<pack file>", plus the counts some games read.
#include <string>

namespace ns_common {

// A pack file name is one plain name: letters, digits, '.', '_' and '-', not starting with '.',
// at most 128 characters. Anything else could point the download elsewhere on the server.
bool IsSafePackFileName(const std::string& name);

// The writable directory's folder of an update name, ending with '/'.
std::string UpdateFolder(const std::string& updateName);

// The value of key in the installed announcement of updateName; empty when absent.
std::string AnnouncementValue(const std::string& updateName, const std::string& key);

// The "version" of the installed announcement, or builtIn when there is none: what a game passes
// to the daily check.
std::string InstalledLevelVersion(const std::string& updateName, const std::string& builtIn);

}  // namespace ns_common
