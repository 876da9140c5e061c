#include "games/sudoku/game/game_dialogs.h"

#include "shell/scene_registry.h"
#include "shell/start_scene.h"
#include "stage/director.h"
#include "stage/node.h"

namespace shudu {

namespace {
constexpr float kFadeSeconds = 1.5f;
const stage::Color3B kFadeColour(30, 30, 30);
}  // namespace

bool IsShown(const stage::Node* scene, const char* name) {
  if (!scene) return false;
  const stage::Node* node = scene->childByName(name);
  return node && node->isVisible();
}

void OpenLevelList() {
  stage::Director& director = stage::Director::instance();
  if (director.inTransition()) return;
  stage::Scene* next = shell::hasSceneFactory(shell::scenes::kSudokuLevels)
                           ? shell::createRegisteredScene(shell::scenes::kSudokuLevels)
                           : nullptr;
  if (!next) next = CStartScene::create();
  if (next) director.replaceSceneWithFade(next, kFadeSeconds, kFadeColour);
}

}  // namespace shudu
