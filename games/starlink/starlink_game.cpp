/*
 * Makes the game reachable from the shell, which gets a factory building a fresh level selection
 * scene whenever it is called.
 */
#include "games/starlink/starlink_game.h"

#include "games/starlink/game/star_driver_commands.h"
#include "games/starlink/select/star_choose_level_scene.h"
#include "shell/scene_registry.h"

namespace starlink {

void RegisterStarLink() {
  shell::registerSceneFactory(shell::scenes::kStarLink, [] { return StarLinkChooseLevelScene::create(); });
  RegisterStarLinkDriverCommands();
}

}  // namespace starlink
