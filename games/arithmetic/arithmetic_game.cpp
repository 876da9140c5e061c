/*
 * Connects quick arithmetic to the shell through callbacks: the level screen is built only when
 * its factory runs, and the hook stores the play type in the shared g_isPlayMode.
 */
#include "games/arithmetic/arithmetic_game.h"

#include "games/arithmetic/frame/driver_commands.h"
#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/panels/level_scene.h"
#include "shell/scene_registry.h"

namespace susuan {

void RegisterArithmetic() {
  shell::registerSceneFactory(shell::scenes::kArithmetic, []() -> stage::Scene* { return CSusuanLevelScene::create(); });
  shell::registerHook(shell::hooks::kArithmeticPlayMode, [](int type) { g_isPlayMode = type; });
  RegisterArithmeticDriverCommands();
}

}  // namespace susuan
