/*
 * Resolves a relative path to text, downloaded packs before built-in resources, and hands it to
 * the parsers. Levels and answers share LoadCells, so both follow the same precedence.
 */
#include "games/sudoku/rules/level_source.h"

namespace shudu {

std::optional<std::string> ReadLevelResource(ILevelFileSource& source, const std::string& relPath) {
  // Only an absent pack file falls through to the resources; one that is present but unusable
  // still wins, and LoadCells then yields an empty list.
  if (auto text = source.ReadUpdateFile(relPath)) return text;
  return source.ReadResourceFile(relPath);
}

bool LoadJson(ILevelFileSource& source, const std::string& relPath,
              std::vector<std::string>& strings) {
  auto text = ReadLevelResource(source, relPath);
  if (!text) return false;
  return ParseLevelStrings(*text, strings);
}

namespace {
HurdleList LoadCells(ILevelFileSource& source, const std::string& relPath, int mode) {
  auto text = ReadLevelResource(source, relPath);
  if (!text) return {};
  // The mode supplies the board size the cells are checked against.
  return ParseLevelFile(*text, BoardSizeOf(mode));
}
}  // namespace

HurdleList LoadHurdle(ILevelFileSource& source, int mode, int difficulty, int level) {
  return LoadCells(source, LevelFilePath(mode, difficulty, level), mode);
}

HurdleList LoadAnswer(ILevelFileSource& source, int mode, int difficulty, int level) {
  return LoadCells(source, AnswerFilePath(mode, difficulty, level), mode);
}

}  // namespace shudu
