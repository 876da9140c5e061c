/*
 * Connects the hex screens to the rest of the program: one call hands over functions that make the
 * level, pass and game screens, registers the level selection as the game's entry scene, and adds
 * the driver commands. Scenes are made only when those functions run.
 */
#include "games/hex/hex_game.h"

#include "games/hex/common/pjlbx_common.h"
#include "games/hex/game/pjlbx_game_scene.h"
#include "games/hex/hex_driver_commands.h"
#include "games/hex/select/choose_level_scene.h"
#include "games/hex/select/choose_pass_scene.h"
#include "shell/scene_registry.h"

namespace pjlbx {

void RegisterHex() {
  setScreenMakers({[]() -> stage::Scene* { return ChooseLevelScene::create(); },
                   []() -> stage::Scene* { return ChoosePassScene::create(); },
                   [](const std::string& passFile) -> stage::Scene* {
                     return PjlbxGameScene::createSceneWithTmx(passFile);
                   }});
  shell::registerSceneFactory(shell::scenes::kHex, [] { return ChooseLevelScene::create(); });
  RegisterHexDriverCommands();
}

}  // namespace pjlbx
