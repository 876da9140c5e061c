/*
 * Makes star link reachable by handing over makers for its screens, registering the level list as
 * the shell's way in and adding the driver commands.
 */
#include "games/starlink/starlink_game.h"

#include "games/starlink/common/star_common.h"
#include "games/starlink/game/star_link_game_scene.h"
#include "games/starlink/select/star_choose_level_scene.h"
#include "games/starlink/select/star_choose_pass_scene.h"
#include "games/starlink/star_driver_commands.h"
#include "shell/scene_registry.h"

namespace starlink {

void RegisterStarLink() {
  // Makers go by position: levels, passes, game. Each call builds a new scene.
  SetScreenMakers({[]() -> stage::Scene* { return StarLinkChooseLevelScene::create(); },
                   []() -> stage::Scene* { return StarLinkChoosePassScene::create(); },
                   []() -> stage::Scene* { return StarLinkGameScene::createScene(); }});
  shell::registerSceneFactory(shell::scenes::kStarLink, [] { return StarLinkChooseLevelScene::create(); });
  RegisterStarLinkDriverCommands();
}

}  // namespace starlink
