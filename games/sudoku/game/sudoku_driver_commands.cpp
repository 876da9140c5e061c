/*
 * Turns text commands into board scenes. Each handler checks its arguments, stores the chosen mode
 * and difficulty in the user settings, builds a scene and passes it to the director through Open.
 * Nothing is stored until the arguments have passed, so a mistyped command leaves the settings
 * alone.
 */
#include "games/sudoku/game/sudoku_driver_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "framework/file_rd.h"
#include "games/sudoku/game/mode_scenes.h"
#include "games/sudoku/game/normal_main_scene.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/save_data.h"
#include "games/sudoku/rules/sudoku_globals.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "stage/director.h"
#include "stage/driver/driver.h"
#include "util/pub_string.h"

namespace shudu {

namespace {

using Args = std::vector<std::string>;

bool ReadInt(const std::string& text, int& out) { return PUB_atoi(text.c_str(), out) == 0; }

// The handlers call this last, so a null scene gives a failure reply after the settings have
// already changed.
stage::DriverReply Open(CNormalMainScene* scene) {
  if (!scene) return stage::DriverReply::failure("the board cannot be opened");
  stage::Director::instance().replaceScene(scene);
  return stage::DriverReply::success();
}

stage::DriverReply OpenLevel(const Args& a, const std::string&) {
  int mode = 0, difficulty = 0, level = 0;
  if (a.size() != 3 || !ReadInt(a[0], mode) || !ReadInt(a[1], difficulty) || !ReadInt(a[2], level))
    return stage::DriverReply::failure("usage: sudoku-level MODE DIFFICULTY LEVEL");
  // The mode is tested first because the difficulty and level limits are looked up by it.
  // Difficulties count from 0 and levels from 1, so a difficulty equal to the count is refused but
  // a level equal to the total is accepted.
  if (!IsValidMode(mode) || difficulty < 0 || difficulty >= NumberedDifficultyCountOf(mode) ||
      level < 1 || level > TotalLevelCount(mode, difficulty, g_vctUpdateCount))
    return stage::DriverReply::failure("no such level");
  CUserDefaultCfg* cfg = CUserDefaultCfg::GetInstance();
  cfg->SetMode(mode);
  cfg->SetLevelByMode(mode, difficulty);
  // The scene factory below receives only the mode, so the level is put in place before the call.
  g_iHurdleId = level;
  cfg->SetCurHurdle(mode, difficulty, level);
  return Open(CreateLevelScene(mode));
}

stage::DriverReply OpenRandom(const Args& a, const std::string&) {
  int mode = 0;
  if (a.size() != 1 || !ReadInt(a[0], mode) || !HasRandomPuzzle(mode))
    return stage::DriverReply::failure("usage: sudoku-random MODE (0 or 1)");
  CUserDefaultCfg::GetInstance()->SetMode(mode);
  CUserDefaultCfg::GetInstance()->SetLevelByMode(mode, kRandomDifficulty);
  return Open(CreateFreshRandomPuzzleScene(mode));
}

stage::DriverReply ContinueRandom(const Args& a, const std::string&) {
  int mode = 0;
  if (a.size() != 1 || !ReadInt(a[0], mode) || !HasRandomPuzzle(mode))
    return stage::DriverReply::failure("usage: sudoku-continue MODE (0 or 1)");
  // Read before any setting is written, so a missing save changes nothing. The scene factory gets
  // a pointer into this local, which is gone once the handler returns.
  const std::optional<ShuDuData_V1> data = ReadRandomSave(mode);
  if (!data) return stage::DriverReply::failure("no saved random puzzle");
  CUserDefaultCfg::GetInstance()->SetMode(mode);
  CUserDefaultCfg::GetInstance()->SetLevelByMode(mode, kRandomDifficulty);
  return Open(ContinueRandomPuzzleScene(mode, &*data));
}

}  // namespace

void RegisterSudokuDriverCommands() {
  stage::Driver::addCommand("sudoku-level", OpenLevel);
  stage::Driver::addCommand("sudoku-random", OpenRandom);
  stage::Driver::addCommand("sudoku-continue", ContinueRandom);
}

}  // namespace shudu
