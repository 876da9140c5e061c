/*
 * Gives the shell a factory that creates the level selection scene on request, and registers the
 * driver commands.
 */
#include "games/hex/hex_game.h"

#include "games/hex/game/hex_driver_commands.h"
#include "games/hex/select/choose_level_scene.h"
#include "shell/scene_registry.h"

namespace pjlbx {

void RegisterHex() {
  shell::registerSceneFactory(shell::scenes::kHex, [] { return ChooseLevelScene::create(); });
  RegisterHexDriverCommands();
}

}  // namespace pjlbx
