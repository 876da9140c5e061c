/*
 * Writes a level set to disk as pairs of level and answer files. Each grid is turned into cells,
 * then into file text, and both texts of a level are ready before either is written. Work stops at
 * the first failure, and the files written up to then stay.
 */
#include "tools/levelgen/level_writer.h"

#include <filesystem>
#include <fstream>

#include "games/sudoku/rules/sudoku_modes.h"

namespace levelgen {

// grid must hold at least n * n values; the cells come out row by row.
shudu::HurdleList ToCells(const std::vector<uint8_t>& grid, int n) {
  shudu::HurdleList cells;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      cells.push_back({x, y, shudu::BoxRegionOf(n, x, y), grid[y * n + x]});
  return cells;
}

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string* error) {
  std::error_code ec;
  // The result in ec is not looked at: if the folder is missing, opening the file fails and is
  // reported below.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a late write failure shows in the stream state tested next.
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteLevelSet(const std::string& root, const LevelPlan& plan, const std::vector<Level>& levels,
                   std::string* error) {
  const int n = shudu::BoardSizeOf(plan.mode);
  for (size_t i = 0; i < levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::string level = shudu::WriteLevelFile(ToCells(levels[i].puzzle, n), n);
    const std::string answer = shudu::WriteLevelFile(ToCells(levels[i].solution, n), n);
    // Empty text is how a board that cannot be written shows up here.
    if (level.empty() || answer.empty()) {
      if (error) *error = "level " + std::to_string(number) + " is not a whole board";
      return false;
    }
    const std::filesystem::path base(root);
    if (!WriteText(base / shudu::LevelFilePath(plan.mode, plan.difficulty, number), level, error) ||
        !WriteText(base / shudu::AnswerFilePath(plan.mode, plan.difficulty, number), answer, error))
      return false;
  }
  return true;
}

}  // namespace levelgen
