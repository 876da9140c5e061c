/*
 * Connects Sudoku to the shell: registration installs the stores and leaves callbacks, while the
 * mode, progress and random seed are set up later, when the start-up step runs.
 */
#include "games/sudoku/sudoku_game.h"

#include "games/sudoku/adapters/engine_stores.h"
#include "games/sudoku/game/sudoku_driver_commands.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/select/select_hurdle_scene.h"
#include "games/sudoku/rules/random_puzzle.h"
#include "games/sudoku/rules/sudoku_modes.h"
#include "games/sudoku/rules/sudoku_services.h"
#include "games/sudoku/rules/user_default_cfg.h"
#include "shell/scene_registry.h"
#include "shell/startup.h"
#include "stage/app_options.h"
#include "util/app_clock.h"

namespace shudu {

namespace {

void StartSudoku() {
  CUserDefaultCfg::GetInstance()->init();
  ReadHurdleTick();
  // A seed from the app options makes the random puzzles repeatable; without one the current time
  // is used.
  const auto& seed = stage::appOptions().seed;
  SeedRandomPuzzles(seed ? long(*seed) : long(appclock::nowSeconds()));
}

}  // namespace

void RegisterSudoku() {
  InstallEngineStores();
  shell::addStartupStep("sudoku", StartSudoku);
  shell::registerHook(shell::hooks::kSudokuSetMode, [](int mode) {
    // An invalid mode number is ignored and the current mode stays.
    if (IsValidMode(mode)) CUserDefaultCfg::GetInstance()->SetMode(mode);
  });
  shell::registerHook(shell::hooks::kSudokuOpenAllLevels, [](int) { SetHurdleStatusBy(); });
  RegisterSudokuList();
  RegisterSudokuDriverCommands();
}

}  // namespace shudu
