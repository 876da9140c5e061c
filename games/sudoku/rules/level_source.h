#pragma once
// Reading the level and answer file of a numbered level. Both are read the same way: a file of
// the same relative path in the downloaded packs replaces the built-in one. (Reading the answer
// from the resources only would pair a downloaded level with no answer, or with the answer of a
// different built-in level.)
#include <optional>
#include <string>
#include <vector>

#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

// The file relPath from the downloaded packs, else through the resource search list.
std::optional<std::string> ReadLevelResource(ILevelFileSource& source, const std::string& relPath);

// Appends the cell strings of the level file relPath (packs first, then resources) to strings;
// a missing file or a parse error leaves the list as it was. Returns whether the file was read.
bool LoadJson(ILevelFileSource& source, const std::string& relPath,
              std::vector<std::string>& strings);

// The cells of a numbered level / of its answer; empty when the file is missing or unusable for
// the board of the mode.
HurdleList LoadHurdle(ILevelFileSource& source, int mode, int difficulty, int level);
HurdleList LoadAnswer(ILevelFileSource& source, int mode, int difficulty, int level);

}  // namespace shudu
