// Writes level sets as the game's level and answer files.
#pragma once

#include <string>
#include <vector>

#include "games/sudoku/rules/level_file.h"
#include "tools/levelgen/level_set.h"

namespace levelgen {

// The cells of a board in file form: every cell with its box as region.
shudu::HurdleList ToCells(const std::vector<uint8_t>& grid, int n);

// Writes level k (1-based, in set order) of the set as LevelFilePath and AnswerFilePath below
// root, creating folders. Returns false with an error on the first failure.
bool WriteLevelSet(const std::string& root, const LevelPlan& plan, const std::vector<Level>& levels,
                   std::string* error);

}  // namespace levelgen
