/*
 * Finds the game layer next to a dialog and carries out the scene changes that dialogs ask for.
 * The two named destinations save the running game first and then go through FadeToScene, while
 * SwitchToScene changes without a fade.
 */
#include "games/sudoku/dialogs/dialog_routes.h"

#include "games/sudoku/game/normal_main_layer.h"
#include "games/sudoku/select/select_hurdle_scene.h"
#include "shell/start_scene.h"
#include "stage/director.h"
#include "stage/node.h"

namespace shudu {

namespace {
constexpr float kFadeSeconds = 1.5f;
const stage::Color3B kFadeColour(30, 30, 30);
}  // namespace

CNormalMainLayer* GameLayerBeside(const stage::Node* dialog) {
  if (!dialog || !dialog->parent()) return nullptr;
  // The cast also turns a missing child, or one of another type, into null.
  return dynamic_cast<CNormalMainLayer*>(dialog->parent()->childByName(g_pNormal9LayerName));
}

void FadeToScene(stage::Scene* next) {
  stage::Director& director = stage::Director::instance();
  if (!next || director.inTransition()) return;
  director.replaceSceneWithFade(next, kFadeSeconds, kFadeColour);
}

void SwitchToScene(stage::Scene* next) {
  stage::Director& director = stage::Director::instance();
  if (!next || director.inTransition()) return;
  director.replaceScene(next);
}

void FadeToStartMenu() {
  // Tested here as well as in FadeToScene, so a second tap neither saves again nor builds a scene
  // that would be dropped.
  if (stage::Director::instance().inTransition()) return;
  CNormalMainLayer::FlushRunningSave();
  FadeToScene(CStartScene::create());
}

void FadeToLevelList() {
  if (stage::Director::instance().inTransition()) return;
  CNormalMainLayer::FlushRunningSave();
  FadeToScene(CSelectHurdleScene::create());
}

}  // namespace shudu
