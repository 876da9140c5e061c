/*
 * Builds each Sudoku dialog through its own factory and hangs it on the given scene at a fixed
 * z-order. The dialog comes back to the caller, or null when none was added. Leaving for the level
 * list flushes the running game's save first and then fades to the next scene.
 */
#include "games/sudoku/game/game_dialogs.h"

#include "games/sudoku/dialogs/clean_layer.h"
#include "games/sudoku/dialogs/pause_layer.h"
#include "games/sudoku/dialogs/success_layer.h"
#include "games/sudoku/dialogs/tip_layer.h"
#include "games/sudoku/game/normal_main_layer.h"
#include "shell/scene_registry.h"
#include "shell/start_scene.h"
#include "stage/director.h"
#include "stage/node.h"

namespace shudu {

namespace {
constexpr float kFadeSeconds = 1.5f;
constexpr int kPauseZ = 1;
constexpr int kTipZ = 1;
constexpr int kSuccessZ = 2;
constexpr int kCleanZ = 1;

// Null in either argument gives null back, so a dialog that could not be created looks to the
// caller like one that was not opened.
stage::Node* AddTo(stage::Node* scene, stage::Node* dialog, int z) {
  if (!scene || !dialog) return nullptr;
  scene->addChild(dialog, z);
  return dialog;
}
const stage::Color3B kFadeColour(30, 30, 30);
}  // namespace

// A child that is present but hidden counts as not shown.
bool IsShown(const stage::Node* scene, const char* name) {
  if (!scene) return false;
  const stage::Node* node = scene->childByName(name);
  return node && node->isVisible();
}

stage::Node* AddPauseDialog(stage::Node* scene, std::function<void(int)> callback) {
  return AddTo(scene, CPauseLayer::create(std::move(callback)), kPauseZ);
}

bool TipDue(int tip) { return CTipLayer::needShowTip(tip); }

stage::Node* AddTipDialog(stage::Node* scene, int tip, std::function<void()> action) {
  return AddTo(scene, CTipLayer::create(tip, std::move(action)), kTipZ);
}

stage::Node* AddSuccessDialog(stage::Node* scene, int usedSeconds, int bestSeconds) {
  return AddTo(scene, CSuccessLayer::create(usedSeconds, bestSeconds), kSuccessZ);
}

stage::Node* AddCleanDialog(stage::Node* scene) {
  return AddTo(scene, CCleanLayer::create(nullptr), kCleanZ);
}

void OpenLevelList() {
  stage::Director& director = stage::Director::instance();
  // Tested before the flush, so a repeated tap during a fade neither writes nor starts a second
  // change.
  if (director.inTransition()) return;
  CNormalMainLayer::FlushRunningSave();
  stage::Scene* next = shell::hasSceneFactory(shell::scenes::kSudokuLevels)
                           ? shell::createRegisteredScene(shell::scenes::kSudokuLevels)
                           : nullptr;
  // Covers both an unregistered level list and a factory that returned null.
  if (!next) next = CStartScene::create();
  if (next) director.replaceSceneWithFade(next, kFadeSeconds, kFadeColour);
}

}  // namespace shudu
