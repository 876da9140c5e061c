/*
 * Hooks the block puzzle into the app by registering a factory, which builds the scene when
 * called, and the driver commands.
 */
#include "games/blocks/blocks_game.h"

#include "games/blocks/blocks_driver_commands.h"
#include "games/blocks/scene/free_scene.h"
#include "shell/scene_registry.h"

namespace freeblock {

void RegisterBlocks() {
  shell::registerSceneFactory(shell::scenes::kBlocks, [] { return FreeScene::createScene(); });
  RegisterBlocksDriverCommands();
}

}  // namespace freeblock
